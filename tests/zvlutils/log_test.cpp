/*
 * Checks that zvl log calls reach the innermost live LogCapture as records of source, line, level
 * and formatted message. Each test puts its capture on the stack, logs, and then reads the records
 * in logging order, so the scope of the capture decides which calls it sees.
 */
#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(Log, CaptureRecordsSourceLineAndMessage)
{
    qvtest::LogCapture capture;
    zvl_err_log("qvObjects/QVDataset", 123, "");
    zvl_err_log("qvUtils/QVUtils", 5, "file %ls cannot be removed", L"/tmp/x");
    zvl::LogFormat("%ls and %d", L"text", 3);
    // Ends the test on a wrong count, since Records()[2] below would otherwise index past the end.
    ASSERT_EQ(capture.Count(), 3u);
    EXPECT_TRUE(capture.Has("qvObjects/QVDataset", 123));
    EXPECT_FALSE(capture.Has("qvObjects/QVDataset", 124));
    EXPECT_TRUE(capture.HasMessage(L"file /tmp/x cannot be removed"));
    EXPECT_EQ(capture.Records()[2].message, zvl::WString(L"text and 3"));
}

TEST(Log, NestedCapturesRestoreThePreviousSink)
{
    qvtest::LogCapture outer;
    {
        qvtest::LogCapture inner;
        zvl_err_log("a", 1, "");
        EXPECT_EQ(inner.Count(), 1u);
    }
    zvl_err_log("a", 2, "");
    // A count of 1 shows two things: the inner record was not passed on to the outer capture, and
    // the outer one took over again when the inner was destroyed.
    EXPECT_EQ(outer.Count(), 1u);
    EXPECT_TRUE(outer.Has("a", 2));
}

TEST(Log, PlainMessagesAndLevels)
{
    qvtest::LogCapture capture;
    zvl::LogMessage("couldn't read color even from default layer style");
    zvl::LogMessage("value %d", 7);
    zvl::LogFormatLevel(zvl::LogLevelWarning, "%ls", L"Zürich");
    ASSERT_EQ(capture.Count(), 3u);
    const auto& records = capture.Records();
    EXPECT_TRUE(records[0].source.empty());
    EXPECT_EQ(records[0].level, zvl::LogLevelError);
    EXPECT_EQ(records[1].message, zvl::WString(L"value 7"));
    EXPECT_EQ(records[2].level, zvl::LogLevelWarning);
    EXPECT_EQ(records[2].message, zvl::WString(L"Zürich"));
    // A message is never read as a format: a '%' in the argument stays as it is.
    zvl_err_log("qvUtils/QVUtils", 9, "file %ls cannot be removed", L"100%s.txt");
    EXPECT_TRUE(capture.HasMessage(L"file 100%s.txt cannot be removed"));
}

#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(Log, CaptureRecordsSourceLineAndMessage)
{
    qvtest::LogCapture capture;
    zvl_err_log("qvObjects/QVDataset", 123, "");
    zvl_err_log("qvUtils/QVUtils", 5, "file %ls cannot be removed", L"/tmp/x");
    zvl::LogFormat("%ls and %d", L"text", 3);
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
    EXPECT_EQ(outer.Count(), 1u);
    EXPECT_TRUE(outer.Has("a", 2));
}

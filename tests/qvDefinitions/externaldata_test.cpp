/*
 * Exercises QVExternalData, a record that keeps a file such as a picture beside the data file that
 * refers to it. Store copies the source into a folder named after the data file plus .extdata and
 * remembers the relative path; GetRelativePath does this on first request, and SetFilePath with a
 * data file and that relative path leads back to the copy. The fixture gives each test its own
 * temporary jobs and photos folders, so the tests can check real files. Failures are recognised by
 * the number of the log record, and helpers that limit file size or refuse new files provoke them
 * on demand.
 */
#include "qvDefinitions/QVExternalData.h"

#include "support/FaultInjection.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using zvl::WString;
using zvl::qv::QVExternalData;
namespace fs = std::filesystem;

namespace {

// Used with a number in cap.Has to tell the failures apart: 101 for the source, 102 for the
// folder, 103 for the file name, 104 for copying the main file and 105 for copying a file of its
// folder.
const char* const kSource = "qvDefinitions/QVExternalData";

// A fresh folder with a jobs folder (data files) and a photos folder (sources).
class ExternalDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id separates test programs that run at the same time, and the counter
        // separates the fixtures within one process: the third one gets a name ending in _2.
        static std::atomic<int> counter{0};
        m_root = fs::temp_directory_path() /
                 ("qv_extdata_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids are reused, so a folder left by an earlier aborted run may have the same
        // name.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "jobs");
        fs::create_directories(m_root / "photos");
    }
    // gtest calls this after a failed ASSERT as well, so a test that stops early leaves no folder
    // behind.
    void TearDown() override { fs::remove_all(m_root); }

    fs::path Path(const std::string& rel) const { return m_root / rel; }
    WString W(const std::string& rel) const { return WString::FromUtf8(Path(rel).string()); }
    void Write(const std::string& rel, const std::string& content) const
    {
        // The stream is a temporary that closes at the end of the statement, so the content is in
        // the file before the next line runs. The parent folder has to exist already, since a
        // stream does not create one.
        std::ofstream(Path(rel), std::ios::binary) << content;
    }
    // A file that is missing reads as an empty text, so absence is checked with fs::exists
    // instead.
    std::string Read(const std::string& rel) const
    {
        std::ifstream in(Path(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_root;
};

// Records every file handed over; refuses the call with the given number (1-based), if any.
class RecordingTarget : public zvl::qv::QVExternalDataCopyTarget
{
public:
    // Calls are counted from 1, so the default of 0 matches none of them and accepts every file.
    explicit RecordingTarget(int refuseCall = 0) : m_refuseCall(refuseCall) {}
    bool AddFile(const wchar_t* source, const wchar_t* target, int value, void* data, bool flag) override
    {
        // Recorded before the answer is given, so a refused call is in the list too. The WString
        // objects let a test compare the paths after CopyTo has returned.
        calls.emplace_back(WString(source), WString(target));
        EXPECT_EQ(value, -1);
        EXPECT_EQ(data, nullptr);
        EXPECT_FALSE(flag);
        // The size already includes the current call, which makes it the number of that call.
        return static_cast<int>(calls.size()) != m_refuseCall;
    }
    std::vector<std::pair<WString, WString>> calls;

private:
    int m_refuseCall;
};

} // namespace

TEST(ExternalDataRecord, DefaultsSuffixCopyAndEquality)
{
    QVExternalData plain;
    EXPECT_EQ(plain.GetFolderSuffix().Compare(L".extdata"), 0);
    EXPECT_TRUE(plain.IsRequired());
    EXPECT_FALSE(plain.IsNoCopy());
    EXPECT_FALSE(plain.IsWithFolderFiles());
    EXPECT_FALSE(plain.IsValid());   // required without a path

    QVExternalData images(L"BkgImages");
    // The subfolder given to the constructor is appended to the fixed .extdata part with a
    // backslash.
    EXPECT_EQ(images.GetFolderSuffix().Compare(L".extdata\\BkgImages"), 0);

    images.SetFilePath(WString(L"C:\\Maps\\Map.tif"));
    images.SetWithFolderFiles(true);
    images.SetNoCopy();
    QVExternalData copy(images);
    EXPECT_TRUE(copy == images);
    EXPECT_EQ(copy.GetFileName().Compare(L"Map.tif"), 0);

    QVExternalData other(L"BkgImages");
    other = images;
    EXPECT_TRUE(other == images);
    other = other;   // self-assignment keeps the record
    EXPECT_TRUE(other == images);

    QVExternalData caseDiffers(images);
    caseDiffers.SetFilePath(WString(L"C:\\maps\\Map.tif"));
    // Equality takes case into account: the two paths differ only in Maps and maps.
    EXPECT_FALSE(caseDiffers == images);
    // Neither record has a path, so the subfolder alone makes them unequal.
    EXPECT_FALSE(QVExternalData(L"PointClouds") == QVExternalData(L"BkgImages"));

    other.Clear();
    // Clear keeps the folder suffix, which comes from the constructor, and sets the path and the
    // flags back to their defaults. A cleared record is therefore required again.
    EXPECT_EQ(other.GetFolderSuffix().Compare(L".extdata\\BkgImages"), 0);
    EXPECT_TRUE(other.GetStoredFilePath().IsEmpty());
    EXPECT_FALSE(other.IsNoCopy());
    EXPECT_FALSE(other.IsWithFolderFiles());
    EXPECT_TRUE(other.IsRequired());

    other.SetRequired(false);
    // Still without a path: a record that is not required is valid without one.
    EXPECT_TRUE(other.IsValid());
    other.SetRequired(true);
    other.SetFilePath(WString(L"x.tif"));
    EXPECT_TRUE(other.IsValid());
}

TEST(ExternalDataRecord, FilePathFromDataFileAndRelativePath)
{
    QVExternalData record;
    EXPECT_TRUE(record.SetFilePath(WString(L"C:\\jobs\\job1.ojf"), WString(L"job1.ojf.extdata\\p1.jpg")));
    EXPECT_EQ(record.GetStoredFilePath().Compare(L"C:\\jobs\\job1.ojf.extdata\\p1.jpg"), 0);
    // GetStoredFilePath returns the path with its backslashes, while GetFilePath gives it with
    // forward slashes.
    EXPECT_EQ(record.GetFilePath().Compare(L"C:/jobs/job1.ojf.extdata/p1.jpg"), 0);
    EXPECT_EQ(record.GetFileName().Compare(L"p1.jpg"), 0);
}

TEST(ExternalDataRecord, RelativePathsLeavingTheDataFolderAreRefused)
{
    struct Case
    {
        const wchar_t* relative;
        bool accepted;
    };
    // What counts is each part of the path, with both kinds of slash as separators. The dots in
    // p1..jpg belong to a name and pass, while a/b/../../../secret.txt goes two folders down and
    // three up. Rooted paths, shares and drive letters are refused as well, even C:f.jpg without a
    // slash.
    const Case cases[] = {
        {L"job1.ojf.extdata\\sub\\p1.jpg", true},
        {L"job1.ojf.extdata/./p1.jpg", true},
        {L"p1..jpg", true},
        {L"..\\secret.txt", false},
        {L"job1.ojf.extdata\\..\\..\\secret.txt", false},
        {L"a/b/../../../secret.txt", false},
        {L"..", false},
        {L"/etc/passwd", false},
        {L"\\etc\\passwd", false},
        {L"\\\\server\\share\\f.jpg", false},
        {L"C:\\Windows\\f.jpg", false},
        {L"C:f.jpg", false},
    };
    for (const Case& c : cases) {
        QVExternalData record;
        // Gives the record an earlier path, so that the check after a refusal can show it was left
        // as it was.
        record.SetFilePath(WString(L"/keep/me.jpg"));
        const bool accepted = record.SetFilePath(WString(L"/data/job1.ojf"), WString(c.relative));
        EXPECT_EQ(accepted, c.accepted) << WString(c.relative).ToUtf8();
        // An accepted path is stored as given and not tidied up, so the ./ in the second case
        // stays in it.
        if (accepted)
            EXPECT_EQ(record.GetStoredFilePath().Compare(WString(L"/data/") + WString(c.relative)), 0);
        else
            EXPECT_EQ(record.GetStoredFilePath().Compare(L"/keep/me.jpg"), 0) << WString(c.relative).ToUtf8();
    }
}

TEST_F(ExternalDataTest, StoresBesideTheDataFileAndKeepsTheFirstRelativePath)
{
    Write("photos/p1.jpg", "jpeg bytes");
    QVExternalData record;
    record.SetFilePath(W("photos/p1.jpg"));

    WString relative;
    // The first request is what copies the file; SetFilePath above only set the path.
    ASSERT_TRUE(record.GetRelativePath(W("jobs/job1.ojf"), relative));
    EXPECT_EQ(relative.Compare(L"job1.ojf.extdata\\p1.jpg"), 0);
    EXPECT_EQ(Read("jobs/job1.ojf.extdata/p1.jpg"), "jpeg bytes");

    // A later request, even for another data file, copies nothing.
    WString again;
    ASSERT_TRUE(record.GetRelativePath(W("jobs/job2.ojf"), again));
    // The answer still names job1.ojf.extdata although job2.ojf was asked for, because the record
    // keeps its first relative path. Clear is needed before it can be stored beside another data
    // file.
    EXPECT_EQ(again.Compare(relative), 0);
    EXPECT_FALSE(fs::exists(Path("jobs/job2.ojf.extdata")));

    // The stored relative path leads back to the copy.
    QVExternalData imported;
    ASSERT_TRUE(imported.SetFilePath(W("jobs/job1.ojf"), relative));
    // Uses GetFilePath because the relative part came back with backslashes, which this file
    // system does not treat as separators.
    EXPECT_TRUE(fs::exists(fs::path(imported.GetFilePath().ToUtf8())));
}

TEST_F(ExternalDataTest, SubfolderIsCreatedWithItsParents)
{
    Write("photos/map.tif", "tif");
    QVExternalData record(L"BkgImages");
    record.SetFilePath(W("photos/map.tif"));
    WString relative;
    // Neither job1.ojf.extdata nor BkgImages exists yet, so both levels have to be made by this
    // one call.
    ASSERT_TRUE(record.GetRelativePath(W("jobs/job1.ojf"), relative));
    EXPECT_EQ(relative.Compare(L"job1.ojf.extdata\\BkgImages\\map.tif"), 0);
    EXPECT_EQ(Read("jobs/job1.ojf.extdata/BkgImages/map.tif"), "tif");
}

TEST_F(ExternalDataTest, NoCopyFormsThePathOnly)
{
    QVExternalData record(L"PointClouds");
    record.SetNoCopy();
    // The source does not exist, yet the call succeeds: without copying, only the relative path is
    // formed. The same kind of source fails with 101 when it has to be copied.
    ASSERT_TRUE(record.Store(W("jobs/job1.ojf"), W("photos/missing.las")));
    EXPECT_EQ(record.GetStoredRelativePath().Compare(L"job1.ojf.extdata\\PointClouds\\missing.las"), 0);
    EXPECT_FALSE(fs::exists(Path("jobs/job1.ojf.extdata")));
}

TEST_F(ExternalDataTest, FolderFilesTravelWithTheMainFileRegularFilesOnly)
{
    Write("photos/a.shp", "shp");
    Write("photos/a.dbf", "dbf");
    Write("photos/a.shx", "shx");
    fs::create_directories(Path("photos/nested"));
    // Opening a named pipe that has no writer blocks the reader, so the copy has to skip it by
    // file type and not by trying to read it.
    ASSERT_EQ(::mkfifo(Path("photos/pipe").c_str(), 0600), 0);

    QVExternalData record;
    record.SetWithFolderFiles(true);
    ASSERT_TRUE(record.Store(W("jobs/job1.ojf"), W("photos/a.shp")));
    EXPECT_EQ(record.GetStoredRelativePath().Compare(L"job1.ojf.extdata\\a.shp"), 0);

    std::vector<std::string> copied;
    for (const auto& entry : fs::directory_iterator(Path("jobs/job1.ojf.extdata")))
        copied.push_back(entry.path().filename().string());
    // The order of a directory listing is unspecified, so the names are sorted before they are
    // compared.
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"a.dbf", "a.shp", "a.shx"}));
    EXPECT_EQ(Read("jobs/job1.ojf.extdata/a.dbf"), "dbf");
}

TEST_F(ExternalDataTest, StoreFailuresAreLoggedAndLeaveNoRelativePath)
{
    ASSERT_EQ(::mkfifo(Path("photos/pipe").c_str(), 0600), 0);
    fs::create_directories(Path("photos/dir"));
    Write("photos/p1.jpg", "x");
    Write("jobs/blocked.ojf.extdata", "a file where the folder should be");

    // One failing store. The line member is the number the log record has to carry, and it shows
    // which step gave up.
    struct Case
    {
        const char* name;
        const wchar_t* subfolder;
        bool noCopy;
        std::string dataFile;
        std::string source;
        int line;
    };
    // In the suffix case the three .. parts lead out of BimProjects, the external folder and jobs,
    // so the target would be a folder named escaped beside jobs. photos/dir gives 101 when it is
    // to be copied, while the last two cases form only a path, and the missing file name is what
    // fails with 103.
    const Case cases[] = {
        {"missing source", L"", false, "jobs/job1.ojf", "photos/none.jpg", 101},
        {"not a regular file", L"", false, "jobs/job1.ojf", "photos/pipe", 101},
        {"a folder", L"", false, "jobs/job1.ojf", "photos/dir", 101},
        {"folder blocked by a file", L"", false, "jobs/blocked.ojf", "photos/p1.jpg", 102},
        {"suffix leaving the folder", L"BimProjects\\..\\..\\..\\escaped", false, "jobs/job1.ojf",
         "photos/p1.jpg", 102},
        {"no file name", L"", true, "jobs/job1.ojf", "photos/dir/", 103},
        {"parent as file name", L"", true, "jobs/job1.ojf", "photos/dir/..", 103},
    };
    for (const Case& c : cases) {
        qvtest::LogCapture cap;
        QVExternalData record{WString(c.subfolder)};
        if (c.noCopy)
            record.SetNoCopy();
        EXPECT_FALSE(record.Store(W(c.dataFile), W(c.source))) << c.name;
        EXPECT_TRUE(cap.Has(kSource, c.line)) << c.name;
        // Exactly one record per failure, so a failing step may not be reported a second time by
        // its caller.
        EXPECT_EQ(cap.Count(), 1u) << c.name;
        EXPECT_TRUE(record.GetStoredRelativePath().IsEmpty()) << c.name;
        // The record names the source and why.
        const std::wstring message = cap.Records().back().message.str();
        EXPECT_NE(message.find(W(c.source).str()), std::wstring::npos) << c.name << ": " << cap.Records().back().message.ToUtf8();
        // Requires more than 20 characters besides the source path, so a message that consists of
        // little more than the path does not pass.
        EXPECT_GT(message.size(), W(c.source).str().size() + 20) << c.name;
    }
    EXPECT_FALSE(fs::exists(Path("escaped")));
    EXPECT_FALSE(fs::exists(Path("jobs/escaped")));
}

TEST_F(ExternalDataTest, RelativePathWithoutFilePathFailsQuietly)
{
    qvtest::LogCapture cap;
    QVExternalData record;
    // Filled beforehand to show that a failed request does not touch the output argument.
    WString relative(L"unchanged");
    EXPECT_FALSE(record.GetRelativePath(W("jobs/job1.ojf"), relative));
    EXPECT_EQ(relative.Compare(L"unchanged"), 0);
    // Having no path is not logged, in contrast to a Store that fails.
    EXPECT_EQ(cap.Count(), 0u);
}

TEST_F(ExternalDataTest, CopyToHandsOverTheFileAndItsFolderFiles)
{
    Write("photos/a.shp", "shp");
    Write("photos/a.dbf", "dbf");
    QVExternalData record;
    record.SetNoCopy();
    record.SetFilePath(W("photos/a.shp"));
    WString relative;
    // Has to come before CopyTo, because it forms the relative path that is handed over as the
    // target.
    ASSERT_TRUE(record.GetRelativePath(W("jobs/job1.ojf"), relative));

    RecordingTarget single;
    ASSERT_TRUE(record.CopyTo(single));
    ASSERT_EQ(single.calls.size(), 1u);
    EXPECT_EQ(single.calls[0].first.Compare(W("photos/a.shp")), 0);
    EXPECT_EQ(single.calls[0].second.Compare(L"job1.ojf.extdata\\a.shp"), 0);

    // Set after the path was formed, and it still takes effect: CopyTo now hands over a.dbf as
    // well, without a new store.
    record.SetWithFolderFiles(true);
    RecordingTarget all;
    ASSERT_TRUE(record.CopyTo(all));
    // The main file is handed over first, so index 1 is the file that came along from its folder.
    ASSERT_EQ(all.calls.size(), 2u);
    EXPECT_EQ(all.calls[1].first.Compare(W("photos/") + WString(L"a.dbf")), 0);
    EXPECT_EQ(all.calls[1].second.Compare(L"job1.ojf.extdata\\a.dbf"), 0);

    RecordingTarget refusesFirst(1);
    EXPECT_FALSE(record.CopyTo(refusesFirst));
    // Two files are due, but the refusal of the first ends the run, so the second is not offered.
    EXPECT_EQ(refusesFirst.calls.size(), 1u);
}

TEST_F(ExternalDataTest, StoringBackIntoTheSameDataFileLeavesTheFilesInPlace)
{
    // A data file read with its external folder and written back to the same path: the files
    // already lie where the copies would go.
    fs::create_directories(Path("jobs/job1.ojf.extdata"));
    Write("jobs/job1.ojf.extdata/a.shp", "shp");
    Write("jobs/job1.ojf.extdata/a.dbf", "dbf");

    qvtest::LogCapture cap;
    QVExternalData imported;
    imported.SetWithFolderFiles(true);
    ASSERT_TRUE(imported.SetFilePath(W("jobs/job1.ojf"), WString(L"job1.ojf.extdata\\a.shp")));
    WString relative;
    // Source and target are the same file here. Opening the target for writing would empty the
    // source, so the contents are read back below as well as the result.
    ASSERT_TRUE(imported.GetRelativePath(W("jobs/job1.ojf"), relative));
    EXPECT_EQ(relative.Compare(L"job1.ojf.extdata\\a.shp"), 0);
    EXPECT_EQ(cap.Count(), 0u);
    EXPECT_EQ(Read("jobs/job1.ojf.extdata/a.shp"), "shp");
    EXPECT_EQ(Read("jobs/job1.ojf.extdata/a.dbf"), "dbf");

    // Written to another data file, the same record copies as usual.
    QVExternalData again(imported);
    // Drops the relative path copied from the first record; otherwise the request for job2.ojf
    // would return the one for job1.ojf. The flag and the path are cleared too and have to be set
    // again.
    again.Clear();
    again.SetWithFolderFiles(true);
    again.SetFilePath(imported.GetStoredFilePath());
    ASSERT_TRUE(again.GetRelativePath(W("jobs/job2.ojf"), relative));
    EXPECT_EQ(relative.Compare(L"job2.ojf.extdata\\a.shp"), 0);
    EXPECT_EQ(Read("jobs/job2.ojf.extdata/a.dbf"), "dbf");
}

// A copy that fails (a full disk at any point, a source whose reads fail) never leaves a cut copy
// under the final name: the external folder holds nothing new, or the copy stored by an earlier
// export byte for byte. The record names the source, the target and the system's reason, and the
// next store puts the whole file in place.
TEST_F(ExternalDataTest, FailedCopyLeavesNoCutFileUnderItsName)
{
    const std::string picture = qvtest::PointRows(65585);   // stands for an image's bytes
    Write("photos/map.tif", picture);
    // The link gives the failing file an ordinary name among the sources. It is reached like a
    // picture, and the error comes from reading it.
    ASSERT_EQ(::symlink(qvtest::ReadFailingFile(), Path("photos/unreadable.tif").c_str()), 0);
    const std::string folder = Path("jobs/job2.ojf.extdata/BkgImages").string();
    const std::string final = folder + "/map.tif";

    for (const bool earlierCopy : {false, true}) {
        SCOPED_TRACE(earlierCopy ? "over an earlier copy" : "new");
        // The pass before ends with a successful store, so the folder is removed to start each
        // pass from a known state.
        fs::remove_all(Path("jobs/job2.ojf.extdata"));
        if (earlierCopy) {
            fs::create_directories(folder);
            Write("jobs/job2.ojf.extdata/BkgImages/map.tif", "earlier copy");
        }
        // Taken before the failing stores, so a temporary file left behind by one of them would
        // show up as an extra entry.
        const std::vector<std::string> before = qvtest::FolderEntries(folder);
        // The limits make the write fail at the very start, after 4096 bytes, and at 65584, one
        // less than the number given to PointRows.
        for (const rlim_t limit : {rlim_t(0), rlim_t(4096), rlim_t(65584)}) {
            SCOPED_TRACE(limit);
            qvtest::LogCapture cap;
            QVExternalData record{WString(L"BkgImages")};
            bool stored = true;
            {
                // The limit applies to the whole process, so it sits in a block of its own and
                // ends before the checks, whose own output could run into it.
                qvtest::FileSizeLimit full(limit);
                stored = record.Store(W("jobs/job2.ojf"), W("photos/map.tif"));
            }
            EXPECT_FALSE(stored);
            EXPECT_TRUE(record.GetStoredRelativePath().IsEmpty());
            EXPECT_EQ(qvtest::FolderEntries(folder), before);
            if (earlierCopy) {
                EXPECT_EQ(Read("jobs/job2.ojf.extdata/BkgImages/map.tif"), "earlier copy");
            }
            // Stops the test if there is no such record, because back() on an empty list is
            // undefined.
            ASSERT_TRUE(cap.Has(kSource, 104));
            const std::wstring message = cap.Records().back().message.str();
            EXPECT_NE(message.find(W("photos/map.tif").str()), std::wstring::npos) << cap.Records().back().message.ToUtf8();
            EXPECT_NE(message.find(WString::FromUtf8(final).str()), std::wstring::npos);
            // The system's text for a write beyond the file size limit.
            EXPECT_NE(message.find(L"File too large"), std::wstring::npos);
        }
        qvtest::LogCapture cap;
        QVExternalData unreadable{WString(L"BkgImages")};
        EXPECT_FALSE(unreadable.Store(W("jobs/job2.ojf"), W("photos/unreadable.tif")));
        ASSERT_TRUE(cap.Has(kSource, 104));
        EXPECT_NE(cap.Records().back().message.str().find(L"Input/output error"), std::wstring::npos);
        EXPECT_FALSE(fs::exists(folder + "/unreadable.tif"));

        QVExternalData record{WString(L"BkgImages")};
        // A new record with the same source succeeds once the limit is gone, also over the earlier
        // copy, and the listing below shows map.tif as the only entry.
        ASSERT_TRUE(record.Store(W("jobs/job2.ojf"), W("photos/map.tif")));
        EXPECT_EQ(qvtest::FileBytes(final), picture);
        EXPECT_EQ(qvtest::FolderEntries(folder), std::vector<std::string>{"map.tif"});
    }
}

// Files of the source's folder: one that cannot be copied fails the store (105) and leaves no
// cut file under any name; the files copied before it stay, whole.
TEST_F(ExternalDataTest, FailedFolderFileLeavesNoCutFile)
{
    Write("photos/a.shp", "shape");
    Write("photos/a.dbf", qvtest::PointRows(20000));
    Write("photos/a.shx", "index");
    const fs::path folder = Path("jobs/job3.ojf.extdata");
    qvtest::LogCapture cap;
    QVExternalData record;
    record.SetWithFolderFiles(true);
    bool stored = true;
    {
        // The limit is large enough for the few bytes of a.shp, so the main file is stored and the
        // failure falls on a.dbf.
        qvtest::FileSizeLimit full(4096);
        stored = record.Store(W("jobs/job3.ojf"), W("photos/a.shp"));
    }
    EXPECT_FALSE(stored);
    ASSERT_TRUE(cap.Has(kSource, 105));
    EXPECT_NE(cap.Records().back().message.str().find(L"a.dbf"), std::wstring::npos) << cap.Records().back().message.ToUtf8();
    // Whether a.shx was copied before the failure depends on the order of the directory listing,
    // so no fixed list is expected. Instead each file present has to equal its source; a leftover
    // under another name has no counterpart in photos to match.
    for (const std::string& name : qvtest::FolderEntries(folder.string()))
        EXPECT_EQ(Read("jobs/job3.ojf.extdata/" + name), Read("photos/" + name)) << name;
    EXPECT_FALSE(fs::exists(folder / "a.dbf"));
}

// An external folder that cannot be made: the record says which folder and why.
TEST_F(ExternalDataTest, FolderThatCannotBeMadeSaysWhy)
{
    Write("photos/p1.jpg", "x");
    qvtest::RefusingFolder locked(Path("jobs").string());
    // Where the helper cannot get a folder to refuse new files, the store would succeed and the
    // checks would fail for the wrong reason, so the test is skipped with the helper's
    // explanation.
    if (!locked.Active())
        GTEST_SKIP() << "no folder refusing new files here: " << locked.Why();
    qvtest::LogCapture cap;
    QVExternalData record;
    EXPECT_FALSE(record.Store(W("jobs/job1.ojf"), W("photos/p1.jpg")));
    ASSERT_TRUE(cap.Has(kSource, 102));
    const std::wstring message = cap.Records().back().message.str();
    EXPECT_NE(message.find(W("jobs/job1.ojf.extdata").str()), std::wstring::npos) << cap.Records().back().message.ToUtf8();
    // Either text is accepted, since the system has two error codes for a refused operation.
    EXPECT_TRUE(message.find(L"Permission denied") != std::wstring::npos ||
                message.find(L"Operation not permitted") != std::wstring::npos)
        << cap.Records().back().message.ToUtf8();
    locked.Release();
    // The same record is used again, which shows that a failed store does not spoil it for a later
    // attempt.
    EXPECT_TRUE(record.Store(W("jobs/job1.ojf"), W("photos/p1.jpg")));
}

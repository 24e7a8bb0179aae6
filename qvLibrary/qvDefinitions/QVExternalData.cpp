/*
 * Keeps one external file that belongs to a data file, copies it into a folder beside that data
 * file and works out the relative path to record. Store does the work in order: check the source,
 * make the folder, build the target path, copy, then set m_relativePath. GetRelativePath triggers
 * it on first use, and from then on the stored path is returned unchanged. When reading back, the
 * two-argument SetFilePath turns a relative path into a full one, after refusing any that could
 * leave the data file's folder.
 */
#include "qvDefinitions/QVExternalData.h"

#include "zvlutils/Files.h"
#include "zvlutils/Log.h"

#include <filesystem>
#include <system_error>

namespace zvl::qv {

namespace {

// Each failure branch of Store logs under its own number.
constexpr const char* kLogSource = "qvDefinitions/QVExternalData";
constexpr int kLogMissingSource = 101;
constexpr int kLogFolder = 102;
constexpr int kLogTarget = 103;
constexpr int kLogCopy = 104;
constexpr int kLogFolderFiles = 105;

const wchar_t* const kFolderSuffix = L".extdata";

// Splits at separators and looks for a segment that is exactly "..". In "a/../b" the segment from
// 2 to 4 matches, while "a..b" and "..." pass.
bool HasParentSegment(const zvl::WString& path)
{
    const int length = path.GetLength();
    int start = 0;
    // Runs one step past the last character so that the final segment is tested too; the length
    // test comes first, so path[length] is not read.
    for (int i = 0; i <= length; ++i) {
        if (i == length || zvl::IsPathSeparator(path[i])) {
            if (i - start == 2 && path[start] == L'.' && path[start + 1] == L'.')
                return true;
            start = i + 1;
        }
    }
    return false;
}

bool IsDotName(const zvl::WString& name)
{
    return name.Compare(L".") == 0 || name.Compare(L"..") == 0;
}

// A regular file (links followed) at the path; FIFOs, devices and folders are not copied.
bool IsRegularFile(const zvl::WString& path)
{
    if (!zvl::FileExists(path))
        return false;
    // With an error_code, a failed status query answers false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(zvl::NormalizePath(path).ToUtf8()), ec);
}

// Both paths name the same file: the same path once normalised, or the same file-system entry.
bool IsSamePath(const zvl::WString& a, const zvl::WString& b)
{
    const zvl::WString na = zvl::NormalizePath(a);
    const zvl::WString nb = zvl::NormalizePath(b);
    if (na.Compare(nb) == 0)
        return true;
    // Finds one file reached under two names, such as through a link. A target that does not exist
    // yet counts as not the same.
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::path(na.ToUtf8()), std::filesystem::path(nb.ToUtf8()), ec) &&
           !ec;
}

} // namespace

QVExternalData::QVExternalData(const zvl::WString& subfolder) : m_folderSuffix(kFolderSuffix)
{
    // A subfolder "p" gives ".extdata/p", so GetFolder appends both levels at once.
    if (!subfolder.IsEmpty())
        m_folderSuffix = zvl::IncludeTrailingDelimiter(m_folderSuffix) + subfolder;
}

QVExternalData::QVExternalData(const QVExternalData& other) = default;

QVExternalData& QVExternalData::operator=(const QVExternalData& other)
{
    CopyFrom(other);
    return *this;
}

QVExternalData::~QVExternalData() = default;

// Assignment runs through here while the copy constructor is defaulted, so a new member has to be
// added here and in operator== by hand.
void QVExternalData::CopyFrom(const QVExternalData& other)
{
    if (this == &other)
        return;
    m_relativePath = other.m_relativePath;
    m_filePath = other.m_filePath;
    m_noCopy = other.m_noCopy;
    m_withFolderFiles = other.m_withFolderFiles;
    m_required = other.m_required;
    m_folderSuffix = other.m_folderSuffix;
}

// Paths are compared as held, without normalising, so two spellings of one file make the objects
// unequal.
bool QVExternalData::operator==(const QVExternalData& other) const
{
    return m_folderSuffix.Compare(other.m_folderSuffix) == 0 &&
           m_relativePath.Compare(other.m_relativePath) == 0 && m_filePath.Compare(other.m_filePath) == 0 &&
           m_noCopy == other.m_noCopy && m_withFolderFiles == other.m_withFolderFiles &&
           m_required == other.m_required;
}

void QVExternalData::SetFilePath(const zvl::WString& path) { m_filePath = path; }

bool QVExternalData::SetFilePath(const zvl::WString& dataFilePath, const zvl::WString& relativePath)
{
    if (!IsContainedRelativePath(relativePath))
        return false;
    // Adds no separator itself, so it relies on the folder part keeping its trailing one. A
    // refused relative path leaves the earlier m_filePath in place.
    SetFilePath(zvl::GetFolderPart(dataFilePath) + relativePath);
    return true;
}

zvl::WString QVExternalData::GetFilePath() const { return zvl::NormalizePath(m_filePath); }

zvl::WString QVExternalData::GetFileName() const { return zvl::GetFileNamePart(m_filePath); }

zvl::WString QVExternalData::GetFullPath() const { return zvl::GetFullPath(m_filePath); }

// Leaves m_folderSuffix alone, as it is set by construction or assignment. With m_relativePath
// emptied, the next Store does its work again.
void QVExternalData::Clear()
{
    m_relativePath.Empty();
    m_filePath.Empty();
    m_noCopy = false;
    m_withFolderFiles = false;
    m_required = true;
}

bool QVExternalData::IsContainedRelativePath(const zvl::WString& path)
{
    if (path.IsEmpty())
        return true;
    if (zvl::IsPathSeparator(path[0]))   // rooted, or the \\server UNC form
        return false;
    if (path.GetLength() >= 2 && path[1] == L':')   // drive form, with or without a separator
        return false;
    return !HasParentSegment(path);
}

// Once a relative path is held, dataFilePath is not looked at. On failure the output is left
// untouched.
bool QVExternalData::GetRelativePath(const zvl::WString& dataFilePath, zvl::WString& relativePath)
{
    if (m_relativePath.IsEmpty()) {
        if (m_filePath.IsEmpty())
            return false;
        if (!Store(dataFilePath, m_filePath))
            return false;
    }
    relativePath = m_relativePath;
    return true;
}

bool QVExternalData::GetFolder(const zvl::WString& dataFilePath, bool create, zvl::WString& folder) const
{
    // The suffix may carry a name taken from outside input (a project name).
    if (HasParentSegment(m_folderSuffix))
        return false;
    // The suffix follows the whole file name, extension included: "/d/a.dat" gives
    // "/d/a.dat.extdata".
    folder = dataFilePath + m_folderSuffix;
    if (zvl::FolderExists(folder))
        return true;
    if (create && !m_noCopy)
        return zvl::CreateFolder(folder);
    // Without create, or with m_noCopy, true means only that the path was formed; the folder may
    // not exist.
    return true;
}

bool QVExternalData::GetTargetPath(const zvl::WString& dataFilePath, const zvl::WString& sourcePath,
                                   zvl::WString& targetPath) const
{
    zvl::WString folder;
    if (!GetFolder(dataFilePath, true, folder))
        return false;
    const zvl::WString name = zvl::GetFileNamePart(sourcePath);
    // A name of "." or ".." would make the target the folder itself or its parent.
    if (name.IsEmpty() || IsDotName(name))
        return false;
    targetPath = zvl::IncludeTrailingDelimiter(folder) + name;
    return true;
}

// Uses names only, without the data file's own folder, so both can move together: "/d/a.dat" and a
// target ending in "pic.tif" give "a.dat.extdata/pic.tif".
zvl::WString QVExternalData::MakeRelativePath(const zvl::WString& dataFilePath,
                                              const zvl::WString& targetPath) const
{
    return zvl::IncludeTrailingDelimiter(zvl::GetFileNamePart(dataFilePath) + m_folderSuffix) +
           zvl::GetFileNamePart(targetPath);
}

bool QVExternalData::Store(const zvl::WString& dataFilePath, const zvl::WString& sourcePath)
{
    if (!m_relativePath.IsEmpty())
        return true;
    // Tested before GetFolder, so a missing source creates no folder. With m_noCopy the source
    // need not exist, as only its name is used.
    if (!m_noCopy && !IsRegularFile(sourcePath)) {
        zvl_err_log(kLogSource, kLogMissingSource, "file \"%ls\" not stored: %ls", sourcePath.c_str(),
                    zvl::FolderExists(sourcePath) ? L"it is a folder"
                    : zvl::FileExists(sourcePath) ? L"it is not a regular file"
                                                  : L"it does not exist");
        return false;
    }
    zvl::WString folder;
    if (!GetFolder(dataFilePath, true, folder)) {
        // A refused ".." involves no file operation, so GetLastFileError would have nothing to say
        // about it.
        zvl_err_log(kLogSource, kLogFolder, "file \"%ls\" not stored: %ls", sourcePath.c_str(),
                    HasParentSegment(m_folderSuffix) ? zvl::WString(L"the external folder's name holds \"..\"").c_str()
                                                     : zvl::GetLastFileError().c_str());
        return false;
    }
    zvl::WString target;
    if (!GetTargetPath(dataFilePath, sourcePath, target)) {
        zvl_err_log(kLogSource, kLogTarget, "file \"%ls\" not stored: the path has no file name", sourcePath.c_str());
        return false;
    }
    if (!m_noCopy) {
        // A source that already lies at the target (data read from and written back to the same
        // data file) is not copied onto itself. A failed copy leaves the target as it was.
        if (!IsSamePath(sourcePath, target) &&
            !zvl::CopyFile(zvl::NormalizePath(sourcePath), zvl::NormalizePath(target), 1)) {
            zvl_err_log(kLogSource, kLogCopy, "file \"%ls\" not stored: %ls", sourcePath.c_str(),
                        zvl::GetLastFileError().c_str());
            return false;
        }
        if (!CopyFolderFiles(sourcePath, folder)) {
            zvl_err_log(kLogSource, kLogFolderFiles, "file \"%ls\" not stored: a file of its folder: %ls",
                        sourcePath.c_str(), zvl::GetLastFileError().c_str());
            return false;
        }
    }
    // Set only after every copy succeeded, so a failed call is tried again in full next time.
    // Files copied before the failure stay in the folder.
    m_relativePath = MakeRelativePath(dataFilePath, target);
    return true;
}

bool QVExternalData::CopyFolderFiles(const zvl::WString& sourcePath, const zvl::WString& folder) const
{
    if (!m_withFolderFiles)
        return true;
    const zvl::WString dir = zvl::GetFolderPart(sourcePath);
    const zvl::WString source = zvl::NormalizePath(sourcePath);
    for (const zvl::WString& name : zvl::ListFiles(dir)) {
        const zvl::WString path = zvl::IncludeTrailingDelimiter(dir) + name;
        // Store has already dealt with the source itself.
        if (zvl::NormalizePath(path).Compare(source) == 0)
            continue;
        // Neighbours that are not regular files are passed over, whereas Store fails when the main
        // file is not one.
        if (!IsRegularFile(path))
            continue;
        const zvl::WString target = zvl::IncludeTrailingDelimiter(folder) + name;
        if (IsSamePath(path, target))
            continue;
        if (!zvl::CopyFile(zvl::NormalizePath(path), zvl::NormalizePath(target), 1))
            return false;
    }
    return true;
}

// Hands the files to the target under their relative names and stops at the first one refused. It
// does not call Store, so m_relativePath is passed as it stands.
bool QVExternalData::CopyTo(QVExternalDataCopyTarget& target) const
{
    if (!target.AddFile(m_filePath.c_str(), m_relativePath.c_str(), -1, nullptr, false))
        return false;
    if (!m_withFolderFiles)
        return true;
    const zvl::WString dirA = zvl::GetFolderPart(m_filePath);
    const zvl::WString dirB = zvl::GetFolderPart(m_relativePath);
    for (const zvl::WString& name : zvl::ListFiles(dirA)) {
        const zvl::WString path = zvl::IncludeTrailingDelimiter(dirA) + name;
        if (path.Compare(m_filePath) == 0)
            continue;
        // Neighbours go beside the main file: with "a.dat.extdata/pic.tif", a file "pic.tfw" is
        // added as "a.dat.extdata/pic.tfw".
        const zvl::WString targetName = zvl::IncludeTrailingDelimiter(dirB) + name;
        if (!target.AddFile(path.c_str(), targetName.c_str(), -1, nullptr, false))
            return false;
    }
    return true;
}

} // namespace zvl::qv

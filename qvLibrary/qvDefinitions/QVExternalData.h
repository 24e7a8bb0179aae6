#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

namespace zvl::qv {

// Receiver of the files handed over by QVExternalData::CopyTo. The integer, the pointer and the
// flag are the receiver's own; the record always passes -1, null and false.
class QV_API QVExternalDataCopyTarget
{
public:
    virtual ~QVExternalDataCopyTarget() = default;
    virtual bool AddFile(const wchar_t* sourcePath, const wchar_t* targetName, int value, void* data,
                         bool flag) = 0;
};

// One file that an object refers to, kept in a folder beside the data file an export writes:
// <data file>.extdata[\<subfolder>]\<file name>. Stored relative paths use '\' as separator;
// paths are normalised only when they go to the file system.
//
// Relative paths read from data files are outside input: SetFilePath (data file, relative path)
// refuses one that would leave the data file's folder, and Store never writes outside the
// external folder. A file that already lies at its target (a data file written back to the
// path it was read from) is left in place rather than copied onto itself.
//
// Log lines of Store (source "qvDefinitions/QVExternalData"), each naming the source file and why
// ("file \"/img/map.tif\" not stored: cannot write \"/out/job.ojf.extdata/map.tif\": No space left
// on device"); a failed copy never leaves a part of the file under its name:
//   101 the source file does not exist or is not a regular file
//   102 the external folder cannot be created
//   103 the source has no file name, or the target would leave the external folder
//   104 the file cannot be copied
//   105 a file of the source's folder cannot be copied
class QV_API QVExternalData
{
public:
    explicit QVExternalData(const zvl::WString& subfolder = zvl::WString());
    QVExternalData(const QVExternalData& other);
    QVExternalData& operator=(const QVExternalData& other);
    virtual ~QVExternalData();

    virtual void SetFilePath(const zvl::WString& path);
    // filePath = the data file's folder followed by the relative path. False, leaving the record
    // unchanged, when the relative path is absolute, has a drive or UNC form, or holds "..".
    bool SetFilePath(const zvl::WString& dataFilePath, const zvl::WString& relativePath);

    void CopyFrom(const QVExternalData& other);
    bool operator==(const QVExternalData& other) const;
    bool operator!=(const QVExternalData& other) const { return !(*this == other); }

    // The file path in the form used for file access.
    zvl::WString GetFilePath() const;
    // The file path as stored.
    const zvl::WString& GetStoredFilePath() const { return m_filePath; }
    const zvl::WString& GetStoredRelativePath() const { return m_relativePath; }
    const zvl::WString& GetFolderSuffix() const { return m_folderSuffix; }
    // The file-name part of the file path.
    zvl::WString GetFileName() const;
    // The file path made absolute.
    zvl::WString GetFullPath() const;

    void SetNoCopy() { m_noCopy = true; }
    bool IsNoCopy() const { return m_noCopy; }
    void SetWithFolderFiles(bool value) { m_withFolderFiles = value; }
    bool IsWithFolderFiles() const { return m_withFolderFiles; }
    void SetRequired(bool value) { m_required = value; }
    bool IsRequired() const { return m_required; }
    // True when no file is required or a file path is set.
    bool IsValid() const { return !m_required || !m_filePath.IsEmpty(); }
    void Clear();

    // The relative path for the data file; stores the file on the first request.
    bool GetRelativePath(const zvl::WString& dataFilePath, zvl::WString& relativePath);
    // Copies the source (and its folder files) into the data file's external folder.
    bool Store(const zvl::WString& dataFilePath, const zvl::WString& sourcePath);
    bool GetFolder(const zvl::WString& dataFilePath, bool create, zvl::WString& folder) const;
    bool GetTargetPath(const zvl::WString& dataFilePath, const zvl::WString& sourcePath,
                       zvl::WString& targetPath) const;
    zvl::WString MakeRelativePath(const zvl::WString& dataFilePath, const zvl::WString& targetPath) const;
    bool CopyFolderFiles(const zvl::WString& sourcePath, const zvl::WString& folder) const;
    bool CopyTo(QVExternalDataCopyTarget& target) const;

    // True when the path stays within the folder it is taken from: not absolute, no drive or
    // UNC form, no ".." segment.
    static bool IsContainedRelativePath(const zvl::WString& path);

private:
    zvl::WString m_relativePath;
    zvl::WString m_filePath;
    bool m_noCopy = false;
    bool m_withFolderFiles = false;
    bool m_required = true;
    zvl::WString m_folderSuffix;
};

} // namespace zvl::qv

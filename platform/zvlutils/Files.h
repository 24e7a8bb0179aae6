#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <cstddef>
#include <vector>

namespace zvl {

// Paths are wide strings. On input both '/' and '\\' separate folders (stored paths may be
// Windows-style); the file system receives the normalised path as UTF-8. Every function accepts
// empty or odd input: an empty path or one holding a NUL character names nothing.

// True for '/' and '\\'.
ZVLUTILS_API bool IsPathSeparator(wchar_t ch) noexcept;

// The path used for file access: '\\' becomes '/', repeated separators collapse, "." segments
// go, ".." removes the segment before it (kept at the front of a relative path, dropped at the
// root). A trailing separator is kept. Empty stays empty; a relative path that reduces to
// nothing gives ".".
ZVLUTILS_API WString NormalizePath(const WString& path);

// Everything up to and including the last separator ("C:\\jobs\\a.ojf" -> "C:\\jobs\\"); empty
// when the path has no separator.
ZVLUTILS_API WString GetFolderPart(const WString& path);
// Everything after the last separator; empty when the path ends in one.
ZVLUTILS_API WString GetFileNamePart(const WString& path);
// The file-name part from its last '.' on ("a.tar.gz" -> ".gz", ".profile" -> ".profile");
// empty when the name has no '.'.
ZVLUTILS_API WString GetExtensionPart(const WString& path);

// The folder text with '/' appended when it does not already end in a separator.
ZVLUTILS_API WString WithTrailingSeparator(const WString& folder);
// The folder text with '\\' appended when it does not already end in a separator (the form
// written into stored relative paths).
// Both leave an empty text empty, so that a relative name never turns into one below the root.
ZVLUTILS_API WString IncludeTrailingDelimiter(const WString& folder);

// The normalised absolute path (relative paths are taken from the current folder); empty for
// an empty or unusable path.
ZVLUTILS_API WString GetFullPath(const WString& path);

// The user's application-data folder without a trailing separator: $XDG_DATA_HOME when it is
// an absolute path, otherwise <home>/.local/share. Empty when no home folder is known.
ZVLUTILS_API WString GetAppDataFolder();

// The folder of the support files that the library looks up by name (geoid models, …), without a
// trailing separator: the folder set with SetSupportFolder, else $ZVL_SUPPORT_FOLDER when it is an
// absolute path, else <application-data folder>/zvl/support. Empty when none of them is known.
ZVLUTILS_API WString GetSupportFolder();
// Overrides the support folder for the process; an empty text returns to the default.
ZVLUTILS_API void SetSupportFolder(const WString& folder);

// The path as shown to a user. With compact set and a path longer than maxChars characters
// (maxChars above 0), the middle of the path gives way to "..." so that the text has maxChars
// characters and keeps the file name ("/home/user/jobs/2024/a.ojf" at 16: "/home/u.../a.ojf"),
// or, when the file name alone is too long, its last characters after "...". Otherwise the
// path as it stands.
ZVLUTILS_API WString PathDisplayText(int maxChars, const WString& path, bool compact);

// True for a path that a list of file names read from a file must not lead to: an empty path,
// one holding a control character (NUL included), one with a ".." segment (it could leave the
// listing's folder) and one that ends in a separator (a folder, not a file).
ZVLUTILS_API bool IsPathExcluded(const WString& path);

// True when something other than a folder exists at the path (symbolic links followed).
ZVLUTILS_API bool FileExists(const WString& path);
ZVLUTILS_API bool FolderExists(const WString& path);

// Why the calling thread's last failed file operation failed: what was tried, the path and the
// system's reason ("cannot write \"/out/a.csv\": No space left on device"). Set by every failure
// of CreateFolder, CopyFile, File, StagedFile and a TextReader's reads; a success leaves it as it
// was. Each of these but CreateFolder also logs its failure once: source "zvlutils/Files", lines
// 1 CopyFile, 2 File::Open, 3 a write of a File, 4 File::Close (StagedFile and TextReader log
// under their own names).
ZVLUTILS_API WString GetLastFileError();

// Creates the folder and every missing folder above it. True when the folder exists afterwards
// (also when it existed before); false when a part of the path is a file or cannot be created.
ZVLUTILS_API bool CreateFolder(const WString& path);

// Deletes a file (never a folder); true when it was deleted. With force false a file that its
// owner may not write (read-only) is left in place and false is answered.
ZVLUTILS_API bool DeleteFile(const WString& path, bool force = true);

// Copies a regular file. replace 1 overwrites an existing target, 0 fails when the target
// exists. Copying a file onto itself fails and leaves it intact.
//
// The copy is written as a new file beside the target (a StagedFile) with the source's permission
// bits, and renamed over the target only once every byte of the source was read, up to its end
// whatever size it reports, and written and flushed to the disk. On any failure (a source whose
// reads fail, a full disk, a folder that takes no new file) false is answered, the new file is
// removed and the target stays as it was, byte for byte. A symbolic link at the target is
// replaced, not written through; a target that is a folder, a device or a FIFO is refused.
ZVLUTILS_API bool CopyFile(const WString& source, const WString& target, int replace = 1);

enum ListFilesOption : int
{
    ListFilesDefault = 0,
    // Names in ascending order (case-insensitive, ties case-sensitive) instead of folder order.
    ListFilesSorted = 1,
};

// Names (not paths) of the regular files in the folder (symbolic links to files included;
// folders and other entries skipped) whose name matches the pattern without regard to case.
// The pattern takes '*' (any run) and '?' (one character); empty, "*" and "*.*" match every
// name. An empty folder text lists the current folder; a missing folder gives nothing.
ZVLUTILS_API std::vector<WString> ListFiles(const WString& folder, const WString& pattern = WString(),
                                            int options = ListFilesDefault);

// The wildcard match used by ListFiles.
ZVLUTILS_API bool MatchesFilePattern(const WString& name, const WString& pattern) noexcept;

// A file open for writing, written in place. The first member is the operating-system handle;
// -1 (all bits set) means that no file is open. To replace a file safely, write a StagedFile.
//
// The first failed write is kept: later writes do nothing and answer false, HasFailed answers
// true, and Close answers false, so that a file that lost data never closes as a success. Open,
// write and close failures are logged with the path and the system's reason (see
// GetLastFileError).
class ZVLUTILS_API File
{
public:
    static constexpr int InvalidHandle = -1;

    enum Mode : int
    {
        ModeWrite = 0,    // create, or empty an existing file
        ModeAppend = 1,   // create, or write after the existing content
    };

    File() noexcept = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    // Closes a file already open, then opens the path. False when it cannot be opened.
    bool Open(const WString& path, int mode = ModeWrite);
    // True when the file was open, no write since Open failed and closing it lost nothing.
    bool Close() noexcept;
    bool IsOpen() const noexcept { return m_handle != InvalidHandle; }
    int GetHandle() const noexcept { return m_handle; }
    // True once a write (or Prepare) failed since Open; cleared by the next Open.
    bool HasFailed() const noexcept { return m_failed; }

    // Text as UTF-8, written as given (no line-end translation).
    bool WriteText(const WString& text);
    // Text as UTF-16 little-endian code units (surrogate pairs above U+FFFF).
    bool WriteTextOtherMode(const WString& text);
    // Starts a file for WriteTextOtherMode: writes the UTF-16 little-endian byte-order mark
    // when the file is still empty; nothing otherwise.
    bool Prepare();
    // All count bytes, or false. A null pointer with a count above 0 is refused (false) and
    // counts as no failure of the file.
    bool WriteBytes(const void* data, std::size_t count);

private:
    bool WriteAll(const unsigned char* data, std::size_t count);

    int m_handle = InvalidHandle;
    bool m_failed = false;
    WString m_path;
};

} // namespace zvl

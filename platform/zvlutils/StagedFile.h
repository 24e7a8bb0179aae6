#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <cstddef>
#include <string>

namespace zvl {

// A file written beside its target and put in its place only once it is whole: the safe way to
// write a file that may replace another. Open makes a new file in the target's folder, Write and
// WriteText fill it (buffered), and Commit flushes it to the disk and renames it over the target,
// so that the name holds the old file or the whole new one, never a part of it, also after a
// power loss. When anything fails (a full disk, a folder that takes no new file) or the object
// goes away without Commit, the new file is removed and a file already at the name stays as it
// was, byte for byte.
//
// Whatever lies at the target's name (a symbolic link, a hard link) is replaced, never written
// through; a target that is a folder, a device or a FIFO is refused. The one case in which the new
// file is in place and Commit still answers false is a folder that cannot be flushed after the
// rename.
//
// The first failure is kept: later writes do nothing and answer false, Commit answers false, and
// GetError says what failed, with the target's path and the system's reason ("cannot write
// \"/out/a.csv\": No space left on device"). Each failure is logged once, source
// "zvlutils/StagedFile", lines 1 Open, 2 a write, 3 Commit, and is kept as GetLastFileError.
//
// A target that exists but that the process may not write (a read-only file) is refused, as
// opening it for writing would be.
//
//     zvl::StagedFile out;
//     if (!out.Open(fileName))
//         return kCannotOpen;             // out.GetError() says why
//     for (const zvl::WString& row : rows)
//         if (!out.WriteText(row + L"\n"))
//             return kCannotWrite;        // the new file is gone, the old one is kept
//     if (!out.Commit())
//         return kCannotWrite;
//
// An exporter that writes over several steps keeps one as a member, commits in its last step and
// needs no clean-up of its own when it fails or is cancelled: its destructor removes the new file.
class ZVLUTILS_API StagedFile
{
public:
    StagedFile() noexcept = default;
    // Discards the new file unless it was committed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Discards a new file already started, then starts one for target. With replace false the
    // target must not exist, neither now nor at Commit. The new file takes permissions (an octal
    // mode such as 0644); with -1 it takes the permission bits of the file it replaces, or 0666
    // less the process's umask when there is none. False when the target is refused or its folder
    // takes no new file.
    bool Open(const WString& target, bool replace = true, int permissions = -1);

    // All count bytes, or false (a failure, or no file open). Nothing for a null pointer with a
    // count above 0, which is refused.
    bool Write(const void* data, std::size_t count);
    // The text as UTF-8, as given (no line-end translation).
    bool WriteText(const WString& text);

    // Writes what is buffered, flushes the file to the disk, renames it over the target and
    // flushes the folder. True when the target now holds every byte written since Open. False
    // after any failure, with the new file removed and the target as it was (but for the folder
    // flush, see above). The file is closed afterwards either way.
    bool Commit();
    // Removes the new file; the target stays as it was. Nothing when no file is open.
    void Discard() noexcept;

    bool IsOpen() const noexcept { return m_fd >= 0; }
    // True once something failed since Open; cleared by the next Open.
    bool HasFailed() const noexcept { return m_failed; }
    // The first failure since Open; empty when none.
    const WString& GetError() const noexcept { return m_error; }
    // The target given to the last Open.
    const WString& GetTarget() const noexcept { return m_target; }

private:
    // Keeps and logs the first failure ("<what>\"<target>\": <reason or the error's text>"),
    // removes the new file and answers false.
    bool Report(int line, const char* what, const char* reason, int error) noexcept;
    bool Fail(int line, const char* what, int error) noexcept;
    bool Refuse(const char* why) noexcept;
    bool FlushBuffer();
    bool PutInPlace();
    void Close() noexcept;

    int m_fd = -1;
    int m_folderFd = -1;
    bool m_replace = true;
    bool m_failed = false;
    WString m_target;
    WString m_error;
    std::string m_name;       // the target's name in its folder
    std::string m_tempName;   // the new file's name in the same folder
    std::string m_buffer;
};

} // namespace zvl

#include "zvlutils/StagedFile.h"

#include "zvlutils/Files.h"
#include "zvlutils/detail/FileFailure.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace zvl {

namespace {

constexpr const char* kLogSource = "zvlutils/StagedFile";
constexpr int kLineOpen = 1;
constexpr int kLineWrite = 2;
constexpr int kLineCommit = 3;

// Writes are gathered up to this size before they go to the system.
constexpr std::size_t kBufferSize = 1 << 16;
// Names tried for the new file before giving up (each taken name is a collision, not an error).
constexpr int kNameAttempts = 100;

bool WriteAll(int fd, const char* p, std::size_t n, int& error)
{
    while (n > 0)
    {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
        {
            error = w < 0 ? errno : EIO;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string NewFileName()
{
    static std::atomic<unsigned> counter{0};
    const unsigned long long tag =
        (static_cast<unsigned long long>(::getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char name[40];
    std::snprintf(name, sizeof name, ".zvl-%016llx.tmp", tag);
    return name;
}

// The target's folder (for openat) and its name in it; false for a path that names no file.
bool SplitTarget(const WString& target, std::string& folder, std::string& name)
{
    if (target.IsEmpty() || target.Find(L'\0') >= 0)
        return false;
    const std::string sys = NormalizePath(target).ToUtf8();
    const std::size_t slash = sys.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : sys.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? sys : sys.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

// Renames without replacing: the kernel's own check where the file system has it, else a hard link
// (which fails on an existing name), else a look first.
bool RenameNoReplace(int folderFd, const std::string& from, const std::string& to)
{
    if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::linkat(folderFd, from.c_str(), folderFd, to.c_str(), 0) == 0)
    {
        // The new file is in place; the second name goes (a leftover would be harmless).
        ::unlinkat(folderFd, from.c_str(), 0);
        return true;
    }
    if (errno == EEXIST)
        return false;
    struct stat st {};
    if (::fstatat(folderFd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folderFd, from.c_str(), folderFd, to.c_str()) == 0;
}

} // namespace

StagedFile::~StagedFile() { Discard(); }

bool StagedFile::Report(int line, const char* what, const char* reason, int error) noexcept
{
    if (!m_failed)
    {
        m_failed = true;
        try
        {
            const std::string text =
                what + detail::Quoted(m_target) + ": " + (reason ? std::string(reason) : detail::ErrorText(error));
            m_error = WString::FromUtf8(text);
            detail::KeepFileFailure(kLogSource, line, text);
        }
        catch (const std::bad_alloc&)
        {
            // The text cannot be built for want of memory; HasFailed still tells.
        }
    }
    Discard();
    return false;
}

bool StagedFile::Fail(int line, const char* what, int error) noexcept
{
    return Report(line, what, nullptr, error);
}

bool StagedFile::Refuse(const char* why) noexcept
{
    return Report(kLineOpen, "cannot write ", why, 0);
}

bool StagedFile::Open(const WString& target, bool replace, int permissions)
{
    Discard();
    m_failed = false;
    m_error.Empty();
    m_target = target;
    m_replace = replace;
    std::string folder;
    if (!SplitTarget(target, folder, m_name))
        return Refuse(target.IsEmpty() || target.Find(L'\0') >= 0 ? "the path names nothing" : "it names a folder");
    m_folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        return Fail(kLineOpen, "cannot open the folder of ", errno);

    // What lies at the name now: a link is replaced; a file keeps its permission bits.
    int mode = permissions >= 0 ? (permissions & 0777) : -1;
    struct stat st {};
    if (::fstatat(m_folderFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    {
        if (S_ISDIR(st.st_mode))
            return Refuse("it is a folder");
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return Refuse("it is not a regular file");
        if (!replace)
            return Refuse("it exists");
        struct stat followed {};
        const bool regular = ::fstatat(m_folderFd, m_name.c_str(), &followed, 0) == 0 && S_ISREG(followed.st_mode);
        if (regular && ::faccessat(m_folderFd, m_name.c_str(), W_OK, AT_EACCESS) != 0)
            return Fail(kLineOpen, "cannot write ", errno);
        if (regular && mode < 0)
            mode = static_cast<int>(followed.st_mode & 0777);
    }
    else if (errno != ENOENT)
    {
        return Fail(kLineOpen, "cannot write ", errno);
    }

    // O_EXCL with O_CREAT refuses any existing entry, a symbolic link included.
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt)
    {
        m_tempName = NewFileName();
        m_fd = ::openat(m_folderFd, m_tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
    {
        m_tempName.clear();
        return Fail(kLineOpen, "cannot create a new file beside ", errno);
    }
    if (mode >= 0 && ::fchmod(m_fd, static_cast<mode_t>(mode)) != 0)
        return Fail(kLineOpen, "cannot set the permissions of the new file for ", errno);
    return true;
}

bool StagedFile::Write(const void* data, std::size_t count)
{
    if (!IsOpen() || (data == nullptr && count > 0))
        return false;
    const char* bytes = static_cast<const char*>(data);
    if (m_buffer.size() + count <= kBufferSize)
    {
        try
        {
            m_buffer.append(bytes, count);
            return true;
        }
        catch (const std::bad_alloc&)
        {
            return Fail(kLineWrite, "cannot write ", ENOMEM);
        }
    }
    if (!FlushBuffer())
        return false;
    if (count < kBufferSize)
        return Write(data, count);
    int error = 0;
    return WriteAll(m_fd, bytes, count, error) || Fail(kLineWrite, "cannot write ", error);
}

bool StagedFile::WriteText(const WString& text)
{
    if (!IsOpen())
        return false;
    const std::string bytes = text.ToUtf8();
    return Write(bytes.data(), bytes.size());
}

bool StagedFile::FlushBuffer()
{
    int error = 0;
    if (!WriteAll(m_fd, m_buffer.data(), m_buffer.size(), error))
        return Fail(kLineWrite, "cannot write ", error);
    m_buffer.clear();
    return true;
}

bool StagedFile::Commit()
{
    if (!IsOpen())
    {
        if (!m_failed)
            Refuse("no new file was started");
        return false;
    }
    if (!FlushBuffer())
        return false;
    if (::fsync(m_fd) != 0)
        return Fail(kLineCommit, "cannot flush ", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return Fail(kLineCommit, "cannot close ", errno);
    return PutInPlace();
}

bool StagedFile::PutInPlace()
{
    const bool renamed = m_replace
                             ? ::renameat(m_folderFd, m_tempName.c_str(), m_folderFd, m_name.c_str()) == 0
                             : RenameNoReplace(m_folderFd, m_tempName, m_name);
    if (!renamed)
        return Fail(kLineCommit, "cannot rename the new file over ", errno);
    m_tempName.clear();
    // The folder's entries are flushed so that the rename survives a power loss; a file system
    // that cannot flush a folder at all (EINVAL) is left to its own rules.
    const bool flushed = ::fsync(m_folderFd) == 0 || errno == EINVAL;
    if (!flushed)
        return Fail(kLineCommit, "cannot flush the folder of ", errno);
    Close();
    return true;
}

void StagedFile::Close() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
    m_buffer.clear();
}

void StagedFile::Discard() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempName.empty() && m_folderFd >= 0)
        ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
    m_tempName.clear();
    Close();
}

} // namespace zvl

/*
 * Takes wide-character paths apart as plain text, and turns them into normalised UTF-8 in
 * ToSystemPath before a POSIX call receives them. CopyFile streams an open source descriptor into
 * a StagedFile and commits it only after the source was read to its end. File instead writes in
 * place through its own descriptor and keeps its first failure until the next Open. The text of
 * the last failure is held per thread for GetLastFileError, while the support folder override is
 * shared by the whole process behind a mutex.
 */
#include "zvlutils/Files.h"

#include "zvlutils/Log.h"
#include "zvlutils/StagedFile.h"
#include "zvlutils/detail/FileFailure.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <string>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace zvl {

namespace {

// The UTF-8 form handed to the system; false when the path names nothing.
bool ToSystemPath(const WString& path, std::string& out)
{
    // The system calls take C strings, so a NUL inside the path would cut it short and the call
    // would act on a different file than the one named.
    if (path.IsEmpty() || path.Find(L'\0') >= 0)
        return false;
    out = NormalizePath(path).ToUtf8();
    return !out.empty();
}

// Follows symbolic links, so a link whose target is missing counts as absent. The contents of st
// mean something only when the answer is true.
bool StatPath(const WString& path, struct stat& st)
{
    std::string sys;
    return ToSystemPath(path, sys) && ::stat(sys.c_str(), &st) == 0;
}

constexpr const char* kLogSource = "zvlutils/Files";
// These are not positions in the source: each number tells in the log which operation failed.
constexpr int kLineCopy = 1;
constexpr int kLineOpen = 2;
constexpr int kLineWrite = 3;
constexpr int kLineClose = 4;

// Read in pieces of this size while copying.
constexpr std::size_t kCopyChunk = 1 << 16;

// One text per thread, so a failure on another thread can't replace the reason before the caller
// reads it, and no lock is needed.
thread_local std::string t_lastFileError;

// A non-empty $HOME wins; the password database is asked only when the variable is unset or empty.
// An empty result means that neither names a folder.
WString HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return WString::FromUtf8(home);
    // sysconf answers -1 when it knows no limit, hence the fallback of 16384 bytes. The strings in
    // pw point into buf, so pw_dir has to be converted before buf is destroyed.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry; only a non-null found tells that pw
    // was filled.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return WString::FromUtf8(found->pw_dir);
    return WString();
}

WString WithoutTrailingSeparators(WString path)
{
    // Stopping at one character keeps the root: "/data//" becomes "/data", but "//" becomes "/"
    // and not an empty text.
    while (path.GetLength() > 1 && IsPathSeparator(path[path.GetLength() - 1]))
        path.Truncate(path.GetLength() - 1);
    return path;
}

} // namespace

namespace detail {

std::string ErrorText(int error)
{
    char buffer[256];
    // The GNU form: the text may be a static string rather than the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return text ? std::string(text) : "error " + std::to_string(error);
}

std::string Quoted(const WString& path)
{
    return '"' + path.ToUtf8() + '"';
}

void SetLastFileError(const std::string& text)
{
    t_lastFileError = text;
}

void KeepFileFailure(const char* source, int line, const std::string& text)
{
    t_lastFileError = text;
    // The text goes in as an argument and not as the format, because a path may contain '%'.
    zvl_err_log(source, line, "%s", text.c_str());
}

} // namespace detail

WString GetLastFileError()
{
    return WString::FromUtf8(t_lastFileError);
}

bool IsPathSeparator(wchar_t ch) noexcept { return ch == L'/' || ch == L'\\'; }

// Works on the text alone and never asks the file system, so "a/link/../b" gives "a/b" even where
// link is a symbolic link to another place. For "a\\.\\b//../c/" the parts grow to a, b; ".."
// removes b, c is added, and the trailing separator returns: "a/c/".
WString NormalizePath(const WString& path)
{
    if (path.IsEmpty())
        return WString();
    const std::wstring& s = path.str();
    const bool absolute = IsPathSeparator(s.front());
    const bool trailing = IsPathSeparator(s.back());

    std::vector<std::wstring> parts;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsPathSeparator(s[i]))
            ++i;
        std::size_t j = i;
        while (j < s.size() && !IsPathSeparator(s[j]))
            ++j;
        if (j > i) {
            std::wstring part = s.substr(i, j - i);
            if (part == L"..") {
                // Only a real name can be cancelled. In "../../a" the second ".." finds another
                // ".." before it and is kept too, while in "/../a" there is nothing above the root
                // and it is dropped, giving "/a".
                if (!parts.empty() && parts.back() != L"..")
                    parts.pop_back();
                else if (!absolute)
                    parts.push_back(part);
            } else if (part != L".") {
                parts.push_back(std::move(part));
            }
        }
        i = j;
    }

    std::wstring out;
    if (absolute)
        out = L"/";
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            out += L'/';
        out += parts[k];
    }
    // Only a relative path can get here, such as "a/..", since an absolute one has at least "/".
    // An empty text would name nothing instead of the current folder.
    if (out.empty())
        return WString(L".");
    // With no parts left the output is already "/" and a second separator must not follow.
    if (trailing && !parts.empty())
        out += L'/';
    return WString(std::move(out));
}

WString GetFolderPart(const WString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i) {
        if (IsPathSeparator(path[i]))
            return path.Left(i + 1);
    }
    return WString();
}

// The counterpart of GetFolderPart: both cut at the same separator, so the two results joined give
// the original path back unchanged.
WString GetFileNamePart(const WString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i) {
        if (IsPathSeparator(path[i]))
            return path.Mid(i + 1);
    }
    return path;
}

WString GetExtensionPart(const WString& path)
{
    // The dot is looked for in the file name only; otherwise "jobs.d/readme" would yield
    // ".d/readme" as its extension.
    const WString name = GetFileNamePart(path);
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? WString() : name.Mid(dot);
}

WString WithTrailingSeparator(const WString& folder)
{
    if (folder.IsEmpty() || IsPathSeparator(folder[folder.GetLength() - 1]))
        return folder;
    return folder + L'/';
}

WString IncludeTrailingDelimiter(const WString& folder)
{
    if (folder.IsEmpty() || IsPathSeparator(folder[folder.GetLength() - 1]))
        return folder;
    return folder + L'\\';
}

WString GetFullPath(const WString& path)
{
    if (path.IsEmpty() || path.Find(L'\0') >= 0)
        return WString();
    if (IsPathSeparator(path[0]))
        return NormalizePath(path);
    std::string cwd(PATH_MAX, '\0');
    // ERANGE means that the buffer is too small, so it doubles and the call is repeated. Other
    // errors, or a buffer already above 1 MiB, end the search with an empty result.
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        if (errno != ERANGE || cwd.size() > (1u << 20))
            return WString();
        cwd.resize(cwd.size() * 2);
    }
    // Cuts the string at the terminator that getcwd wrote; the padding NULs behind it would
    // otherwise end up in the middle of the joined path.
    cwd.resize(std::char_traits<char>::length(cwd.c_str()));
    return NormalizePath(WString::FromUtf8(cwd) + L'/' + path);
}

WString GetAppDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as it would make the folder depend on the current one.
    if (xdg && xdg[0] == '/')
        return WithoutTrailingSeparators(WString::FromUtf8(xdg));
    WString home = HomeFolder();
    if (home.IsEmpty())
        return WString();
    return WithTrailingSeparator(WithoutTrailingSeparators(home)) + L".local/share";
}

namespace {

// Being local statics, the mutex and the override below are built on first use, so they are ready
// even for a caller that runs during static initialisation.
std::mutex& SupportFolderMutex()
{
    static std::mutex mutex;
    return mutex;
}

WString& SupportFolderOverride()
{
    static WString folder;
    return folder;
}

} // namespace

WString GetSupportFolder()
{
    {
        // The lock covers both the test and the copying of the result, so a concurrent
        // SetSupportFolder can't change the text halfway. It is released before the environment is
        // consulted.
        std::lock_guard<std::mutex> lock(SupportFolderMutex());
        if (!SupportFolderOverride().IsEmpty())
            return SupportFolderOverride();
    }
    const char* variable = std::getenv("ZVL_SUPPORT_FOLDER");
    if (variable && variable[0] == '/')
        return WithoutTrailingSeparators(WString::FromUtf8(variable));
    const WString appData = GetAppDataFolder();
    if (appData.IsEmpty())
        return WString();
    return WithTrailingSeparator(appData) + L"zvl/support";
}

void SetSupportFolder(const WString& folder)
{
    std::lock_guard<std::mutex> lock(SupportFolderMutex());
    // Unlike the environment variable, the folder set here is not required to be absolute; it is
    // stored as given apart from trailing separators.
    SupportFolderOverride() = folder.IsEmpty() ? WString() : WithoutTrailingSeparators(folder);
}

// For "/home/user/jobs/2024/a.ojf" (26 characters) at 16, the last separator is at 20, so tail is
// 6. The front gets 16 - 3 - 6 = 7 characters, "/home/u", followed by "..." and "/a.ojf".
WString PathDisplayText(int maxChars, const WString& path, bool compact)
{
    const int length = path.GetLength();
    if (!compact || maxChars <= 0 || length <= maxChars)
        return path;
    static constexpr int kEllipsis = 3;
    // There is no room for the dots and a character of the name, so the end of the path is shown
    // alone: "a.ojf" at 3 gives "ojf".
    if (maxChars <= kEllipsis)
        return path.Right(maxChars);
    int last = length - 1;
    while (last >= 0 && !IsPathSeparator(path[last]))
        --last;
    const int tail = last >= 0 ? length - last : length;   // the file name with its separator
    // The strict comparison leaves at least one character in front of the dots. A separator at
    // index 0 has no folder text to shorten, so "/abcdefgh.txt" at 8 takes the other form,
    // "...h.txt".
    if (last > 0 && tail + kEllipsis < maxChars)
        return path.Left(maxChars - kEllipsis - tail) + L"..." + path.Right(tail);
    return L"..." + path.Right(maxChars - kEllipsis);
}

bool IsPathExcluded(const WString& path)
{
    const int length = path.GetLength();
    if (length == 0 || IsPathSeparator(path[length - 1]))
        return true;
    int segmentStart = 0;
    // The loop runs one step past the last character so that the final segment is checked like the
    // others. In "a/.." the segment starts at 2 and i reaches 4, a length of 2, which finds the
    // "..". Names such as "..." or "a..b" pass.
    for (int i = 0; i <= length; ++i) {
        if (i < length) {
            const wchar_t ch = path[i];
            // wchar_t may be signed; the test against 0 keeps a negative value from counting as a
            // control character.
            if ((ch >= 0 && ch < 0x20) || ch == 0x7F)
                return true;
            if (!IsPathSeparator(ch))
                continue;
        }
        if (i - segmentStart == 2 && path[segmentStart] == L'.' && path[segmentStart + 1] == L'.')
            return true;
        segmentStart = i + 1;
    }
    return false;
}

bool FileExists(const WString& path)
{
    struct stat st {};
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(const WString& path)
{
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

// Its failures are not logged: the callers say what the folder was for.
bool CreateFolder(const WString& path)
{
    std::string sys;
    if (!ToSystemPath(path, sys))
    {
        detail::SetLastFileError("cannot create folder " + detail::Quoted(path) + ": the path names nothing");
        return false;
    }
    std::error_code ec;
    // The error_code overload reports system errors through ec, but can still throw when memory
    // runs out.
    try
    {
        std::filesystem::create_directories(std::filesystem::path(sys), ec);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory while building the path: nothing was created.
        ec = std::make_error_code(std::errc::not_enough_memory);
    }
    // The folder itself decides, not ec: it may have existed before or been made by another
    // process in the meantime, and either counts as success.
    if (FolderExists(path))
        return true;
    detail::SetLastFileError("cannot create folder " + detail::Quoted(path) + ": " +
                             (ec ? ec.message() : std::string("a file is in the way")));
    return false;
}

bool DeleteFile(const WString& path, bool force)
{
    std::string sys;
    if (!ToSystemPath(path, sys))
        return false;
    struct stat st {};
    // lstat looks at a symbolic link itself, so a link to a folder can be deleted and what it
    // points to stays.
    if (::lstat(sys.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // unlink needs write permission on the folder, not on the file, so the system would not hold
    // back a read-only file by itself.
    if (!force && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
        return false;
    return ::unlink(sys.c_str()) == 0;
}

namespace {

void ReportCopyFailure(const WString& source, const WString& target, const std::string& why)
{
    detail::ReportFileFailure(kLogSource, kLineCopy, [&] {
        return "cannot copy " + detail::Quoted(source) + " to " + detail::Quoted(target) + ": " + why;
    });
}

// Opens the source for reading; only a regular file (links followed), and never waits on a FIFO.
int OpenCopySource(const std::string& from, struct stat& st, std::string& why)
{
    int fd;
    do
    {
        fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        why = "cannot open the source: " + detail::ErrorText(errno);
        return -1;
    }
    // The type is taken from the open descriptor, so the file judged is the one that will be read
    // even if the path changes meanwhile. O_NONBLOCK served the open only and is removed before
    // reading.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        why = S_ISREG(st.st_mode) ? detail::ErrorText(errno) : "the source is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the source to its end (its reported size is not trusted: a system file may say 0) into
// the new file. False, with why set, when a read fails; a failed write is the new file's own.
bool CopyContent(int fd, StagedFile& out, std::string& why)
{
    std::vector<unsigned char> buffer(kCopyChunk);
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            const int error = errno;
            why = "cannot read the source: " + detail::ErrorText(error);
            return false;
        }
        // why stays empty here, which tells CopyInto that the new file has the failure and that it
        // has nothing to report itself.
        if (!out.Write(buffer.data(), static_cast<std::size_t>(got)))
            return false;
    }
}

bool CopyInto(const WString& source, const WString& target, int replace)
{
    std::string from;
    std::string to;
    if (!ToSystemPath(source, from) || !ToSystemPath(target, to))
    {
        ReportCopyFailure(source, target, "a path names nothing");
        return false;
    }
    std::string why;
    struct stat st {};
    const int fd = OpenCopySource(from, st, why);
    if (fd < 0)
    {
        ReportCopyFailure(source, target, why);
        return false;
    }
    struct stat targetSt {};
    // Device and inode together identify a file, so the same file is recognised through another
    // spelling, a hard link or a symbolic link. A target that can't be examined passes on to Open.
    if (::stat(to.c_str(), &targetSt) == 0 && targetSt.st_dev == st.st_dev && targetSt.st_ino == st.st_ino)
    {
        ::close(fd);
        ReportCopyFailure(source, target, "the target is the source itself");
        return false;
    }
    StagedFile out;
    // The mask keeps the nine permission bits and drops the file type and the set-user-ID,
    // set-group-ID and sticky bits: 04755 becomes 0755.
    bool ok = out.Open(target, replace != 0, static_cast<int>(st.st_mode & 0777));
    if (ok && !CopyContent(fd, out, why))
    {
        ok = false;
        if (!why.empty())
            ReportCopyFailure(source, target, why);
    }
    ::close(fd);
    if (!ok)
    {
        out.Discard();
        return false;
    }
    // The target is replaced only at this point, so the outcome of the commit is the outcome of
    // the whole copy.
    return out.Commit();
}

} // namespace

bool CopyFile(const WString& source, const WString& target, int replace)
{
    try
    {
        return CopyInto(source, target, replace);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory: the new file was removed on the way out and the target is as it was.
        return false;
    }
}

bool MatchesFilePattern(const WString& name, const WString& pattern) noexcept
{
    const std::wstring& p = pattern.str();
    // Matched literally, "*.*" would demand a dot and leave out a name such as "README".
    if (p.empty() || p == L"*" || p == L"*.*")
        return true;
    const std::wstring& n = name.str();
    // Greedy match with one back-track point: linear in practice, no recursion.
    std::size_t ni = 0, pi = 0;
    // starP is the last '*' seen and starN the first name character it does not yet swallow. With
    // "*b" against "abcb", the first 'b' uses up the pattern too early; the star then takes one
    // character more each time until the last 'b' matches. Going back to an earlier star is never
    // needed.
    std::size_t starP = std::wstring::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == L'*') {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == L'?' || FoldCase(p[pi]) == FoldCase(n[ni]))) {
            ++pi;
            ++ni;
        } else if (starP != std::wstring::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, and only stars can match the empty rest: "a**" accepts "a", "a?" does
    // not.
    while (pi < p.size() && p[pi] == L'*')
        ++pi;
    return pi == p.size();
}

std::vector<WString> ListFiles(const WString& folder, const WString& pattern, int options)
{
    std::vector<WString> names;
    // An empty folder text is the current folder.
    std::string dir;
    if (!ToSystemPath(folder.IsEmpty() ? WString(L".") : folder, dir))
        return names;
    // Owns the stream, so the folder is closed on each way out, an exception included.
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), &::closedir);
    if (!d)
        return names;
    try {
        const std::string prefix = dir.back() == '/' ? dir : dir + '/';
        while (struct dirent* e = ::readdir(d.get())) {
            std::string raw = e->d_name;
            if (raw == "." || raw == "..")
                continue;
            WString name = WString::FromUtf8(raw);
            // A name that does not survive the round trip could not be opened again.
            if (name.ToUtf8() != raw)
                continue;
            struct stat st {};
            // Uses the raw bytes of the entry rather than the converted name. An entry that
            // vanished since it was read, or a link that leads nowhere, fails here and is skipped.
            if (::stat((prefix + raw).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (MatchesFilePattern(name, pattern))
                names.push_back(std::move(name));
        }
    } catch (...) {
        // A listing cut short by an exception is given up entirely rather than returned as if it
        // were complete.
        names.clear();
        return names;
    }
    if (options & ListFilesSorted) {
        // The case-sensitive second comparison fixes the order of names like "a.txt" and "A.txt";
        // std::sort is not stable, so a tie could come out either way.
        std::sort(names.begin(), names.end(), [](const WString& a, const WString& b) {
            int c = a.CompareNoCase(b);
            return c != 0 ? c < 0 : a.Compare(b) < 0;
        });
    }
    return names;
}

// The result of Close is lost here, so a caller that must know whether the data arrived has to
// call Close itself.
File::~File() { Close(); }

File::File(File&& other) noexcept
    : m_handle(other.m_handle), m_failed(other.m_failed), m_path(std::move(other.m_path))
{
    // The source must give up the descriptor, or both destructors would close it, and the number
    // may belong to another file by then.
    other.m_handle = InvalidHandle;
    other.m_failed = false;
}

File& File::operator=(File&& other) noexcept
{
    // Without this test a self-assignment would close the descriptor and lose it. The file held
    // before is closed first, and the result of that close is not passed on.
    if (this != &other)
    {
        Close();
        m_handle = other.m_handle;
        m_failed = other.m_failed;
        m_path = std::move(other.m_path);
        other.m_handle = InvalidHandle;
        other.m_failed = false;
    }
    return *this;
}

namespace {

void ReportOpenFailure(const WString& path, const std::string& why)
{
    detail::ReportFileFailure(kLogSource, kLineOpen,
                              [&] { return "cannot open " + detail::Quoted(path) + " for writing: " + why; });
}

} // namespace

bool File::Open(const WString& path, int mode)
{
    // Comes before the resets, as Close still needs the old path and failure state for its own
    // report.
    Close();
    m_failed = false;
    m_path = path;
    std::string sys;
    if (!ToSystemPath(path, sys))
    {
        ReportOpenFailure(path, "the path names nothing");
        return false;
    }
    // Only regular files. O_NONBLOCK keeps the open of a pipe without reader from waiting;
    // anything but a regular file is closed again below, before a byte is written.
    struct stat st {};
    // Checked before the open, since opening a device can already have an effect. A path that
    // doesn't exist yet passes, because the open creates it; the check on the descriptor below
    // covers a change in between.
    if (::stat(sys.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    {
        ReportOpenFailure(path, "it is not a regular file");
        return false;
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK;
    if (mode == ModeAppend)
        flags |= O_APPEND;
    else if (mode == ModeWrite)
        flags |= O_TRUNC;
    else
    {
        // Refused before the open, so a wrong mode neither creates nor empties a file.
        ReportOpenFailure(path, "unknown mode " + std::to_string(mode));
        return false;
    }
    int fd;
    do
    {
        // The process umask takes bits away from 0666; with a umask of 022 a new file gets 0644.
        fd = ::open(sys.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        const int error = errno;
        ReportOpenFailure(path, detail::ErrorText(error));
        return false;
    }
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const int fl = regular ? ::fcntl(fd, F_GETFL) : -1;
    if (!regular || fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
    {
        ReportOpenFailure(path, regular ? detail::ErrorText(errno) : "it is not a regular file");
        ::close(fd);
        return false;
    }
    m_handle = fd;
    return true;
}

bool File::Close() noexcept
{
    if (m_handle == InvalidHandle)
        return false;
    const int rc = ::close(m_handle);
    m_handle = InvalidHandle;
    // EINTR: the descriptor is released all the same on Linux; what was written is in the file.
    const int error = errno;
    // When a write has failed before, that failure has been reported and remains the reason; the
    // close adds no second message but still answers false.
    if (rc != 0 && error != EINTR && !m_failed)
    {
        m_failed = true;
        detail::ReportFileFailure(kLogSource, kLineClose, [&] {
            return "cannot close " + detail::Quoted(m_path) + ": " + detail::ErrorText(error);
        });
    }
    return !m_failed;
}

// write may accept only part of the data: of 10 bytes it may take 4, after which p moves on by 4
// and n is 6. The loop ends when nothing is left or on the first error. The file must be open.
bool File::WriteAll(const unsigned char* p, std::size_t n)
{
    if (m_failed)
        return false;
    while (n > 0)
    {
        const ssize_t w = ::write(m_handle, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
        {
            // A write of 0 bytes sets no errno and would repeat forever, so it is treated as an
            // input/output error.
            const int error = w < 0 ? errno : EIO;
            m_failed = true;
            detail::ReportFileFailure(kLogSource, kLineWrite, [&] {
                return "cannot write " + detail::Quoted(m_path) + ": " + detail::ErrorText(error);
            });
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool File::WriteBytes(const void* data, std::size_t count)
{
    // Null with a count of 0 passes, as an empty text may deliver it; WriteAll then only reports
    // whether the file has failed before.
    if (!IsOpen() || (data == nullptr && count > 0))
        return false;
    return WriteAll(static_cast<const unsigned char*>(data), count);
}

bool File::WriteText(const WString& text)
{
    if (!IsOpen())
        return false;
    const std::string bytes = text.ToUtf8();
    return WriteBytes(bytes.data(), bytes.size());
}

bool File::WriteTextOtherMode(const WString& text)
{
    if (!IsOpen())
        return false;
    const std::u16string units = text.ToUtf16();
    std::string bytes;
    bytes.reserve(units.size() * 2);
    // Splitting each unit by value puts the low byte first whatever the byte order of the machine:
    // U+20AC is written as AC 20.
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return WriteBytes(bytes.data(), bytes.size());
}

bool File::Prepare()
{
    if (!IsOpen() || m_failed)
        return false;
    struct stat st {};
    if (::fstat(m_handle, &st) != 0)
    {
        const int error = errno;
        // Without the size it is unknown whether the mark belongs here, so this counts as a failed
        // write and blocks the later ones.
        m_failed = true;
        detail::ReportFileFailure(kLogSource, kLineWrite, [&] {
            return "cannot write " + detail::Quoted(m_path) + ": " + detail::ErrorText(error);
        });
        return false;
    }
    // Content that is already there, as with ModeAppend, must not get a mark in its middle. A
    // second call finds the 2 bytes of the first and adds nothing.
    if (st.st_size != 0)
        return true;
    static const unsigned char bom[2] = {0xFF, 0xFE};
    return WriteBytes(bom, sizeof bom);
}

} // namespace zvl

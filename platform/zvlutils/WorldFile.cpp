#include "zvlutils/WorldFile.h"

#include "zvlutils/Files.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace zvl {

namespace {

void AppendValue(std::string& out, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
    out.push_back('\n');
}

bool WriteAll(int fd, const std::string& text)
{
    const char* p = text.data();
    std::size_t n = text.size();
    while (n > 0)
    {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Opens the folder so that its entries can be flushed once the rename is done.
int OpenFolder(const std::string& folder)
{
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Flushes the folder's entries, so that a rename in it survives a power loss. A file system that
// cannot flush a folder at all (EINVAL) is left to its own rules.
bool SyncFolder(int folderFd)
{
    return ::fsync(folderFd) == 0 || errno == EINVAL;
}

// Writes a new file in the target's folder, flushes it and renames it over the target, so whatever
// lies at the name (a symbolic link, a hard link, a file of another owner) is replaced, never
// written through, and after a power loss the name holds the old file or the whole new one. Nothing
// is left behind on failure and an existing file stays as it was, except when the folder cannot be
// flushed after the rename: the new file is in place then, but the write is reported as failed.
bool WriteFile(const WString& path, const std::string& text)
{
    if (path.IsEmpty() || path.Find(L'\0') >= 0)
        return false;
    const std::string sys = NormalizePath(path).ToUtf8();
    const std::size_t slash = sys.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : sys.substr(0, slash + 1);
    const int folderFd = OpenFolder(folder);
    if (folderFd < 0)
        return false;

    // O_EXCL with O_CREAT refuses any existing entry, a symbolic link included.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        const unsigned long long tag =
            (static_cast<unsigned long long>(::getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx", tag);
        temp = folder + ".wld" + suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        ::close(folderFd);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), sys.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temp.c_str());
    else
        ok = SyncFolder(folderFd);
    ::close(folderFd);
    return ok;
}

} // namespace

WString WorldFile::PathFor(const WString& imagePath)
{
    if (imagePath.IsEmpty() || IsPathSeparator(imagePath[imagePath.GetLength() - 1]))
        return WString();
    const WString name = GetFileNamePart(imagePath);
    if (name == WString(L".") || name == WString(L".."))
        return WString();
    const int dot = name.ReverseFind(L'.');
    const int folderLength = imagePath.GetLength() - name.GetLength();
    if (dot <= 0 || dot + 1 >= name.GetLength())
    {
        // No extension (a leading dot names a hidden file, not an extension).
        WString base = dot + 1 >= name.GetLength() && dot > 0 ? imagePath.Left(folderLength + dot) : imagePath;
        base += L".wld";
        return base;
    }
    const WString extension = name.Mid(dot + 1);
    WString path = imagePath.Left(folderLength + dot + 1);
    path += extension[0];
    path += extension[extension.GetLength() - 1];
    path += L'w';
    // "a.www" would name the image itself.
    if (path == imagePath)
        path += L".wld";
    return path;
}

WorldFile::WorldFile(double a, double e, double b, double d, double x0, double y0, const WString& imagePath)
{
    const double cx = x0 + (a + b) / 2.0;
    const double cy = y0 + (d + e) / 2.0;
    for (double v : {a, d, b, e, cx, cy})
        if (!std::isfinite(v))
            return;
    // A folder is no image: "dir/." would otherwise put "dir.wld" beside the folder.
    const WString path = FolderExists(imagePath) ? WString() : PathFor(imagePath);
    if (path.IsEmpty())
        return;
    std::string text;
    for (double v : {a, d, b, e, cx, cy})
        AppendValue(text, v);
    if (WriteFile(path, text))
        m_path = path;
}

} // namespace zvl

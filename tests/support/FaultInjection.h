#pragma once

// Real failures of the outside world for tests: a full disk, a file whose reads fail, a folder
// that takes no new file. Each is undone when its object goes.

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qvtest {

// A regular file (stat says so, with size 0) whose every read fails with EIO: offset 0 of the
// process's own memory is never mapped.
inline const char* ReadFailingFile() { return "/proc/self/mem"; }

// While alive, files of this process cannot grow past limit bytes: a write past it fails with
// EFBIG ("File too large") instead of raising SIGXFSZ, as on a disk that is full.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit small = m_previous;
        small.rlim_cur = limit;
        m_active = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Active() const { return m_active; }

private:
    void (*m_handler)(int);
    rlimit m_previous{};
    bool m_active = false;
};

// While alive, the folder takes no new file and no rename into it. Permission bits do that for
// other users; root passes them, so for root the folder is made immutable (ext4 and most disk file
// systems). Active() is false, with Why() saying why, where neither can be had.
class RefusingFolder
{
public:
    explicit RefusingFolder(std::string folder) : m_folder(std::move(folder))
    {
        if (::geteuid() != 0)
        {
            struct stat st {};
            m_active = ::stat(m_folder.c_str(), &st) == 0 && ::chmod(m_folder.c_str(), 0555) == 0;
            m_mode = st.st_mode & 07777;
            m_chmod = m_active;
            if (!m_active)
                m_why = "cannot change the folder's permissions";
            return;
        }
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags |= FS_IMMUTABLE_FL;
            m_active = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        if (!m_active)
            m_why = "running as root, and the file system of " + m_folder + " cannot make a folder immutable";
    }
    ~RefusingFolder() { Release(); }
    RefusingFolder(const RefusingFolder&) = delete;
    RefusingFolder& operator=(const RefusingFolder&) = delete;

    bool Active() const { return m_active; }
    const std::string& Why() const { return m_why; }
    // Lets the folder take files again (also done on destruction).
    void Release()
    {
        if (!m_active)
            return;
        m_active = false;
        if (m_chmod)
        {
            ::chmod(m_folder.c_str(), m_mode);
            return;
        }
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }

private:
    std::string m_folder;
    std::string m_why;
    bool m_active = false;
    bool m_chmod = false;
    mode_t m_mode = 0;
};

// The names in a folder, "." and ".." left out, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void PutFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Survey-like content of about the given size: one point a row, eastings near 512,000 and
// northings near 5,001,000 in millimetres.
inline std::string PointRows(std::size_t bytes)
{
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "P" + std::to_string(i) + "," + std::to_string(512000 + i % 997) + "." +
                std::to_string(100 + i % 900) + "," + std::to_string(5001000 + i / 997) + ".250,101.5,TREE\n";
    text.resize(bytes);
    return text;
}

} // namespace qvtest

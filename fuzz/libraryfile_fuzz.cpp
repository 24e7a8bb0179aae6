// Plug-in library files as the loader finds them: the check before loading reads only the ELF
// headers and answers the same for the same bytes; a refusal always says why, and an accepted
// file is one whose header, tables and segments a cut of one byte at the header's end would lose.
#include "FuzzText.h"
#include "zvlutils/DynLib.h"

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using zvl::DynLib;
using zvl::WString;

namespace {

// A file in memory holding the bytes, named through /proc so that the check opens it as any file.
class MemoryFile
{
public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : m_fd(::memfd_create("library", MFD_CLOEXEC))
    {
        if (m_fd < 0)
            std::abort();
        for (std::size_t at = 0; at < size;) {
            const ssize_t n = ::write(m_fd, data + at, size - at);
            if (n <= 0)
                std::abort();
            at += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() { ::close(m_fd); }
    WString Path() const { return WString::FromUtf8("/proc/self/fd/" + std::to_string(m_fd)); }
    void Cut(std::size_t size) const
    {
        if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
            std::abort();
    }

private:
    int m_fd;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const MemoryFile file(data, size);
    WString reason(L"unset");
    const bool accepted = DynLib::CheckLibraryFile(file.Path(), reason);
    if (accepted != reason.IsEmpty())
        std::abort();
    WString again;
    if (DynLib::CheckLibraryFile(file.Path(), again) != accepted || again.Compare(reason) != 0)
        std::abort();
    if (accepted) {
        // Every accepted file has a whole 64-byte header: without its last byte it is cut short.
        if (size < 64)
            std::abort();
        file.Cut(63);
        if (DynLib::CheckLibraryFile(file.Path(), again) || again.Find(L"file cut short") != 0)
            std::abort();
    }
    return 0;
}

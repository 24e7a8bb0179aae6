#include "zvlutils/DynLib.h"

#include "zvlutils/Log.h"
#include "zvlutils/detail/FileFailure.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvl {

namespace {

constexpr const char* kLogSource = "zvlutils/DynLib";
constexpr int kLineLoad = 1;
constexpr int kLineSymbol = 2;
constexpr int kLineUnload = 3;

thread_local std::string t_lastError;
thread_local DynLib::Failure t_lastFailure = DynLib::Failure::None;

void ClearFailure()
{
    t_lastError.clear();
    t_lastFailure = DynLib::Failure::None;
}

// Keeps the text for GetLastError and logs it.
void Fail(int line, const std::string& text)
{
    t_lastError = text;
    t_lastFailure = static_cast<DynLib::Failure>(line);
    zvl_err_log(kLogSource, line, "%ls", WString::FromUtf8(text).c_str());
}

// The loader names a missing symbol as it is stored; a C++ name also gets its readable form,
// "undefined symbol: _ZN3zvl3FooEv (zvl::Foo())".
std::string WithReadableSymbol(std::string text)
{
    constexpr std::string_view kMarker = "undefined symbol: ";
    const std::size_t at = text.find(kMarker);
    if (at == std::string::npos)
        return text;
    const std::size_t begin = at + kMarker.size();
    std::size_t end = text.find_first_of(", \t\n", begin);
    if (end == std::string::npos)
        end = text.size();
    const std::string symbol = text.substr(begin, end - begin);
    if (symbol.rfind("_Z", 0) != 0)
        return text;
    int status = -1;
    char* readable = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
    if (status == 0 && readable)
        text.insert(end, " (" + std::string(readable) + ")");
    std::free(readable);
    return text;
}

std::string SystemReason(const char* fallback)
{
    const char* text = dlerror();
    return text ? WithReadableSymbol(text) : fallback;
}

// Narrow form of a name for the loader; false for empty names and names holding NUL.
bool ToNarrowName(const WString& name, std::string& out)
{
    if (name.IsEmpty() || name.Find(L'\0') >= 0)
        return false;
    out = name.ToUtf8();
    return true;
}

// The file the loader took the library from; empty for the program itself or when unknown.
std::string LibraryPath(DynLib::Handle library)
{
    link_map* map = nullptr;
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return std::string();
    return map->l_name;
}

// Objects that a library's code made (their virtual tables and destructors live in the library)
// may outlive every handle to it, so once a symbol of it was handed out it is never unmapped.
// The reference taken here is never released; handles given out still balance their own loads.
void KeepMapped(DynLib::Handle library)
{
    const std::string path = LibraryPath(library);
    if (!path.empty())
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// The processor whose objects this process can load; -1 where it is not checked.
#if defined(__x86_64__)
constexpr int kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kThisMachine = EM_AARCH64;
#else
constexpr int kThisMachine = -1;
#endif

// Exactly count bytes at the offset. False at a read error (error set) or an early end (error 0).
bool ReadAt(int fd, void* out, std::size_t count, std::uint64_t offset, int& error)
{
    auto* p = static_cast<unsigned char*>(out);
    while (count > 0)
    {
        const ssize_t got = ::pread(fd, p, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            error = got < 0 ? errno : 0;
            return false;
        }
        p += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// end = offset + count * size; false, with end the largest value, when that leaves the 64-bit range.
bool EndOf(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t& end)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    end = kMax;
    if ((size != 0 && count > kMax / size) || offset > kMax - count * size)
        return false;
    end = offset + count * size;
    return true;
}

std::string CutShort(const char* what, std::uint64_t end, std::uint64_t fileSize)
{
    return "file cut short: " + std::string(what) + " end at byte " + std::to_string(end) + " of a file of " +
           std::to_string(fileSize) + " bytes";
}

// The header fields after the identification: kind, processor, table entry sizes.
bool CheckHeaderFields(const Elf64_Ehdr& header, std::string& reason)
{
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        reason = "not a 64-bit little-endian ELF object";
    else if (kThisMachine >= 0 && header.e_machine != kThisMachine)
        reason = "built for another processor (machine " + std::to_string(header.e_machine) + ")";
    else if (header.e_type != ET_DYN)
        reason = "not a shared object (ELF type " + std::to_string(header.e_type) + ")";
    else if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_ehsize < sizeof(Elf64_Ehdr))
        reason = "bad ELF header: unknown version or header size";
    else if (header.e_phnum == 0 || header.e_phentsize != sizeof(Elf64_Phdr))
        reason = "bad ELF header: no program headers of the 64-bit size";
    else if (header.e_shoff != 0 && header.e_shentsize != sizeof(Elf64_Shdr))
        reason = "bad ELF header: section headers not of the 64-bit size";
    else
        return true;
    return false;
}

// Whether every table and segment the header names lies inside the file; reason says why not.
bool CheckLibraryBytes(int fd, std::uint64_t fileSize, std::string& reason)
{
    Elf64_Ehdr header{};
    const std::size_t have = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, sizeof header));
    int error = 0;
    if (!ReadAt(fd, &header, have, 0, error))
    {
        reason = "cannot read: " + detail::ErrorText(error ? error : EIO);
        return false;
    }
    if (std::memcmp(header.e_ident, ELFMAG, std::min<std::size_t>(have, SELFMAG)) != 0)
    {
        reason = "not an ELF file";
        return false;
    }
    if (have < sizeof header)
    {
        reason = CutShort("the ELF header would", sizeof header, fileSize);
        return false;
    }
    if (!CheckHeaderFields(header, reason))
        return false;

    // Extended numbering keeps the real counts in the first section header.
    std::uint64_t sectionCount = header.e_shnum;
    std::uint64_t segmentCount = header.e_phnum;
    std::uint64_t end = 0;
    if (header.e_shoff != 0 && (sectionCount == 0 || segmentCount == PN_XNUM))
    {
        Elf64_Shdr first{};
        if (!EndOf(header.e_shoff, 1, sizeof first, end) || end > fileSize)
        {
            reason = CutShort("the section headers", end, fileSize);
            return false;
        }
        if (!ReadAt(fd, &first, sizeof first, header.e_shoff, error))
        {
            reason = "cannot read: " + detail::ErrorText(error ? error : EIO);
            return false;
        }
        if (sectionCount == 0)
            sectionCount = first.sh_size;
        if (segmentCount == PN_XNUM)
            segmentCount = first.sh_info;
    }
    if (!EndOf(header.e_phoff, segmentCount, sizeof(Elf64_Phdr), end) || end > fileSize)
    {
        reason = CutShort("the program headers", end, fileSize);
        return false;
    }
    if (header.e_shoff != 0 && (!EndOf(header.e_shoff, sectionCount, sizeof(Elf64_Shdr), end) || end > fileSize))
    {
        reason = CutShort("the section headers", end, fileSize);
        return false;
    }

    // The table lies inside the file, so it takes no more memory than the file's size.
    std::vector<Elf64_Phdr> segments(static_cast<std::size_t>(segmentCount));
    if (!ReadAt(fd, segments.data(), segments.size() * sizeof(Elf64_Phdr), header.e_phoff, error))
    {
        reason = "cannot read: " + detail::ErrorText(error ? error : EIO);
        return false;
    }
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        const Elf64_Phdr& segment = segments[i];
        if (segment.p_filesz == 0)
            continue;
        if (!EndOf(segment.p_offset, 1, segment.p_filesz, end) || end > fileSize)
        {
            const std::string what = "segment " + std::to_string(i) +
                                     (segment.p_type == PT_LOAD ? " (loadable)" : "") + " would";
            reason = CutShort(what.c_str(), end, fileSize);
            return false;
        }
    }
    return true;
}

// Opens the file for CheckLibraryBytes; -1 with the error when it cannot be opened.
int OpenLibraryFile(const std::string& path, std::uint64_t& size, int& error, bool& regular)
{
    int fd;
    do
    {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
    {
        error = errno;
        ::close(fd);
        return -1;
    }
    regular = S_ISREG(st.st_mode);
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

// The checks on a file that opens; false with the reason for one that must not be loaded.
bool CheckOpenedFile(int fd, std::uint64_t size, bool regular, std::string& reason)
{
    if (!regular)
    {
        reason = "not a regular file";
        return false;
    }
    return CheckLibraryBytes(fd, size, reason);
}

} // namespace

bool DynLib::CheckLibraryFile(const WString& path, WString& reason)
{
    std::string narrow;
    if (!ToNarrowName(path, narrow))
    {
        reason = L"invalid library name";
        return false;
    }
    std::uint64_t size = 0;
    int error = 0;
    bool regular = false;
    const int fd = OpenLibraryFile(narrow, size, error, regular);
    if (fd < 0)
    {
        reason = WString::FromUtf8("cannot read: " + detail::ErrorText(error));
        return false;
    }
    std::string why;
    const bool ok = CheckOpenedFile(fd, size, regular, why);
    ::close(fd);
    reason = WString::FromUtf8(why);
    return ok;
}

DynLib::Handle DynLib::Load(const WString& path)
{
    ClearFailure();
    std::string narrow;
    if (!ToNarrowName(path, narrow)) {
        Fail(kLineLoad, "library \"" + path.ToUtf8() + "\" cannot be loaded: invalid library name");
        return nullptr;
    }
    // A named file is checked first: the loader maps segments past the end of a cut file and
    // crashes on them. A file that cannot be opened is left to the loader, which says why.
    if (narrow.find('/') != std::string::npos)
    {
        std::uint64_t size = 0;
        int error = 0;
        bool regular = false;
        const int fd = OpenLibraryFile(narrow, size, error, regular);
        std::string why;
        const bool refused = fd >= 0 && !CheckOpenedFile(fd, size, regular, why);
        if (fd >= 0)
            ::close(fd);
        if (refused)
        {
            Fail(kLineLoad, "library \"" + narrow + "\" cannot be loaded: " + why);
            return nullptr;
        }
    }
    dlerror();
    Handle library = dlopen(narrow.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        Fail(kLineLoad, "library \"" + narrow + "\" cannot be loaded: " + SystemReason("unknown reason"));
    return library;
}

void* DynLib::GetSymbol(Handle library, const WString& name)
{
    ClearFailure();
    std::string narrow;
    if (!library) {
        Fail(kLineSymbol, "symbol \"" + name.ToUtf8() + "\" cannot be looked up: no library");
        return nullptr;
    }
    if (!ToNarrowName(name, narrow)) {
        Fail(kLineSymbol, "symbol \"" + name.ToUtf8() + "\" not found in library \"" + LibraryPath(library) +
                              "\": invalid symbol name");
        return nullptr;
    }
    dlerror();
    void* address = dlsym(library, narrow.c_str());
    if (!address) {
        Fail(kLineSymbol, "symbol \"" + narrow + "\" not found in library \"" + LibraryPath(library) +
                              "\": " + SystemReason("the symbol is null"));
    }
    return address;
}

void DynLib::Unload(Handle& library)
{
    if (!library)
        return;
    const std::string path = LibraryPath(library);
    dlerror();
    if (dlclose(library) != 0)
        Fail(kLineUnload, "library \"" + path + "\" cannot be unloaded: " + SystemReason("unknown reason"));
    library = nullptr;
}

void DynLib::LoadSymbol(bool& ok, Handle& library, void*& function, const WString& functionName,
                        const WString& libraryName, int flags)
{
    ClearFailure();
    ok = false;
    function = nullptr;

    if (flags == LoadSymbolUseHandle && library) {
        function = GetSymbol(library, functionName);
        ok = function != nullptr;
        if (ok)
            KeepMapped(library);
        return;
    }

    Handle loaded = Load(libraryName);
    if (!loaded)
        return;
    void* address = GetSymbol(loaded, functionName);
    if (!address) {
        Unload(loaded);
        return;
    }
    KeepMapped(loaded);
    // Release the previous library only now, so that loading the same library again keeps it
    // loaded (the loader counts references).
    Handle previous = library;
    library = loaded;
    if (previous)
        Unload(previous);
    function = address;
    ok = true;
}

WString DynLib::GetLastError()
{
    return WString::FromUtf8(t_lastError);
}

DynLib::Failure DynLib::GetLastFailure()
{
    return t_lastFailure;
}

void DynLib::ClearLastError()
{
    ClearFailure();
}

WString DynLib::GetPathOf(const void* address)
{
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname)
        return WString();
    return WString::FromUtf8(info.dli_fname);
}

} // namespace zvl

// ---- C++ names of a library's functions ----

namespace zvl {

namespace {

// The loaded segments of one object, so that no read of its dynamic tables leaves them.
class LoadedImage
{
public:
    explicit LoadedImage(const link_map& map) : m_base(map.l_addr)
    {
        struct Search
        {
            const link_map* map;
            LoadedImage* image;
        } search{&map, this};
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* argument) -> int {
                auto* s = static_cast<Search*>(argument);
                const char* name = info->dlpi_name ? info->dlpi_name : "";
                const char* wanted = s->map->l_name ? s->map->l_name : "";
                if (info->dlpi_addr != s->map->l_addr || std::strcmp(name, wanted) != 0)
                    return 0;
                for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
                {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    if (segment.p_type == PT_LOAD)
                        s->image->m_segments.emplace_back(info->dlpi_addr + segment.p_vaddr, segment.p_memsz);
                }
                return 1;
            },
            &search);
    }

    // True when [address, address + size) lies inside one loaded segment.
    bool Holds(ElfW(Addr) address, std::size_t size) const
    {
        for (const auto& [start, length] : m_segments)
        {
            if (address >= start && address - start <= length && size <= length - (address - start))
                return true;
        }
        return false;
    }

    // The run-time address of a table that the dynamic section names. The system loader relocates
    // these entries in place where the section is writable; a value below the load base is still
    // the link-time address.
    ElfW(Addr) Locate(ElfW(Addr) value) const { return value < m_base ? value + m_base : value; }

private:
    ElfW(Addr) m_base;
    std::vector<std::pair<ElfW(Addr), std::size_t>> m_segments;
};

// The number of entries of the dynamic symbol table, from its hash table (classic or GNU); 0 when
// it cannot be read.
std::size_t SymbolCount(const LoadedImage& image, ElfW(Addr) hash, ElfW(Addr) gnuHash)
{
    constexpr std::size_t kWord = sizeof(Elf32_Word);
    if (hash)
    {
        if (!image.Holds(hash, 2 * kWord))
            return 0;
        return reinterpret_cast<const Elf32_Word*>(hash)[1];
    }
    // GNU hash: bucket count, first hashed symbol, bloom words, shift; the bloom filter; the buckets,
    // each the first symbol of its chain; the chains, whose last entry has bit 0 set.
    if (!gnuHash || !image.Holds(gnuHash, 4 * kWord))
        return 0;
    const auto* header = reinterpret_cast<const Elf32_Word*>(gnuHash);
    const std::size_t buckets = header[0];
    const Elf32_Word first = header[1];
    const ElfW(Addr) bucketsAt = gnuHash + 4 * kWord + std::size_t{header[2]} * sizeof(ElfW(Addr));
    if (bucketsAt < gnuHash || !image.Holds(bucketsAt, buckets * kWord))
        return 0;
    const auto* bucket = reinterpret_cast<const Elf32_Word*>(bucketsAt);
    Elf32_Word last = 0;
    for (std::size_t i = 0; i < buckets; ++i)
        last = std::max(last, bucket[i]);
    if (last < first)
        return first;
    const ElfW(Addr) chainAt = bucketsAt + buckets * kWord;
    for (std::size_t i = last;; ++i)
    {
        const ElfW(Addr) at = chainAt + (i - first) * kWord;
        if (!image.Holds(at, kWord))
            return 0;
        if (*reinterpret_cast<const Elf32_Word*>(at) & 1)
            return i + 1;
    }
}

// True when the readable name is function at file scope or in a namespace or class.
bool NamesFunction(const std::string& readable, const std::string& function)
{
    const std::string call = function + "(";
    for (std::size_t at = readable.find(call); at != std::string::npos; at = readable.find(call, at + 1))
    {
        if (at == 0 || (at >= 2 && readable.compare(at - 2, 2, "::") == 0))
            return true;
    }
    return false;
}

// The library runs on 64-bit ELF only.
static_assert(std::is_same_v<ElfW(Sym), Elf64_Sym>);

bool IsExportedFunction(const ElfW(Sym)& symbol)
{
    const unsigned type = ELF64_ST_TYPE(symbol.st_info);
    const unsigned binding = ELF64_ST_BIND(symbol.st_info);
    const unsigned visibility = ELF64_ST_VISIBILITY(symbol.st_other);
    return (type == STT_FUNC || type == STT_GNU_IFUNC) && symbol.st_shndx != SHN_UNDEF &&
           (binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE) &&
           (visibility == STV_DEFAULT || visibility == STV_PROTECTED);
}

std::vector<WString> CxxFunctionsOf(const link_map& map, const std::string& function)
{
    std::vector<WString> found;
    const LoadedImage image(map);
    ElfW(Addr) symbols = 0, strings = 0, hash = 0, gnuHash = 0;
    std::size_t stringsSize = 0, entrySize = sizeof(ElfW(Sym));
    const auto* entry = map.l_ld;
    for (; image.Holds(reinterpret_cast<ElfW(Addr)>(entry), sizeof *entry) && entry->d_tag != DT_NULL; ++entry)
    {
        switch (entry->d_tag)
        {
        case DT_SYMTAB:
            symbols = image.Locate(entry->d_un.d_ptr);
            break;
        case DT_STRTAB:
            strings = image.Locate(entry->d_un.d_ptr);
            break;
        case DT_STRSZ:
            stringsSize = entry->d_un.d_val;
            break;
        case DT_SYMENT:
            entrySize = entry->d_un.d_val;
            break;
        case DT_HASH:
            hash = image.Locate(entry->d_un.d_ptr);
            break;
        case DT_GNU_HASH:
            gnuHash = image.Locate(entry->d_un.d_ptr);
            break;
        default:
            break;
        }
    }
    const std::size_t count = SymbolCount(image, hash, gnuHash);
    if (!symbols || entrySize != sizeof(ElfW(Sym)) || !strings || !image.Holds(strings, stringsSize) ||
        count > SIZE_MAX / entrySize || !image.Holds(symbols, count * entrySize))
        return found;
    const auto* table = reinterpret_cast<const ElfW(Sym)*>(symbols);
    const char* text = reinterpret_cast<const char*>(strings);
    for (std::size_t i = 0; i < count; ++i)
    {
        const ElfW(Sym)& symbol = table[i];
        if (!IsExportedFunction(symbol) || symbol.st_name >= stringsSize ||
            !std::memchr(text + symbol.st_name, '\0', stringsSize - symbol.st_name))
            continue;
        const std::string name = text + symbol.st_name;
        if (name.rfind("_Z", 0) != 0 || name.find(function) == std::string::npos)
            continue;
        int status = -1;
        char* readable = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
        if (status == 0 && readable && NamesFunction(readable, function))
            found.push_back(WString::FromUtf8(name + " (" + readable + ")"));
        std::free(readable);
    }
    return found;
}

} // namespace

std::vector<WString> DynLib::FindCxxFunctions(const WString& libraryPath, const WString& function)
{
    std::string path;
    std::string name;
    if (!ToNarrowName(libraryPath, path) || !ToNarrowName(function, name))
        return {};
    Handle library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library)
    {
        dlerror();
        return {};
    }
    std::vector<WString> found;
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_ld)
        found = CxxFunctionsOf(*map, name);
    dlclose(library);
    return found;
}

} // namespace zvl

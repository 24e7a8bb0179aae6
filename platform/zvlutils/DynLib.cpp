#include "zvlutils/DynLib.h"

#include "zvlutils/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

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

} // namespace

DynLib::Handle DynLib::Load(const WString& path)
{
    ClearFailure();
    std::string narrow;
    if (!ToNarrowName(path, narrow)) {
        Fail(kLineLoad, "library \"" + path.ToUtf8() + "\" cannot be loaded: invalid library name");
        return nullptr;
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
                for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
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
        for (const auto& [start, length] : m_segments) {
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
    if (hash) {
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
    for (std::size_t i = last;; ++i) {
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
    for (std::size_t at = readable.find(call); at != std::string::npos; at = readable.find(call, at + 1)) {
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
    for (; image.Holds(reinterpret_cast<ElfW(Addr)>(entry), sizeof *entry) && entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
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
    for (std::size_t i = 0; i < count; ++i) {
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
    if (!library) {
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

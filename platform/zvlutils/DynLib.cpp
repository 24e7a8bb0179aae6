#include "zvlutils/DynLib.h"

#include "zvlutils/Log.h"

#include <cstdlib>
#include <string>
#include <string_view>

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

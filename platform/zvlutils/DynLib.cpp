#include "zvlutils/DynLib.h"

#include <dlfcn.h>

#include <string>

namespace zvl {

namespace {

thread_local std::string t_lastError;

void SetError(const char* text)
{
    t_lastError = text ? text : "";
}

// Narrow form of a name for the loader; false for empty names and names holding NUL.
bool ToNarrowName(const WString& name, std::string& out)
{
    if (name.IsEmpty() || name.Find(L'\0') >= 0)
        return false;
    out = name.ToUtf8();
    return true;
}

} // namespace

DynLib::Handle DynLib::Load(const WString& path)
{
    std::string narrow;
    if (!ToNarrowName(path, narrow)) {
        SetError("invalid library name");
        return nullptr;
    }
    dlerror();
    Handle library = dlopen(narrow.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = dlerror();
        SetError(text ? text : "library cannot be loaded");
    }
    return library;
}

void* DynLib::GetSymbol(Handle library, const WString& name)
{
    std::string narrow;
    if (!library) {
        SetError("no library");
        return nullptr;
    }
    if (!ToNarrowName(name, narrow)) {
        SetError("invalid symbol name");
        return nullptr;
    }
    dlerror();
    void* address = dlsym(library, narrow.c_str());
    if (!address) {
        const char* text = dlerror();
        SetError(text ? text : "symbol not found");
    }
    return address;
}

void DynLib::Unload(Handle& library)
{
    if (!library)
        return;
    if (dlclose(library) != 0) {
        const char* text = dlerror();
        SetError(text ? text : "library cannot be unloaded");
    }
    library = nullptr;
}

void DynLib::LoadSymbol(bool& ok, Handle& library, void*& function, const WString& functionName,
                        const WString& libraryName, int flags)
{
    ok = false;
    function = nullptr;

    if (flags == LoadSymbolUseHandle && library) {
        function = GetSymbol(library, functionName);
        ok = function != nullptr;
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

} // namespace zvl

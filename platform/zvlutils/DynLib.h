#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

namespace zvl {

// Dynamic libraries. A library is loaded with every symbol resolved at once and its symbols kept
// to itself (not made available to libraries loaded later). Each successful load is balanced by
// one Unload.
class ZVLUTILS_API DynLib
{
public:
    using Handle = void*;

    // Flags of LoadSymbol.
    enum : int
    {
        // Resolve in the library the handle already holds; load the named one only when the
        // handle is null.
        LoadSymbolUseHandle = 0,
        // Load the named library; once the symbol is found, the library the handle held before
        // is released and the handle holds the new one.
        LoadSymbolReplace = 1,
    };

    // Loads the library (a path, or a bare file name searched the usual way). Null on failure;
    // GetLastError then tells why.
    static Handle Load(const WString& path);
    // Address of the named symbol in the library; null when the handle is null or the symbol
    // is missing.
    static void* GetSymbol(Handle library, const WString& name);
    // Releases the library and sets the handle to null; a null handle is left alone.
    static void Unload(Handle& library);

    // Loads functionName from libraryName into function (see the flags). On success ok is true,
    // function is not null and library holds the library it came from. On failure ok is false,
    // function is null and library is unchanged (a library loaded on the way is released).
    static void LoadSymbol(bool& ok, Handle& library, void*& function, const WString& functionName,
                           const WString& libraryName, int flags);

    template <typename F>
    static void LoadSymbol(bool& ok, Handle& library, F*& function, const WString& functionName,
                           const WString& libraryName, int flags)
    {
        void* address = nullptr;
        LoadSymbol(ok, library, address, functionName, libraryName, flags);
        function = reinterpret_cast<F*>(address);
    }

    // Text of the calling thread's last failure of this class (the loader's own message when it
    // gave one); empty when none failed yet.
    static WString GetLastError();
};

} // namespace zvl

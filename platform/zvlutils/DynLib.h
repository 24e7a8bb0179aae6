#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <vector>

namespace zvl {

// Dynamic libraries. A library is loaded with every symbol resolved at once and its symbols kept
// to itself (not made available to libraries loaded later). Each successful load is balanced by
// one Unload.
//
// A library in which LoadSymbol found a symbol stays mapped for the rest of the process, even
// once every handle to it was unloaded: objects its code made (with their virtual tables and
// destructors) may outlive the handle. Load and Unload alone do not keep a library.
//
// Every failure is logged (source "zvlutils/DynLib"; line 1 load, 2 symbol look-up, 3 unload)
// with the library's path and the system's reason, the same text GetLastError answers. A missing
// C++ symbol is named mangled and, in parentheses after it, readable.
//
// A library named by a path (one holding '/') is checked before the system loader sees it (see
// CheckLibraryFile): a file cut short, which the loader would map past its end and crash on, is
// refused as a failed load ("library \"/p/libx.so\" cannot be loaded: file cut short: ...").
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

    // The step of the calling thread's last failure; also its log line.
    enum class Failure : int
    {
        None = 0,
        Load = 1,
        Symbol = 2,
        Unload = 3,
    };

    // Text of the calling thread's last failure: what was tried (library path, symbol name) and
    // the system loader's reason. Load, GetSymbol and LoadSymbol clear it when they start, so it
    // is empty after one of them succeeded.
    static WString GetLastError();
    static Failure GetLastFailure();
    // Clears the calling thread's last failure, for a caller that refuses a load itself.
    static void ClearLastError();

    // True when the file can be handed to the system loader: an ELF shared object of this
    // machine's kind (64-bit, little-endian, this processor, ET_DYN) whose program and section
    // header tables and every segment's bytes lie inside the file. Otherwise false, with reason
    // saying why: "file cut short: ..." (also for a file shorter than an ELF header whose bytes
    // begin like one), "not an ELF file", "not a 64-bit little-endian ELF object", "built for
    // another processor (machine 183)", "not a shared object (ELF type 2)", "bad ELF header: ...",
    // or "cannot read: <the system's reason>". Reads only the headers.
    static bool CheckLibraryFile(const WString& path, WString& reason);

    // The file of the loaded library (or program) holding the address; empty when none does.
    static WString GetPathOf(const void* address);

    // ---- C++ names of a library's functions ----
    // The functions the library file exports under a C++ (mangled) name whose readable name is
    // function (an identifier) at file scope or in a namespace or class (a constructor too), each
    // as "mangled (readable)", in the order of the library's dynamic symbol table. Tells why a
    // symbol looked up by its plain name is missing when it was declared without extern "C". The
    // library is opened for the look-up (its initialisers run when it is not loaded already) and
    // released again; nothing is logged and GetLastError is left as it was. Empty when the library
    // cannot be opened or exports no such function.
    static std::vector<WString> FindCxxFunctions(const WString& libraryPath, const WString& function);
};

} // namespace zvl

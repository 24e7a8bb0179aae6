#include "zvlutils/DynLib.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

using zvl::DynLib;
using zvl::WString;

namespace {

// System libraries that a test program does not load by itself, so that loading and unloading
// them can be observed.
const wchar_t* const kLibA = L"libcrypt.so.1";
const wchar_t* const kSymbolA = L"crypt";
const wchar_t* const kLibB = L"libBrokenLocale.so.1";
const wchar_t* const kSymbolB = L"__ctype_get_mb_cur_max";

bool IsLoaded(const wchar_t* name)
{
    void* h = dlopen(WString(name).ToUtf8().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h)
        return false;
    dlclose(h);
    return true;
}

} // namespace

TEST(DynLib, LoadsResolvesAndUnloads)
{
    DynLib::Handle lib = DynLib::Load(L"libc.so.6");
    ASSERT_NE(lib, nullptr);
    auto* length = reinterpret_cast<std::size_t (*)(const char*)>(DynLib::GetSymbol(lib, L"strlen"));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("abcd"), 4u);
    DynLib::Unload(lib);
    EXPECT_EQ(lib, nullptr);
    DynLib::Unload(lib);  // a null handle is left alone
}

TEST(DynLib, MissingLibraryOrSymbolFails)
{
    struct Case
    {
        const wchar_t* library;
        const wchar_t* symbol;
    } cases[] = {
        {L"/nonexistent/libnothing.so", L"strlen"},
        {L"libc.so.6", L"no_such_symbol_anywhere"},
        {L"", L"strlen"},
        {L"libc.so.6", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WString(c.library).ToUtf8() + " / " + WString(c.symbol).ToUtf8());
        bool ok = true;
        DynLib::Handle lib = nullptr;
        void* function = reinterpret_cast<void*>(&IsLoaded);
        DynLib::LoadSymbol(ok, lib, function, c.symbol, c.library, DynLib::LoadSymbolReplace);
        EXPECT_FALSE(ok);
        EXPECT_EQ(function, nullptr);
        EXPECT_EQ(lib, nullptr);
        EXPECT_FALSE(DynLib::GetLastError().IsEmpty());
    }
    EXPECT_EQ(DynLib::Load(L"/nonexistent/libnothing.so"), nullptr);
    EXPECT_GE(DynLib::GetLastError().Find(L"libnothing"), 0);
}

TEST(DynLib, LoadSymbolReplaceReleasesThePreviousLibraryOnlyOnSuccess)
{
    ASSERT_FALSE(IsLoaded(kLibA));
    ASSERT_FALSE(IsLoaded(kLibB));

    bool ok = false;
    DynLib::Handle lib = nullptr;
    void* function = nullptr;
    DynLib::LoadSymbol(ok, lib, function, kSymbolA, kLibA, DynLib::LoadSymbolReplace);
    ASSERT_TRUE(ok);
    ASSERT_NE(function, nullptr);
    DynLib::Handle first = lib;

    // The same library again keeps one reference.
    DynLib::LoadSymbol(ok, lib, function, kSymbolA, kLibA, DynLib::LoadSymbolReplace);
    ASSERT_TRUE(ok);
    EXPECT_EQ(lib, first);

    // A failing look-up leaves the held library alone, and releases what it loaded.
    DynLib::LoadSymbol(ok, lib, function, L"missing_symbol", kLibB, DynLib::LoadSymbolReplace);
    EXPECT_FALSE(ok);
    EXPECT_EQ(lib, first);
    EXPECT_TRUE(IsLoaded(kLibA));
    EXPECT_FALSE(IsLoaded(kLibB));

    // Another library replaces it.
    DynLib::LoadSymbol(ok, lib, function, kSymbolB, kLibB, DynLib::LoadSymbolReplace);
    ASSERT_TRUE(ok);
    EXPECT_NE(lib, first);
    EXPECT_FALSE(IsLoaded(kLibA));
    EXPECT_TRUE(IsLoaded(kLibB));

    DynLib::Unload(lib);
    EXPECT_FALSE(IsLoaded(kLibB));
}

TEST(DynLib, LoadSymbolUseHandleResolvesInTheHeldLibrary)
{
    bool ok = false;
    DynLib::Handle lib = nullptr;
    void* function = nullptr;
    // Without a handle it loads.
    DynLib::LoadSymbol(ok, lib, function, kSymbolB, kLibB, DynLib::LoadSymbolUseHandle);
    ASSERT_TRUE(ok);
    DynLib::Handle held = lib;
    // With one it looks only there (and in what that library uses): the other one is not loaded.
    DynLib::LoadSymbol(ok, lib, function, kSymbolA, kLibA, DynLib::LoadSymbolUseHandle);
    EXPECT_FALSE(ok);
    EXPECT_EQ(function, nullptr);
    EXPECT_EQ(lib, held);
    EXPECT_FALSE(IsLoaded(kLibA));
    DynLib::Unload(lib);
    EXPECT_FALSE(IsLoaded(kLibB));
}

TEST(DynLib, TypedFunctionSlot)
{
    bool ok = false;
    DynLib::Handle lib = nullptr;
    int (*compare)(const char*, const char*) = nullptr;
    DynLib::LoadSymbol(ok, lib, compare, L"strcmp", L"libc.so.6", DynLib::LoadSymbolReplace);
    ASSERT_TRUE(ok);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare("a", "a"), 0);
    DynLib::Unload(lib);
}

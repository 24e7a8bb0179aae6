/*
 * Covers loading shared libraries and looking up their symbols at run time, from success and
 * handle ownership to the text and log record of each kind of failure. LoadSymbol combines both
 * steps and reports through its reference arguments, and the error text and failure kind stay
 * readable until a later call replaces or clears them. Whether a library is mapped is state of the
 * whole process, so tests observe it with IsLoaded and start from libraries nothing else has
 * loaded. The final test writes damaged copies of the project's own library to a temporary
 * directory and checks that each is turned down before loading.
 */
#include "support/LogCapture.h"
#include "zvlutils/DynLib.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using zvl::DynLib;
using zvl::WString;

namespace {

// System libraries that a test program does not load by itself, so that loading and unloading
// them can be observed. Each test uses its own: a library LoadSymbol resolved in stays mapped.
const wchar_t* const kLibA = L"libcrypt.so.1";
const wchar_t* const kSymbolA = L"crypt";
const wchar_t* const kLibB = L"libBrokenLocale.so.1";
const wchar_t* const kSymbolB = L"__ctype_get_mb_cur_max";
const wchar_t* const kLibC = L"libthread_db.so.1";
const wchar_t* const kSymbolC = L"td_init";
const wchar_t* const kLibD = L"libanl.so.1";
const wchar_t* const kLibE = L"libresolv.so.2";
const wchar_t* const kSymbolE = L"__b64_ntop";

// RTLD_NOLOAD returns a handle just when the library is already mapped, so the question does not
// load it. A successful answer still adds a reference, which dlclose gives back; without that the
// probe itself would keep the library mapped and spoil later checks.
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
    // GetSymbol returns a bare address; the cast must match the real signature of strlen, as
    // nothing checks it.
    auto* length = reinterpret_cast<std::size_t (*)(const char*)>(DynLib::GetSymbol(lib, L"strlen"));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("abcd"), 4u);
    // Takes the handle by reference and sets it to null, which makes the second call below
    // harmless.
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
        // The arguments start with the opposite of the expected result. Any non-null address would
        // do for the function; it shows that a failed look-up clears the slot.
        bool ok = true;
        DynLib::Handle lib = nullptr;
        void* function = reinterpret_cast<void*>(&IsLoaded);
        DynLib::LoadSymbol(ok, lib, function, c.symbol, c.library, DynLib::LoadSymbolReplace);
        EXPECT_FALSE(ok);
        EXPECT_EQ(function, nullptr);
        // Also null in the rows where libc did load and just the symbol was absent: the library
        // opened for the look-up is released, not handed to the caller.
        EXPECT_EQ(lib, nullptr);
        EXPECT_FALSE(DynLib::GetLastError().IsEmpty());
    }
    EXPECT_EQ(DynLib::Load(L"/nonexistent/libnothing.so"), nullptr);
    EXPECT_GE(DynLib::GetLastError().Find(L"libnothing"), 0);
}

TEST(DynLib, LoadSymbolReplaceReleasesThePreviousLibraryOnlyOnSuccess)
{
    // The later checks mean something only if neither library is mapped yet, so the test stops
    // here otherwise.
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
    // The second load adds a reference to the same library and the replace step gives one back, so
    // the handle value does not change.
    EXPECT_EQ(lib, first);

    // A failing look-up leaves the held library alone, and releases what it loaded.
    DynLib::LoadSymbol(ok, lib, function, L"missing_symbol", kLibB, DynLib::LoadSymbolReplace);
    // kLibB was opened to search it and closed again because the symbol was absent. The order this
    // needs is to look up first and release the old library last; the other way round the caller
    // would lose a working handle.
    EXPECT_FALSE(ok);
    EXPECT_EQ(lib, first);
    EXPECT_TRUE(IsLoaded(kLibA));
    EXPECT_FALSE(IsLoaded(kLibB));

    // Another library replaces it; the released one keeps its code mapped.
    DynLib::LoadSymbol(ok, lib, function, kSymbolB, kLibB, DynLib::LoadSymbolReplace);
    ASSERT_TRUE(ok);
    EXPECT_NE(lib, first);
    EXPECT_TRUE(IsLoaded(kLibA));
    EXPECT_TRUE(IsLoaded(kLibB));

    DynLib::Unload(lib);
    EXPECT_EQ(lib, nullptr);
    // The handle is gone but the mapping remains, because a symbol was resolved here through
    // LoadSymbol.
    EXPECT_TRUE(IsLoaded(kLibB));
}

TEST(DynLib, OnlyLibrariesWithAResolvedSymbolStayMapped)
{
    ASSERT_FALSE(IsLoaded(kLibD));
    ASSERT_FALSE(IsLoaded(kLibE));

    // Load and Unload alone unmap the library.
    DynLib::Handle plain = DynLib::Load(kLibD);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(IsLoaded(kLibD));
    DynLib::Unload(plain);
    EXPECT_FALSE(IsLoaded(kLibD));

    // A symbol found through LoadSymbol keeps it, and its code stays callable after the unload.
    bool ok = false;
    DynLib::Handle lib = nullptr;
    int (*toBase64)(const unsigned char*, std::size_t, char*, std::size_t) = nullptr;
    DynLib::LoadSymbol(ok, lib, toBase64, kSymbolE, kLibE, DynLib::LoadSymbolReplace);
    ASSERT_TRUE(ok);
    DynLib::Unload(lib);
    EXPECT_EQ(lib, nullptr);
    EXPECT_TRUE(IsLoaded(kLibE));
    char text[8] = {};
    // Called after the unload on purpose: it would crash if the code had been unmapped. Two input
    // bytes give four base64 characters, and the buffer of 8 has room for the terminator too.
    EXPECT_EQ(toBase64(reinterpret_cast<const unsigned char*>("ab"), 2, text, sizeof text), 4);
    EXPECT_STREQ(text, "YWI=");
    // Compared at the end, to show that loading a library that stayed mapped, and unloading it
    // again, leaves no error text behind.
    const WString before = DynLib::GetLastError();
    // The same name loads again and gives the same code.
    void* again = nullptr;
    DynLib::LoadSymbol(ok, lib, again, kSymbolE, kLibE, DynLib::LoadSymbolReplace);
    ASSERT_TRUE(ok);
    // The same address as before, so the library was not mapped a second time elsewhere.
    EXPECT_EQ(again, reinterpret_cast<void*>(toBase64));
    DynLib::Unload(lib);
    EXPECT_EQ(DynLib::GetLastError().str(), before.str());
}

TEST(DynLib, FailuresLogWhatWasTriedAndWhy)
{
    struct Case
    {
        const wchar_t* library;
        const wchar_t* symbol;
        // The number expected in the log record: 1 when the library could not be loaded, 2 when
        // the symbol was not found in it.
        int line;
        std::vector<std::wstring> parts;   // the message holds each
    } cases[] = {
        {L"/nonexistent/libnothing.so", L"strlen", 1,
         {L"/nonexistent/libnothing.so", L"No such file or directory"}},
        {L"libc.so.6", L"no_such_symbol_anywhere", 2, {L"no_such_symbol_anywhere", L"libc.so.6", L"undefined symbol"}},
        {L"", L"strlen", 1, {L"invalid library name"}},
        {L"libc.so.6", L"", 2, {L"libc.so.6", L"invalid symbol name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WString(c.library).ToUtf8() + " / " + WString(c.symbol).ToUtf8());
        qvtest::LogCapture cap;
        bool ok = true;
        DynLib::Handle lib = nullptr;
        void* function = nullptr;
        DynLib::LoadSymbol(ok, lib, function, c.symbol, c.library, DynLib::LoadSymbolReplace);
        EXPECT_FALSE(ok);
        const auto records = cap.Records();
        // Exactly one record for each failure, although LoadSymbol involves both a load and a
        // look-up.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].source, "zvlutils/DynLib");
        EXPECT_EQ(records[0].line, c.line);
        // The log and GetLastError carry the same text, so a caller may show either.
        EXPECT_EQ(records[0].message.str(), DynLib::GetLastError().str());
        for (const std::wstring& part : c.parts)
            EXPECT_NE(records[0].message.str().find(part), std::wstring::npos) << WString(part.c_str()).ToUtf8();
    }

    // GetSymbol on a null handle says so; the next load or look-up starts afresh.
    qvtest::LogCapture cap;
    EXPECT_EQ(DynLib::GetSymbol(nullptr, L"strlen"), nullptr);
    EXPECT_TRUE(cap.HasMessage(L"no library"));
    // A null handle counts as a failed look-up, not as a failed load.
    EXPECT_EQ(DynLib::GetLastFailure(), DynLib::Failure::Symbol);
    DynLib::Handle libc = DynLib::Load(L"libc.so.6");
    ASSERT_NE(libc, nullptr);
    // A successful call clears the text and the kind left by the failure before it.
    EXPECT_TRUE(DynLib::GetLastError().IsEmpty());
    EXPECT_EQ(DynLib::GetLastFailure(), DynLib::Failure::None);
    EXPECT_EQ(DynLib::Load(L"/nonexistent/libother.so"), nullptr);
    EXPECT_EQ(DynLib::GetLastFailure(), DynLib::Failure::Load);
    ASSERT_NE(DynLib::GetSymbol(libc, L"strlen"), nullptr);
    EXPECT_TRUE(DynLib::GetLastError().IsEmpty());
    EXPECT_EQ(DynLib::Load(L"/nonexistent/libother.so"), nullptr);
    bool ok = false;
    void* function = nullptr;
    // With a handle already held the library name is not needed, so an empty one is no error here.
    DynLib::LoadSymbol(ok, libc, function, L"strcmp", L"", DynLib::LoadSymbolUseHandle);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(DynLib::GetLastError().IsEmpty());
    DynLib::Unload(libc);
    // One record from the null handle and one from each of the two failed loads; the successful
    // calls add none.
    EXPECT_EQ(cap.Count(), 3u);

    EXPECT_EQ(DynLib::Load(L"/nonexistent/libother.so"), nullptr);
    DynLib::ClearLastError();
    EXPECT_TRUE(DynLib::GetLastError().IsEmpty());
    EXPECT_EQ(DynLib::GetLastFailure(), DynLib::Failure::None);
}

// A missing C++ symbol is named as stored and, after it, readable; other names stay as they are.
TEST(DynLib, MissingCxxSymbolIsAlsoShownReadable)
{
    struct Case
    {
        const wchar_t* symbol;
        // A name that can be demangled is followed by its readable form in brackets. The last row
        // starts like a mangled name but is not one, so it is shown alone.
        const wchar_t* shown;   // what follows "undefined symbol: "
    } cases[] = {
        {L"_ZN3zvl2qv3Foo3BarEv", L"_ZN3zvl2qv3Foo3BarEv (zvl::qv::Foo::Bar())"},
        {L"_ZN3zvl7ReadAllERKNS_7WStringEi",
         L"_ZN3zvl7ReadAllERKNS_7WStringEi (zvl::ReadAll(zvl::WString const&, int))"},
        {L"plain_c_name", L"plain_c_name"},
        {L"_Znot_a_mangled_name", L"_Znot_a_mangled_name"},
    };
    DynLib::Handle libc = DynLib::Load(L"libc.so.6");
    ASSERT_NE(libc, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(WString(c.symbol).ToUtf8());
        EXPECT_EQ(DynLib::GetSymbol(libc, c.symbol), nullptr);
        const std::wstring text = DynLib::GetLastError().str();
        // Just the end of the message is compared, since the text before it comes from other
        // sources such as the library's name.
        const std::wstring expected = std::wstring(L"undefined symbol: ") + c.shown;
        // Has to stop the test: with a shorter text the subtraction below would wrap round and
        // substr would throw.
        ASSERT_GE(text.size(), expected.size()) << DynLib::GetLastError().ToUtf8();
        EXPECT_EQ(text.substr(text.size() - expected.size()), expected) << DynLib::GetLastError().ToUtf8();
    }
    DynLib::Unload(libc);
}

TEST(DynLib, PathOfAnAddressNamesItsLibrary)
{
    // The function's own address serves as a known point inside the library under test.
    const std::wstring ownLibrary = DynLib::GetPathOf(reinterpret_cast<const void*>(&DynLib::GetPathOf)).str();
    EXPECT_NE(ownLibrary.find(L"libzvlutils.so"), std::wstring::npos) << WString(ownLibrary.c_str()).ToUtf8();
    EXPECT_TRUE(DynLib::GetPathOf(nullptr).IsEmpty());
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
    DynLib::LoadSymbol(ok, lib, function, kSymbolC, kLibC, DynLib::LoadSymbolUseHandle);
    EXPECT_FALSE(ok);
    // The slot held the address from the first call, so null shows that the failure cleared it,
    // while the library handle is kept.
    EXPECT_EQ(function, nullptr);
    EXPECT_EQ(lib, held);
    EXPECT_FALSE(IsLoaded(kLibC));
    DynLib::Unload(lib);
    EXPECT_EQ(lib, nullptr);
}

TEST(DynLib, TypedFunctionSlot)
{
    bool ok = false;
    DynLib::Handle lib = nullptr;
    int (*compare)(const char*, const char*) = nullptr;
    // The slot has a real function type, so the caller needs no cast and can call through it
    // directly.
    DynLib::LoadSymbol(ok, lib, compare, L"strcmp", L"libc.so.6", DynLib::LoadSymbolReplace);
    ASSERT_TRUE(ok);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare("a", "a"), 0);
    DynLib::Unload(lib);
}

namespace {

// Reads through the stream buffer, which keeps white space and zero bytes. A file that cannot be
// opened gives an empty string, so the caller checks the size before using the contents.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the last loadable segment's bytes end in the file.
std::size_t LastLoadEnd(const std::string& bytes)
{
    // The bytes are copied into real header objects because a position in the string need not be
    // aligned for them. The string must hold a full header, which the caller asserts beforehand.
    Elf64_Ehdr header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    std::size_t end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // Counts the bytes stored in the file, p_filesz, and not the size in memory, which can
        // include zero-filled data the file does not hold. A segment at offset 0x2000 with 0x500
        // stored bytes ends at 0x2500.
        if (segment.p_type == PT_LOAD)
            end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

} // namespace

// Before the system loader sees a named file, the file must be a whole ELF shared object of this
// machine: anything else is refused with a reason, as a failed load.
TEST(DynLib, FilesThatMustNotBeLoadedAreRefusedWithAReason)
{
    const std::string real = DynLib::GetPathOf(reinterpret_cast<const void*>(&DynLib::CheckLibraryFile)).ToUtf8();
    const std::string whole = Bytes(real);
    ASSERT_GT(whole.size(), sizeof(Elf64_Ehdr));
    Elf64_Ehdr header{};
    std::memcpy(&header, whole.data(), sizeof header);
    // Each call changes a fresh copy of the header and of the file, so one case does not affect
    // the next. The rest of the file stays intact and the changed field alone causes the refusal.
    const auto patched = [&](auto change) {
        Elf64_Ehdr h = header;
        change(h);
        std::string bytes = whole;
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    };
    // The cuts fall at 4 bytes, at the 64 of a full ELF header and one byte before the end, where
    // the section headers lie. The sum of the two machine codes less the library's own gives the
    // other one: 183 + 62 - 62 = 183 on x86-64. The program header offset close to 2^64 would wrap
    // to a small number if the table size were simply added, so it also tests that the range check
    // cannot overflow.
    struct Case
    {
        const char* name;
        std::string bytes;
        // A part of the expected reason, since sizes and offsets vary with the library that was
        // built.
        const wchar_t* reason;
    } cases[] = {
        {"empty", "", L"file cut short: the ELF header would end at byte 64 of a file of 0 bytes"},
        {"magic only", whole.substr(0, 4), L"file cut short"},
        {"header only", whole.substr(0, 64), L"file cut short: the program headers end"},
        {"no section headers", whole.substr(0, whole.size() - 1), L"file cut short: the section headers end"},
        {"text", "not a library\n", L"not an ELF file"},
        {"32-bit", patched([](Elf64_Ehdr& h) { h.e_ident[EI_CLASS] = ELFCLASS32; }), L"not a 64-bit little-endian"},
        {"big-endian", patched([](Elf64_Ehdr& h) { h.e_ident[EI_DATA] = ELFDATA2MSB; }), L"not a 64-bit little-endian"},
        {"another processor", patched([](Elf64_Ehdr& h) { h.e_machine = EM_AARCH64 + EM_X86_64 - h.e_machine; }),
         L"built for another processor"},
        {"a program", patched([](Elf64_Ehdr& h) { h.e_type = ET_EXEC; }), L"not a shared object (ELF type 2)"},
        {"headers past the end", patched([](Elf64_Ehdr& h) { h.e_phoff = ~0ull - 8; }), L"file cut short"},
        {"no program headers", patched([](Elf64_Ehdr& h) { h.e_phnum = 0; }), L"no program headers"},
        // Without section headers only the segments tell: cut inside the last loadable one.
        {"cut inside a segment", patched([](Elf64_Ehdr& h) { h.e_shoff = 0; h.e_shnum = 0; }).substr(0, LastLoadEnd(whole) - 1),
         L"(loadable) would end at byte"},
    };
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/zvldynlibXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/libcase.so";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the checks read it. Truncating removes what a longer case left behind.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        WString reason;
        EXPECT_FALSE(DynLib::CheckLibraryFile(WString::FromUtf8(path), reason));
        EXPECT_NE(reason.str().find(c.reason), std::wstring::npos) << reason.ToUtf8();
        qvtest::LogCapture cap;
        // Load has to fail with the very reason the direct check gave, placed after the library's
        // path.
        EXPECT_EQ(DynLib::Load(WString::FromUtf8(path)), nullptr);
        EXPECT_EQ(DynLib::GetLastFailure(), DynLib::Failure::Load);
        EXPECT_EQ(DynLib::GetLastError().str(), L"library \"" + WString::FromUtf8(path).str() +
                                                    L"\" cannot be loaded: " + reason.str());
        EXPECT_TRUE(cap.Has("zvlutils/DynLib", 1));
    }

    WString reason(L"stale");
    EXPECT_TRUE(DynLib::CheckLibraryFile(WString::FromUtf8(real), reason));
    // Success clears the old reason, so the text is empty exactly when the file was accepted in
    // these calls.
    EXPECT_TRUE(reason.IsEmpty());
    EXPECT_FALSE(DynLib::CheckLibraryFile(WString::FromUtf8(std::string(pattern) + "/missing.so"), reason));
    EXPECT_NE(reason.str().find(L"No such file or directory"), std::wstring::npos);
    ::unlink(path.c_str());
    // The path must be free first, as mkfifo fails on an existing one. Opening a pipe for reading
    // normally blocks until a writer appears, and none does here, so a check that waited would
    // hang the test.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(DynLib::CheckLibraryFile(WString::FromUtf8(path), reason));   // not waited on
    EXPECT_NE(reason.str().find(L"not a regular file"), std::wstring::npos);
    ::unlink(path.c_str());
    ::rmdir(pattern);
}

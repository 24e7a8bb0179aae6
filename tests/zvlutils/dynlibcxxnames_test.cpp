// DynLib::FindCxxFunctions: the functions a library exports under a C++ name.
#include "support/LogCapture.h"
#include "zvlutils/DynLib.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using zvl::DynLib;
using zvl::WString;

namespace {

const std::string kPluginDir = QV_TEST_PLUGIN_DIR;

std::vector<std::string> Utf8(const std::vector<WString>& texts)
{
    std::vector<std::string> out;
    for (const WString& text : texts)
        out.push_back(text.ToUtf8());
    return out;
}

std::string Readable(const std::string& mangled)
{
    int status = -1;
    char* text = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    const std::string readable = status == 0 && text ? text : std::string();
    std::free(text);
    return readable;
}

// The same answer built from the binutils' listing of the library's dynamic symbols: the defined
// global functions ("T", "W", "i") with a C++ name whose readable form calls function.
std::vector<std::string> FromNm(const std::string& library, const std::string& function)
{
    std::vector<std::string> out;
    const std::string command = "nm -D --defined-only '" + library + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get())) {
        char type = 0;
        char name[4000] = {};
        if (std::sscanf(line, "%*s %c %3999s", &type, name) != 2 || (type != 'T' && type != 'W' && type != 'i'))
            continue;
        std::string mangled = name;
        mangled = mangled.substr(0, mangled.find('@'));
        if (mangled.rfind("_Z", 0) != 0)
            continue;
        const std::string readable = Readable(mangled);
        for (std::size_t at = readable.find(function + "("); at != std::string::npos;
             at = readable.find(function + "(", at + 1)) {
            if (at == 0 || readable.compare(at - 2, 2, "::") == 0) {
                out.push_back(mangled + " (" + readable + ")");
                break;
            }
        }
    }
    return out;
}

std::string SystemLibrary(const char* name)
{
    void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return std::string();
    void* symbol = dlsym(handle, "_ZSt9terminatev");
    const std::string path = symbol ? DynLib::GetPathOf(symbol).ToUtf8() : std::string();
    dlclose(handle);
    return path;
}

} // namespace

// The test plug-ins declare their factories without extern "C": the importer's at file scope, the
// exporter's in a namespace. One is linked with the GNU hash table, the other with the classic one.
TEST(DynLibCxxNames, FindsFactoriesDeclaredWithoutCLinkage)
{
    const std::string importer = "_Z12MakeImporterPN3zvl2qv6QVDataERKNS_7WStringEPKNS0_18QVFormatDescriptorE "
                                 "(MakeImporter(zvl::qv::QVData*, zvl::WString const&, "
                                 "zvl::qv::QVFormatDescriptor const*))";
    const std::string exporter = "_ZN13survey_format12MakeExporterEPN3zvl2qv6QVDataERKNS0_7WStringEPKNS1_"
                                 "18QVFormatDescriptorE (survey_format::MakeExporter(zvl::qv::QVData*, "
                                 "zvl::WString const&, zvl::qv::QVFormatDescriptor const*))";
    for (const char* library : {"qvtestcxxfactory", "qvtestcxxfactorysysv"}) {
        SCOPED_TRACE(library);
        const WString path = WString::FromUtf8(kPluginDir + "/lib" + library + ".so");
        EXPECT_EQ(Utf8(DynLib::FindCxxFunctions(path, WString(L"MakeImporter"))), std::vector<std::string>{importer});
        EXPECT_EQ(Utf8(DynLib::FindCxxFunctions(path, WString(L"MakeExporter"))), std::vector<std::string>{exporter});
        // A part of a name is not the name.
        EXPECT_TRUE(DynLib::FindCxxFunctions(path, WString(L"Importer")).empty());
    }
}

TEST(DynLibCxxNames, NothingForCLinkageOrAMissingLibraryAndNoTrace)
{
    qvtest::LogCapture cap;
    // Leave a failure behind: the look-ups must not change it.
    EXPECT_EQ(DynLib::Load(WString(L"/nonexistent/libnothing.so")), nullptr);
    const WString failure = DynLib::GetLastError();
    ASSERT_FALSE(failure.IsEmpty());
    const std::size_t records = cap.Count();

    const WString points = WString::FromUtf8(kPluginDir + "/libqvtestpoints.so");
    EXPECT_TRUE(DynLib::FindCxxFunctions(points, WString(L"MakeImporter")).empty());
    EXPECT_TRUE(DynLib::FindCxxFunctions(WString(L"/nonexistent/libnothing.so"), WString(L"MakeImporter")).empty());
    EXPECT_TRUE(DynLib::FindCxxFunctions(WString(), WString(L"MakeImporter")).empty());
    EXPECT_TRUE(DynLib::FindCxxFunctions(points, WString()).empty());
    EXPECT_EQ(DynLib::GetLastError().str(), failure.str());
    EXPECT_EQ(cap.Count(), records);
}

// Against the binutils' own reading of the C++ runtime's symbol tables, for names that many of its
// functions share; every name found resolves through the system loader.
TEST(DynLibCxxNames, AgreesWithTheBinutilsOnTheCxxRuntime)
{
    const std::string library = SystemLibrary("libstdc++.so.6");
    ASSERT_FALSE(library.empty());
    if (FromNm(library, "terminate").empty())
        GTEST_SKIP() << "nm cannot list " << library;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    for (const char* function : {"terminate", "what", "swap", "_M_create", "length_error"}) {
        SCOPED_TRACE(function);
        std::vector<std::string> found = Utf8(DynLib::FindCxxFunctions(WString::FromUtf8(library),
                                                                       WString::FromUtf8(function)));
        std::vector<std::string> expected = FromNm(library, function);
        EXPECT_FALSE(found.empty());
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        for (const std::string& entry : found)
            EXPECT_NE(dlsym(handle, entry.substr(0, entry.find(' ')).c_str()), nullptr) << entry;
    }
    dlclose(handle);
}

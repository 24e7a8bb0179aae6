// Plug-in library names from format records and hosts: a name resolves only when it is not empty
// and holds no path separator, ".." or NUL, and then only to lib<name>.so directly inside the
// plug-in folder. A loader asked for a name that does not load keeps no factory and no name, and
// says why.
#include "FuzzText.h"
#include "qvDefinitions/QVFormats.h"
#include "qvUtils/QVParsersLoader.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

using zvl::WString;
using zvl::qv::QVFormatDescriptor;
using zvl::qv::QVParsersLoader;

namespace {

WString& Folder()
{
    static WString folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::SilenceLog();
    // An empty folder of our own: nothing a name resolves to can exist there.
    char name[] = "/tmp/qv_fuzz_plugins_XXXXXX";
    if (!mkdtemp(name))
        std::abort();
    Folder() = WString::FromUtf8(name);
    std::atexit([] { rmdir(Folder().ToUtf8().c_str()); });
    QVParsersLoader::SetPluginFolder(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<WString> texts = qvfuzz::SplitTexts(data, size);
    QVParsersLoader loader;
    for (const WString& name : texts) {
        bool plain = !name.IsEmpty() && name.Find(L"..") < 0;
        for (int i = 0; plain && i < name.GetLength(); ++i)
            plain = name[i] != L'/' && name[i] != L'\\' && name[i] != L'\0';
        WString path(L"unchanged");
        const bool resolved = QVParsersLoader::ResolvePluginLibrary(name, path);
        if (resolved != plain)
            std::abort();
        if (resolved ? path.Compare(Folder() + L"/lib" + name + L".so") != 0 : path.Compare(L"unchanged") != 0)
            std::abort();

        const QVFormatDescriptor format(1, L"KEY", L"Name", zvl::qv::QVDirection{}, name, name, L"", L"txt", L"", 0, 0,
                                        0, 0, zvl::qv::QVFeatureSet(), 0);
        if (loader.LoadExporter(&format) || loader.LoadImporter(&format) || loader.HasExporter() ||
            loader.HasImporter() || !loader.GetLibraryName().IsEmpty())
            std::abort();
        // The failure says why: the name refused, or no such file.
        if (QVParsersLoader::GetLastError().Find(plain ? L"not found" : L"refused") < 0)
            std::abort();
    }
    return 0;
}

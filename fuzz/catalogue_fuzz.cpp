// Catalogue look-ups with outside names: by key, by first extension (with and without the dot)
// and by extension, and the plug-in library names of what they find. A format found matches what
// was asked; the extension look-up always gives a format; a library name resolves only to a file
// inside the plug-in folder.
#include "FuzzText.h"
#include "qvDefinitions/QVFormatsData.h"
#include "qvUtils/QVParsersLoader.h"

#include <cstdlib>

using zvl::WString;
using zvl::qv::QVFormatDescriptor;
using zvl::qv::QVFormatsData;
using zvl::qv::QVParsersLoader;

namespace {

void CheckLibraries(const QVFormatDescriptor* format)
{
    const WString folder = QVParsersLoader::GetPluginFolder();
    for (const bool forExport : {true, false}) {
        const WString name = format->GetPluginLibrary(forExport);
        WString path;
        if (QVParsersLoader::ResolvePluginLibrary(name, path) &&
            path.Compare(folder + L"/lib" + name + L".so") != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::SilenceLog();
    QVParsersLoader::SetPluginFolder(WString(L"/nonexistent/qv-plugins"));
    QVFormatsData::GetInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QVFormatsData* catalogue = QVFormatsData::GetInstance();
    for (const WString& text : qvfuzz::SplitTexts(data, size)) {
        if (const QVFormatDescriptor* format = catalogue->FindFormatByKey(text)) {
            if (format->GetKey().CompareNoCase(text) != 0)
                std::abort();
            CheckLibraries(format);
        }
        for (const bool withDot : {true, false}) {
            if (const QVFormatDescriptor* format = catalogue->FindFormatByFirstExtension(text, withDot)) {
                if (format->GetFirstExtension(withDot).CompareNoCase(text) != 0)
                    std::abort();
                CheckLibraries(format);
            }
            const QVFormatDescriptor* byExtension = catalogue->FindFormatByExtension(text, withDot);
            if (!byExtension)
                std::abort(); // falls back to the code-library format
            CheckLibraries(byExtension);
        }
        const std::uint32_t id = static_cast<std::uint32_t>(text.ToInt64() & 0xFFFFFFFF);
        if (const QVFormatDescriptor* format = catalogue->FindFormatById(id)) {
            if (!format->HasId(id))
                std::abort();
        }
    }
    return 0;
}

// Image kinds and world-file paths from arbitrary file names: a kind of the table or 0, an
// unchanged kind without a dot, and a world file beside the image that never names the image.
#include "qvObjects/QVBackgroundImage.h"
#include "zvlutils/Files.h"
#include "zvlutils/WString.h"
#include "zvlutils/WorldFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const zvl::WString name = zvl::WString::FromUtf8(bytes);

    zvl::qv::QVBackgroundImage image;
    image.SetImageInfo(7, 0, 0);
    image.SetImageKindFromFileName(name);
    const std::uint32_t kind = image.GetImageKind();
    if (name.ReverseFind(L'.') < 0 ? kind != 7 : kind > 6)
        std::abort();

    const zvl::WString world = zvl::WorldFile::PathFor(name);
    if (world.IsEmpty())
        return 0;
    if (world == name || zvl::GetFolderPart(world) != zvl::GetFolderPart(name))
        std::abort();
    if (!world.EndsWith(zvl::WString(L"w")) && !world.EndsWith(zvl::WString(L".wld")))
        std::abort();
    return 0;
}

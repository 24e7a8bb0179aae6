// Link lists: ScanLinkFiles on a "*.alk" file written from the input. Every entry is a relative
// name of the folder that the exclusion rule lets through, the map holds at most as many entries
// as the file has lines, and a huge count ends at the end of the file.
#include "qvUtils/QVUtils.h"
#include "zvlutils/Files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string f = (std::filesystem::temp_directory_path() / ("qv_linkfiles_fuzz_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Folder() + "/list.alk";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr);
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::size_t lines = 1;
    for (std::size_t i = 0; i < size; ++i)
        lines += data[i] == '\n' || data[i] == '\r';

    const zvl::WString folder = zvl::WString::FromUtf8(Folder());
    std::map<zvl::WString, zvl::WString> links{{zvl::WString(L"stale"), zvl::WString(L"stale")}};
    zvl::qv::ScanLinkFiles(folder, links);
    Check(links.size() < lines);
    for (const auto& [name, full] : links) {
        Check(full == folder + L"\\" + name);
        Check(!zvl::IsPathExcluded(full));
        Check(!name.IsEmpty() && name[0] != L'/' && name[0] != L'\\');
    }
    return 0;
}

// Names and paths read from files, stored for a scratch data file: a BIM project named from the
// input and image, point-cloud and attached-file paths relative to the data file. Every folder a
// project's files go to lies under the data file's ".extdata" folder, every accepted relative
// path stays within the data file's folder, and nothing is written anywhere else.
#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVBimProjectDictionary.h"
#include "qvObjects/QVPointCloudDictionary.h"
#include "zvlutils/Files.h"
#include "zvlutils/Log.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace zvl::qv;

namespace {

struct Scratch
{
    std::string root;
    std::string dataFile;
    std::string source;

    Scratch()
    {
        char pattern[] = "/tmp/qvfuzz-extpathsXXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made)
            std::abort();
        root = made;
        dataFile = root + "/job.dat";
        source = root + "/src/file.bin";
        fs::create_directories(root + "/src");
        std::ofstream(dataFile) << "data";
        std::ofstream(source) << "file";
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Scratch& GetScratch()
{
    static Scratch scratch;
    return scratch;
}

// The path is the folder or lies below it.
bool Under(const std::string& path, const std::string& folder)
{
    std::string normal = fs::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal == folder || normal.compare(0, folder.size() + 1, folder + "/") == 0;
}

// Each file in the scratch folder is the data file, the source or lies in the external folder;
// everything else made is removed.
void CheckAndClean(const Scratch& scratch)
{
    const std::string external = scratch.dataFile + ".extdata";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(scratch.root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        const std::string path = it->path().string();
        if (path == scratch.dataFile || path == scratch.source || path == scratch.root + "/src" ||
            path == external || Under(path, external))
            continue;
        // A world file beside an accepted image path.
        if (it->is_regular_file() && (path.ends_with("w") || path.ends_with(".wld")))
            continue;
        std::abort();
    }
    fs::remove_all(external, ec);
    for (const auto& entry : fs::directory_iterator(scratch.root, ec))
        if (entry.path().string() != scratch.dataFile && entry.path().string() != scratch.root + "/src")
            fs::remove_all(entry.path(), ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refusals are logged by design; keep the run quiet.
    zvl::SetLogSink([](const zvl::LogRecord&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Scratch& scratch = GetScratch();
    const zvl::WString dataFile = zvl::WString::FromUtf8(scratch.dataFile);
    const zvl::WString source = zvl::WString::FromUtf8(scratch.source);

    // NUL separates the project name from the relative paths.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0 && parts.size() < 4)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    parts.resize(4);

    QVBimProject project{zvl::WString::FromUtf8(parts[0])};
    zvl::WString folder;
    if (project.GetFolder(dataFile, false, folder) && !Under(zvl::NormalizePath(folder).ToUtf8(), scratch.dataFile + ".extdata"))
        std::abort();
    project.Store(dataFile, source);

    QVBackgroundImage image;
    QVPointCloud cloud;
    QVAttachedFile attached;
    QVExternalData* records[] = {&image.GetImageFile(), &cloud.GetPrimaryFile(), &attached};
    for (int i = 0; i < 3; ++i)
    {
        const zvl::WString relative = zvl::WString::FromUtf8(parts[i + 1]);
        if (!records[i]->SetFilePath(dataFile, relative))
            continue;
        if (!relative.IsEmpty() && !Under(records[i]->GetFilePath().ToUtf8(), scratch.root))
            std::abort();
        records[i]->Store(dataFile, source);
    }
    if (!image.GetImageFile().GetStoredFilePath().IsEmpty())
    {
        image.SetGeometry(10.0, 10.0, 0.0, 0.0);
        image.SetPlacement(QVCoord2D(0.0, 0.0));
        image.CreateWorldFile(100, 100);
        const zvl::WString world = image.GetWorldFile().GetStoredFilePath();
        if (!world.IsEmpty() && (!Under(world.ToUtf8(), scratch.root) || world.ToUtf8() == scratch.root))
            std::abort();
    }
    CheckAndClean(scratch);
    return 0;
}

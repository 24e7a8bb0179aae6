// External data files: relative paths read from data files, folder names and file contents. A
// refused relative path leaves the record as it was; an accepted one stays inside the data file's
// folder. Storing a file copies its bytes unchanged to a place inside the data file's external
// folder, or fails without writing outside it.
#include "FuzzText.h"
#include "qvDefinitions/QVExternalData.h"
#include "zvlutils/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using zvl::WString;
using zvl::qv::QVExternalData;

namespace {

std::string& Root()
{
    static std::string root;
    return root;
}

bool IsPlainName(const WString& name)
{
    if (name.IsEmpty() || name.GetLength() > 100 || name.Compare(L".") == 0 || name.Compare(L"..") == 0)
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] == L'/' || name[i] == L'\\' || name[i] == L'\0')
            return false;
    return true;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::SilenceLog();
    char name[] = "/tmp/qv_fuzz_extdata_XXXXXX";
    if (!mkdtemp(name))
        std::abort();
    Root() = name;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(Root(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<WString> texts = qvfuzz::SplitTexts(data, size);
    texts.resize(3);
    const WString& relative = texts[0];
    const WString& subfolder = texts[1];
    const WString sourceName = IsPlainName(texts[2]) ? texts[2] : WString(L"source.bin");

    const std::string out = Root() + "/out";
    const std::string src = Root() + "/src";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(src);
    const WString dataFile = WString::FromUtf8(out + "/data.xml");

    // Relative paths.
    QVExternalData record;
    record.SetFilePath(WString(L"kept"));
    const QVExternalData before(record);
    if (record.SetFilePath(dataFile, relative)) {
        if (!QVExternalData::IsContainedRelativePath(relative) ||
            record.GetStoredFilePath().Compare(zvl::GetFolderPart(dataFile) + relative) != 0)
            std::abort();
    } else if (record != before || QVExternalData::IsContainedRelativePath(relative)) {
        std::abort(); // a refused path leaves the record as it was
    }

    // Contents: the whole input is the file to store.
    const WString source = WString::FromUtf8(src + "/") + sourceName;
    {
        std::ofstream file(zvl::NormalizePath(source).ToUtf8(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string contents(reinterpret_cast<const char*>(data), size);
    QVExternalData stored(subfolder);
    WString target;
    if (stored.Store(dataFile, source)) {
        if (!stored.GetTargetPath(dataFile, source, target))
            std::abort();
        const std::string path = zvl::NormalizePath(target).ToUtf8();
        const std::string outside = zvl::NormalizePath(WString::FromUtf8(out + "/data.xml.extdata")).ToUtf8() + "/";
        if (path.compare(0, outside.size(), outside) != 0 || ReadAll(path) != contents)
            std::abort(); // stored inside the external folder, byte for byte
        const WString& storedRelative = stored.GetStoredRelativePath();
        if (storedRelative.IsEmpty() || !QVExternalData::IsContainedRelativePath(storedRelative))
            std::abort();
        WString again;
        if (!stored.GetRelativePath(dataFile, again) || again.Compare(stored.GetStoredRelativePath()) != 0)
            std::abort();
    } else if (!stored.GetStoredRelativePath().IsEmpty()) {
        std::abort();
    }

    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    std::filesystem::remove_all(src, ec);
    // Nothing else may appear in the scratch folder.
    if (!std::filesystem::is_empty(Root(), ec))
        std::abort();
    return 0;
}

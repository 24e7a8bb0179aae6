// The XML document loader on arbitrary file contents: it either loads and every node reads back,
// or refuses the file and leaves the output alone.
#include "qvUtils/QVXmlDocument.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string ScratchPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/qv_fuzz_xml_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ScratchPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    zvl::qv::QVXmlDocument* document = nullptr;
    const std::int32_t result = zvl::qv::LoadDocument(zvl::WString::FromUtf8(path), document);
    if (result != 42) {
        if (document)
            std::abort(); // a refused file must leave the output alone
        return 0;
    }
    if (!document)
        std::abort();
    zvl::WString name, attributes, text;
    std::size_t nodes = 0;
    while (zvl::XmlReader::ReadNext(*document, name, attributes, text)) {
        ++nodes;
        (void)zvl::XmlReader::GetAttribute(attributes, L"Type");
    }
    if (nodes != document->GetNodeCount())
        std::abort();
    delete document;
    return 0;
}

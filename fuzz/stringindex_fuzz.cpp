// The string index built from outside names: the same stored name always gets the same number,
// every new name the next one, and a name is found under the number it was given.
#include "FuzzText.h"
#include "qvObjects/QVStringIndex.h"

#include <cstdlib>
#include <map>
#include <string>

using zvl::WString;
using zvl::qv::QVStringIndex;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<WString> names = qvfuzz::SplitTexts(data, size);
    QVStringIndex index;
    std::map<std::wstring, std::uint16_t> stored;
    std::uint32_t next = 0;
    for (const WString& name : names) {
        const std::optional<std::uint16_t> before = index.Find(name);
        const std::uint16_t given = index.Add(name);
        const auto known = stored.find(name.str());
        if (known != stored.end()) {
            if (given != known->second || !before || *before != given)
                std::abort(); // a stored name keeps its number
            continue;
        }
        if (before || given != (next < QVStringIndex::kNoIndex ? next : QVStringIndex::kNoIndex))
            std::abort(); // a new name takes the next number, none once all are used
        if (given == QVStringIndex::kNoIndex)
            continue;
        ++next;
        const std::optional<std::uint16_t> after = index.Find(name);
        if (after) {
            if (*after != given)
                std::abort();
            stored.emplace(name.str(), given);
        }
    }
    for (const auto& [name, number] : stored) {
        const std::optional<std::uint16_t> found = index.Find(WString(name));
        if (!found || *found != number)
            std::abort();
    }
    return 0;
}

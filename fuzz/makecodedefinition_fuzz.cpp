// Feature codes from attribute names: line 0 switches the typed names (first byte odd: off), every
// further line is one name, paired with an empty value. One definition per pair, typed 0..5, with
// the name cut at its first dot only when typed.
#include "FuzzImporter.h"
#include "FuzzInput.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"

#include <memory>

using namespace zvl::qv;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = qvfuzz::Lines(data, size, 2);
    const bool typed = lines[0].empty() || (lines[0][0] & 1) == 0;
    QVData qvData{QVDataOptions()};
    qvData.GetOptions().SetTypedAttributeNames(typed);
    qvfuzz::NullImporter importer(&qvData, L"", nullptr);

    std::vector<zvl::WString> attributes;
    for (const zvl::WString& name : qvfuzz::Wide(lines[1]).Split(L"\n"))
    {
        attributes.push_back(name);
        attributes.push_back(zvl::WString());
    }
    if (!attributes.empty() && (size & 1) != 0)
        attributes.pop_back();  // a name without value
    std::unique_ptr<QVFeatureCode> code(importer.MakeCodeDefinition(L"C", attributes, qvfuzz::Wide(lines[0])));
    qvfuzz::Check(code && code->GetAttributeDefinitionCount() == static_cast<int>((attributes.size() + 1) / 2));
    for (int i = 0; i < code->GetAttributeDefinitionCount(); ++i)
    {
        const QVAttributeDefinition* definition = code->GetAttributeDefinition(i);
        const zvl::WString& source = attributes[static_cast<std::size_t>(i) * 2];
        qvfuzz::Check(definition->GetType() <= 5);
        const int dot = source.Find(L'.');
        if (typed && dot >= 0)
            qvfuzz::Check(definition->GetName() == source.Left(dot));
        else
            qvfuzz::Check(definition->GetName() == source && definition->GetType() == 0);
        if (definition->GetType() == 4)
            qvfuzz::Check(source.Mid(dot + 1, 5) == L"LIST(" && source.Right(1) == L")");
    }
    return 0;
}

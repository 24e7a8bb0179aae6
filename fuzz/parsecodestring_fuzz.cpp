// Code strings read by importers, with a preset or a decoded settings record (see
// CodeStringInput.h). Every code added refers to a feature code of the data dictionary, no code
// occurs twice, and the note lands only in an empty note.
#include "CodeStringInput.h"
#include "FuzzImporter.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVObjects.h"

#include <set>
#include <string>

using namespace zvl::qv;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = qvfuzz::Lines(data, size, 10);
    bool preset = false;
    const QVCodeStringSettings settings = qvfuzz::DecodeSettings(lines, preset);
    const zvl::WString text = qvfuzz::Wide(lines[9]);

    QVData qvData{QVDataOptions()};
    const std::string& head = lines[0];
    qvData.GetOptions().SetTypedAttributeNames(head.size() < 2 || (head[1] & 1) == 0);
    qvData.GetOptions().SetUnquoteTypedValues(head.size() < 2 || (head[1] & 2) == 0);
    qvfuzz::NullImporter importer(&qvData, L"", nullptr);
    QVPoint point;
    const bool keepNote = size > 0 && (data[size - 1] & 1) != 0;
    if (keepNote)
        point.GetCoordRecord()->SetText(L"kept");

    importer.ParseCodeString(&point, text, &settings);
    importer.ParseCodeString(&point, text, &settings);  // the second time adds nothing

    std::set<std::wstring> names;
    const QVDataDictionary* dictionary = qvData.GetDataDictionary();
    for (int i = 0; i < point.GetCodeCount(); ++i)
    {
        const QVPointCode* code = point.GetCode(i);
        qvfuzz::Check(code && code->GetDefinition() && dictionary);
        const zvl::WString& name = code->GetDefinition()->GetName();
        qvfuzz::Check(!name.IsEmpty());
        qvfuzz::Check(dictionary->FindFeatureCode(name) == code->GetDefinition());
        qvfuzz::Check(names.insert(name.str()).second);
    }
    if (keepNote)
        qvfuzz::Check(point.GetCoordRecord()->GetText() == L"kept");
    return 0;
}

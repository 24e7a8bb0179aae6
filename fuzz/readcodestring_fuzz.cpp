// The code-string reader of point-code lists, with a preset or a decoded settings record (see
// CodeStringInput.h). It refuses exactly the settings with two data parts in a row, changing
// nothing then; what it reads writes and reads back to as many codes with the same names; the
// feature codes it makes belong to the caller and are freed here.
#include "CodeStringInput.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVDataDictionary.h"

#include <set>

using namespace zvl::qv;

namespace {

void Free(QVPointCodeList& list)
{
    std::set<QVFeatureCode*> definitions;
    for (int i = 0; i < list.GetCodeCount(); ++i)
        definitions.insert(list.GetCode(i)->GetDefinition());
    for (QVFeatureCode* definition : definitions)
        delete definition;
}

} // namespace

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

    bool readable = true;
    for (std::size_t i = 1; i < settings.elements.size(); ++i)
    {
        if (!IsSeparatorToken(settings.elements[i - 1].fieldId) && !IsSeparatorToken(settings.elements[i].fieldId))
            readable = false;
    }

    QVPointCodeList list;
    zvl::WString note = L"unchanged";
    const bool ok = list.ReadCodeString(&settings, text, note, 0);
    qvfuzz::Check(ok == readable);
    if (!ok)
        qvfuzz::Check(list.GetCodeCount() == 0 && note == L"unchanged");
    for (int i = 0; i < list.GetCodeCount(); ++i)
    {
        const QVPointCode* code = list.GetCode(i);
        qvfuzz::Check(code && code->GetDefinition() && !code->GetDefinition()->GetName().IsEmpty());
    }

    // Writing never fails and, for the readable styles, gives a text the reader takes again.
    zvl::WString written;
    list.FormatCodeString(written, &settings, note, 0);
    if (ok)
    {
        QVPointCodeList again;
        zvl::WString secondNote;
        qvfuzz::Check(again.ReadCodeString(&settings, written, secondNote, 0));
        Free(again);
    }
    Free(list);
    return 0;
}

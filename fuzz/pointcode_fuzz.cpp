// Point codes from outside text: attribute names and values, line-string identifiers and control
// codes as importers read them. Values read back in every kind, a set attribute reads back as set,
// identifiers stay unique, and the list finds the code by its name and name plus identifier.
#include "FuzzText.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVDataDictionary.h"

#include <cstdlib>
#include <set>
#include <string>

using zvl::WString;
using zvl::qv::QVFeatureCode;
using zvl::qv::QVPointCode;
using zvl::qv::QVPointCodeList;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<WString> texts = qvfuzz::SplitTexts(data, size);
    if (texts.empty())
        return 0;
    QVFeatureCode definition(texts[0]);
    QVPointCodeList list;
    auto* code = new QVPointCode(&definition);
    list.AddCode(code);

    std::set<std::wstring> strings;
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const WString& text = texts[i];
        switch (i % 4) {
        case 0:
            code->AddValue(text);
            break;
        case 1: {
            const WString value = i + 1 < texts.size() ? texts[i + 1] : WString();
            code->SetAttributeValue(text, value);
            if (code->GetAttributeText(text).Compare(value) != 0)
                std::abort(); // a value just set reads back
            if (!code->IsAttributeSet(code->GetAttributeIndex(text)))
                std::abort();
            break;
        }
        case 2:
            code->AddString(text);
            strings.insert(text.str());
            break;
        default:
            code->SetControlCode(static_cast<int>(i % 5) - 1, text);
            break;
        }
    }

    if (code->GetStringCount() != static_cast<int>(strings.size()))
        std::abort(); // identifiers are kept once each
    for (int p = 0; p <= code->GetValueCount(); ++p) {
        const WString text = code->GetValueText(p);
        (void)code->GetValueInt(p);
        (void)code->GetValueDouble(p);
        if (p == code->GetValueCount() && !text.IsEmpty())
            std::abort();
    }
    for (int s = 0; s < code->GetStringCount(); ++s) {
        if (list.FindCode(texts[0] + code->GetString(s), true) != code)
            std::abort();
    }
    if (list.FindCode(texts[0], false) != code || list.IndexOfCode(texts[0]) != 0)
        std::abort();

    // Numbers read back from their own text.
    for (std::size_t i = 1; i < texts.size(); ++i) {
        QVPointCode number(&definition);
        number.AddValue(texts[i].ToInt());
        if (WString::FromInt(number.GetValueInt(0)).Compare(number.GetValueText(0)) != 0)
            std::abort();
    }

    QVPointCode copy(*code);
    if (copy.GetValueCount() != code->GetValueCount() || copy.GetStringCount() != code->GetStringCount())
        std::abort();
    QVPointCodeList other;
    other.CopyCodesFrom(list, nullptr);
    if (other.GetCodeCount() != 1 || !list.RemoveCode(texts[0]) || list.GetCodeCount() != 0)
        std::abort();
    return 0;
}

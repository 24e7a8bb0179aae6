// Name sanitising and name rules of the QVUtils unit.
#include "qvUtils/QVUtils.h"

#include "qvObjects/QVObjectBases.h"
#include "zvlutils/Log.h"
#include "zvlutils/Names.h"

namespace zvl::qv {

namespace {
constexpr const char* kSource = "qvUtils/QVUtils";
constexpr int kLogSanitizeName = 1665;
constexpr std::int32_t kQualifierBlankHyphen = 171;

// Set A as stored: 28 characters, '%' twice.
const zvl::WString& SetA()
{
    static const zvl::WString set(L"!,?%%*@#$^&'\\/|~;[]{}<>`=\"\t\r\n");
    return set;
}

const zvl::WString& SetABlankHyphen()
{
    // Built from SetA() inside a function, so the base set exists whatever the order in which
    // globals are initialised.
    static const zvl::WString set(SetA().str() + L" -");
    return set;
}

const zvl::WString& SetB()
{
    static const zvl::WString set = [] {
        std::wstring s = L"&:$.=#@<>\"'";
        // Adds the control characters 1 to 31, except tab, LF and CR.
        for (wchar_t c = 1; c < 32; ++c) {
            if (c != L'\t' && c != L'\n' && c != L'\r')
                s += c;
        }
        return zvl::WString(std::move(s));
    }();
    return set;
}

const zvl::WString& SetC()
{
    static const zvl::WString set(L",|{}\t\r\n");
    return set;
}

const zvl::WString& SetD()
{
    static const zvl::WString set(SetA().str() + L"+");
    return set;
}

const zvl::WString& ChooseSet(std::int32_t selector, std::optional<std::int32_t> qualifier)
{
    // Returned by reference, so it must outlive the call.
    static const zvl::WString none;
    switch (selector) {
    case 0:
        return none;
    case 4:
    case 5:
    case 6:
        return SetB();
    case 1:
        // The qualifier matters for selector 1 alone.
        return qualifier && *qualifier == kQualifierBlankHyphen ? SetABlankHyphen() : SetA();
    case 27:
        return SetC();
    default:
        return SetD();
    }
}

zvl::WString FixNamed(QVNamedObject& object, int limit, int ruleSet)
{
    // The object is written to only when the new name differs, and the answer is read back from
    // the object rather than taken from the local text.
    const zvl::WString fixed = zvl::FixName(object.GetName(), limit, ruleSet);
    if (fixed.Compare(object.GetName()) != 0)
        object.SetName(fixed);
    return object.GetName();
}

bool FixByRule(const zvl::WString& text, zvl::WString& out, int ruleSet)
{
    const zvl::WString fixed = zvl::FixName(text, 50, ruleSet);
    // The adjusted text is checked again, and out keeps its old value when even that fails the
    // rule set.
    if (!zvl::IsValidName(fixed, 50, ruleSet))
        return false;
    out = fixed;
    return true;
}

// A position is the index that SpecialCharacter takes, so entries must keep their places; '#'
// stands at 13 and again at 16.
constexpr wchar_t kSpecialCharacters[25] = {L' ', L'(', L')', L'[', L']', L'{', L'}', L',', L'.',
                                            L'+', L'*', L'/', L'&', L'#', L'=', L'\\', L'#', L'$',
                                            L'%', L'@', L'!', L'?', L'<', L'>', L'|'};
constexpr wchar_t kNoCharacter = L'\0';
} // namespace

zvl::WString GetForbiddenCharacters(std::int32_t selector, std::optional<std::int32_t> qualifier)
{
    return ChooseSet(selector, qualifier);
}

zvl::WString SanitizeName(const zvl::WString& name, std::int32_t maxLength, std::int32_t selector,
                          std::optional<std::int32_t> qualifier)
{
    // Selector 0 names the empty set, which GetForbiddenCharacters returns as such, while this
    // function logs it and answers with an empty text.
    if (maxLength < 1 || selector == 0) {
        zvl_err_log(kSource, kLogSanitizeName, "");
        return zvl::WString();
    }
    zvl::WString copy = zvl::PrepareName(name);
    if (copy.IsEmpty())
        return copy;
    // Cutting comes before replacing, and each replacement swaps one character for one, so the
    // limit holds to the end: "ab{cd" cut to 4 becomes "ab{c" and, with selector 27, "ab_c".
    if (copy.GetLength() > maxLength)
        copy.Truncate(maxLength);
    const std::wstring& set = ChooseSet(selector, qualifier).str();
    for (wchar_t& c : copy.str()) {
        if (set.find(c) != std::wstring::npos)
            c = L'_';
    }
    return copy;
}

zvl::WString FixObjectName(QVNamedObject* object, int limit, int ruleSet)
{
    return object ? FixNamed(*object, limit, ruleSet) : zvl::WString();
}

zvl::WString FixObjectName(QVDataItem* object, int limit, int ruleSet)
{
    return object ? FixNamed(*object, limit, ruleSet) : zvl::WString();
}

bool FixNameRule4(const zvl::WString& text, zvl::WString& out)
{
    return FixByRule(text, out, 4);
}

bool FixNameRule1(const zvl::WString& text, zvl::WString& out)
{
    return FixByRule(text, out, 1);
}

bool IsValidNameRule4(const zvl::WString& text)
{
    return zvl::IsValidName(text, 50, 4);
}

bool IsValidNameRule1(const zvl::WString& text)
{
    return zvl::IsValidName(text, 50, 1);
}

// The reference points at static storage and stays valid after the call; an index of 25 or more
// gives the null character.
const wchar_t& SpecialCharacter(std::uint8_t index)
{
    return index < 25 ? kSpecialCharacters[index] : kNoCharacter;
}

} // namespace zvl::qv

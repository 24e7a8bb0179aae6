// Point-name numbering from outside names: number texts normalise to digits and count upward; a
// sequence told the names in use keeps number names as they are and hands out numbers that are
// number texts, not in use and never handed out twice.
#include "FuzzText.h"
#include "qvUtils/QVUtils.h"

#include <cstdlib>
#include <set>
#include <string>

using zvl::WString;
using zvl::qv::PointNumberSequence;
using zvl::qv::PointNumberText;

namespace {

bool IsDigits(const WString& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<WString> names = qvfuzz::SplitTexts(data, size);

    for (const WString& name : names) {
        PointNumberText number(name);
        const WString text = number.GetText();
        if (!IsDigits(text) || (text.GetLength() > 1 && text[0] == L'0'))
            std::abort(); // normalised: digits, no leading zero
        const PointNumberText before = number;
        ++number;
        if (!(before < number) || number < before)
            std::abort();
    }

    PointNumberSequence sequence;
    std::set<std::wstring> used;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i % 7 == 6)
            sequence.AddUsedNumber(names[i].ToInt());
        else
            sequence.AddUsedName(names[i]);
        if (sequence.IsNumberName(names[i]))
            used.insert(names[i].str());
        else if (i % 7 == 6 && names[i].ToInt() >= 0)
            used.insert(WString::FromInt(names[i].ToInt()).str());
    }
    if (!names.empty() && (!sequence.GetCurrentText().IsEmpty() || sequence.GetCurrent() != 0))
        std::abort(); // nothing is handed out before Start
    sequence.Start();
    const int last = sequence.GetLastOfBlock();
    const PointNumberText limit(PointNumberSequence::kLimit);
    std::set<std::wstring> handedOut;
    for (const WString& name : names) {
        const WString given = sequence.NameFor(name);
        if (sequence.IsNumberName(name)) {
            if (given.Compare(name) != 0)
                std::abort(); // number names stay
            continue;
        }
        if (!IsDigits(given) || !handedOut.insert(given.str()).second)
            std::abort();
        if (PointNumberText(given) < limit && used.count(given.str()))
            std::abort(); // a number in use is not handed out again
    }
    if (last < 0 || sequence.GetCurrent() < 0)
        std::abort();
    PointNumberSequence copy(sequence);
    copy = sequence;
    if (copy.GetCurrentText().Compare(sequence.GetCurrentText()) != 0)
        std::abort();
    return 0;
}

// Numeric layout text: the first line holds the part separator and the kind (as a number); the
// rest is the text. Every id read is offered by the kind with its default width, and the written
// ids read back the same.
#include "FuzzInput.h"
#include "qvUtils/QVAsciiFields.h"

using namespace zvl::qv;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = qvfuzz::Lines(data, size, 2);
    const zvl::WString head = qvfuzz::Wide(lines[0]);
    const wchar_t partSeparator = head.GetLength() > 0 ? head.GetAt(0) : L'%';
    const QVAsciiLayoutKind kind = head.GetLength() > 1 ? static_cast<std::uint32_t>(head.GetAt(1)) % 70 : 0;

    QVAsciiLayout layout{{1, 1, 1}};
    ParseAsciiFieldIds(qvfuzz::Wide(lines[1]), layout, kind, partSeparator);
    for (const QVAsciiField& field : layout)
    {
        qvfuzz::Check(IsAsciiFieldInKind(field.fieldId, kind));
        qvfuzz::Check(field.alignment == ALIGN_RIGHT && field.width > 0);
    }
    // The empty text reads as id 0 (an empty piece is the number 0), so an empty layout does not
    // come back.
    if (layout.empty())
        return 0;
    const zvl::WString written = FormatAsciiFieldIds(layout, kind);
    QVAsciiLayout back;
    ParseAsciiFieldIds(written, back, kind, partSeparator);
    qvfuzz::Check(AreAsciiLayoutsEqual(back, layout));
    qvfuzz::Check(FormatAsciiFieldIds(back, kind) == written);
    return 0;
}

// Layout text: the first line holds the field separator, the mode and the width separator (first
// three characters) and the kind (the fourth, as a number); the rest is the layout text. What is
// read is offered by the kind and bounded, and the items whose first key the kind offers read back
// from the written text.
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
    const wchar_t fieldSeparator = head.GetLength() > 0 ? head.GetAt(0) : L',';
    const std::uint32_t mode = head.GetLength() > 1 ? static_cast<std::uint32_t>(head.GetAt(1)) % 3 : 0;
    const wchar_t widthSeparator = head.GetLength() > 2 ? head.GetAt(2) : L'%';
    const QVAsciiLayoutKind kind = head.GetLength() > 3 ? static_cast<std::uint32_t>(head.GetAt(3)) % 70 : 0;
    const zvl::WString text = qvfuzz::Wide(lines[1]);

    QVAsciiLayout layout;
    const bool ok = ParseAsciiFieldLayout(text, layout, kind, fieldSeparator, mode, widthSeparator);
    const std::size_t pieces = text.Split(zvl::WString(1, fieldSeparator)).size();
    qvfuzz::Check(layout.size() <= pieces);
    if (mode == PARSE_LENIENT)
        qvfuzz::Check(ok == !layout.empty());
    else
        qvfuzz::Check(ok == (layout.size() == pieces));
    for (const QVAsciiField& field : layout)
    {
        qvfuzz::Check(IsAsciiFieldInKind(field.fieldId, kind));
        qvfuzz::Check(field.width <= ASCII_FIELD_WIDTH_LIMIT);
        qvfuzz::Check(FitToFieldWidth(field, text).GetLength() <= static_cast<int>(ASCII_FIELD_WIDTH_LIMIT) ||
                      field.width == 0);
    }

    // Round trip of what the written text can say: keys the kind reads back as the same id, and
    // a zero width as no width.
    QVAsciiLayout expected;
    for (QVAsciiField field : layout)
    {
        const zvl::WString key = GetAsciiFieldFirstKey(field.fieldId);
        if (FindAsciiFieldId(key, kind) != field.fieldId || key.Find(fieldSeparator) >= 0 ||
            key.Find(widthSeparator) >= 0 || fieldSeparator == widthSeparator || fieldSeparator == L'-' ||
            widthSeparator == L'-' || (fieldSeparator >= L'0' && fieldSeparator <= L'9') ||
            (widthSeparator >= L'0' && widthSeparator <= L'9'))
            return 0;
        if (field.width == 0)
            field.alignment = ALIGN_RIGHT;
        expected.push_back(field);
    }
    const zvl::WString written = FormatAsciiFieldLayout(expected, fieldSeparator, widthSeparator, true);
    QVAsciiLayout back;
    ParseAsciiFieldLayout(written, back, kind, fieldSeparator, PARSE_STRICT, widthSeparator);
    qvfuzz::Check(AreAsciiLayoutsEqual(back, expected));
    return 0;
}

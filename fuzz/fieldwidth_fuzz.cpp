// Width text and fitting: the first line is the width text, the rest the value. Widths are
// bounded, a fitted value has exactly the width, and a written width reads back.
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
    QVAsciiField field{7, 123, 9};
    ParseFieldWidth(qvfuzz::Wide(lines[0]), field);
    qvfuzz::Check(field.fieldId == 7);
    qvfuzz::Check(field.width <= ASCII_FIELD_WIDTH_LIMIT);
    qvfuzz::Check(field.alignment == ALIGN_LEFT || field.alignment == ALIGN_RIGHT);

    const zvl::WString value = qvfuzz::Wide(lines[1]);
    const zvl::WString fitted = FitToFieldWidth(field, value);
    if (field.width == 0)
        qvfuzz::Check(fitted == value);
    else
        qvfuzz::Check(fitted.GetLength() == static_cast<int>(field.width));

    if (field.width > 0)
    {
        QVAsciiField back{7, 0, 0};
        ParseFieldWidth(FormatFieldWidth(field), back);
        qvfuzz::Check(back == field);
    }
    // Any width the record holds is bounded when fitting.
    const QVAsciiField wide{0, static_cast<std::uint32_t>(size) * 1000003u, ALIGN_RIGHT};
    qvfuzz::Check(FitToFieldWidth(wide, value).GetLength() <= static_cast<int>(ASCII_FIELD_WIDTH_LIMIT));
    return 0;
}

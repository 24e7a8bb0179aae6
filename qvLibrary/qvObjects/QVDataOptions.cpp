#include "qvObjects/QVDataOptions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zvl::qv {

namespace {

constexpr std::uint8_t DefaultBytes[30] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0,
                                           0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Bytes 18 and 19 (indexes 17 and 18) are not copied.
constexpr int FirstUncopiedByte = 17;
constexpr int LastUncopiedByte = 18;

template <typename T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& source)
{
    return source ? std::make_unique<T>(*source) : nullptr;
}

} // namespace

bool QVFixedWidthLayout::SplitFixedWidth(const zvl::WString& line, std::vector<zvl::WString>& out) const
{
    out.clear();
    const long long length = line.GetLength();
    long long position = 0;
    for (const QVAsciiField& field : fields)
    {
        if (length - position < 1)
        {
            out.emplace_back();
        }
        else
        {
            // A width beyond the line takes the rest of it.
            const long long count = std::min<long long>(field.width, length - position);
            zvl::WString part = line.Mid(static_cast<int>(position), static_cast<int>(count));
            part.Trim();
            out.push_back(std::move(part));
        }
        position += field.width;
    }
    return false;
}

QVDataOptions::QVDataOptions()
{
    Reset();
}

QVDataOptions::QVDataOptions(const QVDataOptions& other)
{
    Reset();
    CopyFrom(other);
}

QVDataOptions& QVDataOptions::operator=(const QVDataOptions& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

QVDataOptions::~QVDataOptions() = default;

void QVDataOptions::Reset()
{
    for (auto& handler : m_handlers)
        handler.reset();
    m_name.Empty();
    m_texts[7].Empty();
    m_byteValue1 = 0;
    m_distanceUnit = DistanceUnitNotSet;
    m_angleUnit = AngleUnitNotSet;
    m_secondDistanceUnit = DistanceUnitNotSet;
    m_thirdDistanceUnit = DistanceUnitNotSet;
    m_code1 = 2;
    m_code2 = 2;
    m_angleFormat = 1;
    for (auto& decimals : m_decimals)
        decimals = 3;
    m_fixedWidthLayout.reset();
    m_typedAttributeNames = 1;
    m_unquoteTypedValues = 1;
    m_switchC = 0;
    m_asciiLayout.reset();
    m_sharedSettings.reset();
    m_threeValues.reset();
    for (int i = 0; i < 30; ++i)
        m_bytes[i] = DefaultBytes[i];
    m_convertTemplateEnds = false;
    m_expandBlockReferences = false;
    m_skipTriangulation = false;
    m_number1 = -1;
    m_lastPointNumber = -1;
    m_recomputeAlignmentParts = false;
    m_keepRemovedTriangles = false;
    m_scale1 = 1.0;
    m_number2 = 1;
    m_number3 = 0;
    m_value1 = 0.0;
    m_value2 = 0.0;
    m_paperWidth = 210.0;
    m_paperHeight = 297.0;
    for (auto& value : m_values3to6)
        value = 0;
    m_scale2 = 1.0;
    m_scale3 = 1.0;
    m_value7 = 0;
    m_number4 = 0;
    m_optionalText.reset();
    m_number5 = 2;
    m_value8 = 0;
}

void QVDataOptions::CopyFrom(const QVDataOptions& source)
{
    if (this == &source)
        return;

    m_distanceUnit = source.m_distanceUnit;
    m_angleUnit = source.m_angleUnit;
    m_secondDistanceUnit = source.m_secondDistanceUnit;
    m_thirdDistanceUnit = source.m_thirdDistanceUnit;
    m_name = source.m_name;

    for (int i = 0; i < 4; ++i)
    {
        const QVOptionsHandler* handler = source.m_handlers[i].get();
        m_handlers[i].reset(handler != nullptr ? handler->Clone() : nullptr);
    }

    m_byteValue1 = source.m_byteValue1;
    m_code1 = source.m_code1;
    m_code2 = source.m_code2;
    m_angleFormat = source.m_angleFormat;
    for (int i = 0; i < 3; ++i)
        m_decimals[i] = source.m_decimals[i];
    m_typedAttributeNames = source.m_typedAttributeNames;
    m_unquoteTypedValues = source.m_unquoteTypedValues;
    m_switchC = source.m_switchC;
    for (int i = 0; i < 30; ++i)
    {
        if (i < FirstUncopiedByte || i > LastUncopiedByte)
            m_bytes[i] = source.m_bytes[i];
    }
    m_convertTemplateEnds = source.m_convertTemplateEnds;
    m_expandBlockReferences = source.m_expandBlockReferences;
    m_skipTriangulation = source.m_skipTriangulation;
    m_number1 = source.m_number1;
    m_lastPointNumber = source.m_lastPointNumber;
    m_recomputeAlignmentParts = source.m_recomputeAlignmentParts;
    m_keepRemovedTriangles = source.m_keepRemovedTriangles;
    m_scale1 = source.m_scale1;
    m_number2 = source.m_number2;
    m_number3 = source.m_number3;
    m_value1 = source.m_value1;
    m_value2 = source.m_value2;
    m_paperWidth = source.m_paperWidth;
    m_paperHeight = source.m_paperHeight;
    for (int i = 0; i < 4; ++i)
        m_values3to6[i] = source.m_values3to6[i];
    m_scale2 = source.m_scale2;
    m_scale3 = source.m_scale3;
    m_value7 = source.m_value7;
    m_number4 = source.m_number4;
    m_number5 = source.m_number5;
    m_value8 = source.m_value8;

    m_fixedWidthLayout = CopyOf(source.m_fixedWidthLayout);
    m_asciiLayout = CopyOf(source.m_asciiLayout);
    m_sharedSettings = source.m_sharedSettings;
    if (source.m_threeValues)
        m_threeValues = CopyOf(source.m_threeValues);
    if (source.m_optionalText)
        m_optionalText = CopyOf(source.m_optionalText);

    m_externalFile1 = source.m_externalFile1;
    m_externalFile2 = source.m_externalFile2;
    for (int i = 0; i < 8; ++i)
        m_texts[i] = source.m_texts[i];
    m_dateTime = source.m_dateTime;
}

void QVDataOptions::SetHandler(int index, QVOptionsHandler* handler)
{
    if (m_handlers[index].get() != handler)
        m_handlers[index].reset(handler);
}

std::uint32_t QVDataOptions::GetDistanceUnit(const QVJobSettings& job) const
{
    return m_distanceUnit == DistanceUnitNotSet ? job.GetDistanceUnit() : m_distanceUnit;
}

std::uint32_t QVDataOptions::GetAngleUnit(const QVJobSettings& job) const
{
    return m_angleUnit == AngleUnitNotSet ? job.GetAngleUnit() : m_angleUnit;
}

std::uint32_t QVDataOptions::GetSecondDistanceUnit(const QVJobSettings& job) const
{
    return m_secondDistanceUnit == DistanceUnitNotSet ? job.GetSecondDistanceUnit() : m_secondDistanceUnit;
}

std::uint32_t QVDataOptions::GetThirdDistanceUnit(const QVJobSettings& job) const
{
    return m_thirdDistanceUnit == DistanceUnitNotSet ? GetDistanceUnit(job) : m_thirdDistanceUnit;
}

void QVDataOptions::SetFixedWidthLayout(QVFixedWidthLayout* layout)
{
    if (m_fixedWidthLayout.get() != layout)
        m_fixedWidthLayout.reset(layout);
}

void QVDataOptions::SetAsciiLayout(QVAsciiFormatLayout* layout)
{
    if (m_asciiLayout.get() != layout)
        m_asciiLayout.reset(layout);
}

bool QVDataOptions::HasThreeValues() const
{
    if (!m_threeValues)
        return false;
    for (double value : *m_threeValues)
    {
        if (value != DBL_MIN || std::isnan(value))
            return true;
    }
    return false;
}

bool QVDataOptions::GetThreeValues(double& a, double& b, double& c) const
{
    if (!m_threeValues)
        return false;
    a = (*m_threeValues)[0];
    b = (*m_threeValues)[1];
    c = (*m_threeValues)[2];
    return true;
}

void QVDataOptions::SetThreeValues(double a, double b, double c)
{
    m_threeValues = std::make_unique<std::array<double, 3>>(std::array<double, 3>{a, b, c});
}

void QVDataOptions::SetOptionalText(const zvl::WString& text)
{
    m_optionalText = std::make_unique<zvl::WString>(text);
}

} // namespace zvl::qv

#pragma once

#include "QVExport.h"
#include "qvDefinitions/QVExternalData.h"
#include "qvObjects/QVJobSettings.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVAsciiFields.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::qv {

// An object a host hands to the options. The options own it and copy it through Clone.
class QV_API QVOptionsHandler
{
public:
    virtual ~QVOptionsHandler() = default;
    // A new copy owned by the caller; may be null when the object cannot be copied.
    virtual QVOptionsHandler* Clone() const = 0;
};

// Layout of a fixed-width text format.
struct QV_API QVFixedWidthLayout
{
    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;
    std::uint32_t value3 = 0;
    std::uint64_t value4 = 0;
    zvl::WString text;
    QVAsciiLayout fields;

    // Cuts the line into one trimmed text per field, each at most the field's width long; a
    // field that starts at or beyond the end of the line gives an empty text. The result is
    // always false; out holds the texts.
    bool SplitFixedWidth(const zvl::WString& line, std::vector<zvl::WString>& out) const;
};

// Layout of a user-defined ASCII format as the options keep it: a name, the fields, and the
// texts that go with the format.
struct QV_API QVAsciiFormatLayout
{
    zvl::WString name;
    QVAsciiLayout fields;
    std::array<zvl::WString, 7> texts1;
    std::array<zvl::WString, 8> texts2;
    std::uint32_t value = 0;
};

// The options of a root container: what the host passes with an import or export request.
// The library reads the unit codes (with their fall-back to the job settings), the decimals,
// the angle format, the last point number and the processing switches; it stores and copies
// the rest for the format plug-ins.
class QV_API QVDataOptions
{
public:
    static constexpr std::uint32_t DistanceUnitNotSet = 27;
    static constexpr std::uint32_t AngleUnitNotSet = 6;

    QVDataOptions();
    QVDataOptions(const QVDataOptions& other);
    QVDataOptions& operator=(const QVDataOptions& other);
    virtual ~QVDataOptions();

    // Every field with a default back to it; texts 1 to 7, the external files, the date-time
    // and the shared item stay. Handlers, layouts, the three values and the optional text are
    // deleted, the shared settings released.
    void Reset();
    // Copies every field but bytes 18 and 19 and the shared item. Handlers are cloned, layouts
    // deep-copied, the shared settings shared. The three values and the optional text are taken
    // only when the source has them. Copying from itself changes nothing.
    void CopyFrom(const QVDataOptions& source);

    // Handlers 1 to 4 (index 0 to 3 in the generic form): the options own them. Setting the
    // held handler again changes nothing; otherwise the previous one is deleted.
    QVOptionsHandler* GetHandler1() const { return m_handlers[0].get(); }
    QVOptionsHandler* GetHandler2() const { return m_handlers[1].get(); }
    QVOptionsHandler* GetHandler3() const { return m_handlers[2].get(); }
    QVOptionsHandler* GetHandler4() const { return m_handlers[3].get(); }
    void SetHandler1(QVOptionsHandler* handler) { SetHandler(0, handler); }
    void SetHandler2(QVOptionsHandler* handler) { SetHandler(1, handler); }
    void SetHandler3(QVOptionsHandler* handler) { SetHandler(2, handler); }
    void SetHandler4(QVOptionsHandler* handler) { SetHandler(3, handler); }

    const zvl::WString& GetName() const { return m_name; }
    void SetName(const zvl::WString& name) { m_name = name; }

    const QVExternalData& GetExternalFile1() const { return m_externalFile1; }
    QVExternalData& GetExternalFile1() { return m_externalFile1; }
    void SetExternalFile1(const QVExternalData& file) { m_externalFile1 = file; }
    const QVExternalData& GetExternalFile2() const { return m_externalFile2; }
    QVExternalData& GetExternalFile2() { return m_externalFile2; }
    void SetExternalFile2(const QVExternalData& file) { m_externalFile2 = file; }

    const zvl::DateTime& GetDateTime() const { return m_dateTime; }
    void SetDateTime(const zvl::DateTime& dateTime) { m_dateTime = dateTime; }

    std::uint8_t GetByteValue1() const { return m_byteValue1; }
    void SetByteValue1(std::uint8_t value) { m_byteValue1 = value; }

    // Unit codes as stored (27 and 6 mean not set).
    std::uint32_t GetDistanceUnit() const { return m_distanceUnit; }
    void SetDistanceUnit(std::uint32_t code) { m_distanceUnit = code; }
    std::uint32_t GetAngleUnit() const { return m_angleUnit; }
    void SetAngleUnit(std::uint32_t code) { m_angleUnit = code; }
    std::uint32_t GetSecondDistanceUnit() const { return m_secondDistanceUnit; }
    void SetSecondDistanceUnit(std::uint32_t code) { m_secondDistanceUnit = code; }
    std::uint32_t GetThirdDistanceUnit() const { return m_thirdDistanceUnit; }
    void SetThirdDistanceUnit(std::uint32_t code) { m_thirdDistanceUnit = code; }
    // Unit codes in effect: a code that is not set falls back to the job settings' code of the
    // same kind; the third distance code falls back to the distance code in effect.
    std::uint32_t GetDistanceUnit(const QVJobSettings& job) const;
    std::uint32_t GetAngleUnit(const QVJobSettings& job) const;
    std::uint32_t GetSecondDistanceUnit(const QVJobSettings& job) const;
    std::uint32_t GetThirdDistanceUnit(const QVJobSettings& job) const;

    std::uint32_t GetCode1() const { return m_code1; }
    void SetCode1(std::uint32_t value) { m_code1 = value; }
    std::uint32_t GetCode2() const { return m_code2; }
    void SetCode2(std::uint32_t value) { m_code2 = value; }
    std::uint32_t GetAngleFormat() const { return m_angleFormat; }
    void SetAngleFormat(std::uint32_t value) { m_angleFormat = value; }
    // Decimals of the first, second and third coordinate axis.
    std::uint32_t GetDecimals1() const { return m_decimals[0]; }
    void SetDecimals1(std::uint32_t value) { m_decimals[0] = value; }
    std::uint32_t GetDecimals2() const { return m_decimals[1]; }
    void SetDecimals2(std::uint32_t value) { m_decimals[1] = value; }
    std::uint32_t GetDecimals3() const { return m_decimals[2]; }
    void SetDecimals3(std::uint32_t value) { m_decimals[2] = value; }

    // Owned layouts (null when absent). The setters take ownership; setting the held layout
    // again changes nothing, otherwise the previous one is deleted.
    const QVFixedWidthLayout* GetFixedWidthLayout() const { return m_fixedWidthLayout.get(); }
    QVFixedWidthLayout* GetFixedWidthLayout() { return m_fixedWidthLayout.get(); }
    void SetFixedWidthLayout(QVFixedWidthLayout* layout);
    const QVAsciiFormatLayout* GetAsciiLayout() const { return m_asciiLayout.get(); }
    QVAsciiFormatLayout* GetAsciiLayout() { return m_asciiLayout.get(); }
    void SetAsciiLayout(QVAsciiFormatLayout* layout);

    // Neither reset nor copied.
    const std::shared_ptr<QVInterface>& GetSharedItem() const { return m_sharedItem; }
    void SetSharedItem(const std::shared_ptr<QVInterface>& item) { m_sharedItem = item; }
    // Shared with the copies.
    const std::shared_ptr<QVInterface>& GetSharedSettings() const { return m_sharedSettings; }
    void SetSharedSettings(const std::shared_ptr<QVInterface>& settings) { m_sharedSettings = settings; }

    std::uint8_t GetSwitchA() const { return m_switchA; }
    void SetSwitchA(std::uint8_t value) { m_switchA = value; }
    std::uint8_t GetSwitchB() const { return m_switchB; }
    void SetSwitchB(std::uint8_t value) { m_switchB = value; }
    std::uint8_t GetSwitchC() const { return m_switchC; }
    void SetSwitchC(std::uint8_t value) { m_switchC = value; }

    // Block of three values. It counts as holding values when one of them is not the smallest
    // normal double (NaN counts as a value).
    bool HasThreeValues() const;
    // False, outputs untouched, when there is no block.
    bool GetThreeValues(double& a, double& b, double& c) const;
    void SetThreeValues(double a, double b, double c);
    void ClearThreeValues() { m_threeValues.reset(); }

    // Optional text: null when absent; a present text may be empty.
    const zvl::WString* GetOptionalText() const { return m_optionalText.get(); }
    void SetOptionalText(const zvl::WString& text);
    void ClearOptionalText() { m_optionalText.reset(); }

    bool GetConvertTemplateEnds() const { return m_convertTemplateEnds; }
    void SetConvertTemplateEnds(bool value) { m_convertTemplateEnds = value; }
    // Datasets show their expanded object list during an export, whatever the format.
    bool GetExpandBlockReferences() const { return m_expandBlockReferences; }
    void SetExpandBlockReferences(bool value) { m_expandBlockReferences = value; }
    bool GetSkipTriangulation() const { return m_skipTriangulation; }
    void SetSkipTriangulation(bool value) { m_skipTriangulation = value; }
    bool GetRecomputeAlignmentParts() const { return m_recomputeAlignmentParts; }
    void SetRecomputeAlignmentParts(bool value) { m_recomputeAlignmentParts = value; }
    bool GetKeepRemovedTriangles() const { return m_keepRemovedTriangles; }
    void SetKeepRemovedTriangles(bool value) { m_keepRemovedTriangles = value; }

    std::int32_t GetNumber1() const { return m_number1; }
    void SetNumber1(std::int32_t value) { m_number1 = value; }
    // -1 while not set.
    std::int32_t GetLastPointNumber() const { return m_lastPointNumber; }
    void SetLastPointNumber(std::int32_t value) { m_lastPointNumber = value; }
    std::uint32_t GetNumber2() const { return m_number2; }
    void SetNumber2(std::uint32_t value) { m_number2 = value; }
    std::uint32_t GetNumber3() const { return m_number3; }
    void SetNumber3(std::uint32_t value) { m_number3 = value; }
    std::uint32_t GetNumber4() const { return m_number4; }
    void SetNumber4(std::uint32_t value) { m_number4 = value; }
    std::uint32_t GetNumber5() const { return m_number5; }
    void SetNumber5(std::uint32_t value) { m_number5 = value; }

    double GetScale1() const { return m_scale1; }
    void SetScale1(double value) { m_scale1 = value; }
    double GetScale2() const { return m_scale2; }
    void SetScale2(double value) { m_scale2 = value; }
    double GetScale3() const { return m_scale3; }
    void SetScale3(double value) { m_scale3 = value; }
    double GetValue1() const { return m_value1; }
    void SetValue1(double value) { m_value1 = value; }
    double GetValue2() const { return m_value2; }
    void SetValue2(double value) { m_value2 = value; }
    std::uint64_t GetValue3() const { return m_values3to6[0]; }
    void SetValue3(std::uint64_t value) { m_values3to6[0] = value; }
    std::uint64_t GetValue4() const { return m_values3to6[1]; }
    void SetValue4(std::uint64_t value) { m_values3to6[1] = value; }
    std::uint64_t GetValue5() const { return m_values3to6[2]; }
    void SetValue5(std::uint64_t value) { m_values3to6[2] = value; }
    std::uint64_t GetValue6() const { return m_values3to6[3]; }
    void SetValue6(std::uint64_t value) { m_values3to6[3] = value; }
    std::uint64_t GetValue7() const { return m_value7; }
    void SetValue7(std::uint64_t value) { m_value7 = value; }
    std::uint64_t GetValue8() const { return m_value8; }
    void SetValue8(std::uint64_t value) { m_value8 = value; }

    // Page size in millimetres.
    double GetPaperWidth() const { return m_paperWidth; }
    void SetPaperWidth(double value) { m_paperWidth = value; }
    double GetPaperHeight() const { return m_paperHeight; }
    void SetPaperHeight(double value) { m_paperHeight = value; }

    // Texts 1 to 8.
    const zvl::WString& GetText1() const { return m_texts[0]; }
    void SetText1(const zvl::WString& value) { m_texts[0] = value; }
    const zvl::WString& GetText2() const { return m_texts[1]; }
    void SetText2(const zvl::WString& value) { m_texts[1] = value; }
    const zvl::WString& GetText3() const { return m_texts[2]; }
    void SetText3(const zvl::WString& value) { m_texts[2] = value; }
    const zvl::WString& GetText4() const { return m_texts[3]; }
    void SetText4(const zvl::WString& value) { m_texts[3] = value; }
    const zvl::WString& GetText5() const { return m_texts[4]; }
    void SetText5(const zvl::WString& value) { m_texts[4] = value; }
    const zvl::WString& GetText6() const { return m_texts[5]; }
    void SetText6(const zvl::WString& value) { m_texts[5] = value; }
    const zvl::WString& GetText7() const { return m_texts[6]; }
    void SetText7(const zvl::WString& value) { m_texts[6] = value; }
    const zvl::WString& GetText8() const { return m_texts[7]; }
    void SetText8(const zvl::WString& value) { m_texts[7] = value; }
    // Numbered bytes 1 to 30.
    std::uint8_t GetByte1() const { return m_bytes[0]; }
    void SetByte1(std::uint8_t value) { m_bytes[0] = value; }
    std::uint8_t GetByte2() const { return m_bytes[1]; }
    void SetByte2(std::uint8_t value) { m_bytes[1] = value; }
    std::uint8_t GetByte3() const { return m_bytes[2]; }
    void SetByte3(std::uint8_t value) { m_bytes[2] = value; }
    std::uint8_t GetByte4() const { return m_bytes[3]; }
    void SetByte4(std::uint8_t value) { m_bytes[3] = value; }
    std::uint8_t GetByte5() const { return m_bytes[4]; }
    void SetByte5(std::uint8_t value) { m_bytes[4] = value; }
    std::uint8_t GetByte6() const { return m_bytes[5]; }
    void SetByte6(std::uint8_t value) { m_bytes[5] = value; }
    std::uint8_t GetByte7() const { return m_bytes[6]; }
    void SetByte7(std::uint8_t value) { m_bytes[6] = value; }
    std::uint8_t GetByte8() const { return m_bytes[7]; }
    void SetByte8(std::uint8_t value) { m_bytes[7] = value; }
    std::uint8_t GetByte9() const { return m_bytes[8]; }
    void SetByte9(std::uint8_t value) { m_bytes[8] = value; }
    std::uint8_t GetByte10() const { return m_bytes[9]; }
    void SetByte10(std::uint8_t value) { m_bytes[9] = value; }
    std::uint8_t GetByte11() const { return m_bytes[10]; }
    void SetByte11(std::uint8_t value) { m_bytes[10] = value; }
    std::uint8_t GetByte12() const { return m_bytes[11]; }
    void SetByte12(std::uint8_t value) { m_bytes[11] = value; }
    std::uint8_t GetByte13() const { return m_bytes[12]; }
    void SetByte13(std::uint8_t value) { m_bytes[12] = value; }
    // Bytes 12 and 13 are the cross-section build options: merge all ground lines into one ground
    // surface and all design lines into one design surface; make the outermost layer segment a slope.
    bool GetMergeCrossSections() const { return m_bytes[11] != 0; }
    void SetMergeCrossSections(bool on) { m_bytes[11] = on ? 1 : 0; }
    bool GetCrossSectionSlopes() const { return m_bytes[12] != 0; }
    void SetCrossSectionSlopes(bool on) { m_bytes[12] = on ? 1 : 0; }
    std::uint8_t GetByte14() const { return m_bytes[13]; }
    void SetByte14(std::uint8_t value) { m_bytes[13] = value; }
    std::uint8_t GetByte15() const { return m_bytes[14]; }
    void SetByte15(std::uint8_t value) { m_bytes[14] = value; }
    std::uint8_t GetByte16() const { return m_bytes[15]; }
    void SetByte16(std::uint8_t value) { m_bytes[15] = value; }
    std::uint8_t GetByte17() const { return m_bytes[16]; }
    void SetByte17(std::uint8_t value) { m_bytes[16] = value; }
    std::uint8_t GetByte18() const { return m_bytes[17]; }
    void SetByte18(std::uint8_t value) { m_bytes[17] = value; }
    std::uint8_t GetByte19() const { return m_bytes[18]; }
    void SetByte19(std::uint8_t value) { m_bytes[18] = value; }
    std::uint8_t GetByte20() const { return m_bytes[19]; }
    void SetByte20(std::uint8_t value) { m_bytes[19] = value; }
    std::uint8_t GetByte21() const { return m_bytes[20]; }
    void SetByte21(std::uint8_t value) { m_bytes[20] = value; }
    std::uint8_t GetByte22() const { return m_bytes[21]; }
    void SetByte22(std::uint8_t value) { m_bytes[21] = value; }
    std::uint8_t GetByte23() const { return m_bytes[22]; }
    void SetByte23(std::uint8_t value) { m_bytes[22] = value; }
    std::uint8_t GetByte24() const { return m_bytes[23]; }
    void SetByte24(std::uint8_t value) { m_bytes[23] = value; }
    std::uint8_t GetByte25() const { return m_bytes[24]; }
    void SetByte25(std::uint8_t value) { m_bytes[24] = value; }
    std::uint8_t GetByte26() const { return m_bytes[25]; }
    void SetByte26(std::uint8_t value) { m_bytes[25] = value; }
    std::uint8_t GetByte27() const { return m_bytes[26]; }
    void SetByte27(std::uint8_t value) { m_bytes[26] = value; }
    std::uint8_t GetByte28() const { return m_bytes[27]; }
    void SetByte28(std::uint8_t value) { m_bytes[27] = value; }
    std::uint8_t GetByte29() const { return m_bytes[28]; }
    void SetByte29(std::uint8_t value) { m_bytes[28] = value; }
    std::uint8_t GetByte30() const { return m_bytes[29]; }
    void SetByte30(std::uint8_t value) { m_bytes[29] = value; }

private:
    void SetHandler(int index, QVOptionsHandler* handler);

    std::unique_ptr<QVOptionsHandler> m_handlers[4];
    zvl::WString m_name;
    zvl::WString m_texts[8];
    QVExternalData m_externalFile1{zvl::WString()};
    QVExternalData m_externalFile2{zvl::WString()};
    zvl::DateTime m_dateTime;
    std::uint8_t m_byteValue1 = 0;
    std::uint32_t m_distanceUnit = DistanceUnitNotSet;
    std::uint32_t m_angleUnit = AngleUnitNotSet;
    std::uint32_t m_secondDistanceUnit = DistanceUnitNotSet;
    std::uint32_t m_thirdDistanceUnit = DistanceUnitNotSet;
    std::uint32_t m_code1 = 2;
    std::uint32_t m_code2 = 2;
    std::uint32_t m_angleFormat = 1;
    std::uint32_t m_decimals[3] = {3, 3, 3};
    std::unique_ptr<QVFixedWidthLayout> m_fixedWidthLayout;
    std::shared_ptr<QVInterface> m_sharedItem;
    std::uint8_t m_switchA = 1;
    std::uint8_t m_switchB = 1;
    std::uint8_t m_switchC = 0;
    std::unique_ptr<QVAsciiFormatLayout> m_asciiLayout;
    std::shared_ptr<QVInterface> m_sharedSettings;
    std::unique_ptr<std::array<double, 3>> m_threeValues;
    std::uint8_t m_bytes[30] = {};
    bool m_convertTemplateEnds = false;
    bool m_expandBlockReferences = false;
    bool m_skipTriangulation = false;
    std::int32_t m_number1 = -1;
    std::int32_t m_lastPointNumber = -1;
    bool m_recomputeAlignmentParts = false;
    bool m_keepRemovedTriangles = false;
    double m_scale1 = 1.0;
    std::uint32_t m_number2 = 1;
    std::uint32_t m_number3 = 0;
    double m_value1 = 0.0;
    double m_value2 = 0.0;
    double m_paperWidth = 210.0;
    double m_paperHeight = 297.0;
    std::uint64_t m_values3to6[4] = {};
    double m_scale2 = 1.0;
    double m_scale3 = 1.0;
    std::uint64_t m_value7 = 0;
    std::uint32_t m_number4 = 0;
    std::unique_ptr<zvl::WString> m_optionalText;
    std::uint32_t m_number5 = 2;
    std::uint64_t m_value8 = 0;
};

} // namespace zvl::qv

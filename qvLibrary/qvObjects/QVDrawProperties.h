#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVCustomPointSymbol;
class QVCustomLineStyle;
class QVCustomFillPattern;

// Where the value of one drawing property comes from.
enum QVStyleMode : std::uint32_t
{
    QVStyleModeNotSet = 0,   // the value field means nothing
    QVStyleModeExplicit = 1, // the value field holds the property
    QVStyleModeByLayer = 2,
    QVStyleModeByParent = 3,
};

// A custom point symbol drawn for a point. The symbol is not owned.
// The rotation is stored in the reversed sense; GetAngle/SetAngle convert.
class QV_API QVSymbolReference
{
public:
    QVSymbolReference() = default;
    // A reference without a symbol and with kind 0 is logged, and stored all the same.
    QVSymbolReference(QVCustomPointSymbol* symbol, std::uint32_t kind);
    QVSymbolReference(const QVSymbolReference&) = default;
    QVSymbolReference& operator=(const QVSymbolReference&) = default;
    virtual ~QVSymbolReference() = default;

    QVCustomPointSymbol* GetSymbol() const { return m_symbol; }
    std::uint32_t GetKind() const { return m_kind; }
    // As the constructor: no symbol with kind 0 is logged and stored.
    void SetSymbol(QVCustomPointSymbol* symbol, std::uint32_t kind);

    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    void SetScale(double x, double y)
    {
        m_scaleX = x;
        m_scaleY = y;
    }

    double GetAngle() const;
    void SetAngle(double angle);

private:
    QVCustomPointSymbol* m_symbol = nullptr;
    std::uint32_t m_kind = 2;
    double m_rotation = 0.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
};

// How an object is drawn. Kind 0 point, 1 line, 2 area. Values, not owners: the custom
// symbols, line styles and fill patterns they refer to belong to the custom symbols library.
class QV_API QVDrawProperties
{
public:
    QVDrawProperties() = default;
    virtual ~QVDrawProperties() = default;

    // A new object of the same class filled by CopyFrom(*this, cloner); the caller owns it.
    // Null when it cannot be made.
    virtual QVDrawProperties* Clone(QVDataCloner* cloner) const = 0;
    virtual std::uint32_t GetKind() const = 0;
    virtual zvl::WString GetKindName() const = 0;
    // The colour, only when the colour mode is explicit.
    virtual bool TryGetColor(std::uint32_t& color) const;
    // Stores the colour and makes the colour mode explicit.
    virtual void SetColor(std::uint32_t color);
    virtual bool HasExplicitValues() const = 0;
    virtual bool IsColorByLayer() const { return m_colorMode == QVStyleModeByLayer; }
    virtual void SetColorByLayer() { m_colorMode = QVStyleModeByLayer; }
    virtual void SetAllByLayer() = 0;
    virtual bool IsColorByParent() const { return m_colorMode == QVStyleModeByParent; }
    virtual void SetColorByParent() { m_colorMode = QVStyleModeByParent; }
    virtual void SetAllByParent() = 0;
    virtual std::uint8_t GetFlag() const { return m_flag; }
    virtual void SetFlag(std::uint8_t flag) { m_flag = flag; }
    // Takes the source's values; a source of another kind changes nothing. With a cloner
    // the custom symbol references become the cloner's copies.
    virtual void CopyFrom(const QVDrawProperties& source, QVDataCloner* cloner) = 0;

    QVStyleMode GetColorMode() const { return m_colorMode; }
    void SetColorMode(QVStyleMode mode) { m_colorMode = mode; }

protected:
    QVDrawProperties(const QVDrawProperties&) = default;
    QVDrawProperties& operator=(const QVDrawProperties&) = default;

    // Colour, its mode and the flag: the same in every kind.
    QVDrawProperties(std::uint32_t color, QVStyleMode colorMode, std::uint8_t flag)
        : m_color(color), m_colorMode(colorMode), m_flag(flag)
    {
    }

    std::uint32_t m_color = 0;
    QVStyleMode m_colorMode = QVStyleModeNotSet;
    std::uint8_t m_flag = 0;
};

class QV_API QVPointDrawProperties : public QVDrawProperties
{
public:
    QVPointDrawProperties() = default;
    QVPointDrawProperties(const QVPointDrawProperties&) = default;
    QVPointDrawProperties& operator=(const QVPointDrawProperties&) = default;
    ~QVPointDrawProperties() override = default;

    QVPointDrawProperties* Clone(QVDataCloner* cloner) const override;
    std::uint32_t GetKind() const override { return 0; }
    zvl::WString GetKindName() const override { return zvl::WString(L"Point"); }
    bool HasExplicitValues() const override;
    void SetAllByLayer() override;
    // Only the colour follows the parent.
    void SetAllByParent() override { m_colorMode = QVStyleModeByParent; }
    // Appends the source's symbol references to the ones held.
    void CopyFrom(const QVDrawProperties& source, QVDataCloner* cloner) override;

    bool TryGetMark(std::uint32_t& mark) const;
    void SetMark(std::uint32_t mark);
    // False unless the mark mode is explicit; an unknown code gives an empty text (logged).
    bool TryGetMarkName(zvl::WString& name) const;
    // Case-insensitive; an unknown text clears the mark mode, keeps the code, returns false.
    bool SetMarkByName(const zvl::WString& name);

    int GetSymbolCount() const { return static_cast<int>(m_symbols.size()); }
    // Null outside 0..count-1.
    QVSymbolReference* GetSymbol(int index);
    const QVSymbolReference* GetSymbol(int index) const;
    // Appends a copy.
    void AddSymbol(const QVSymbolReference& symbol);
    // False outside 0..count-1.
    bool RemoveSymbol(int index);

    QVStyleMode GetMarkMode() const { return m_markMode; }
    QVStyleMode GetSymbolsMode() const { return m_symbolsMode; }
    void SetMarkMode(QVStyleMode mode) { m_markMode = mode; }
    void SetSymbolsMode(QVStyleMode mode) { m_symbolsMode = mode; }

private:
    std::uint32_t m_mark = 0;
    QVStyleMode m_markMode = QVStyleModeNotSet;
    QVStyleMode m_symbolsMode = QVStyleModeNotSet;
    std::vector<QVSymbolReference> m_symbols;
};

class QV_API QVLineDrawProperties : public QVDrawProperties
{
public:
    QVLineDrawProperties() = default;
    // Colour, width (as SetWidth) and line style explicit.
    QVLineDrawProperties(std::uint32_t color, std::uint8_t flag, std::uint8_t width, std::uint32_t lineStyle);
    QVLineDrawProperties(const QVLineDrawProperties&) = default;
    QVLineDrawProperties& operator=(const QVLineDrawProperties&) = default;
    ~QVLineDrawProperties() override = default;

    QVLineDrawProperties* Clone(QVDataCloner* cloner) const override;
    std::uint32_t GetKind() const override { return 1; }
    zvl::WString GetKindName() const override { return zvl::WString(L"Line"); }
    bool HasExplicitValues() const override;
    void SetAllByLayer() override;
    void SetAllByParent() override;
    void CopyFrom(const QVDrawProperties& source, QVDataCloner* cloner) override;

    bool TryGetLineStyle(std::uint32_t& lineStyle) const;
    void SetLineStyle(std::uint32_t lineStyle);
    bool TryGetLineStyleName(zvl::WString& name) const;
    bool SetLineStyleByName(const zvl::WString& name);

    bool TryGetWidth(std::uint8_t& width) const;
    // Width index 1..100; anything else stores 1.
    void SetWidth(std::uint8_t width);
    // Only when the width mode is explicit and the value is above 0.
    bool TryGetWidthValue(double& width) const;
    void SetWidthValue(double width);
    // The width value when set, else the CAD lineweight of the width index.
    bool TryGetLineWeight(double& lineWeight) const;

    QVCustomLineStyle* GetCustomLineStyle() const { return m_customLineStyle; }
    void SetCustomLineStyle(QVCustomLineStyle* style) { m_customLineStyle = style; }
    double GetCustomScale() const { return m_customScale; }
    void SetCustomScale(double scale) { m_customScale = scale; }

    QVStyleMode GetStyleMode() const { return m_styleMode; }
    QVStyleMode GetWidthMode() const { return m_widthMode; }
    void SetStyleMode(QVStyleMode mode) { m_styleMode = mode; }
    void SetWidthMode(QVStyleMode mode) { m_widthMode = mode; }

private:
    std::uint32_t m_lineStyle = 0;
    std::uint8_t m_width = 1;
    double m_widthValue = 0.0;
    QVCustomLineStyle* m_customLineStyle = nullptr;
    double m_customScale = 1.0;
    QVStyleMode m_styleMode = QVStyleModeNotSet;
    QVStyleMode m_widthMode = QVStyleModeNotSet;
};

class QV_API QVAreaDrawProperties : public QVDrawProperties
{
public:
    QVAreaDrawProperties();
    QVAreaDrawProperties(const QVAreaDrawProperties&) = default;
    QVAreaDrawProperties& operator=(const QVAreaDrawProperties&) = default;
    ~QVAreaDrawProperties() override = default;

    QVAreaDrawProperties* Clone(QVDataCloner* cloner) const override;
    std::uint32_t GetKind() const override { return 2; }
    zvl::WString GetKindName() const override { return zvl::WString(L"Area"); }
    bool HasExplicitValues() const override;
    void SetAllByLayer() override;
    // Only the colour follows the parent.
    void SetAllByParent() override { m_colorMode = QVStyleModeByParent; }
    void CopyFrom(const QVDrawProperties& source, QVDataCloner* cloner) override;

    bool TryGetFillPattern(std::uint32_t& pattern) const;
    void SetFillPattern(std::uint32_t pattern);
    bool TryGetFillPatternName(zvl::WString& name) const;
    bool SetFillPatternByName(const zvl::WString& name);
    bool TryGetFillParameter(std::uint16_t& parameter) const;
    void SetFillParameter(std::uint16_t parameter);

    // The fill rotation; stored in the reversed sense.
    double GetAngle() const;
    void SetAngle(double angle);
    const QVCoordRecord& GetOrigin() const { return m_origin; }
    void SetOrigin(const QVCoordRecord& origin) { m_origin = origin; }
    QVCustomFillPattern* GetCustomFill() const { return m_customFill; }
    void SetCustomFill(QVCustomFillPattern* pattern) { m_customFill = pattern; }
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }

    QVStyleMode GetFillMode() const { return m_fillMode; }
    QVStyleMode GetFillParameterMode() const { return m_fillParameterMode; }
    void SetFillMode(QVStyleMode mode) { m_fillMode = mode; }
    void SetFillParameterMode(QVStyleMode mode) { m_fillParameterMode = mode; }

private:
    std::uint32_t m_fillPattern = 0;
    std::uint16_t m_fillParameter = 0;
    QVStyleMode m_fillMode = QVStyleModeNotSet;
    QVStyleMode m_fillParameterMode = QVStyleModeNotSet;
    QVCustomFillPattern* m_customFill = nullptr;
    double m_angle = 0.0;
    double m_scale = 1.0;
    QVCoordRecord m_origin;
};

// Texts of the mark (0..35), line style (0..5) and fill pattern (0..8) codes; an unknown code
// is logged and gives an empty text.
QV_API zvl::WString GetMarkName(std::uint32_t mark);
QV_API zvl::WString GetLineStyleName(std::uint32_t lineStyle);
QV_API zvl::WString GetFillPatternName(std::uint32_t pattern);

// New draw properties for exactly "Point", "Line" or "Area"; null for any other text.
// The caller owns the result.
QV_API QVDrawProperties* CreateDrawProperties(const zvl::WString& kindName);

} // namespace zvl::qv

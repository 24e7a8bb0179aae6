/*
 * Implements how points, lines and areas are drawn, with colour, mark, style, width and fill
 * values each paired with a mode that decides whether the value counts. Setting such a value makes
 * its mode explicit, and the matching TryGet method hands it out only in that mode, so a value can
 * stay stored while another mode hides it. CopyFrom transfers values first and modes after them,
 * and Clone is a default object filled by CopyFrom. Mark, line style and fill pattern codes are
 * positions in the name tables below, which serve the lookups in both directions.
 */
#include "qvObjects/QVDrawProperties.h"

#include "qvUtils/QVAutoCADUtils.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlmath/Angle.h"
#include "zvlutils/Log.h"

#include <iterator>
#include <memory>
#include <new>

namespace zvl::qv {

namespace {

// The log calls here pass an empty text, so the source name and one of these numbers are all that
// tells one logged case from another.
constexpr const char* kSource = "qvObjects/QVDrawProperties";
constexpr int kLineSymbolConstructed = 46;
constexpr int kLineSymbolSet = 55;
constexpr int kLineMarkName = 292;
constexpr int kLineLineStyleName = 627;
constexpr int kLineFillPatternName = 843;

// The position in the table is the mark code, so inserting or reordering entries would change the
// meaning of codes already held in m_mark. "Dot" is 0, "Rect" is 5 and "None" is 35.
constexpr const wchar_t* kMarkNames[] = {
    L"Dot",
    L"Filled Rect",
    L"Filled Diamond",
    L"Filled Circle",
    L"Filled Triangle",
    L"Rect",
    L"Diamond",
    L"Circle",
    L"Triangle",
    L"Cross",
    L"Tree",
    L"SmallCross",
    L"Upside Triangle",
    L"Filled Upside Triangle",
    L"XCross",
    L"Star 1",
    L"Star 2",
    L"Pin",
    L"Rect Dot",
    L"Rect Plus",
    L"Rect Cross",
    L"Rect Pin",
    L"Rect Circle",
    L"Rect Circle Dot",
    L"Rect Circle Cross",
    L"Rect Circle Plus",
    L"Rect Circle Pin",
    L"Diamond Cross",
    L"Circle Dot",
    L"Circle Cross",
    L"Circle Plus",
    L"Circle Pin",
    L"Circle Circle",
    L"Circle Filled Circle",
    L"Custom Mark",
    L"None",
};

// The position is the line style code: "Solid" is 0, "Custom Line" is 5.
constexpr const wchar_t* kLineStyleNames[] = {
    L"Solid", L"Dash", L"Dot", L"Dash Dot", L"Dash Dot Dot", L"Custom Line",
};

// The position is the fill pattern code. "None" is an ordinary entry with code 0 here, whereas the
// mark table has it last.
constexpr const wchar_t* kFillPatternNames[] = {
    L"None", L"Solid", L"Grid", L"Checkered", L"Horz. Lines", L"Vert. Lines", L"Dots", L"Custom Pattern", L"Texture",
};

// N is deduced from the table passed in, so the range check follows the table when entries are
// appended.
template <std::size_t N>
zvl::WString NameOfCode(const wchar_t* const (&table)[N], std::uint32_t code, int logLine)
{
    if (code < N)
        return zvl::WString(table[code]);
    zvl_err_log(kSource, logLine, "");
    return zvl::WString();
}

// Code of a text, compared without regard to case; false when the table has no such text.
template <std::size_t N>
bool CodeOfName(const wchar_t* const (&table)[N], const zvl::WString& name, std::uint32_t& code)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (name.CompareNoCase(zvl::WString(table[i])) == 0)
        {
            // The code is written only on a match. Callers pass their member directly and rely on
            // this to keep the old code when the text is unknown.
            code = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    return false;
}

// Rotations are kept in the reversed sense of rotation.
double StoreAngle(double angle) { return zvl::math::ReduceAngle(-angle, true); }
// Negating again undoes the reversal made by StoreAngle. The angle has then passed through
// ReduceAngle twice, so a caller gets its reduced form, which need not be the number that was set.
double ReadAngle(double stored) { return zvl::math::ReduceAngle(-stored, true); }

// The cloner's copy of a custom symbol, line style or fill pattern; the reference itself
// without a cloner.
template <class T>
T* CopyOfReference(QVDataCloner* cloner, T* item)
{
    // A null item comes back as null, so the cloner is never asked to copy one.
    if (!cloner || !item)
        return item;
    return cloner->CloneObject(item).get();
}

// Starts from a default object and CopyFrom rather than the copy constructor, which would take
// over the custom symbol pointers without asking the cloner.
template <class T>
T* CloneOf(const T& source, QVDataCloner* cloner)
{
    try
    {
        std::unique_ptr<T> copy(new T());
        copy->CopyFrom(source, cloner);
        // Released only after the copy is complete; if CopyFrom throws, the unique_ptr deletes the
        // half-filled object and the caller gets null.
        return copy.release();
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace

// ---- QVSymbolReference ----

QVSymbolReference::QVSymbolReference(QVCustomPointSymbol* symbol, std::uint32_t kind) : m_symbol(symbol), m_kind(kind)
{
    // Kind 0 is what triggers the entry: a default-constructed reference also has no symbol, but
    // its kind is 2.
    if (!symbol && kind == 0)
        zvl_err_log(kSource, kLineSymbolConstructed, "");
}

void QVSymbolReference::SetSymbol(QVCustomPointSymbol* symbol, std::uint32_t kind)
{
    if (!symbol && kind == 0)
        zvl_err_log(kSource, kLineSymbolSet, "");
    m_symbol = symbol;
    m_kind = kind;
}

double QVSymbolReference::GetAngle() const { return ReadAngle(m_rotation); }

void QVSymbolReference::SetAngle(double angle) { m_rotation = StoreAngle(angle); }

// ---- QVDrawProperties ----

bool QVDrawProperties::TryGetColor(std::uint32_t& color) const
{
    // On false the caller's variable is left unwritten, so a default put there beforehand
    // survives. The other mode-checked getters below do the same.
    if (m_colorMode != QVStyleModeExplicit)
        return false;
    color = m_color;
    return true;
}

void QVDrawProperties::SetColor(std::uint32_t color)
{
    m_color = color;
    m_colorMode = QVStyleModeExplicit;
}

// ---- QVPointDrawProperties ----

QVPointDrawProperties* QVPointDrawProperties::Clone(QVDataCloner* cloner) const { return CloneOf(*this, cloner); }

bool QVPointDrawProperties::HasExplicitValues() const
{
    // The symbols mode is not consulted, so a point whose only setting is a list of symbols counts
    // as having no explicit values.
    return m_colorMode == QVStyleModeExplicit || m_markMode == QVStyleModeExplicit;
}

void QVPointDrawProperties::SetAllByLayer()
{
    // Only the modes change. The stored colour, mark and symbol list stay and can be made
    // effective again by setting a mode back to explicit.
    m_colorMode = QVStyleModeByLayer;
    m_markMode = QVStyleModeByLayer;
    m_symbolsMode = QVStyleModeByLayer;
}

void QVPointDrawProperties::CopyFrom(const QVDrawProperties& source, QVDataCloner* cloner)
{
    const auto* s = dynamic_cast<const QVPointDrawProperties*>(&source);
    if (!s || s == this)
    {
        // Copying into itself would only double the symbol list.
        return;
    }
    // A colour that is not explicit in the source is not taken over; lines and areas copy it in
    // any mode.
    if (s->m_colorMode == QVStyleModeExplicit)
        SetColor(s->m_color);
    m_flag = s->m_flag;
    if (s->m_markMode == QVStyleModeExplicit)
        m_mark = s->m_mark;
    // Must follow SetColor, which makes the mode explicit on its own; the source's modes are then
    // taken as they are.
    m_colorMode = s->m_colorMode;
    m_markMode = s->m_markMode;
    m_symbolsMode = s->m_symbolsMode;
    try
    {
        // Making room for both lists first keeps the appends below from reallocating. If it fails,
        // the symbols already held are unchanged, while the colour, mark, flag and modes have been
        // copied.
        m_symbols.reserve(m_symbols.size() + s->m_symbols.size());
    }
    catch (...)
    {
        return;
    }
    for (const QVSymbolReference& from : s->m_symbols)
    {
        // The copy brings scale and rotation along in stored form. SetSymbol then replaces only
        // the symbol and kind, so the rotation is not reversed a second time.
        QVSymbolReference ref(from);
        // A reference without a symbol is appended as it is; passing it through SetSymbol would
        // log it again when its kind is 0.
        if (from.GetSymbol())
            ref.SetSymbol(CopyOfReference(cloner, from.GetSymbol()), from.GetKind());
        m_symbols.push_back(ref);
    }
}

bool QVPointDrawProperties::TryGetMark(std::uint32_t& mark) const
{
    if (m_markMode != QVStyleModeExplicit)
        return false;
    mark = m_mark;
    return true;
}

void QVPointDrawProperties::SetMark(std::uint32_t mark)
{
    m_mark = mark;
    m_markMode = QVStyleModeExplicit;
}

bool QVPointDrawProperties::TryGetMarkName(zvl::WString& name) const
{
    if (m_markMode != QVStyleModeExplicit)
        return false;
    name = GetMarkName(m_mark);
    return true;
}

bool QVPointDrawProperties::SetMarkByName(const zvl::WString& name)
{
    if (CodeOfName(kMarkNames, name, m_mark))
    {
        m_markMode = QVStyleModeExplicit;
        return true;
    }
    m_markMode = QVStyleModeNotSet;
    return false;
}

QVSymbolReference* QVPointDrawProperties::GetSymbol(int index)
{
    if (index < 0 || index >= GetSymbolCount())
        return nullptr;
    // Points into the vector, so it must not be kept across AddSymbol, RemoveSymbol or CopyFrom,
    // which may move or remove elements.
    return &m_symbols[static_cast<std::size_t>(index)];
}

const QVSymbolReference* QVPointDrawProperties::GetSymbol(int index) const
{
    if (index < 0 || index >= GetSymbolCount())
        return nullptr;
    return &m_symbols[static_cast<std::size_t>(index)];
}

void QVPointDrawProperties::AddSymbol(const QVSymbolReference& symbol)
{
    try
    {
        // The symbols mode is not touched. When memory runs out the list stays as it was, which a
        // caller can tell from GetSymbolCount.
        m_symbols.push_back(symbol);
    }
    catch (...)
    {
    }
}

bool QVPointDrawProperties::RemoveSymbol(int index)
{
    if (index < 0 || index >= GetSymbolCount())
        return false;
    // Later symbols move down by one: after removing index 0, the former index 2 is index 1. A
    // loop that removes several should run from the end.
    m_symbols.erase(m_symbols.begin() + index);
    return true;
}

// ---- QVLineDrawProperties ----

QVLineDrawProperties::QVLineDrawProperties(std::uint32_t color, std::uint8_t flag, std::uint8_t width,
                                           std::uint32_t lineStyle)
    : QVDrawProperties(color, QVStyleModeExplicit, flag), m_lineStyle(lineStyle), m_styleMode(QVStyleModeExplicit)
{
    // Goes through SetWidth for its range rule and because it sets the width mode, which the
    // initializer list leaves out. A width of 0 is stored as 1.
    SetWidth(width);
}

QVLineDrawProperties* QVLineDrawProperties::Clone(QVDataCloner* cloner) const { return CloneOf(*this, cloner); }

bool QVLineDrawProperties::HasExplicitValues() const
{
    return m_colorMode == QVStyleModeExplicit || m_styleMode == QVStyleModeExplicit ||
           m_widthMode == QVStyleModeExplicit;
}

void QVLineDrawProperties::SetAllByLayer()
{
    m_colorMode = QVStyleModeByLayer;
    m_styleMode = QVStyleModeByLayer;
    m_widthMode = QVStyleModeByLayer;
}

void QVLineDrawProperties::SetAllByParent()
{
    // Style and width follow the parent too, unlike points and areas, where only the colour does.
    m_colorMode = QVStyleModeByParent;
    m_styleMode = QVStyleModeByParent;
    m_widthMode = QVStyleModeByParent;
}

void QVLineDrawProperties::CopyFrom(const QVDrawProperties& source, QVDataCloner* cloner)
{
    const auto* s = dynamic_cast<const QVLineDrawProperties*>(&source);
    if (!s || s == this)
        return;
    m_color = s->m_color;
    m_flag = s->m_flag;
    if (s->m_styleMode == QVStyleModeExplicit)
        m_lineStyle = s->m_lineStyle;
    if (s->m_widthMode == QVStyleModeExplicit)
        SetWidth(s->m_width);
    // The modes come last because SetWidth above makes the width mode explicit.
    m_colorMode = s->m_colorMode;
    m_styleMode = s->m_styleMode;
    m_widthMode = s->m_widthMode;
    double widthValue = 0.0;
    // Asking through the getter transfers the width value only when the source's width mode is
    // explicit and the value is above 0.
    if (s->TryGetWidthValue(widthValue))
        m_widthValue = widthValue;
    if (s->m_customLineStyle)
        m_customLineStyle = CopyOfReference(cloner, s->m_customLineStyle);
    m_customScale = s->m_customScale;
}

bool QVLineDrawProperties::TryGetLineStyle(std::uint32_t& lineStyle) const
{
    if (m_styleMode != QVStyleModeExplicit)
        return false;
    lineStyle = m_lineStyle;
    return true;
}

void QVLineDrawProperties::SetLineStyle(std::uint32_t lineStyle)
{
    m_lineStyle = lineStyle;
    m_styleMode = QVStyleModeExplicit;
}

bool QVLineDrawProperties::TryGetLineStyleName(zvl::WString& name) const
{
    if (m_styleMode != QVStyleModeExplicit)
        return false;
    // An explicit code outside the table, such as 6, still returns true, with an empty name and a
    // log entry.
    name = GetLineStyleName(m_lineStyle);
    return true;
}

bool QVLineDrawProperties::SetLineStyleByName(const zvl::WString& name)
{
    // Case does not matter: "dash dot" gives code 3. For an unknown text the old code stays in the
    // member, hidden by the not-set mode.
    if (CodeOfName(kLineStyleNames, name, m_lineStyle))
    {
        m_styleMode = QVStyleModeExplicit;
        return true;
    }
    m_styleMode = QVStyleModeNotSet;
    return false;
}

bool QVLineDrawProperties::TryGetWidth(std::uint8_t& width) const
{
    if (m_widthMode != QVStyleModeExplicit)
        return false;
    width = m_width;
    return true;
}

void QVLineDrawProperties::SetWidth(std::uint8_t width)
{
    m_widthMode = QVStyleModeExplicit;
    // Out-of-range widths are not moved to the nearest limit: 100 stays 100, but 101 becomes 1, as
    // does 0.
    m_width = (width >= 1 && width <= 100) ? width : 1;
}

bool QVLineDrawProperties::TryGetWidthValue(double& width) const
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (m_widthMode != QVStyleModeExplicit || !(m_widthValue > 0.0))
        return false;
    width = m_widthValue;
    return true;
}

void QVLineDrawProperties::SetWidthValue(double width)
{
    // Stored unchecked, and the width index is kept. With 0 or less the mode still becomes
    // explicit, but TryGetWidthValue refuses the value and TryGetLineWeight falls back to the
    // index.
    m_widthValue = width;
    m_widthMode = QVStyleModeExplicit;
}

bool QVLineDrawProperties::TryGetLineWeight(double& lineWeight) const
{
    // The width value takes precedence over the index: after SetWidth(20) and SetWidthValue(0.35)
    // the result is 0.35, and without the second call it is the lineweight looked up for index 20.
    if (TryGetWidthValue(lineWeight))
        return true;
    if (m_widthMode != QVStyleModeExplicit)
        return false;
    try
    {
        lineWeight = static_cast<double>(QVAutoCADUtils().GetLineWeight(m_width));
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// ---- QVAreaDrawProperties ----

QVAreaDrawProperties::QVAreaDrawProperties() : m_origin(2, 5) {}

QVAreaDrawProperties* QVAreaDrawProperties::Clone(QVDataCloner* cloner) const { return CloneOf(*this, cloner); }

bool QVAreaDrawProperties::HasExplicitValues() const
{
    return m_colorMode == QVStyleModeExplicit || m_fillMode == QVStyleModeExplicit ||
           m_fillParameterMode == QVStyleModeExplicit;
}

void QVAreaDrawProperties::SetAllByLayer()
{
    // Angle, scale, origin and the custom fill have no mode of their own and are left alone.
    m_colorMode = QVStyleModeByLayer;
    m_fillMode = QVStyleModeByLayer;
    m_fillParameterMode = QVStyleModeByLayer;
}

void QVAreaDrawProperties::CopyFrom(const QVDrawProperties& source, QVDataCloner* cloner)
{
    const auto* s = dynamic_cast<const QVAreaDrawProperties*>(&source);
    if (!s || s == this)
        return;
    m_color = s->m_color;
    m_flag = s->m_flag;
    if (s->m_fillMode == QVStyleModeExplicit)
        m_fillPattern = s->m_fillPattern;
    if (s->m_fillParameterMode == QVStyleModeExplicit)
        m_fillParameter = s->m_fillParameter;
    m_colorMode = s->m_colorMode;
    m_fillMode = s->m_fillMode;
    m_fillParameterMode = s->m_fillParameterMode;
    if (s->m_customFill)
        m_customFill = CopyOfReference(cloner, s->m_customFill);
    // Copied as stored, already reversed; going through SetAngle with the raw member would turn
    // the rotation round.
    m_angle = s->m_angle;
    m_scale = s->m_scale;
    m_origin = s->m_origin;
}

bool QVAreaDrawProperties::TryGetFillPattern(std::uint32_t& pattern) const
{
    if (m_fillMode != QVStyleModeExplicit)
        return false;
    pattern = m_fillPattern;
    return true;
}

void QVAreaDrawProperties::SetFillPattern(std::uint32_t pattern)
{
    m_fillPattern = pattern;
    m_fillMode = QVStyleModeExplicit;
}

bool QVAreaDrawProperties::TryGetFillPatternName(zvl::WString& name) const
{
    if (m_fillMode != QVStyleModeExplicit)
        return false;
    name = GetFillPatternName(m_fillPattern);
    return true;
}

bool QVAreaDrawProperties::SetFillPatternByName(const zvl::WString& name)
{
    // "None" is a known name, so it returns true and makes code 0 explicit; only a text missing
    // from the table ends in the not-set mode.
    if (CodeOfName(kFillPatternNames, name, m_fillPattern))
    {
        m_fillMode = QVStyleModeExplicit;
        return true;
    }
    m_fillMode = QVStyleModeNotSet;
    return false;
}

bool QVAreaDrawProperties::TryGetFillParameter(std::uint16_t& parameter) const
{
    if (m_fillParameterMode != QVStyleModeExplicit)
        return false;
    parameter = m_fillParameter;
    return true;
}

void QVAreaDrawProperties::SetFillParameter(std::uint16_t parameter)
{
    // The parameter has its own mode, so setting it does not make the fill pattern explicit, nor
    // the other way round.
    m_fillParameter = parameter;
    m_fillParameterMode = QVStyleModeExplicit;
}

double QVAreaDrawProperties::GetAngle() const { return ReadAngle(m_angle); }

void QVAreaDrawProperties::SetAngle(double angle) { m_angle = StoreAngle(angle); }

// ---- free functions ----

zvl::WString GetMarkName(std::uint32_t mark) { return NameOfCode(kMarkNames, mark, kLineMarkName); }

zvl::WString GetLineStyleName(std::uint32_t lineStyle)
{
    return NameOfCode(kLineStyleNames, lineStyle, kLineLineStyleName);
}

zvl::WString GetFillPatternName(std::uint32_t pattern)
{
    return NameOfCode(kFillPatternNames, pattern, kLineFillPatternName);
}

QVDrawProperties* CreateDrawProperties(const zvl::WString& kindName)
{
    try
    {
        // Compared with Compare, not CompareNoCase, so "point" is refused. The texts are those
        // returned by GetKindName, which lets a kind name be turned back into an object.
        if (kindName.Compare(L"Point") == 0)
            return new QVPointDrawProperties();
        if (kindName.Compare(L"Line") == 0)
            return new QVLineDrawProperties();
        if (kindName.Compare(L"Area") == 0)
            return new QVAreaDrawProperties();
    }
    catch (...)
    {
    }
    // Also reached when creating the object throws, so null does not by itself mean an unknown
    // kind name.
    return nullptr;
}

} // namespace zvl::qv

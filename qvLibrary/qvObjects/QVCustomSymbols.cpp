/*
 * Implements a library of point symbols, line styles and fill patterns, together with the images
 * the patterns use. Objects enter through the Add methods, which test validity first and, for the
 * three symbol kinds, refuse a name that is already found; they are read back by name or index as
 * shared pointers. Clone passes no cloner, so the result shares its block or image with the
 * source, whereas copying a point symbol or line style with a cloner takes the cloner's copy of
 * the block. The library stores the pointers it is given, so a symbol changed after it was added
 * is not checked again.
 */
#include "qvObjects/QVCustomSymbols.h"

#include "qvObjects/QVBlocks.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlmath/Angle.h"

#include <type_traits>

namespace zvl::qv {

namespace {

// The cloner's copy of a block as a shared pointer.
std::shared_ptr<QVBlockDefinition> CloneBlock(QVDataCloner* cloner, const std::shared_ptr<QVBlockDefinition>& block)
{
    // The cloner answers with a raw pointer, and wrapping that in a new shared_ptr would create a
    // second owner and a double delete. The existing owner is looked up instead; a copy that no
    // shared_ptr owns gives null. The cloner itself must not be null.
    QVBlockDefinition* copy = cloner->CloneObject(block.get());
    return copy ? copy->weak_from_this().lock() : nullptr;
}

template <class T>
std::shared_ptr<T> FindByName(const std::vector<std::shared_ptr<T>>& list, const zvl::WString& name, bool caseSensitive)
{
    // An empty name finds nothing, even when an unnamed item is in the list.
    if (name.IsEmpty())
        return nullptr;
    for (const auto& item : list)
    {
        if (!item)
            continue;
        const int c = caseSensitive ? item->GetName().Compare(name) : item->GetName().CompareNoCase(name);
        if (c == 0)
            return item;
    }
    return nullptr;
}

template <class T>
std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, std::uint64_t i)
{
    // The index is unsigned, so a negative number passed by a caller becomes a huge one and also
    // gives null.
    return i < list.size() ? list[i] : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QVCustomSymbol

double QVCustomSymbol::GetRotation() const { return zvl::math::ReduceAngle(-m_rotation, true); }

// Negates before reducing, and GetRotation negates again: 0.5 is handed to the reduction as -0.5,
// and reading turns the sign back.
void QVCustomSymbol::SetRotation(double angle) { m_rotation = zvl::math::ReduceAngle(-angle, true); }

void QVCustomSymbol::CopyCommon(const QVCustomSymbol& source)
{
    SetSecondName(source.GetSecondName());
    SetName(source.GetName());
    m_text = source.m_text;
    m_flag = source.m_flag;
    m_scale = source.m_scale;
    // Copied in its stored form; sending the stored value through SetRotation would flip its sign.
    m_rotation = source.m_rotation;
}

// ---------------------------------------------------------------------------------------------
// QVCustomSymbolImage

void QVCustomSymbolImage::SetData(std::uint32_t code, const std::vector<std::uint8_t>& data)
{
    m_formatCode = code;
    // When the image's own data is passed back in, just the format code changes.
    if (&data != &m_data)
        m_data = data;
}

void QVCustomSymbolImage::CopyFrom(const QVCustomSymbolImage& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetData(source.m_formatCode, source.m_data);
}

std::shared_ptr<QVCustomSymbolImage> QVCustomSymbolImage::Clone() const
{
    auto copy = std::make_shared<QVCustomSymbolImage>();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Symbols

std::shared_ptr<QVCustomPointSymbol> QVCustomPointSymbol::Clone() const
{
    // Starts without vertices, so the appending in CopyFrom yields exactly the source's list.
    auto copy = std::make_shared<QVCustomPointSymbol>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

bool QVCustomPointSymbol::IsValid() const
{
    if (GetName().IsEmpty())
        return false;
    switch (m_mode)
    {
    case 0:
    case 1:
    case 2: return true;
    // Vertices count in this mode alone and size in the next: mode 3 with two vertices is invalid,
    // as is mode 4 with size 0.0.
    case 3: return m_vertices.size() >= 3;
    case 4: return m_size > 0.0;
    default: return false;
    }
}

std::int64_t QVCustomPointSymbol::AddVertex(const QVCoord2D& vertex)
{
    m_vertices.push_back(vertex);
    // The new count, not the index: the first vertex gives 1 and sits at index 0.
    return static_cast<std::int64_t>(m_vertices.size());
}

void QVCustomPointSymbol::CopyFrom(const QVCustomPointSymbol& source, QVDataCloner* cloner)
{
    const std::vector<QVCoord2D> vertices = source.m_vertices; // the source may be this symbol
    CopyCommon(source);
    m_pointFlag = source.m_pointFlag;
    m_mode = source.m_mode;
    m_size = source.m_size;
    // Appends to the vertices already held. The range must come from the local copy, because a
    // vector may not insert a range of its own elements.
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    if (!cloner)
        m_block = source.m_block;
    else if (source.m_block)
        m_block = CloneBlock(cloner, source.m_block);
}

std::shared_ptr<QVCustomLineStyle> QVCustomLineStyle::Clone() const
{
    auto copy = std::make_shared<QVCustomLineStyle>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

bool QVCustomLineStyle::IsValid() const
{
    if (GetName().IsEmpty())
        return false;
    // The length matters only for a repeating style; without repetition 0.0 is accepted.
    return !m_repeat || m_length > 0.0;
}

void QVCustomLineStyle::CopyFrom(const QVCustomLineStyle& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCommon(source);
    m_repeat = source.m_repeat;
    m_length = source.m_length;
    if (!cloner)
        m_block = source.m_block;
    else if (source.m_block)
        m_block = CloneBlock(cloner, source.m_block);
}

std::shared_ptr<QVCustomFillPattern> QVCustomFillPattern::Clone() const
{
    // The image has to go in through the constructor, since CopyFrom leaves it out; both patterns
    // then share it.
    auto copy = std::make_shared<QVCustomFillPattern>(m_image);
    copy->CopyFrom(*this, nullptr);
    return copy;
}

void QVCustomFillPattern::CopyFrom(const QVCustomFillPattern& source, QVDataCloner*)
{
    if (&source == this)
        return;
    CopyCommon(source);
}

// ---------------------------------------------------------------------------------------------
// QVCustomSymbolsLibrary

bool QVCustomSymbolsLibrary::AddPointSymbol(const std::shared_ptr<QVCustomPointSymbol>& symbol, bool caseSensitive)
{
    // The caller chooses how strict the name clash is: with "Tree" present, "TREE" is refused when
    // case is ignored and accepted when it counts.
    if (!symbol || !symbol->IsValid() || FindPointSymbol(symbol->GetName(), caseSensitive))
        return false;
    m_pointSymbols.push_back(symbol);
    return true;
}

bool QVCustomSymbolsLibrary::AddLineStyle(const std::shared_ptr<QVCustomLineStyle>& style)
{
    if (!style || !style->IsValid() || FindLineStyle(style->GetName()))
        return false;
    m_lineStyles.push_back(style);
    return true;
}

bool QVCustomSymbolsLibrary::AddFillPattern(const std::shared_ptr<QVCustomFillPattern>& pattern)
{
    if (!pattern || !pattern->IsValid() || FindFillPattern(pattern->GetName()))
        return false;
    m_fillPatterns.push_back(pattern);
    // Registers the pattern's image as well; one that is already in the set is not added twice.
    m_images.insert(pattern->GetImage());
    return true;
}

bool QVCustomSymbolsLibrary::AddImage(const std::shared_ptr<QVCustomSymbolImage>& image)
{
    if (!image || !image->IsValid())
        return false;
    // An image that is already present changes nothing, yet the answer is still true.
    m_images.insert(image);
    return true;
}

std::shared_ptr<QVCustomPointSymbol> QVCustomSymbolsLibrary::FindPointSymbol(const zvl::WString& name,
                                                                            bool caseSensitive) const
{
    return FindByName(m_pointSymbols, name, caseSensitive);
}

std::shared_ptr<QVCustomLineStyle> QVCustomSymbolsLibrary::FindLineStyle(const zvl::WString& name) const
{
    return FindByName(m_lineStyles, name, true);
}

std::shared_ptr<QVCustomFillPattern> QVCustomSymbolsLibrary::FindFillPattern(const zvl::WString& name) const
{
    return FindByName(m_fillPatterns, name, true);
}

std::shared_ptr<QVCustomPointSymbol> QVCustomSymbolsLibrary::GetPointSymbol(std::uint64_t i) const
{
    return At(m_pointSymbols, i);
}

std::shared_ptr<QVCustomLineStyle> QVCustomSymbolsLibrary::GetLineStyle(std::uint64_t i) const
{
    return At(m_lineStyles, i);
}

std::shared_ptr<QVCustomFillPattern> QVCustomSymbolsLibrary::GetFillPattern(std::uint64_t i) const
{
    return At(m_fillPatterns, i);
}

void QVCustomSymbolsLibrary::CloneAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    // The lists hold no nulls because the Add methods refuse them, so the elements are used
    // unchecked. The returned copies are not kept here.
    for (const auto& symbol : m_pointSymbols)
        cloner->CloneObject(symbol.get());
    for (const auto& style : m_lineStyles)
        cloner->CloneObject(style.get());
    for (const auto& pattern : m_fillPatterns)
        cloner->CloneObject(pattern.get());
}

} // namespace zvl::qv

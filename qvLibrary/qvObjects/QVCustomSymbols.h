/*
 * Declares three kinds of drawing symbol, the image behind a fill pattern, and the library that
 * holds them all. The kinds share a common base for names, text, scale and rotation, and each adds
 * its own validity test and Clone. Symbols, images and blocks are held by shared_ptr, so one
 * object can belong to a library, a pattern and a caller at once, and a change made through one
 * holder is seen by the others. Setters store values unchecked; a symbol is tested when it is
 * added to the library, so it should be filled in before that.
 */
#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace zvl::qv {

// A declaration is enough here, as a shared_ptr member may point to an incomplete type; code that
// uses the block's members needs its full definition.
class QVBlockDefinition;
class QVDataCloner;

// Common part of the three symbol kinds: names, text, flag, scale and rotation.
class QV_API QVCustomSymbol : public QVNamedObject, public QVSecondName
{
public:
    ~QVCustomSymbol() override = default;

    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }
    // Stored as the reduced negated angle.
    double GetRotation() const;
    void SetRotation(double angle);

protected:
    // Protected, so that the common part cannot be created on its own.
    QVCustomSymbol() = default;
    // Copies just the fields of this base; the derived CopyFrom methods call it and then add their
    // own.
    void CopyCommon(const QVCustomSymbol& source);

private:
    zvl::WString m_text;
    bool m_flag = false;
    double m_scale = 1.0;
    // Holds the negated angle, so read it through GetRotation and not directly.
    double m_rotation = 0.0;
};

// The encoded pixels of a fill pattern.
class QV_API QVCustomSymbolImage : public QVNamedObject, public std::enable_shared_from_this<QVCustomSymbolImage>
{
public:
    QVCustomSymbolImage() = default;
    ~QVCustomSymbolImage() override = default;

    // Both parts are required: a format code other than 0 with no bytes is invalid, and so are
    // bytes with code 0.
    virtual bool IsValid() const { return m_formatCode != 0 && !m_data.empty(); }
    std::uint32_t GetFormatCode() const { return m_formatCode; }
    // Refers to the image's own buffer, so a later SetData changes what the caller sees.
    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    void SetData(std::uint32_t code, const std::vector<std::uint8_t>& data);
    void CopyFrom(const QVCustomSymbolImage& source);
    // The bytes are duplicated, so the copy can be changed without touching this image.
    std::shared_ptr<QVCustomSymbolImage> Clone() const;

private:
    std::uint32_t m_formatCode = 0;
    std::vector<std::uint8_t> m_data;
};

// A symbol drawn at points (kind 0).
class QV_API QVCustomPointSymbol : public QVCustomSymbol, public std::enable_shared_from_this<QVCustomPointSymbol>
{
public:
    QVCustomPointSymbol() = default;
    ~QVCustomPointSymbol() override = default;

    virtual std::uint32_t GetKind() const { return 0; }
    // The copy has its own vertex list but shares the block.
    virtual std::shared_ptr<QVCustomPointSymbol> Clone() const;
    virtual bool IsValid() const;

    bool GetPointFlag() const { return m_pointFlag; }
    void SetPointFlag(bool flag) { m_pointFlag = flag; }
    std::uint32_t GetMode() const { return m_mode; }
    void SetMode(std::uint32_t mode) { m_mode = mode; }
    double GetSize() const { return m_size; }
    void SetSize(double size) { m_size = size; }
    std::int64_t AddVertex(const QVCoord2D& vertex);
    std::uint64_t GetVertexCount() const { return m_vertices.size(); }
    // The pointer leads into the vector and becomes invalid when AddVertex reallocates it or
    // ClearVertices empties it.
    const QVCoord2D* GetVertex(std::uint64_t index) const { return index < m_vertices.size() ? &m_vertices[index] : nullptr; }
    void ClearVertices() { m_vertices.clear(); }
    const std::shared_ptr<QVBlockDefinition>& GetBlock() const { return m_block; }
    void SetBlock(const std::shared_ptr<QVBlockDefinition>& block) { m_block = block; }

    void CopyFrom(const QVCustomPointSymbol& source, QVDataCloner* cloner);

private:
    bool m_pointFlag = false;
    // IsValid accepts 0 to 4. SetMode stores any number, so 5 is kept but makes the symbol
    // invalid.
    std::uint32_t m_mode = 0;
    // Tested by IsValid in mode 4 only, where it must be above 0.0.
    double m_size = 0.0;
    std::vector<QVCoord2D> m_vertices;
    std::shared_ptr<QVBlockDefinition> m_block;
};

// A style drawn along lines (kind 1).
class QV_API QVCustomLineStyle : public QVCustomSymbol, public std::enable_shared_from_this<QVCustomLineStyle>
{
public:
    QVCustomLineStyle() = default;
    ~QVCustomLineStyle() override = default;

    virtual std::uint32_t GetKind() const { return 1; }
    virtual std::shared_ptr<QVCustomLineStyle> Clone() const;
    virtual bool IsValid() const;

    bool GetRepeat() const { return m_repeat; }
    void SetRepeat(bool repeat) { m_repeat = repeat; }
    double GetLength() const { return m_length; }
    void SetLength(double length) { m_length = length; }
    const std::shared_ptr<QVBlockDefinition>& GetBlock() const { return m_block; }
    void SetBlock(const std::shared_ptr<QVBlockDefinition>& block) { m_block = block; }

    void CopyFrom(const QVCustomLineStyle& source, QVDataCloner* cloner);

private:
    // Together with the length of 0.0 below, this makes a new style invalid until it gets a
    // positive length or repetition is turned off.
    bool m_repeat = true;
    double m_length = 0.0;
    [[maybe_unused]] std::uint64_t m_reserved = 0;
    std::shared_ptr<QVBlockDefinition> m_block;
};

// A pattern drawn inside areas (kind 2), backed by an image.
class QV_API QVCustomFillPattern : public QVCustomSymbol, public std::enable_shared_from_this<QVCustomFillPattern>
{
public:
    // The one place where the image is set, as there is no setter. Null is accepted, but the
    // pattern is then invalid.
    explicit QVCustomFillPattern(const std::shared_ptr<QVCustomSymbolImage>& image) : m_image(image) {}
    ~QVCustomFillPattern() override = default;

    virtual std::uint32_t GetKind() const { return 2; }
    virtual std::shared_ptr<QVCustomFillPattern> Clone() const;
    // Depends on the image at the time of the call, so changing the image's data can change the
    // answer.
    virtual bool IsValid() const { return m_image && m_image->IsValid(); }

    const std::shared_ptr<QVCustomSymbolImage>& GetImage() const { return m_image; }
    // The common part only; the image stays the one given at construction.
    void CopyFrom(const QVCustomFillPattern& source, QVDataCloner* cloner);

private:
    std::shared_ptr<QVCustomSymbolImage> m_image;
};

// The root container's custom symbols.
class QV_API QVCustomSymbolsLibrary
{
public:
    QVCustomSymbolsLibrary() = default;
    // Member-wise: the lists and the image map are shared.
    QVCustomSymbolsLibrary(const QVCustomSymbolsLibrary&) = default;
    // The symbols themselves are not duplicated: afterwards both libraries point to the same
    // objects, but adding to one leaves the other's lists alone.
    QVCustomSymbolsLibrary& operator=(const QVCustomSymbolsLibrary&) = default;
    virtual ~QVCustomSymbolsLibrary() = default;

    // False for a null or invalid symbol and for a name already taken; the library is then
    // unchanged.
    bool AddPointSymbol(const std::shared_ptr<QVCustomPointSymbol>& symbol, bool caseSensitive);
    bool AddLineStyle(const std::shared_ptr<QVCustomLineStyle>& style);
    bool AddFillPattern(const std::shared_ptr<QVCustomFillPattern>& pattern);
    // Stores an image that no pattern in the library has to use.
    bool AddImage(const std::shared_ptr<QVCustomSymbolImage>& image);

    std::shared_ptr<QVCustomPointSymbol> FindPointSymbol(const zvl::WString& name, bool caseSensitive) const;
    std::shared_ptr<QVCustomLineStyle> FindLineStyle(const zvl::WString& name) const;
    std::shared_ptr<QVCustomFillPattern> FindFillPattern(const zvl::WString& name) const;

    std::uint64_t GetPointSymbolCount() const { return m_pointSymbols.size(); }
    std::uint64_t GetLineStyleCount() const { return m_lineStyles.size(); }
    std::uint64_t GetFillPatternCount() const { return m_fillPatterns.size(); }
    // Counts distinct images: two patterns built on one image add 2 to the pattern count and 1
    // here.
    std::uint64_t GetImageCount() const { return m_images.size(); }
    std::shared_ptr<QVCustomPointSymbol> GetPointSymbol(std::uint64_t i) const;
    std::shared_ptr<QVCustomLineStyle> GetLineStyle(std::uint64_t i) const;
    std::shared_ptr<QVCustomFillPattern> GetFillPattern(std::uint64_t i) const;

    // Hands every point symbol, line style and fill pattern to the cloner, in that order.
    void CloneAll(QVDataCloner* cloner) const;

private:
    // Orders images by the shared_ptr's owner and not by content. Pointers with the same owner
    // count as one image, while a Clone with equal bytes counts as another.
    struct ByOwner
    {
        bool operator()(const std::shared_ptr<QVCustomSymbolImage>& a, const std::shared_ptr<QVCustomSymbolImage>& b) const
        {
            return a.owner_before(b);
        }
    };

    // This list and the next two keep the order of adding, which is also the index order of the
    // Get methods.
    std::vector<std::shared_ptr<QVCustomPointSymbol>> m_pointSymbols;
    std::vector<std::shared_ptr<QVCustomLineStyle>> m_lineStyles;
    std::vector<std::shared_ptr<QVCustomFillPattern>> m_fillPatterns;
    std::set<std::shared_ptr<QVCustomSymbolImage>, ByOwner> m_images;
};

} // namespace zvl::qv

#pragma once

#include "QVExport.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// A drawing layer: a name, a second name, switches, a description, three values and its own
// point (0), line (1) and area (2) draw properties, which it owns.
class QV_API QVLayer : public QVNamedObject
{
public:
    QVLayer() = default;
    QVLayer(const QVLayer&) = delete;
    QVLayer& operator=(const QVLayer&) = delete;
    ~QVLayer() override;

    void SetName(const zvl::WString& name) override { QVNamedObject::SetName(name); }
    const zvl::WString& GetName() const override { return QVNamedObject::GetName(); }

    void SetSecondName(const zvl::WString& name) { m_secondName.SetName(name); }
    const zvl::WString& GetSecondName() const { return m_secondName.GetName(); }

    std::uint8_t GetFlag1() const { return m_flag1; }
    void SetFlag1(std::uint8_t flag);
    std::uint8_t IsVisible() const { return m_visible; }
    void SetVisible(std::uint8_t visible);
    const zvl::WString& GetDescription() const { return m_description; }
    void SetDescription(const zvl::WString& description);

    // value1 as the result, value2 and value3 through the arguments.
    std::uint32_t GetValues(double& value3, std::uint32_t& value2) const;
    void SetValues(std::uint32_t value1, std::uint32_t value2, double value3);

    // Index 0 point, 1 line, 2 area; null for any other index.
    QVDrawProperties* GetDrawProperties(int index) const;
    QVPointDrawProperties* GetPointDrawProperties() const { return m_point; }
    QVLineDrawProperties* GetLineDrawProperties() const { return m_line; }
    QVAreaDrawProperties* GetAreaDrawProperties() const { return m_area; }
    // The layer takes ownership of the given object in every case and deletes the one it
    // held at that index (unless it is the same object). Null clears the slot. An object
    // that cannot be held (index outside 0..2, or an object of another kind than the slot)
    // changes nothing on the layer and is deleted, unless the layer already holds it.
    void SetDrawProperties(int index, QVDrawProperties* properties);

    // Sets the colour on each draw-properties object present.
    void SetColor(std::uint32_t color);
    // Never changed, value1 0, and no explicit drawing values.
    bool IsDefault() const;

    // A new layer filled by CopyFrom(*this, nullptr); the caller owns it. Null when it
    // cannot be made.
    QVLayer* Clone() const;
    // Takes every value of the source; the draw properties become copies of the source's
    // (re-linked through the cloner when one is given).
    void CopyFrom(const QVLayer& source, QVDataCloner* cloner);

private:
    QVNamedObject m_secondName;
    std::uint8_t m_flag1 = 1;
    std::uint8_t m_visible = 1;
    std::uint8_t m_unchanged = 1;
    QVPointDrawProperties* m_point = nullptr;
    QVLineDrawProperties* m_line = nullptr;
    QVAreaDrawProperties* m_area = nullptr;
    zvl::WString m_description;
    std::uint32_t m_value1 = 0;
    std::uint32_t m_value2 = 0;
    double m_value3 = 0.0;
};

// The layers of a root container, in insertion order, owned; and the current layer.
class QV_API QVLayersLibrary
{
public:
    QVLayersLibrary() = default;
    QVLayersLibrary(const QVLayersLibrary&) = delete;
    QVLayersLibrary& operator=(const QVLayersLibrary&) = delete;
    virtual ~QVLayersLibrary();

    // Appends the layer (null included) and takes ownership of it.
    void AddLayer(QVLayer* layer);
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    // Null outside 0..count-1.
    QVLayer* GetLayer(int index) const;
    QVLayer* GetCurrentLayer() const;
    // False, current unchanged, outside 0..count-1.
    bool SetCurrentLayer(int index);
    // Index of the first slot holding the layer; -1 for null or a layer not held.
    int IndexOfLayer(const QVLayer* layer) const;
    // The first layer of that name; null when there is none.
    QVLayer* FindLayer(const zvl::WString& name, bool caseSensitive) const;
    // FindLayer; when nothing is found and create is set, a new layer of that name is
    // appended and returned.
    QVLayer* FindOrCreateLayer(const zvl::WString& name, bool caseSensitive, bool create);
    // Hands every layer, in order, to the cloner; nothing for a null cloner.
    void CloneAll(QVDataCloner* cloner) const;

private:
    std::vector<QVLayer*> m_layers;
    int m_current = -1;
};

// The layers of one name in a library, returned one by one in library order.
class QV_API QVLayerSearch
{
public:
    QVLayerSearch(const QVLayersLibrary* library, const zvl::WString& name, bool caseSensitive);

    // The next match; null once every match has been returned.
    QVLayer* Next();
    bool HasMatches() const { return !m_matches.empty(); }

private:
    [[maybe_unused]] const QVLayersLibrary* m_library = nullptr;
    std::vector<QVLayer*> m_matches;
    std::size_t m_cursor = 0;
};

} // namespace zvl::qv

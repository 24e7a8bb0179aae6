/*
 * Manages drawing layers that own up to three draw-properties objects, a library that owns the
 * layers, and a search for the layers of one name. Ownership passes inward by raw pointer:
 * SetDrawProperties and AddLayer take the object over even when they cannot store it, so a caller
 * must not delete it afterwards. Clone relies on CopyFrom, which goes through the layer's own
 * setters, and FindOrCreateLayer relies on FindLayer and AddLayer. Library slots may be null, and
 * name lookups and cloning skip those.
 */
#include "qvObjects/QVLayers.h"

#include "qvUtils/QVDataCloner.h"

#include <memory>
#include <new>

namespace zvl::qv {

namespace {

bool NamesMatch(const zvl::WString& a, const zvl::WString& b, bool caseSensitive)
{
    return caseSensitive ? a.Compare(b) == 0 : a.CompareNoCase(b) == 0;
}

// A null source gives null, which makes SetDrawProperties clear the target's slot during CopyFrom.
template <class T>
QVDrawProperties* CopyOfProperties(const T* source, QVDataCloner* cloner)
{
    return source ? source->Clone(cloner) : nullptr;
}

} // namespace

// ---- QVLayer ----

QVLayer::~QVLayer()
{
    delete m_point;
    delete m_line;
    delete m_area;
}

// Clears m_unchanged even when the flag keeps its value; IsDefault then answers false from now on,
// since nothing sets the mark back to 1.
void QVLayer::SetFlag1(std::uint8_t flag)
{
    m_flag1 = flag;
    m_unchanged = 0;
}

void QVLayer::SetVisible(std::uint8_t visible)
{
    m_visible = visible;
    m_unchanged = 0;
}

void QVLayer::SetDescription(const zvl::WString& description)
{
    m_description = description;
    m_unchanged = 0;
}

std::uint32_t QVLayer::GetValues(double& value3, std::uint32_t& value2) const
{
    value3 = m_value3;
    value2 = m_value2;
    return m_value1;
}

// Leaves m_unchanged alone; of these three values IsDefault looks only at m_value1.
void QVLayer::SetValues(std::uint32_t value1, std::uint32_t value2, double value3)
{
    m_value1 = value1;
    m_value2 = value2;
    m_value3 = value3;
}

QVDrawProperties* QVLayer::GetDrawProperties(int index) const
{
    switch (index)
    {
    case 0:
        return m_point;
    case 1:
        return m_line;
    case 2:
        return m_area;
    default:
        return nullptr;
    }
}

namespace {

// Puts the object into its slot when it is of the slot's class (null clears the slot); the
// object held before is freed unless it is the new one. False when the object is of another class.
template <class T>
bool PlaceInSlot(T*& slot, QVDrawProperties* properties)
{
    T* typed = nullptr;
    if (properties)
    {
        // An object of another class gives null here, and returning before the slot is touched
        // keeps the old object in place.
        typed = dynamic_cast<T*>(properties);
        if (!typed)
            return false;
    }
    // Storing the object already held must not delete it, or the slot would keep a dangling
    // pointer.
    if (slot != typed)
    {
        delete slot;
        slot = typed;
    }
    return true;
}

} // namespace

void QVLayer::SetDrawProperties(int index, QVDrawProperties* properties)
{
    bool placed = false;
    if (index == 0)
        placed = PlaceInSlot(m_point, properties);
    else if (index == 1)
        placed = PlaceInSlot(m_line, properties);
    else if (index == 2)
        placed = PlaceInSlot(m_area, properties);
    if (placed)
        return;

    // Not taken: the layer stays as it was. The object was handed over, so it is freed,
    // unless it is one that the layer holds.
    if (properties != m_point && properties != m_line && properties != m_area)
        delete properties;
}

void QVLayer::SetColor(std::uint32_t color)
{
    if (m_point)
        m_point->SetColor(color);
    if (m_line)
        m_line->SetColor(color);
    if (m_area)
        m_area->SetColor(color);
}

bool QVLayer::IsDefault() const
{
    if (m_unchanged != 1 || m_value1 != 0)
        return false;
    if (m_point && m_point->HasExplicitValues())
        return false;
    if (m_line && m_line->HasExplicitValues())
        return false;
    if (m_area && m_area->HasExplicitValues())
        return false;
    return true;
}

QVLayer* QVLayer::Clone() const
{
    // The unique_ptr frees the partly filled layer if CopyFrom throws.
    std::unique_ptr<QVLayer> copy(new (std::nothrow) QVLayer());
    if (!copy)
        return nullptr;
    copy->CopyFrom(*this, nullptr);
    return copy.release();
}

void QVLayer::CopyFrom(const QVLayer& source, QVDataCloner* cloner)
{
    // Without this check, copying a layer onto itself would replace its draw properties by clones
    // and invalidate pointers handed out by GetDrawProperties.
    if (&source == this)
        return;
    // These setters clear m_unchanged, so a filled copy does not count as default even when its
    // source does.
    SetFlag1(source.m_flag1);
    SetVisible(source.m_visible);
    SetSecondName(source.GetSecondName());
    SetName(source.GetName());
    SetDescription(source.m_description);
    m_value1 = source.m_value1;
    m_value2 = source.m_value2;
    m_value3 = source.m_value3;
    SetDrawProperties(0, CopyOfProperties(source.m_point, cloner));
    SetDrawProperties(1, CopyOfProperties(source.m_line, cloner));
    SetDrawProperties(2, CopyOfProperties(source.m_area, cloner));
}

// ---- QVLayersLibrary ----

QVLayersLibrary::~QVLayersLibrary()
{
    // Each slot is deleted, so the same layer must not be added twice; AddLayer does not check for
    // that.
    for (QVLayer* layer : m_layers)
        delete layer;
}

void QVLayersLibrary::AddLayer(QVLayer* layer)
{
    try
    {
        m_layers.push_back(layer);
    }
    catch (...)
    {
        // The library took the layer over; a layer it cannot hold is not left to leak.
        delete layer;
    }
}

QVLayer* QVLayersLibrary::GetLayer(int index) const
{
    if (index < 0 || index >= GetLayerCount())
        return nullptr;
    return m_layers[static_cast<std::size_t>(index)];
}

// m_current starts at -1, which GetLayer turns into null until a layer is chosen.
QVLayer* QVLayersLibrary::GetCurrentLayer() const { return GetLayer(m_current); }

bool QVLayersLibrary::SetCurrentLayer(int index)
{
    if (index < 0 || index >= GetLayerCount())
        return false;
    m_current = index;
    return true;
}

int QVLayersLibrary::IndexOfLayer(const QVLayer* layer) const
{
    if (!layer)
        return -1;
    for (std::size_t i = 0; i < m_layers.size(); ++i)
    {
        if (m_layers[i] == layer)
            return static_cast<int>(i);
    }
    return -1;
}

QVLayer* QVLayersLibrary::FindLayer(const zvl::WString& name, bool caseSensitive) const
{
    for (QVLayer* layer : m_layers)
    {
        if (layer && NamesMatch(layer->GetName(), name, caseSensitive))
            return layer;
    }
    return nullptr;
}

// With only "Road" present, asking for "ROAD" returns it when case is ignored; when case matters,
// a second layer is appended if create is set.
QVLayer* QVLayersLibrary::FindOrCreateLayer(const zvl::WString& name, bool caseSensitive, bool create)
{
    if (QVLayer* found = FindLayer(name, caseSensitive))
        return found;
    if (!create)
        return nullptr;
    QVLayer* layer = new (std::nothrow) QVLayer();
    if (!layer)
        return nullptr;
    layer->SetName(name);
    // AddLayer reports nothing: on failure it deletes the layer and the count stays the same, so
    // comparing sizes keeps a freed pointer from being returned.
    const std::size_t before = m_layers.size();
    AddLayer(layer);
    return m_layers.size() > before ? layer : nullptr;
}

void QVLayersLibrary::CloneAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (QVLayer* layer : m_layers)
    {
        if (layer)
            cloner->CloneObject(layer);
    }
}

// ---- QVLayerSearch ----

QVLayerSearch::QVLayerSearch(const QVLayersLibrary* library, const zvl::WString& name, bool caseSensitive)
    : m_library(library)
{
    if (!library)
        return;
    try
    {
        // Matches are collected once, so layers added later are not seen; the pointers still
        // belong to the library and are valid only while it lives.
        for (int i = 0; i < library->GetLayerCount(); ++i)
        {
            QVLayer* layer = library->GetLayer(i);
            if (layer && NamesMatch(layer->GetName(), name, caseSensitive))
                m_matches.push_back(layer);
        }
    }
    catch (...)
    {
        // A partial list is dropped, so HasMatches and Next then act as if nothing matched.
        m_matches.clear();
    }
}

QVLayer* QVLayerSearch::Next()
{
    if (m_cursor >= m_matches.size())
        return nullptr;
    return m_matches[m_cursor++];
}

} // namespace zvl::qv

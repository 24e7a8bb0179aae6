#include "qvObjects/QVDrawResolution.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

// What one property reads of a style: Read writes the value when its mode is explicit, ByLayer
// and ByParent test its mode. A style of another class has none of them.
struct LineWidthTraits
{
    using Value = std::uint8_t;
    static bool Read(const QVDrawProperties& s, Value& out)
    {
        const auto* line = dynamic_cast<const QVLineDrawProperties*>(&s);
        return line && line->TryGetWidth(out);
    }
    static bool ByLayer(const QVDrawProperties& s)
    {
        const auto* line = dynamic_cast<const QVLineDrawProperties*>(&s);
        return line && line->GetWidthMode() == QVStyleModeByLayer;
    }
    static bool ByParent(const QVDrawProperties& s)
    {
        const auto* line = dynamic_cast<const QVLineDrawProperties*>(&s);
        return line && line->GetWidthMode() == QVStyleModeByParent;
    }
};

struct FillParameterTraits
{
    using Value = std::uint16_t;
    static bool Read(const QVDrawProperties& s, Value& out)
    {
        const auto* area = dynamic_cast<const QVAreaDrawProperties*>(&s);
        return area && area->TryGetFillParameter(out);
    }
    static bool ByLayer(const QVDrawProperties& s)
    {
        const auto* area = dynamic_cast<const QVAreaDrawProperties*>(&s);
        return area && area->GetFillParameterMode() == QVStyleModeByLayer;
    }
    static bool ByParent(const QVDrawProperties&) { return false; }
};

struct ColorTraits
{
    using Value = std::uint32_t;
    static bool Read(const QVDrawProperties& s, Value& out) { return s.TryGetColor(out); }
    static bool ByLayer(const QVDrawProperties& s) { return s.IsColorByLayer(); }
    static bool ByParent(const QVDrawProperties& s) { return s.IsColorByParent(); }
};

struct LineStyleTraits
{
    using Value = std::uint32_t;
    static bool Read(const QVDrawProperties& s, Value& out)
    {
        const auto* line = dynamic_cast<const QVLineDrawProperties*>(&s);
        return line && line->TryGetLineStyle(out);
    }
    static bool ByLayer(const QVDrawProperties& s)
    {
        const auto* line = dynamic_cast<const QVLineDrawProperties*>(&s);
        return line && line->GetStyleMode() == QVStyleModeByLayer;
    }
    static bool ByParent(const QVDrawProperties& s)
    {
        const auto* line = dynamic_cast<const QVLineDrawProperties*>(&s);
        return line && line->GetStyleMode() == QVStyleModeByParent;
    }
};

struct FillPatternTraits
{
    using Value = std::uint32_t;
    static bool Read(const QVDrawProperties& s, Value& out)
    {
        const auto* area = dynamic_cast<const QVAreaDrawProperties*>(&s);
        return area && area->TryGetFillPattern(out);
    }
    static bool ByLayer(const QVDrawProperties& s)
    {
        const auto* area = dynamic_cast<const QVAreaDrawProperties*>(&s);
        return area && area->GetFillMode() == QVStyleModeByLayer;
    }
    static bool ByParent(const QVDrawProperties&) { return false; }
};

struct MarkTraits
{
    using Value = std::uint32_t;
    static bool Read(const QVDrawProperties& s, Value& out)
    {
        const auto* point = dynamic_cast<const QVPointDrawProperties*>(&s);
        return point && point->TryGetMark(out);
    }
    static bool ByLayer(const QVDrawProperties& s)
    {
        const auto* point = dynamic_cast<const QVPointDrawProperties*>(&s);
        return point && point->GetMarkMode() == QVStyleModeByLayer;
    }
    static bool ByParent(const QVDrawProperties&) { return false; }
};

template <class T>
bool ReadFrom(const QVDrawProperties* s, typename T::Value& out)
{
    return s && T::Read(*s, out);
}

const QVDrawProperties* LayerProperties(const QVLayer* layer, std::uint32_t kind)
{
    return layer ? layer->GetDrawProperties(static_cast<int>(kind)) : nullptr;
}

const QVFeatureCode* FirstFeatureCode(const QVDataObject& object)
{
    if (object.GetCodeCount() < 1)
        return nullptr;
    const QVPointCode* code = object.GetCode(0);
    return code ? code->GetDefinition() : nullptr;
}

template <class T>
QVStyleSource StyleOrLayer(std::uint32_t kind, const QVDrawProperties* style, typename T::Value& out,
                           const QVLayer* layer, const QVDataObject* parent)
{
    if (style)
    {
        if (style->GetKind() == kind && T::Read(*style, out))
            return QVStyleSourceOwnStyle;
        if (T::ByParent(*style))
        {
            if (parent)
                ReadFrom<T>(parent->GetStyle(), out);
            return QVStyleSourceParent;
        }
    }
    if (!layer)
        return QVStyleSourceNone;
    return ReadFrom<T>(LayerProperties(layer, kind), out) ? QVStyleSourceOwnLayer : QVStyleSourceNone;
}

template <class T>
QVStyleSource DrawProperty(std::uint32_t kind, const QVDataObject& object, typename T::Value& out,
                           const QVLayer* defaultLayer, const QVDataObject* parent)
{
    const QVDrawProperties* style = object.GetStyle();
    if (kind == 2 && object.GetObjectType() == QVKindArea)
        style = static_cast<const QVArea&>(object).GetAreaStyle();
    const QVLayer* layer = (style && T::ByLayer(*style)) ? object.GetLayer() : nullptr;

    const QVStyleSource first = StyleOrLayer<T>(kind, style, out, layer, parent);
    if (first != QVStyleSourceNone)
        return first;

    if (object.GetCodeCount() > 0)
    {
        if (const QVFeatureCode* feature = FirstFeatureCode(object))
        {
            const QVDrawProperties* codeStyle = feature->GetDrawProperties(static_cast<int>(kind));
            if (ReadFrom<T>(codeStyle, out))
                return QVStyleSourceFeatureCode;
            if (codeStyle && T::ByLayer(*codeStyle) &&
                ReadFrom<T>(LayerProperties(feature->GetLayer(), kind), out))
                return QVStyleSourceFeatureCodeLayer;
        }
    }
    else if (object.GetLayer() && !style && ReadFrom<T>(LayerProperties(object.GetLayer(), kind), out))
    {
        return QVStyleSourceOwnLayer;
    }

    if (!defaultLayer)
        return QVStyleSourceNone;
    if (ReadFrom<T>(LayerProperties(defaultLayer, kind), out))
        return QVStyleSourceDefaultLayer;
    zvl::LogMessage("couldn't read color even from default layer style");
    return QVStyleSourceNone;
}

// True, after appending copies of its references, for a point style that has any.
bool AppendSymbols(const QVDrawProperties* style, std::vector<QVSymbolReference>& out)
{
    const auto* point = dynamic_cast<const QVPointDrawProperties*>(style);
    if (!point || point->GetSymbolCount() < 1)
        return false;
    for (int i = 0; i < point->GetSymbolCount(); ++i)
        if (const QVSymbolReference* symbol = point->GetSymbol(i))
            out.push_back(*symbol);
    return true;
}

} // namespace

QVLayer* GetEffectiveLayer(const QVDataObject* object, const QVData* data, bool noDefault)
{
    if (!object)
        return nullptr;
    if (object->GetLayer())
        return object->GetLayer();

    const std::uint32_t geometry = object->GetGeometryKind();
    for (int i = 0; i < object->GetCodeCount(); ++i)
    {
        const QVPointCode* code = object->GetCode(i);
        const QVFeatureCode* feature = code ? code->GetDefinition() : nullptr;
        if (!feature)
            continue;
        const std::uint32_t type = feature->GetCodeType();
        const bool fits = (type == 0 && geometry <= 1) || ((type == 1 || type == 2) && geometry == 2);
        if (fits && feature->GetLayer())
            return feature->GetLayer();
    }
    if (const QVFeatureCode* first = FirstFeatureCode(*object); first && first->GetLayer())
        return first->GetLayer();

    if (noDefault || !data)
        return nullptr;
    const QVLayersLibrary* library = data->GetLayersLibrary();
    return library ? library->GetCurrentLayer() : nullptr;
}

#define QV_RESOLVE_ENTRY_POINTS(Tag, Traits)                                                              \
    QVStyleSource ResolveStyleOrLayer(Tag, std::uint32_t kind, const QVDrawProperties* style,             \
                                      Traits::Value& out, const QVLayer* layer, const QVDataObject* parent) \
    {                                                                                                     \
        return StyleOrLayer<Traits>(kind, style, out, layer, parent);                                     \
    }                                                                                                     \
    QVStyleSource ResolveDrawProperty(Tag, std::uint32_t kind, const QVDataObject& object,                \
                                      Traits::Value& out, const QVLayer* defaultLayer,                    \
                                      const QVDataObject* parent)                                         \
    {                                                                                                     \
        return DrawProperty<Traits>(kind, object, out, defaultLayer, parent);                             \
    }

QV_RESOLVE_ENTRY_POINTS(QVLineWidthProperty, LineWidthTraits)
QV_RESOLVE_ENTRY_POINTS(QVFillParameterProperty, FillParameterTraits)
QV_RESOLVE_ENTRY_POINTS(QVColorProperty, ColorTraits)
QV_RESOLVE_ENTRY_POINTS(QVLineStyleProperty, LineStyleTraits)
QV_RESOLVE_ENTRY_POINTS(QVFillPatternProperty, FillPatternTraits)
QV_RESOLVE_ENTRY_POINTS(QVMarkProperty, MarkTraits)

#undef QV_RESOLVE_ENTRY_POINTS

QVStyleSource ResolveSymbols(const QVDataObject& object, const QVLayer* defaultLayer,
                             std::vector<QVSymbolReference>& out)
{
    switch (object.GetObjectType())
    {
    case QVKindPoint:
    case QVKindAnnotatedPoint:
    case QVKindRawObservation:
    case QVKindPointList:
    case QVKindText:
    case QVKindMultiCoordPoint:
        break;
    default:
        return QVStyleSourceNone;
    }

    const QVDrawProperties* style = object.GetStyle();
    if (AppendSymbols(style, out))
        return QVStyleSourceOwnStyle;
    const auto* point = dynamic_cast<const QVPointDrawProperties*>(style);
    if (point && point->GetSymbolsMode() == QVStyleModeByLayer && object.GetLayer() &&
        AppendSymbols(LayerProperties(object.GetLayer(), 0), out))
        return QVStyleSourceOwnLayer;
    if (const QVFeatureCode* feature = FirstFeatureCode(object); feature && AppendSymbols(feature->GetDrawProperties(0), out))
        return QVStyleSourceFeatureCode;
    if (!defaultLayer)
        return QVStyleSourceNone;
    return AppendSymbols(LayerProperties(defaultLayer, 0), out) ? QVStyleSourceDefaultLayer : QVStyleSourceNone;
}

} // namespace zvl::qv

#pragma once

#include "QVExport.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVData;
class QVDataObject;
class QVDrawProperties;
class QVLayer;
class QVSymbolReference;

// Where a resolved draw property came from.
enum QVStyleSource : std::uint32_t
{
    QVStyleSourceOwnStyle = 0,
    QVStyleSourceOwnLayer = 1,
    QVStyleSourceDefaultLayer = 2,
    QVStyleSourceFeatureCode = 3,
    QVStyleSourceFeatureCodeLayer = 4,
    QVStyleSourceParent = 5,
    QVStyleSourceNone = 6,
};

// Tags that pick the property of the resolution functions.
struct QVLineWidthProperty
{
    using Value = std::uint8_t;
};
struct QVFillParameterProperty
{
    using Value = std::uint16_t;
};
struct QVColorProperty
{
    using Value = std::uint32_t;
};
struct QVLineStyleProperty
{
    using Value = std::uint32_t;
};
struct QVFillPatternProperty
{
    using Value = std::uint32_t;
};
struct QVMarkProperty
{
    using Value = std::uint32_t;
};

// The layer the object is drawn on: its own, a fitting feature code's, the first code's, or
// (unless noDefault) the current layer of the container's layers library.
QV_API QVLayer* GetEffectiveLayer(const QVDataObject* object, const QVData* data, bool noDefault);

// Kind 0 point, 1 line, 2 area. Answers 0, 1, 5 or 6; out is written only when a value is found.
QV_API QVStyleSource ResolveStyleOrLayer(QVLineWidthProperty, std::uint32_t kind, const QVDrawProperties* style,
                                         std::uint8_t& out, const QVLayer* layer, const QVDataObject* parent);
QV_API QVStyleSource ResolveStyleOrLayer(QVFillParameterProperty, std::uint32_t kind, const QVDrawProperties* style,
                                         std::uint16_t& out, const QVLayer* layer, const QVDataObject* parent);
QV_API QVStyleSource ResolveStyleOrLayer(QVColorProperty, std::uint32_t kind, const QVDrawProperties* style,
                                         std::uint32_t& out, const QVLayer* layer, const QVDataObject* parent);
QV_API QVStyleSource ResolveStyleOrLayer(QVLineStyleProperty, std::uint32_t kind, const QVDrawProperties* style,
                                         std::uint32_t& out, const QVLayer* layer, const QVDataObject* parent);
QV_API QVStyleSource ResolveStyleOrLayer(QVFillPatternProperty, std::uint32_t kind, const QVDrawProperties* style,
                                         std::uint32_t& out, const QVLayer* layer, const QVDataObject* parent);
QV_API QVStyleSource ResolveStyleOrLayer(QVMarkProperty, std::uint32_t kind, const QVDrawProperties* style,
                                         std::uint32_t& out, const QVLayer* layer, const QVDataObject* parent);

// The object's property from its style, its layer, its first feature code, that code's layer or
// the default layer; out keeps the caller's value when nothing is found (6).
QV_API QVStyleSource ResolveDrawProperty(QVLineWidthProperty, std::uint32_t kind, const QVDataObject& object,
                                         std::uint8_t& out, const QVLayer* defaultLayer, const QVDataObject* parent);
QV_API QVStyleSource ResolveDrawProperty(QVFillParameterProperty, std::uint32_t kind, const QVDataObject& object,
                                         std::uint16_t& out, const QVLayer* defaultLayer, const QVDataObject* parent);
QV_API QVStyleSource ResolveDrawProperty(QVColorProperty, std::uint32_t kind, const QVDataObject& object,
                                         std::uint32_t& out, const QVLayer* defaultLayer, const QVDataObject* parent);
QV_API QVStyleSource ResolveDrawProperty(QVLineStyleProperty, std::uint32_t kind, const QVDataObject& object,
                                         std::uint32_t& out, const QVLayer* defaultLayer, const QVDataObject* parent);
QV_API QVStyleSource ResolveDrawProperty(QVFillPatternProperty, std::uint32_t kind, const QVDataObject& object,
                                         std::uint32_t& out, const QVLayer* defaultLayer, const QVDataObject* parent);
QV_API QVStyleSource ResolveDrawProperty(QVMarkProperty, std::uint32_t kind, const QVDataObject& object,
                                         std::uint32_t& out, const QVLayer* defaultLayer, const QVDataObject* parent);

// Appends copies of the symbol references of the first point style that has any (own style, own
// layer when the symbols follow it, first feature code, default layer); 6 when none has.
QV_API QVStyleSource ResolveSymbols(const QVDataObject& object, const QVLayer* defaultLayer,
                                    std::vector<QVSymbolReference>& out);

} // namespace zvl::qv

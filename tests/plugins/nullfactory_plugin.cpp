// Factories that make no object.
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"

using namespace zvl::qv;

// The arguments are ignored: the lookup by name succeeds, and only the call itself yields null.
QV_PLUGIN_EXPORT IExporter* MakeExporter(QVData*, const zvl::WString&, const QVFormatDescriptor*)
{
    return nullptr;
}

QV_PLUGIN_EXPORT IImporter* MakeImporter(QVData*, const zvl::WString&, const QVFormatDescriptor*)
{
    return nullptr;
}

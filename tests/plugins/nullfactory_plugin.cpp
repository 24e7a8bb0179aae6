// Factories that make no object.
#include "PluginExport.h"

#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"

using namespace zvl::qv;

QV_TEST_PLUGIN_FACTORY IExporter* MakeExporter(QVData*, const zvl::WString&, const QVFormatDescriptor*)
{
    return nullptr;
}

QV_TEST_PLUGIN_FACTORY IImporter* MakeImporter(QVData*, const zvl::WString&, const QVFormatDescriptor*)
{
    return nullptr;
}

// A library that needs a function no library defines: loading it fails.
#include "qvUtils/IImporter.h"

extern "C" zvl::qv::IImporter* qv_test_importer_defined_nowhere();

QV_PLUGIN_EXPORT zvl::qv::IImporter* MakeImporter(zvl::qv::QVData*, const zvl::WString&,
                                                  const zvl::qv::QVFormatDescriptor*)
{
    return qv_test_importer_defined_nowhere();
}

// A library linked against a library that the loader will not find.
#include "qvUtils/IImporter.h"

extern "C" zvl::qv::IImporter* qv_test_dependency_importer();

QV_PLUGIN_EXPORT zvl::qv::IImporter* MakeImporter(zvl::qv::QVData*, const zvl::WString&,
                                                  const zvl::qv::QVFormatDescriptor*)
{
    return qv_test_dependency_importer();
}

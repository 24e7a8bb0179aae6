// A library that needs a C++ function no library defines: loading it fails on a mangled name.
#include "qvUtils/IImporter.h"

namespace zvl::qv::testing {
IImporter* ImporterDefinedNowhere(QVData* data);
}

QV_PLUGIN_EXPORT zvl::qv::IImporter* MakeImporter(zvl::qv::QVData* data, const zvl::WString&,
                                                  const zvl::qv::QVFormatDescriptor*)
{
    return zvl::qv::testing::ImporterDefinedNowhere(data);
}

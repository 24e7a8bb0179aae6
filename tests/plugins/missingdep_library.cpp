// The library that the missing-dependency plug-in needs; it lies outside every search path.
#include "qvUtils/IImporter.h"

extern "C" __attribute__((visibility("default"))) zvl::qv::IImporter* qv_test_dependency_importer()
{
    return nullptr;
}

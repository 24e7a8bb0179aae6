// A library that exports no factory.
#include "PluginExport.h"

QV_TEST_PLUGIN_FACTORY int QvTestPluginVersion()
{
    return 1;
}

// A library that exports no factory.
#include "qvUtils/IParser.h"

QV_PLUGIN_EXPORT int QvTestPluginVersion()
{
    return 1;
}

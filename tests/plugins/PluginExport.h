#pragma once

// Factories of the test plug-ins are looked up by name.
#define QV_TEST_PLUGIN_FACTORY extern "C" __attribute__((visibility("default")))

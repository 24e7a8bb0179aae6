/*
 * Gives the declarations marked with ZVLUTILS_API default symbol visibility, with or without
 * ZVLUTILS_BUILD defined.
 */
#pragma once

#if defined(ZVLUTILS_BUILD)
#define ZVLUTILS_API __attribute__((visibility("default")))
#else
#define ZVLUTILS_API __attribute__((visibility("default")))
#endif

/*
 * Keeps marked symbols exported when the build hides symbols by default.
 */
#pragma once

#define ZVLMATH_API __attribute__((visibility("default")))

#pragma once

// Symbols of the library's interface; everything else stays hidden.
#define QV_API __attribute__((visibility("default")))

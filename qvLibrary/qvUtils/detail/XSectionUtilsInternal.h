/*
 * Gives the cross-section sources one source label with distinct record numbers, 101 to 113, plus
 * a point tolerance, a name suffix and a name order.
 */
#pragma once

// Shared constants of the cross-section sources; not exported.

#include "zvlutils/WString.h"

namespace zvl::qv::xsection_detail {

inline constexpr const char* kSource = "qvUtils/XSectionUtils";
inline constexpr int kLineNullShape = 101;
inline constexpr int kLineEdgeIndex = 102;
inline constexpr int kLineSideOrCount = 103;
inline constexpr int kLineNotFinite = 104;
inline constexpr int kLineNoProgress = 105;
inline constexpr int kLineBreakBeforeSlope = 106;
inline constexpr int kLineTopSegment = 107;
inline constexpr int kLineNullRecord = 108;
inline constexpr int kLineMissingHalf = 109;
inline constexpr int kLineStations = 110;
inline constexpr int kLineSide = 111;
inline constexpr int kLineShapeRefused = 112;
inline constexpr int kLineNoFollowing = 113;

inline constexpr double kPointTolerance = 0.0005;

// Works on a copy, so the caller's name stays as it is: "A1" gives "A1_B", an empty name "_B".
inline zvl::WString BottomName(const zvl::WString& name)
{
    zvl::WString bottom = name;
    bottom += L"_B";
    return bottom;
}

// Strict order by Compare: equal names are neither less, so an ordered container keyed with it
// treats them as one key.
struct NameLess
{
    bool operator()(const zvl::WString& a, const zvl::WString& b) const { return a.Compare(b) < 0; }
};

} // namespace zvl::qv::xsection_detail

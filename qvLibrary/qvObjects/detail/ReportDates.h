#pragma once

#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>

namespace zvl::qv::detail {

// The date of a report shown in the zone of zoneCode with "(UTC<offset>)" appended; the shared
// rendering of field and DL reports, which log under their own source and lines.
zvl::WString FormatReportDateWithZone(const zvl::DateTime& date, std::uint32_t zoneCode, const char* source,
                                      int lineNoTime, int lineShortZone);

} // namespace zvl::qv::detail

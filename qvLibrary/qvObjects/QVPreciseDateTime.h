#pragma once

#include "QVExport.h"
#include "zvlutils/DateTime.h"

#include <cstdint>

namespace zvl::qv {

// A date-time with milliseconds (0..999). Used as a duration, the date-time part counts whole
// seconds (zvl::DateTime's integer form). Milliseconds of 1000 or more given to a constructor
// carry whole seconds into the date-time.
class QV_API QVPreciseDateTime
{
public:
    QVPreciseDateTime() noexcept = default;
    QVPreciseDateTime(const zvl::DateTime& dateTime, std::uint16_t milliseconds) noexcept;
    // The date-time from the fields (zvl::DateTime::Set, dst as there), then the milliseconds.
    QVPreciseDateTime(int year, int month, int day, int hour, int minute, int second, std::uint16_t milliseconds,
                      int dst) noexcept;
    // Seconds from 1970-01-01 00:00:00, then the milliseconds.
    QVPreciseDateTime(long seconds, std::uint16_t milliseconds) noexcept;
    // The fields of a system time (its own milliseconds dropped), then the milliseconds.
    QVPreciseDateTime(const zvl::SystemTime& time, std::uint16_t milliseconds) noexcept;
    QVPreciseDateTime(const QVPreciseDateTime&) noexcept = default;
    QVPreciseDateTime& operator=(const QVPreciseDateTime&) noexcept = default;

    const zvl::DateTime& GetDateTime() const noexcept { return m_dateTime; }
    std::uint16_t GetMilliseconds() const noexcept { return m_milliseconds; }

    // Adds or subtracts a duration. The date-time stays as it was when the result would leave
    // its range (or it is unset); the milliseconds are updated either way.
    QVPreciseDateTime& operator+=(const QVPreciseDateTime& duration) noexcept;
    QVPreciseDateTime& operator-=(const QVPreciseDateTime& duration) noexcept;
    QVPreciseDateTime operator+(const QVPreciseDateTime& duration) const noexcept;
    QVPreciseDateTime operator-(const QVPreciseDateTime& duration) const noexcept;

private:
    void Carry() noexcept;

    zvl::DateTime m_dateTime;
    std::uint16_t m_milliseconds = 0;
};

} // namespace zvl::qv

/*
 * Does arithmetic on a date-time split into whole seconds and a millisecond part. The constructors
 * end in Carry, which brings the milliseconds into 0..999, and the operators rely on that range to
 * carry or borrow at most one second. The binary operators copy the left side and apply the
 * compound ones.
 */
#include "qvObjects/QVPreciseDateTime.h"

namespace zvl::qv {

QVPreciseDateTime::QVPreciseDateTime(const zvl::DateTime& dateTime, std::uint16_t milliseconds) noexcept
    : m_dateTime(dateTime), m_milliseconds(milliseconds)
{
    Carry();
}

QVPreciseDateTime::QVPreciseDateTime(int year, int month, int day, int hour, int minute, int second,
                                     std::uint16_t milliseconds, int dst) noexcept
    : m_milliseconds(milliseconds)
{
    m_dateTime.Set(year, month, day, hour, minute, second, dst);
    Carry();
}

QVPreciseDateTime::QVPreciseDateTime(long seconds, std::uint16_t milliseconds) noexcept
    : m_dateTime(seconds), m_milliseconds(milliseconds)
{
    Carry();
}

QVPreciseDateTime::QVPreciseDateTime(const zvl::SystemTime& time, std::uint16_t milliseconds) noexcept
    : m_dateTime(time), m_milliseconds(milliseconds)
{
    Carry();
}

void QVPreciseDateTime::Carry() noexcept
{
    if (m_milliseconds < 1000)
        return;
    // 2500 milliseconds add 2 seconds and leave 500. The seconds must be taken out before the
    // remainder overwrites the field.
    m_dateTime.AddSeconds(m_milliseconds / 1000);
    m_milliseconds %= 1000;
}

QVPreciseDateTime& QVPreciseDateTime::operator+=(const QVPreciseDateTime& duration) noexcept
{
    // Both parts are below 1000, so the sum is at most 1998 and one carried second is enough: 700
    // + 600 gives 300 and a carry.
    const unsigned sum = unsigned(m_milliseconds) + duration.m_milliseconds;
    m_milliseconds = static_cast<std::uint16_t>(sum % 1000);
    m_dateTime.AddSeconds(duration.m_dateTime.ToSeconds() + (sum >= 1000 ? 1 : 0));
    return *this;
}

QVPreciseDateTime& QVPreciseDateTime::operator-=(const QVPreciseDateTime& duration) noexcept
{
    // The extra 1000 keeps the unsigned result from wrapping below zero. A result under 1000 means
    // a second was borrowed: 200 - 500 gives 700 with a borrow, while 500 - 200 gives 1300, so 300
    // without one.
    const unsigned difference = unsigned(m_milliseconds) + 1000 - duration.m_milliseconds;
    m_milliseconds = static_cast<std::uint16_t>(difference % 1000);
    m_dateTime.SubtractSeconds(duration.m_dateTime.ToSeconds() + (difference < 1000 ? 1 : 0));
    return *this;
}

QVPreciseDateTime QVPreciseDateTime::operator+(const QVPreciseDateTime& duration) const noexcept
{
    QVPreciseDateTime result(*this);
    result += duration;
    return result;
}

QVPreciseDateTime QVPreciseDateTime::operator-(const QVPreciseDateTime& duration) const noexcept
{
    QVPreciseDateTime result(*this);
    result -= duration;
    return result;
}

} // namespace zvl::qv

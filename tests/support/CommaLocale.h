#pragma once

#include <string>

namespace qvtest {

// Switches the process to a locale with a decimal comma (de_DE.UTF-8) for its lifetime.
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return m_active; }

private:
    std::string m_saved;
    bool m_active = false;
};

} // namespace qvtest

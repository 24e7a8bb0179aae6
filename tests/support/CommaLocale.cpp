/*
 * Saves the C locale's name before switching and restores it on destruction.
 */
#include "support/CommaLocale.h"

#include <clocale>

namespace qvtest {

CommaLocale::CommaLocale()
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because the next setlocale call may overwrite the returned string.
    m_saved = old ? old : "C";
    m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_ALL, m_saved.c_str());
}

} // namespace qvtest

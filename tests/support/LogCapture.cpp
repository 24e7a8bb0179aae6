/*
 * Installs a log sink that appends each record to a list under a mutex, and puts the earlier sink
 * back on destruction. Counting, searching and clearing take the same mutex, so records may arrive
 * from other threads meanwhile.
 */
#include "support/LogCapture.h"

namespace qvtest {

LogCapture::LogCapture()
{
    m_previous = zvl::SetLogSink([this](const zvl::LogRecord& r) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(r);
    });
}

// Nested captures must end in reverse order, or a sink that calls a destroyed object is put back.
LogCapture::~LogCapture() { zvl::SetLogSink(m_previous); }

std::vector<zvl::LogRecord> LogCapture::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

std::size_t LogCapture::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.size();
}

std::size_t LogCapture::Count(const std::string& source, int line) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t n = 0;
    for (const auto& r : m_records)
        if (r.source == source && r.line == line)
            ++n;
    return n;
}

bool LogCapture::HasMessage(const std::wstring& text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& r : m_records)
        if (r.message.str().find(text) != std::wstring::npos)
            return true;
    return false;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}

} // namespace qvtest

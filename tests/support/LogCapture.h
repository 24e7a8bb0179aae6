#pragma once

#include "zvlutils/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace qvtest {

// Captures every log record while alive and restores the previous sink afterwards.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<zvl::LogRecord> Records() const;
    std::size_t Count() const;
    // Number of records from that source and line.
    std::size_t Count(const std::string& source, int line) const;
    bool Has(const std::string& source, int line) const { return Count(source, line) > 0; }
    // True when some record's message contains the text.
    bool HasMessage(const std::wstring& text) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<zvl::LogRecord> m_records;
    zvl::LogSink m_previous;
};

} // namespace qvtest

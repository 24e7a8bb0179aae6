/*
 * Builds format records and logs what a run reports, so that a test can check the events, their
 * order and their threads afterwards. One EventLog is shared through shared_ptr by the listener,
 * the handlers it connects and the finish callbacks with their clones. Each of them only appends
 * through Add(), which stamps the calling thread and takes the mutex. Tests read copies back
 * through Of() and Kinds(), or poll the started flag without the lock.
 */
#pragma once

// Test helpers for runs: format records, a listener and callbacks that record what reaches them.
#include "qvDefinitions/QVFormats.h"
#include "qvUtils/IParser.h"
#include "qvUtils/QVNotifier.h"

#include <pthread.h>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

inline zvl::qv::QVFormatDescriptor MakeFormat(std::uint32_t id, const wchar_t* exportLibrary,
                                              const wchar_t* importLibrary, std::initializer_list<int> features = {})
{
    zvl::qv::QVFeatureSet set;
    for (int f : features)
        set |= zvl::qv::QVFeatureSet(f);
    return zvl::qv::QVFormatDescriptor(id, L"TestKey", L"Test format", zvl::qv::DIRECTION_BOTH, exportLibrary,
                                       importLibrary, L"Test", L"pts", L"Points (*.pts)|*.pts", 7, 1, 0, 0, set,
                                       0);
}

inline std::string CurrentThreadName()
{
    // Zero-filled, so the result is an empty string if the name cannot be read.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

struct Event
{
    std::string kind;     // "start", "finish", "message", "callback"
    bool flag = false;    // isImport or isError
    int value = 0;        // format id or result code
    std::wstring text;    // file name or message
    std::thread::id thread;
    std::string threadName;
};

// Shared by the listener and the callbacks (the data's options hold clones of callbacks).
class EventLog
{
public:
    // Overwrites both thread fields, so callers leave them empty. The stamp is that of the thread
    // delivering the event, which must therefore call Add() itself.
    void Add(Event e)
    {
        e.thread = std::this_thread::get_id();
        e.threadName = CurrentThreadName();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(e));
    }
    // Returns copies in the order of arrival; they stay valid while other threads go on adding.
    std::vector<Event> Of(const std::string& kind) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Event> out;
        for (const Event& e : m_events)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }
    std::vector<std::string> Kinds() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const Event& e : m_events)
            out.push_back(e.kind);
        return out;
    }

    // Set after the "start" event is stored, so a thread that sees true also finds that event in
    // the log.
    std::atomic<bool> started{false};

private:
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

// Connects recording handlers to whatever hub a run hands over.
class RecordingListener : public zvl::qv::QVListener
{
public:
    explicit RecordingListener(std::shared_ptr<EventLog> log) : m_log(std::move(log)) {}

    void SetNotifier(zvl::qv::QVNotifier* notifier) override
    {
        // Logged before the null check, so a call with a null notifier leaves a trace too.
        m_log->Add({"listener", false, 0, {}, {}, {}});
        if (!notifier)
            return;
        // The handlers capture this shared pointer and not the listener, so they keep the log
        // alive by themselves.
        auto log = m_log;
        notifier->ConnectStart([log](bool isImport, const int& formatId, const zvl::WString& fileName) {
            log->Add({"start", isImport, formatId, fileName.str(), {}, {}});
            log->started = true;
        });
        notifier->ConnectFinish([log](int result) { log->Add({"finish", false, result, {}, {}, {}}); });
        notifier->ConnectMessage([log](bool isError, const zvl::WString& text) {
            log->Add({"message", isError, 0, text.str(), {}, {}});
        });
    }
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}

private:
    std::shared_ptr<EventLog> m_log;
};

class RecordingFinishedCallback : public zvl::qv::QVFinishedCallback
{
public:
    explicit RecordingFinishedCallback(std::shared_ptr<EventLog> log) : m_log(std::move(log)) {}
    // The clone shares the log, so a notification through either object lands in the same place.
    QVOptionsHandler* Clone() const override { return new RecordingFinishedCallback(m_log); }
    void Notify(std::int32_t result) override { m_log->Add({"callback", false, result, {}, {}, {}}); }

private:
    std::shared_ptr<EventLog> m_log;
};

} // namespace qvtest

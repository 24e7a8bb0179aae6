#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <mutex>

namespace zvl::qv {

// Per-thread notification hub: free-text messages and the start and finish of an import or export.
// Each signal has at most one handler; connecting a handler replaces the previous one. Handlers run
// synchronously on the emitting thread, with no lock of the signal held. An exception thrown by a
// handler propagates to the code that emitted.
class QV_API QVNotifier
{
public:
    using MessageSignalType = boost::signals2::signal<void(bool isError, const zvl::WString& text)>;
    using StartSignalType =
        boost::signals2::signal<void(bool isImport, const int& formatId, const zvl::WString& fileName)>;
    using FinishSignalType = boost::signals2::signal<void(int resultCode)>;

    QVNotifier();
    // Disconnects every handler before the signals go.
    virtual ~QVNotifier();
    QVNotifier(const QVNotifier&) = delete;
    QVNotifier& operator=(const QVNotifier&) = delete;

    // Make the handler the only handler of its signal; a connection returned earlier for the same
    // signal is disconnected by then.
    boost::signals2::connection ConnectMessage(const MessageSignalType::slot_type& handler);
    boost::signals2::connection ConnectStart(const StartSignalType::slot_type& handler);
    boost::signals2::connection ConnectFinish(const FinishSignalType::slot_type& handler);

    void EmitMessage(bool isError, const zvl::WString& text);
    void EmitStart(bool isImport, const int& formatId, const zvl::WString& fileName);
    void EmitFinish(int resultCode);

    void DisconnectAll();

    // The calling thread's hub, created on first use and deleted when the thread ends. Null only
    // when the hub cannot be allocated.
    static QVNotifier* CurrentNotifier();
    // Emits the message on the calling thread's hub. The text is passed as it stands.
    static void PostMessage(bool isError, const zvl::WString& text);
    // Levels 0 (error), 10 and 100 reach the calling thread's hub as "<text> (line: <line>)", with
    // isError set for level 0; other levels are dropped.
    static void PostLogRecord(int level, int line, const zvl::WString& text);

private:
    MessageSignalType MessageSignal;
    StartSignalType StartSignal;
    FinishSignalType FinishSignal;

    // Serialise replacing a signal's handler, so two connects never leave two handlers.
    std::mutex m_messageConnect;
    std::mutex m_startConnect;
    std::mutex m_finishConnect;
};

// The host's listener. A run hands it the hub of the thread that performs the run before the
// plug-in is created; the host connects its handlers there.
class QV_API QVListener
{
public:
    QVListener() = default;
    QVListener(const QVListener&) = default;
    QVListener& operator=(const QVListener&) = default;
    virtual ~QVListener();

    virtual void SetNotifier(QVNotifier* notifier) = 0;

    // Part of the interface for hosts; the library never calls them.
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
    virtual void Reserved4() = 0;
};

class QVMessageSink
{
public:
    virtual ~QVMessageSink() = default;
    virtual void OnMessage(bool isError, const zvl::WString& text) = 0;
};

class QVLogSink
{
public:
    virtual ~QVLogSink() = default;
    virtual void OnLogRecord(int level, int line, const zvl::WString& text) = 0;
};

// Sinks that post to the calling thread's hub.
class QV_API QVMessageForwarder : public QVMessageSink
{
public:
    QVMessageForwarder() = default;
    QVMessageForwarder(const QVMessageForwarder&) = default;
    QVMessageForwarder& operator=(const QVMessageForwarder&) = default;
    ~QVMessageForwarder() override;

    void OnMessage(bool isError, const zvl::WString& text) override;
};

class QV_API QVLogForwarder : public QVLogSink
{
public:
    QVLogForwarder() = default;
    QVLogForwarder(const QVLogForwarder&) = default;
    QVLogForwarder& operator=(const QVLogForwarder&) = default;
    ~QVLogForwarder() override;

    void OnLogRecord(int level, int line, const zvl::WString& text) override;
};

} // namespace zvl::qv

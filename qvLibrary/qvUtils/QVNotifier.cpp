/*
 * Delivers messages and the start and finish of a run to handlers connected on a per-thread hub.
 * The static Post functions and the two forwarders look up the calling thread's hub through
 * CurrentNotifier and emit there, so a handler connected on another thread's hub does not see
 * them. Connecting goes through ReplaceHandler, which swaps the handler under a mutex of that
 * signal; emitting does not take that mutex.
 */
#include "qvUtils/QVNotifier.h"

#include <boost/thread/tss.hpp>

#include <new>

namespace zvl::qv {

namespace {

void DeleteHub(QVNotifier* hub)
{
    delete hub;
}

// One hub per thread; the thread's exit processing deletes it. Destroying the slot when the
// library is unloaded deletes the hub of the unloading thread.
boost::thread_specific_ptr<QVNotifier> g_threadHub(&DeleteHub);

// Disconnecting and connecting happen under one lock; otherwise two threads could both disconnect
// first and then both connect. Because the Emit functions leave this mutex alone, a handler can
// replace itself while it runs. Disconnecting does not wait for a handler already running on
// another thread.
template <class Signal, class Slot>
boost::signals2::connection ReplaceHandler(Signal& signal, std::mutex& guard, const Slot& handler)
{
    std::lock_guard<std::mutex> lock(guard);
    if (!signal.empty())
        signal.disconnect_all_slots();
    return signal.connect(handler, boost::signals2::at_back);
}

} // namespace

QVNotifier::QVNotifier() = default;

QVNotifier::~QVNotifier()
{
    DisconnectAll();
}

boost::signals2::connection QVNotifier::ConnectMessage(const MessageSignalType::slot_type& handler)
{
    return ReplaceHandler(MessageSignal, m_messageConnect, handler);
}

boost::signals2::connection QVNotifier::ConnectStart(const StartSignalType::slot_type& handler)
{
    return ReplaceHandler(StartSignal, m_startConnect, handler);
}

boost::signals2::connection QVNotifier::ConnectFinish(const FinishSignalType::slot_type& handler)
{
    return ReplaceHandler(FinishSignal, m_finishConnect, handler);
}

void QVNotifier::EmitMessage(bool isError, const zvl::WString& text)
{
    MessageSignal(isError, text);
}

void QVNotifier::EmitStart(bool isImport, const int& formatId, const zvl::WString& fileName)
{
    StartSignal(isImport, formatId, fileName);
}

void QVNotifier::EmitFinish(int resultCode)
{
    FinishSignal(resultCode);
}

void QVNotifier::DisconnectAll()
{
    {
        // Each mutex is released before the next is taken, so no lock order arises between the
        // three signals. The three steps are not one atomic operation: a handler can be connected
        // to an earlier signal while a later one is being cleared.
        std::lock_guard<std::mutex> lock(m_messageConnect);
        MessageSignal.disconnect_all_slots();
    }
    {
        std::lock_guard<std::mutex> lock(m_startConnect);
        StartSignal.disconnect_all_slots();
    }
    {
        std::lock_guard<std::mutex> lock(m_finishConnect);
        FinishSignal.disconnect_all_slots();
    }
}

QVNotifier* QVNotifier::CurrentNotifier()
{
    if (QVNotifier* hub = g_threadHub.get())
        return hub;
    QVNotifier* hub = nullptr;
    // If new throws, hub and slot are both null and nothing is deleted. If reset throws before
    // storing the hub, they differ and the hub is deleted here. Either way the exception ends
    // here, and the Post functions drop the message on null.
    try {
        hub = new QVNotifier();
        g_threadHub.reset(hub);
    } catch (...) {
        // The slot stays empty when the hub or its slot entry cannot be allocated.
        if (g_threadHub.get() != hub)
            delete hub;
        return g_threadHub.get();
    }
    return g_threadHub.get();
}

void QVNotifier::PostMessage(bool isError, const zvl::WString& text)
{
    if (QVNotifier* hub = CurrentNotifier())
        hub->EmitMessage(isError, text);
}

void QVNotifier::PostLogRecord(int level, int line, const zvl::WString& text)
{
    // Filtered before the hub is looked up, so a dropped record neither formats text nor creates a
    // hub.
    if (level != 0 && level != 10 && level != 100)
        return;
    // The text is an argument and not the format, so percent signs in it come through unchanged.
    const zvl::WString message = zvl::WString::Format(L"%ls (line: %d)", text.c_str(), line);
    if (QVNotifier* hub = CurrentNotifier())
        hub->EmitMessage(level == 0, message);
}

QVListener::~QVListener() = default;

QVMessageForwarder::~QVMessageForwarder() = default;

void QVMessageForwarder::OnMessage(bool isError, const zvl::WString& text)
{
    QVNotifier::PostMessage(isError, text);
}

QVLogForwarder::~QVLogForwarder() = default;

void QVLogForwarder::OnLogRecord(int level, int line, const zvl::WString& text)
{
    QVNotifier::PostLogRecord(level, line, text);
}

} // namespace zvl::qv

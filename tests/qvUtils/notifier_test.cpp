/*
 * Exercises a hub with three signals (message, start, finish), reached by direct emits, by the
 * static posting calls and by the forwarder objects. Posting goes to the hub of the calling
 * thread, so the tests with a worker connect and post inside that worker and compare with what the
 * main thread's hub received. Handlers are lambdas that write to plain locals or to the fixture's
 * list; results from a worker are read only after its join, which is what makes them visible
 * without a lock. The fixture empties the main thread's hub around each test, because that hub
 * lives on from one test to the next.
 */
#include "qvUtils/QVNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <stdexcept>
#include <thread>
#include <vector>

using zvl::WString;
using zvl::qv::QVLogForwarder;
using zvl::qv::QVLogSink;
using zvl::qv::QVMessageForwarder;
using zvl::qv::QVMessageSink;
using zvl::qv::QVNotifier;

namespace {

struct Message
{
    bool isError;
    std::wstring text;
};

// Every test starts and ends with the main thread's hub free of handlers.
class Notifier : public ::testing::Test
{
protected:
    void SetUp() override { QVNotifier::CurrentNotifier()->DisconnectAll(); }
    // Clearing in SetUp alone would not do: handlers capture the fixture or locals of the test
    // body, and a handler left connected would refer to them after they are gone.
    void TearDown() override { QVNotifier::CurrentNotifier()->DisconnectAll(); }

    // Connects a handler that appends to messages, replacing the message handler the hub had. It
    // captures this, so it must not stay connected after the fixture is destroyed.
    boost::signals2::connection Record(QVNotifier* hub)
    {
        return hub->ConnectMessage([this](bool isError, const WString& text) {
            messages.push_back({isError, text.str()});
        });
    }

    // In order of arrival and without a lock, so a recorded hub may only emit on the test's own
    // thread.
    std::vector<Message> messages;
};

} // namespace

TEST_F(Notifier, EachThreadHasItsOwnHub)
{
    QVNotifier* mine = QVNotifier::CurrentNotifier();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(QVNotifier::CurrentNotifier(), mine);

    // After the join these are only compared, not dereferenced, since the worker's hub ends with
    // its thread. The main hub is alive throughout, so the worker's hub cannot share its address.
    QVNotifier* first = nullptr;
    QVNotifier* again = nullptr;
    std::thread worker([&] {
        first = QVNotifier::CurrentNotifier();
        again = QVNotifier::CurrentNotifier();
    });
    worker.join();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, mine);
}

TEST_F(Notifier, MessagesStayOnThePostingThread)
{
    Record(QVNotifier::CurrentNotifier());

    std::thread::id handlerThread;
    int workerMessages = 0;
    std::thread worker([&] {
        // No handler is connected on the worker yet, so this message is dropped: it neither
        // crosses to the main thread's handler nor waits for the next connect. That is why
        // workerMessages ends at 1 and not 2.
        QVNotifier::PostMessage(true, L"from worker, no handler");
        QVNotifier::CurrentNotifier()->ConnectMessage([&](bool, const WString&) {
            ++workerMessages;
            handlerThread = std::this_thread::get_id();
        });
        QVNotifier::PostMessage(false, L"from worker");
    });
    // Read before the join, because a joined std::thread returns the default id.
    const std::thread::id workerId = worker.get_id();
    worker.join();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(workerMessages, 1);
    EXPECT_EQ(handlerThread, workerId);

    QVNotifier::PostMessage(false, L"main");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"main");
    EXPECT_EQ(workerMessages, 1);
}

// A signal holds one handler at most, and a connect replaces only the handler of its own signal.
// Six connects followed by three emits therefore give three calls, one from the later handler of
// each pair.
TEST_F(Notifier, ConnectReplacesTheHandlerOfEachSignal)
{
    QVNotifier* hub = QVNotifier::CurrentNotifier();
    std::vector<std::string> calls;

    auto a = hub->ConnectMessage([&](bool, const WString&) { calls.push_back("message a"); });
    auto b = hub->ConnectMessage([&](bool, const WString&) { calls.push_back("message b"); });
    auto c = hub->ConnectStart([&](bool, const int&, const WString&) { calls.push_back("start c"); });
    auto d = hub->ConnectStart([&](bool, const int&, const WString&) { calls.push_back("start d"); });
    auto e = hub->ConnectFinish([&](int) { calls.push_back("finish e"); });
    auto f = hub->ConnectFinish([&](int) { calls.push_back("finish f"); });

    hub->EmitMessage(false, L"x");
    hub->EmitStart(true, 1, L"x");
    hub->EmitFinish(42);

    EXPECT_EQ(calls, (std::vector<std::string>{"message b", "start d", "finish f"}));
    // The handles from the earlier connects report the replacement too, so a caller can tell that
    // its handler was displaced.
    EXPECT_FALSE(a.connected());
    EXPECT_FALSE(c.connected());
    EXPECT_FALSE(e.connected());
    EXPECT_TRUE(b.connected());
    EXPECT_TRUE(d.connected());
    EXPECT_TRUE(f.connected());
}

// If replacing were a separate disconnect and connect, two threads could both disconnect and then
// both add a handler, and one emission would count 2. The main thread keeps emitting while six
// threads connect 2000 times each, to catch such a moment.
TEST_F(Notifier, ConcurrentConnectsNeverLeaveTwoHandlers)
{
    QVNotifier* hub = QVNotifier::CurrentNotifier();
    constexpr int connecters = 6;
    constexpr int rounds = 2000;
    // Handlers run only on the emitting thread below, so plain counters will do.
    int perEmission = 0;
    int mostPerEmission = 0;
    std::atomic<int> running{connecters};
    // One place more than there are connecters, for the main thread, so that connecting and
    // emitting start together.
    std::barrier sync(connecters + 1);

    std::vector<std::thread> pool;
    for (int t = 0; t < connecters; ++t) {
        pool.emplace_back([&] {
            sync.arrive_and_wait();
            for (int r = 0; r < rounds; ++r)
                hub->ConnectMessage([&](bool, const WString&) { ++perEmission; });
            // Counted down after the thread's last connect, so the emitting loop goes on until no
            // more connects can come.
            --running;
        });
    }
    sync.arrive_and_wait();
    do {
        // Reset for each emission: the limit of 1 applies to a single emission, not to their sum.
        perEmission = 0;
        hub->EmitMessage(false, L"x");
        mostPerEmission = std::max(mostPerEmission, perEmission);
    } while (running.load() > 0);
    for (auto& t : pool)
        t.join();

    EXPECT_LE(mostPerEmission, 1);
    // During the race only an upper limit is checked. With the pool joined, exactly one of the
    // 12000 connected handlers must be left.
    perEmission = 0;
    hub->EmitMessage(false, L"x");
    EXPECT_EQ(perEmission, 1);
}

TEST_F(Notifier, StartAndFinishCarryTheirArguments)
{
    QVNotifier* hub = QVNotifier::CurrentNotifier();
    // The starting values all differ from the emitted ones, so a handler that is not called fails
    // the checks below.
    bool isImport = false;
    int formatId = 0;
    std::wstring fileName;
    int result = 0;
    hub->ConnectStart([&](bool imp, const int& id, const WString& name) {
        isImport = imp;
        formatId = id;
        fileName = name.str();
    });
    hub->ConnectFinish([&](int code) { result = code; });

    hub->EmitStart(true, 1234, L"/data/survey.txt");
    hub->EmitFinish(-9996);

    EXPECT_TRUE(isImport);
    EXPECT_EQ(formatId, 1234);
    EXPECT_EQ(fileName, L"/data/survey.txt");
    EXPECT_EQ(result, -9996);
}

TEST_F(Notifier, LogRecordsBecomeMessagesByLevel)
{
    Record(QVNotifier::CurrentNotifier());
    // Levels are matched exactly, not by range: 5 lies between the delivered levels 0 and 10 and
    // is still dropped. Of the delivered levels only 0 is marked as an error.
    struct { int level; bool delivered; bool isError; } cases[] = {
        {0, true, true}, {10, true, false}, {100, true, false},
        {5, false, false}, {1, false, false}, {-1, false, false}, {1000, false, false},
    };
    for (const auto& c : cases) {
        messages.clear();
        QVNotifier::PostLogRecord(c.level, 12, L"abc");
        if (!c.delivered) {
            EXPECT_TRUE(messages.empty()) << "level " << c.level;
            continue;
        }
        // Stops the test here on a wrong count, since messages[0] must not be read from an empty
        // vector.
        ASSERT_EQ(messages.size(), 1u) << "level " << c.level;
        EXPECT_EQ(messages[0].isError, c.isError) << "level " << c.level;
        EXPECT_EQ(messages[0].text, L"abc (line: 12)") << "level " << c.level;
    }
}

// Text with percent signs must arrive unchanged. Used as a printf format, it would make %d and %ls
// read arguments that do not exist and %n write through one. Empty text is still delivered as a
// message.
TEST_F(Notifier, TextIsNeverUsedAsAFormat)
{
    Record(QVNotifier::CurrentNotifier());
    QVNotifier::PostMessage(true, L"100%s done %d %ls %n");
    QVNotifier::PostLogRecord(10, -3, L"%s%%");
    QVNotifier::PostMessage(false, L"");

    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0].isError);
    EXPECT_EQ(messages[0].text, L"100%s done %d %ls %n");
    EXPECT_EQ(messages[1].text, L"%s%% (line: -3)");
    EXPECT_FALSE(messages[2].isError);
    EXPECT_EQ(messages[2].text, L"");
}

TEST_F(Notifier, ForwardersPostToTheCallingThreadsHub)
{
    Record(QVNotifier::CurrentNotifier());
    QVMessageForwarder messageForwarder;
    QVLogForwarder logForwarder;
    // Calls on the main thread go through the sink interfaces, so they also check that the
    // forwarders override them.
    QVMessageSink& messageSink = messageForwarder;
    QVLogSink& logSink = logForwarder;

    messageSink.OnMessage(true, L"plain");
    logSink.OnLogRecord(100, 7, L"info");
    logSink.OnLogRecord(50, 7, L"dropped");

    int workerMessages = 0;
    std::thread worker([&] {
        QVNotifier::CurrentNotifier()->ConnectMessage([&](bool, const WString&) { ++workerMessages; });
        // Both copies are made from the main thread's forwarders but post to the worker's hub. A
        // forwarder bound to the hub of its creator would add to messages instead.
        QVMessageForwarder copy(messageForwarder);
        copy.OnMessage(false, L"worker");
        QVLogForwarder(logForwarder).OnLogRecord(0, 1, L"worker");
    });
    worker.join();

    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].isError);
    EXPECT_EQ(messages[0].text, L"plain");
    EXPECT_FALSE(messages[1].isError);
    EXPECT_EQ(messages[1].text, L"info (line: 7)");
    EXPECT_EQ(workerMessages, 2);
}

TEST_F(Notifier, DisconnectAllThenConnectAgain)
{
    QVNotifier* hub = QVNotifier::CurrentNotifier();
    int calls = 0;
    auto m = hub->ConnectMessage([&](bool, const WString&) { ++calls; });
    auto s = hub->ConnectStart([&](bool, const int&, const WString&) { ++calls; });
    auto f = hub->ConnectFinish([&](int) { ++calls; });

    hub->DisconnectAll();
    EXPECT_FALSE(m.connected());
    EXPECT_FALSE(s.connected());
    EXPECT_FALSE(f.connected());
    // Emitting with no handler connected does nothing, and the hub can still be connected again
    // afterwards.
    hub->EmitMessage(true, L"x");
    hub->EmitStart(false, 1, L"x");
    hub->EmitFinish(42);
    EXPECT_EQ(calls, 0);

    auto again = hub->ConnectFinish([&](int) { ++calls; });
    hub->EmitFinish(42);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(again.connected());
}

// The first handler replaces itself while it runs. Its successor is not called in that same
// emission, so "1" gives "first" and "2" gives "second". The finish handler then disconnects
// everything, itself included, and "3" reaches nobody.
TEST_F(Notifier, HandlersMayReplaceHandlersWhileCalled)
{
    QVNotifier* hub = QVNotifier::CurrentNotifier();
    std::vector<std::string> calls;
    hub->ConnectMessage([&](bool, const WString&) {
        calls.push_back("first");
        hub->ConnectMessage([&](bool, const WString&) { calls.push_back("second"); });
    });
    hub->ConnectFinish([&](int) { hub->DisconnectAll(); });

    hub->EmitMessage(false, L"1");
    hub->EmitMessage(false, L"2");
    hub->EmitFinish(0);
    hub->EmitMessage(false, L"3");

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Notifier, HandlerExceptionsReachTheEmitter)
{
    QVNotifier::CurrentNotifier()->ConnectMessage(
        [](bool, const WString&) { throw std::runtime_error("handler failed"); });
    EXPECT_THROW(QVNotifier::PostMessage(true, L"x"), std::runtime_error);
    // Level 0 is one that is delivered; a dropped level would not reach the throwing handler.
    EXPECT_THROW(QVNotifier::PostLogRecord(0, 1, L"x"), std::runtime_error);
}

TEST_F(Notifier, DestroyingAHubDisconnectsItsHandlers)
{
    // Declared outside the block so that it can be asked after the hub is destroyed; a connection
    // does not keep its signal alive.
    boost::signals2::connection own;
    {
        QVNotifier hub;
        own = hub.ConnectMessage([](bool, const WString&) {});
        EXPECT_TRUE(own.connected());
    }
    EXPECT_FALSE(own.connected());

    // A thread's hub goes when the thread ends.
    boost::signals2::connection message;
    boost::signals2::connection finish;
    std::thread worker([&] {
        QVNotifier* hub = QVNotifier::CurrentNotifier();
        message = hub->ConnectMessage([](bool, const WString&) {});
        finish = hub->ConnectFinish([](int) {});
    });
    worker.join();
    EXPECT_FALSE(message.connected());
    EXPECT_FALSE(finish.connected());
}

// Constructing a hub does not make it the current one of the thread: posting still goes to the
// thread's own hub, and this one hears only what is emitted on it directly.
TEST_F(Notifier, OwnHubIsNotTheThreadsHub)
{
    Record(QVNotifier::CurrentNotifier());
    QVNotifier own;
    int ownCalls = 0;
    own.ConnectMessage([&](bool, const WString&) { ++ownCalls; });

    QVNotifier::PostMessage(false, L"posted");
    EXPECT_EQ(ownCalls, 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_NE(QVNotifier::CurrentNotifier(), &own);
}

/*
 * Runs zvl threads through their handles, from CreateThread over ResumeThread and JoinThread to
 * CloseThread. The thread functions report through a Probe or a flag, and refused calls show in
 * the return value. Joining does not release the handle, so a joined thread is still closed
 * afterwards.
 */
#include "zvlutils/Thread.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Written by CountRun on the new thread. The counter is atomic and can be read at any time; the
// name is a plain string, so tests read it only after JoinThread has returned.
struct Probe
{
    std::atomic<int> runs{0};
    std::string name;
};

int CountRun(void* arg)
{
    auto* probe = static_cast<Probe*>(arg);
    // Linux keeps at most 16 bytes of a thread name with its terminator, and pthread_getname_np
    // fails on a smaller buffer.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    probe->name = name;
    ++probe->runs;
    return 42;
}

int Throws(void*)
{
    throw std::runtime_error("boom");
}

} // namespace

TEST(Thread, SuspendedThreadRunsOnlyAfterResume)
{
    Probe probe;
    zvl::ThreadHandle h = zvl::CreateThread("test", 1, "exportFunction", &CountRun, &probe,
                                            zvl::ThreadCreateSuspended, 0);
    ASSERT_NE(h, zvl::InvalidThreadHandle);
    EXPECT_TRUE(zvl::PrepareThread(h));
    // Gives a thread that started too early time to show up in the counter.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(probe.runs.load(), 0);
    int result = 0;
    EXPECT_FALSE(zvl::JoinThread(h, &result));  // would wait forever
    EXPECT_EQ(result, 0);

    // 1 means this call started the thread, 0 that it was already resumed. An invalid handle gives
    // -1.
    EXPECT_EQ(zvl::ResumeThread(h), 1);
    EXPECT_EQ(zvl::ResumeThread(h), 0);
    ASSERT_TRUE(zvl::JoinThread(h, &result));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_EQ(probe.name, "exportFunction");
    EXPECT_FALSE(zvl::JoinThread(h, &result));
    EXPECT_FALSE(zvl::PrepareThread(h));
    EXPECT_TRUE(zvl::CloseThread(h));
}

TEST(Thread, NameIsCutToWhatTheSystemKeeps)
{
    // 15 bytes remain for the name: the second one has 21 and loses six. The third has 16, and a
    // cut at 15 would split its last character, so 14 are kept.
    struct Case
    {
        const char* given;
        const char* kept;
    } cases[] = {
        {"ImportFunction", "ImportFunction"},
        {"averyveryverylongname", "averyveryverylo"},
        // 14 ASCII bytes and a two-byte character: the character does not fit whole.
        {"abcdefghijklmn\xc3\xa9", "abcdefghijklmn"},
    };
    for (const Case& c : cases) {
        Probe probe;
        zvl::ThreadHandle h = zvl::CreateThread("test", 2, c.given, &CountRun, &probe, zvl::ThreadStartAtOnce, 0);
        ASSERT_NE(h, zvl::InvalidThreadHandle);
        ASSERT_TRUE(zvl::JoinThread(h));
        EXPECT_EQ(probe.name, c.kept);
        zvl::CloseThread(h);
    }
}

TEST(Thread, ClosingAnUnresumedThreadEndsItWithoutRunning)
{
    Probe probe;
    zvl::ThreadHandle h = zvl::CreateThread("test", 3, "never", &CountRun, &probe, zvl::ThreadCreateSuspended, 0);
    ASSERT_NE(h, zvl::InvalidThreadHandle);
    // The probe lives on this stack, so a thread that still ran after the close could write to an
    // object that is gone.
    EXPECT_TRUE(zvl::CloseThread(h));
    EXPECT_EQ(probe.runs.load(), 0);
}

TEST(Thread, ClosingARunningThreadLetsItFinish)
{
    // Static because the closed thread cannot be joined and might outlive this test. The reset
    // below matters when the test is repeated in one process.
    static std::atomic<bool> done{false};
    done = false;
    auto slow = [](void*) -> int {
        std::this_thread::sleep_for(30ms);
        done = true;
        return 0;
    };
    zvl::ThreadHandle h = zvl::CreateThread("test", 4, "slow", slow, nullptr, zvl::ThreadStartAtOnce, 0);
    ASSERT_NE(h, zvl::InvalidThreadHandle);
    EXPECT_TRUE(zvl::CloseThread(h));
    // Waits at most 200 times 5 ms, one second, for a thread that needs about 30 ms.
    for (int i = 0; i < 200 && !done; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(done.load());
}

TEST(Thread, ExceptionIsCaughtAtTheThreadBoundary)
{
    qvtest::LogCapture cap;
    zvl::ThreadHandle h = zvl::CreateThread("IExporter", 48, "thrower", &Throws, nullptr, zvl::ThreadStartAtOnce, 0);
    ASSERT_NE(h, zvl::InvalidThreadHandle);
    int result = 0;
    ASSERT_TRUE(zvl::JoinThread(h, &result));
    EXPECT_EQ(result, zvl::ThreadResultException);
    EXPECT_EQ(cap.Count("zvlutils/Thread", 90), 1u);
    // The first two arguments of CreateThread come back in the message, so the log tells who
    // created the thread that threw.
    EXPECT_TRUE(cap.HasMessage(L"IExporter:48"));
    zvl::CloseThread(h);
}

TEST(Thread, InvalidHandlesAndArgumentsAreRefused)
{
    EXPECT_EQ(zvl::CreateThread("test", 5, "none", nullptr, nullptr, 0, 0), zvl::InvalidThreadHandle);
    int local = 0;
    // The address of a local is neither null nor the invalid value, so checking for those two
    // alone would not refuse it.
    const zvl::ThreadHandle bogus[] = {zvl::InvalidThreadHandle, 0, reinterpret_cast<zvl::ThreadHandle>(&local)};
    for (zvl::ThreadHandle h : bogus) {
        EXPECT_FALSE(zvl::PrepareThread(h));
        EXPECT_EQ(zvl::ResumeThread(h), -1);
        EXPECT_FALSE(zvl::JoinThread(h));
        EXPECT_FALSE(zvl::CloseThread(h));
    }
    Probe probe;
    zvl::ThreadHandle h = zvl::CreateThread("test", 6, "closed", &CountRun, &probe, zvl::ThreadCreateSuspended, 0);
    ASSERT_TRUE(zvl::CloseThread(h));
    EXPECT_EQ(zvl::ResumeThread(h), -1);  // a closed handle names no thread
    EXPECT_EQ(probe.runs.load(), 0);
}

TEST(Thread, StackSizeIsHonouredOrRaisedToTheMinimum)
{
    Probe probe;
    // A stack of one byte is below what pthreads accepts, so the size has to be raised for the
    // thread to start.
    zvl::ThreadHandle h = zvl::CreateThread("test", 7, "small", &CountRun, &probe, zvl::ThreadStartAtOnce, 1);
    ASSERT_NE(h, zvl::InvalidThreadHandle);
    EXPECT_TRUE(zvl::JoinThread(h));
    EXPECT_EQ(probe.runs.load(), 1);
    zvl::CloseThread(h);
}

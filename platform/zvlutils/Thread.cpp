/*
 * Runs procedures on POSIX threads behind handles that are the addresses of reference-counted
 * state blocks. CreateThread registers a block and starts Trampoline, which waits at the gate,
 * runs the procedure and stores its result. The other calls look the handle up in a registry under
 * one mutex, then work under the block's own mutex. A handle can be joined once, and CloseThread
 * gives up its reference whether or not it was joined.
 */
#include "zvlutils/Thread.h"

#include "zvlutils/Log.h"

#include <cxxabi.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <unordered_set>

namespace zvl {

namespace {

constexpr const char* kLogSource = "zvlutils/Thread";
constexpr int kLogThrown = 90;
constexpr std::size_t kMaxNameBytes = 15;

enum class Gate
{
    Closed,     // created suspended, not resumed yet
    Open,       // the procedure may run
    Cancelled,  // closed before it was resumed: end without running
};

struct ThreadState
{
    std::mutex mutex;
    std::condition_variable changed;
    Gate gate = Gate::Closed;
    bool joined = false;

    ThreadProc proc = nullptr;
    void* argument = nullptr;
    std::string source;
    int line = 0;
    std::string name;

    pthread_t thread{};
    int result = 0;
    // One reference for the handle, one for the running thread.
    std::atomic<int> references{2};
};

void Release(ThreadState* state)
{
    // Acquire-release ordering makes the other holder's last writes visible before the block is
    // deleted.
    if (state->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete state;
}

std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}

std::unordered_set<ThreadState*>& Registry()
{
    static std::unordered_set<ThreadState*> live;
    return live;
}

// The pointer is only compared with the registered ones, never followed, so an unknown handle
// gives null.
ThreadState* Find(ThreadHandle handle)
{
    if (handle == InvalidThreadHandle || handle == 0)
        return nullptr;
    auto* state = reinterpret_cast<ThreadState*>(handle);
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return Registry().count(state) ? state : nullptr;
}

// The name cut to what the system keeps, never inside a UTF-8 sequence.
std::string ThreadNameOf(const char* name)
{
    std::string text = name ? name : "";
    if (text.size() <= kMaxNameBytes)
        return text;
    std::size_t cut = kMaxNameBytes;
    // text[cut] is the first byte to be dropped; if it continues a sequence, the cut moves back to
    // the lead byte. With 14 ASCII letters and a two-byte character, the cut goes from 15 to 14.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

void* Trampoline(void* raw)
{
    auto* state = static_cast<ThreadState*>(raw);
    // Named by the thread itself, so the name is in place before the body can run.
    if (!state->name.empty())
        pthread_setname_np(pthread_self(), state->name.c_str());
    bool run;
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        // The condition is tested before sleeping, so a resume that comes before the thread gets
        // here is not missed.
        state->changed.wait(lock, [state] { return state->gate != Gate::Closed; });
        run = state->gate == Gate::Open;
    }
    if (run) {
        // Preset so that a procedure that throws leaves this value as the thread's result.
        int result = ThreadResultException;
        try {
            result = state->proc(state->argument);
        } catch (abi::__forced_unwind&) {
            // With glibc, pthread_exit and cancellation unwind by this exception. If the catch-all
            // below swallowed it, the process would be aborted.
            throw;
        } catch (const std::exception& e) {
            zvl_err_log(kLogSource, kLogThrown, "exception in thread %s created at %s:%d: %s",
                        state->name.c_str(), state->source.c_str(), state->line, e.what());
        } catch (...) {
            zvl_err_log(kLogSource, kLogThrown, "exception in thread %s created at %s:%d",
                        state->name.c_str(), state->source.c_str(), state->line);
        }
        state->result = result;
    }
    Release(state);
    return nullptr;
}

} // namespace

ThreadHandle CreateThread(const char* source, int line, const char* name, ThreadProc proc, void* argument,
                          unsigned flags, unsigned stackSize)
{
    if (!proc)
        return InvalidThreadHandle;

    auto* state = new ThreadState;
    state->proc = proc;
    state->argument = argument;
    state->source = source ? source : "";
    state->line = line;
    state->name = ThreadNameOf(name);
    // Needs no lock, as no other thread can reach the block yet.
    state->gate = (flags & ThreadCreateSuspended) ? Gate::Closed : Gate::Open;

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        delete state;
        return InvalidThreadHandle;
    }
    // Zero keeps the system's default size. Smaller requests are raised to the minimum, because
    // pthread_attr_setstacksize refuses a size below it.
    if (stackSize != 0)
        pthread_attr_setstacksize(&attr, std::max<std::size_t>(stackSize, PTHREAD_STACK_MIN));
    {
        // Registered before the thread exists, so that a handle never outlives its entry.
        std::lock_guard<std::mutex> lock(RegistryMutex());
        Registry().insert(state);
    }
    const int rc = pthread_create(&state->thread, &attr, &Trampoline, state);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        // Without a thread, no second reference is in use, so the block is deleted directly once
        // its entry is gone.
        Registry().erase(state);
        delete state;
        return InvalidThreadHandle;
    }
    return reinterpret_cast<ThreadHandle>(state);
}

bool PrepareThread(ThreadHandle handle)
{
    ThreadState* state = Find(handle);
    if (!state)
        return false;
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->gate == Gate::Closed;
}

// Answers 1 when this call opened the gate, 0 when it was no longer closed, and -1 for an unknown
// handle.
int ResumeThread(ThreadHandle handle)
{
    ThreadState* state = Find(handle);
    if (!state)
        return -1;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->gate != Gate::Closed)
            return 0;
        state->gate = Gate::Open;
    }
    state->changed.notify_all();
    return 1;
}

bool JoinThread(ThreadHandle handle, int* result)
{
    ThreadState* state = Find(handle);
    if (!state)
        return false;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->gate != Gate::Open || state->joined)
            return false;
        // Claimed under the lock, since joining a pthread twice is undefined. The wait itself is
        // done after unlocking, because Trampoline needs the same mutex to pass the gate.
        state->joined = true;
    }
    if (pthread_join(state->thread, nullptr) != 0)
        return false;
    // Trampoline stored the result before the thread ended, so it is complete once the join
    // returns.
    if (result)
        *result = state->result;
    return true;
}

bool CloseThread(ThreadHandle handle)
{
    ThreadState* state = Find(handle);
    if (!state)
        return false;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        // Removed first, so later lookups no longer find this handle.
        Registry().erase(state);
    }
    bool cancelled = false;
    bool joined;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->gate == Gate::Closed) {
            state->gate = Gate::Cancelled;
            cancelled = true;
        }
        joined = state->joined;
        // Taken together with the old value, so that a thread is either joined or detached, not
        // both.
        state->joined = true;
    }
    if (cancelled) {
        state->changed.notify_all();
        // A suspended thread cannot have been joined, and it ends without running its procedure,
        // so this wait is short.
        pthread_join(state->thread, nullptr);
    } else if (!joined) {
        // The procedure keeps running, and the thread's own reference keeps the block alive until
        // Trampoline releases it.
        pthread_detach(state->thread);
    }
    Release(state);
    return true;
}

} // namespace zvl

#pragma once

#include "zvlutils/Export.h"

#include <cstdint>

namespace zvl {

// A thread handle: pointer-sized, InvalidThreadHandle when there is no thread.
using ThreadHandle = std::intptr_t;
inline constexpr ThreadHandle InvalidThreadHandle = -1;

// A thread procedure: takes the argument given at creation, answers the thread's result.
using ThreadProc = int (*)(void* argument);

enum ThreadCreationFlags : unsigned
{
    ThreadStartAtOnce = 0,
    // The thread waits before its procedure until ResumeThread is called.
    ThreadCreateSuspended = 4,
};

// Result of a thread whose procedure let an exception escape (the exception ends there).
inline constexpr int ThreadResultException = -1;

// Creates a thread running proc(argument). source and line name the creating site (used in the
// log record when the procedure throws). The name is given to the thread, cut to the 15 bytes the
// system keeps, on a character boundary. With ThreadCreateSuspended the procedure does not run
// before ResumeThread. stackSize 0 takes the default. Answers the handle, which the caller owns and
// releases with CloseThread, or InvalidThreadHandle when no thread was created (also for a null
// procedure).
ZVLUTILS_API ThreadHandle CreateThread(const char* source, int line, const char* name, ThreadProc proc,
                                       void* argument, unsigned flags, unsigned stackSize);

// Called on a new suspended thread before it is resumed. True when the handle names a thread that
// has not started yet; there is nothing further to set up on this platform.
ZVLUTILS_API bool PrepareThread(ThreadHandle handle);

// Starts a suspended thread. Answers the previous suspend count: 1 when the thread was suspended
// and now runs, 0 when it was running already, -1 for a handle that names no thread.
ZVLUTILS_API int ResumeThread(ThreadHandle handle);

// Waits for the thread to end and answers its result in result (when not null). False, at once,
// for a handle that names no thread, for a thread that was never resumed (it would wait forever)
// and for a thread already joined; result is then left alone.
ZVLUTILS_API bool JoinThread(ThreadHandle handle, int* result = nullptr);

// Releases the handle. A thread that was never resumed ends without running its procedure; a
// running thread goes on alone and releases its own resources when it ends. False for a handle
// that names no thread. The handle must not be used afterwards.
ZVLUTILS_API bool CloseThread(ThreadHandle handle);

} // namespace zvl

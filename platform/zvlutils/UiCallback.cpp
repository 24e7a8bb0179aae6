/*
 * Holds the host's callback in one atomic slot and answers with a refusing built-in one while that
 * slot is null.
 */
#include "zvlutils/UiCallback.h"

#include <atomic>

namespace zvl {

namespace {

class DefaultUiCallback final : public UiCallback
{
public:
    int Ask(const WString&, int) override { return UiReplyNo; }
};

std::atomic<UiCallback*>& Slot() noexcept
{
    static std::atomic<UiCallback*> slot{nullptr};
    return slot;
}

} // namespace

UiCallback::~UiCallback() = default;

UiCallback& GetUiCallback() noexcept
{
    // Handed out without being stored in the slot, which stays null while this one serves.
    static DefaultUiCallback fallback;
    if (UiCallback* installed = Slot().load(std::memory_order_acquire))
        return *installed;
    return fallback;
}

UiCallback* SetUiCallback(UiCallback* callback) noexcept
{
    return Slot().exchange(callback, std::memory_order_acq_rel);
}

} // namespace zvl

#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

namespace zvl {

// Replies of a question to the user.
enum UiReply : int
{
    UiReplyOk = 1,
    UiReplyCancel = 2,
    UiReplyAbort = 3,
    UiReplyRetry = 4,
    UiReplyIgnore = 5,
    UiReplyYes = 6,
    UiReplyNo = 7,
};

// Kinds of question.
enum UiQuestion : int
{
    UiQuestionYesNo = 0,
};

// The host's way of asking the user. The library only asks; the host decides how.
class ZVLUTILS_API UiCallback
{
public:
    virtual ~UiCallback();
    // Shows the question and answers the user's reply (a UiReply).
    virtual int Ask(const WString& question, int kind) = 0;
};

// The installed callback, never null. Without a host callback a non-interactive default answers
// every question with the refusing reply (UiReplyNo), so nothing is done that the user was not
// asked about.
ZVLUTILS_API UiCallback& GetUiCallback() noexcept;
// Installs the host's callback (null restores the default) and answers the previous host callback
// (null when the default was in place). Not owned: the host keeps it alive while installed.
ZVLUTILS_API UiCallback* SetUiCallback(UiCallback* callback) noexcept;

} // namespace zvl

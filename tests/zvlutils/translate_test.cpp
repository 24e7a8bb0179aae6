/*
 * Looks up display text through one replaceable translator and puts questions to one replaceable
 * host callback, then checks what both give when nothing is installed. The small fakes here record
 * what they were asked, so a test can see the key or question as it arrived. Installed pointers
 * are shared between tests: several expect to start with none, so each test that sets one also
 * takes it out again.
 */
#include "zvlutils/Translate.h"
#include "zvlutils/UiCallback.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using zvl::WString;

namespace {

// Answers on an exact match of the whole key, context included. On a miss it returns false and
// leaves `text` alone.
class MapTranslator : public zvl::Translator
{
public:
    std::map<WString, WString> texts;
    // Mutable because the overridden Translate is const yet has to count, misses included.
    mutable int calls = 0;
    bool Translate(const WString& key, WString& text) const override
    {
        ++calls;
        auto it = texts.find(key);
        if (it == texts.end())
            return false;
        text = it->second;
        return true;
    }
};

class ThrowingTranslator : public zvl::Translator
{
public:
    bool Translate(const WString&, WString&) const override { throw std::runtime_error("broken"); }
};

// Installs a translator for one test.
struct Installed
{
    // What SetTranslator returned; the destructor puts it back, even when a failed ASSERT leaves
    // the test early.
    zvl::Translator* previous;
    explicit Installed(zvl::Translator* t) : previous(zvl::SetTranslator(t)) {}
    ~Installed() { zvl::SetTranslator(previous); }
};

// Keeps the last question and its kind, and answers with whatever the test put in `reply`.
class RecordingUi : public zvl::UiCallback
{
public:
    int reply = zvl::UiReplyYes;
    WString asked;
    int kind = -1;
    int Ask(const WString& question, int k) override
    {
        asked = question;
        kind = k;
        return reply;
    }
};

} // namespace

TEST(Translate, IdentityWithoutTranslatorStripsTheContext)
{
    ASSERT_EQ(zvl::GetTranslator(), nullptr);
    struct Case
    {
        const wchar_t* key;
        const wchar_t* shown;
    } cases[] = {
        {L"N@@text custom common coords", L"N"},
        {L"Stake Reports", L"Stake Reports"},
        {L"str@@Geocomp Files (*.str)", L"str"},
        {L"a@@b@@c", L"a"},
        {L"@@context only", L""},
        {L"single @ sign", L"single @ sign"},
        {L"", L""},
    };
    // The cut falls at the first "@@": "a@@b@@c" shows "a", and a key that starts with it shows
    // nothing. A single "@" is ordinary text.
    for (const Case& c : cases) {
        EXPECT_EQ(zvl::Translate(c.key), WString(c.shown)) << WString(c.key).ToUtf8();
        EXPECT_EQ(zvl::StripTranslationContext(c.key), WString(c.shown));
    }
}

TEST(Translate, InstalledTranslatorGetsTheWholeKey)
{
    MapTranslator t;
    t.texts[L"N@@text custom common coords"] = L"Nord";
    t.texts[L"Name"] = L"Nom";
    Installed installed(&t);
    EXPECT_EQ(zvl::GetTranslator(), &t);

    EXPECT_EQ(zvl::Translate(L"N@@text custom common coords"), WString(L"Nord"));
    EXPECT_EQ(zvl::Translate(L"Name"), WString(L"Nom"));
    // Unknown keys fall back to the key without its context.
    EXPECT_EQ(zvl::Translate(L"E@@text custom common coords"), WString(L"E"));
    // One call per lookup, the unknown key included.
    EXPECT_EQ(t.calls, 3);

    // Asks the translator directly, without the fallback of zvl::Translate, so the miss itself is
    // visible.
    WString text = L"unchanged";
    EXPECT_FALSE(zvl::GetTranslator()->Translate(L"Unknown", text));
    EXPECT_EQ(text, WString(L"unchanged"));
}

TEST(Translate, ThrowingTranslatorCountsAsNotKnowingTheKey)
{
    ThrowingTranslator t;
    Installed installed(&t);
    // The exception must not reach the caller; the key's own text "X" is shown instead.
    EXPECT_EQ(zvl::Translate(L"X@@text custom common coords"), WString(L"X"));
}

TEST(Translate, SetTranslatorAnswersThePreviousOne)
{
    // Both are still alive when the last call clears the pointer, so no dangling translator is
    // left for later tests.
    MapTranslator a, b;
    EXPECT_EQ(zvl::SetTranslator(&a), nullptr);
    EXPECT_EQ(zvl::SetTranslator(&b), &a);
    EXPECT_EQ(zvl::SetTranslator(nullptr), &b);
    EXPECT_EQ(zvl::GetTranslator(), nullptr);
}

TEST(UiCallback, DefaultRefusesAndHostCallbackAnswers)
{
    // With no callback installed there is still an object to ask, and its answer is no, so nothing
    // is overwritten unasked.
    EXPECT_EQ(zvl::GetUiCallback().Ask(L"File x already exists. Overwrite?", zvl::UiQuestionYesNo), zvl::UiReplyNo);

    RecordingUi ui;
    EXPECT_EQ(zvl::SetUiCallback(&ui), nullptr);
    // The literals 6, 0 and 2 here and below pin the numeric values behind UiReplyYes,
    // UiQuestionYesNo and UiReplyCancel.
    EXPECT_EQ(zvl::GetUiCallback().Ask(L"Overwrite?", zvl::UiQuestionYesNo), 6);
    EXPECT_EQ(ui.asked, WString(L"Overwrite?"));
    EXPECT_EQ(ui.kind, 0);
    ui.reply = zvl::UiReplyCancel;
    EXPECT_EQ(zvl::GetUiCallback().Ask(L"Again?", 0), 2);

    // Must come before `ui` goes out of scope, as the callback is held by pointer.
    EXPECT_EQ(zvl::SetUiCallback(nullptr), &ui);
    EXPECT_EQ(zvl::GetUiCallback().Ask(L"Overwrite?", 0), zvl::UiReplyNo);
}

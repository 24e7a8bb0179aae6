/*
 * Exercises observation sessions, which come in two kinds behind one base: kind 0 stores an
 * optional number, kind 1 a settings holder. Operations of the other kind return false and log.
 * Sessions also carry references to numbered items, which a QVDataCloner redirects to the target
 * data and from which a shot takes its text. A session list owns its sessions, keeps them in name
 * order and copies them in depth.
 */
#include "qvObjects/QVObsSession.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using zvl::WString;
using namespace zvl::qv;

namespace {

const char* const kSource = "qvObjects/QVObsSession";

// Smallest item with a text. Clone is needed because the cloner has to make a second one of the
// same type for the target data.
class TextItem : public QVNumberedItem
{
public:
    explicit TextItem(const wchar_t* text) : m_text(text) {}
    QVNumberedItem* Clone() const override { return new TextItem(*this); }
    const WString& GetText() const override { return m_text; }

private:
    WString m_text;
};

} // namespace

TEST(ObsSession, KindSpecificOperationsRefuseOnTheOtherKind)
{
    qvtest::LogCapture log;
    QVValueObsSession value;
    QVSettingsObsSession settings;
    QVSessionSettingsHolder holder;
    QVOptionalDouble number(2.5);
    EXPECT_FALSE(value.GetSettings(holder));
    EXPECT_FALSE(value.SetSettings(holder));
    EXPECT_FALSE(settings.GetValue(number));
    EXPECT_FALSE(settings.SetValue(number));
    // Each of the four refused calls leaves exactly one entry, told apart by its number.
    for (int line : {137, 142, 147, 152})
        EXPECT_EQ(log.Count(kSource, line), 1u) << line;

    // Kind 0: only a present value is stored.
    QVOptionalDouble out;
    EXPECT_FALSE(value.GetValue(out));
    // An empty optional is refused and not treated as a way to clear the value.
    EXPECT_FALSE(value.SetValue(QVOptionalDouble()));
    EXPECT_FALSE(value.GetValue(out));
    EXPECT_TRUE(value.SetValue(number));
    ASSERT_TRUE(value.GetValue(out));
    EXPECT_EQ(out.GetValue(), 2.5);
    std::uint32_t integer = 0;
    // SetInt fails on a value session, yet GetInt succeeds and returns 0xFFFFFFFF, so its result
    // alone does not show that a number was stored.
    EXPECT_FALSE(value.SetInt(5));
    ASSERT_TRUE(value.GetInt(integer));
    EXPECT_EQ(integer, 0xFFFFFFFFu);

    // Kind 1: the holder is copied in and out, an empty one included.
    ASSERT_TRUE(settings.GetInt(integer));
    EXPECT_EQ(integer, 0xFFFFFFFFu);
    EXPECT_TRUE(settings.SetInt(5));
    ASSERT_TRUE(settings.GetInt(integer));
    EXPECT_EQ(integer, 5u);
    EXPECT_FALSE(settings.GetSettings(holder));
    EXPECT_TRUE(settings.SetSettings(QVSessionSettingsHolder()));
    // Put in so that the next read has something to overwrite: GetSettings must replace the whole
    // holder, leaving it empty again.
    holder.SetValueB(3);
    ASSERT_TRUE(settings.GetSettings(holder));
    EXPECT_FALSE(holder.HasSettings());
}

TEST(ObsSession, SettingsHolderFields)
{
    QVSessionSettingsHolder holder;
    std::uint32_t out = 7;
    double real = 1.0;
    // A failed read leaves the output untouched, which is why it still holds 7.
    EXPECT_FALSE(holder.GetValueA(out));
    EXPECT_EQ(out, 7u);
    EXPECT_FALSE(holder.GetOptionH().has_value());
    // The first write creates the settings, and from then on fields that were not written read as
    // their defaults, 0xFFFFFFFF or 0.0, instead of failing.
    holder.SetOptionH(4u);
    ASSERT_TRUE(holder.HasSettings());
    EXPECT_EQ(holder.GetOptionH(), 4u);
    ASSERT_TRUE(holder.GetValueA(out));
    EXPECT_EQ(out, 0xFFFFFFFFu);
    ASSERT_TRUE(holder.GetValueG(out));
    EXPECT_EQ(out, 0xFFFFFFFFu);
    ASSERT_TRUE(holder.GetValueE(real));
    EXPECT_EQ(real, 0.0);
    holder.SetValueE(2.5);
    holder.SetValueD(9);
    // Clears this option alone; the settings and the other fields stay.
    holder.SetOptionH(std::nullopt);
    EXPECT_FALSE(holder.GetOptionH().has_value());
    ASSERT_TRUE(holder.GetValueE(real));
    EXPECT_EQ(real, 2.5);
    ASSERT_TRUE(holder.GetValueD(out));
    EXPECT_EQ(out, 9u);
}

TEST(ObsSession, CopyTakesValueSettingsAndClonedReferences)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    QVNumberedItem* item = source.AddNumberedObject(4, new TextItem(L"crew"));

    QVSettingsObsSession settings;
    settings.SetName(WString(L"S"));
    QVSessionSettingsHolder holder;
    holder.SetValueC(6);
    settings.SetSettings(holder);
    settings.SetFirstReference(item);

    QVDataCloner cloner(&source, &target);
    QVSettingsObsSession copy;
    // The cloner gives the target its own item under the same number 4 and points the copied
    // session at it. The second reference was null and remains null.
    copy.CopyFrom(settings, &cloner);
    QVSessionSettingsHolder got;
    ASSERT_TRUE(copy.GetSettings(got));
    std::uint32_t out = 0;
    ASSERT_TRUE(got.GetValueC(out));
    EXPECT_EQ(out, 6u);
    ASSERT_NE(copy.GetFirstReference(), nullptr);
    EXPECT_NE(copy.GetFirstReference(), item);
    EXPECT_EQ(copy.GetFirstReference(), target.FindNumberedObject(4));
    EXPECT_EQ(copy.GetSecondReference(), nullptr);

    QVSettingsObsSession plain;
    // Without a cloner there is no target to copy into, so both sessions refer to the same item.
    plain.CopyFrom(settings, nullptr);
    EXPECT_EQ(plain.GetFirstReference(), item);

    QVValueObsSession value;
    value.SetValue(QVOptionalDouble(1.25));
    std::unique_ptr<QVObsSession> clone(value.Clone());
    QVOptionalDouble number;
    ASSERT_TRUE(clone->GetValue(number));
    EXPECT_EQ(number.GetValue(), 1.25);
}

TEST(ObsSession, RecordTextComesFromTheSessionsFirstReference)
{
    QVTSShot shot;
    shot.SetText(WString(L"own"));
    EXPECT_EQ(shot.GetText(), WString(L"own"));
    QVValueObsSession session;
    // A session without a first reference does not hide the shot's own text. The reference is
    // looked up on each GetText, so setting it after attaching the session still takes effect.
    shot.SetSession(&session);
    EXPECT_EQ(shot.GetText(), WString(L"own"));
    TextItem item(L"crew");
    session.SetFirstReference(&item);
    EXPECT_EQ(shot.GetText(), WString(L"crew"));
}

TEST(ObsSessionList, CopiesOwnTheirSessions)
{
    QVObsSessionList list;
    QVEquipmentInfo equipment;
    equipment.text1 = WString(L"KEY");
    for (const wchar_t* name : {L"B", L"A", L"C"})
    {
        // Only A is of kind 1. As the three sessions share one key, the kind passed to FindByKey
        // decides which of them can match.
        QVObsSession* session = name[0] == L'A' ? static_cast<QVObsSession*>(new QVSettingsObsSession())
                                                : static_cast<QVObsSession*>(new QVValueObsSession());
        session->SetName(WString(name));
        session->SetEquipment(equipment);
        list.Add(session);
    }
    QVObsSessionList copy(list);
    ASSERT_EQ(copy.GetSessionCount(), 3);
    // Added as B, A, C, but A comes first because the list orders by name.
    EXPECT_EQ(copy.GetSession(0)->GetName(), WString(L"A"));
    EXPECT_EQ(copy.GetSession(2)->GetName(), WString(L"C"));
    EXPECT_NE(copy.GetSession(0), list.GetSession(0));
    EXPECT_EQ(copy.FindByKey(1, WString(L"KEY")), copy.GetSession(0));
    EXPECT_EQ(copy.FindByKey(0, WString(L"KEY"))->GetKind(), 0u);
    // Names must match in full: "AB" begins with an existing name and is still not found.
    EXPECT_EQ(copy.FindByName(WString(L"AB")), nullptr);

    QVObsSessionList assigned;
    assigned.Add(new QVValueObsSession());
    assigned = list;
    EXPECT_EQ(assigned.GetSessionCount(), 3);
    // Self assignment must not delete the sessions before copying them.
    assigned = assigned;
    EXPECT_EQ(assigned.GetSessionCount(), 3);
    EXPECT_NE(assigned.FindByName(WString(L"B")), list.FindByName(WString(L"B")));
}

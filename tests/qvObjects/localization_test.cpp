/*
 * Exercises a localization: its numeric parameters, fixed scale, datum, grid and geoid records,
 * and the list of point pairs it owns. The tests turn mainly on ownership. Pairs, their points and
 * their observations are deep-copied, while datum, grid and geoid records are shared between
 * copies. That sharing also drives equality, which compares datum, grid and pairs by identity, so
 * a clone without pairs equals its source and one with pairs does not. The last tests follow point
 * codes from a list through a localization to the observation of one pair.
 */
#include "qvObjects/QVLocalization.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvUtils/QVDataCloner.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <cmath>
#include <limits>

using zvl::WString;
using namespace zvl::qv;
using namespace zvl::qv::cs_utils;

namespace {

const double kPi = 3.141592653589793;

// The pair takes over the new point, and the caller must pass the pair to AddPair or delete it.
// The used argument sets only the second of the three use flags.
QVLocalizationPair* MakePair(const wchar_t* name, bool used, double x)
{
    auto* pair = new QVLocalizationPair();
    pair->SetName(name);
    pair->SetUseFlags(false, used, false);
    pair->SetLocalPoint(new QVCoordTriple(x, 2.0, 3.0));
    return pair;
}

// The returned observation belongs to the pair it is given to through SetObservation.
QVGnssObservation* MakeObservation(const wchar_t* name)
{
    auto* obs = new QVGnssObservation();
    obs->SetName(name);
    obs->SetSolutionType(QVSolutionFixed);
    obs->SetCoordinates1(new QVCoordTriple(1.0, 2.0, 3.0));
    return obs;
}

// Makes one code per text, with the text as its first value, so GetValueText(0) reads it back.
void AddCodes(QVPointCodeList& codes, std::initializer_list<const wchar_t*> texts)
{
    for (const wchar_t* text : texts) {
        auto* code = new QVPointCode();
        code->AddValue(WString(text));
        codes.AddCode(code);
    }
}

} // namespace

TEST(Localization, Defaults)
{
    QVLocalization loc;
    for (int i = 0; i < QVLocalization::ParameterCount; ++i)
        EXPECT_EQ(loc.GetParameter(i), 0.0);
    EXPECT_FALSE(loc.IsFixedScale());
    EXPECT_EQ(loc.GetFixedScale(), 1.0);
    EXPECT_EQ(loc.GetPairCount(), 0);
    EXPECT_FALSE(loc.HasGrid());
    EXPECT_FALSE(loc.HasGeoid());
    ASSERT_TRUE(loc.HasDatum());
    EXPECT_EQ(loc.GetDatumName().Compare(L"WGS84"), 0);
    // Starting at -1 shows that both results are really written. The scale is 0 and not the fixed
    // scale of 1, because the fixed scale counts only while its flag is on.
    double angle = -1.0, scale = -1.0;
    loc.GetAngleAndScale(angle, scale);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(scale, 0.0);
}

TEST(Localization, AngleAndScale)
{
    QVLocalization loc;
    loc.SetAngleAndScale(kPi / 2, 2.0);
    // Parameter 2 holds scale * cos(angle) and parameter 3 scale * sin(angle). The cosine of a
    // rounded pi / 2 is not exactly zero, hence the tolerance.
    EXPECT_NEAR(loc.GetParameter(2), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(loc.GetParameter(3), 2.0);
    double angle = 0.0, scale = 0.0;
    loc.GetAngleAndScale(angle, scale);
    EXPECT_DOUBLE_EQ(angle, kPi / 2);
    EXPECT_DOUBLE_EQ(scale, 2.0);

    loc.SetParameter(2, 1.0);
    loc.SetParameter(3, -1.0);
    loc.GetAngleAndScale(angle, scale);
    // The angle is brought into the positive range: (1, -1) points to -pi / 4, which is reported
    // as 7 * pi / 4. The scale is the length of that vector, the root of 2.
    EXPECT_DOUBLE_EQ(angle, 7 * kPi / 4);
    EXPECT_DOUBLE_EQ(scale, std::sqrt(2.0));

    loc.SetFixedScale(true, 1.5);
    loc.GetAngleAndScale(angle, scale);
    // With the flag on, the fixed scale replaces the computed one, but the angle still comes from
    // the parameters.
    EXPECT_EQ(scale, 1.5);
    EXPECT_DOUBLE_EQ(angle, 7 * kPi / 4);
}

TEST(Localization, ParameterIndexesOutsideTheRange)
{
    QVLocalization loc;
    // 14 is the last valid index. Beyond either end a write is ignored and a read gives 0, so the
    // neighbours at 14 and 0 must keep their values.
    loc.SetParameter(14, 7.0);
    for (int bad : {-1, 15, INT_MIN, INT_MAX}) {
        loc.SetParameter(bad, 99.0);
        EXPECT_EQ(loc.GetParameter(bad), 0.0) << bad;
    }
    EXPECT_EQ(loc.GetParameter(14), 7.0);
    EXPECT_EQ(loc.GetParameter(0), 0.0);
}

TEST(Localization, DefinitionSetters)
{
    QVLocalization loc;
    loc.SetDatumName(L"");
    EXPECT_FALSE(loc.HasDatum());
    EXPECT_TRUE(loc.GetDatumName().IsEmpty());
    loc.SetDatumName(L"TOKYO");
    EXPECT_EQ(loc.GetDatumName().Compare(L"TOKYO"), 0);
    EXPECT_TRUE(loc.GetDatum()->HasEllipsoid());

    loc.SetGridName(L"JAPAN_09");
    ASSERT_TRUE(loc.HasGrid());
    // Setting a grid name creates a grid record, yet the record's own name stays empty and its
    // kind 0. Code that needs the given name can't read it from GetName.
    EXPECT_EQ(loc.GetGrid()->GetKind(), 0u);
    EXPECT_TRUE(loc.GetGrid()->GetName().IsEmpty());
    loc.SetGridName(L"");
    EXPECT_FALSE(loc.HasGrid());

    RizEduvu geoid;
    geoid.SetSecondName(L"model");
    loc.SetGeoid(geoid);
    ASSERT_TRUE(loc.HasGeoid());
    // This overload stores a copy, so the caller's local object may go out of scope.
    EXPECT_NE(loc.GetGeoid().get(), &geoid);
    // A default-constructed record counts as none and clears the geoid; the datum below behaves
    // alike.
    loc.SetGeoid(RizEduvu());
    EXPECT_FALSE(loc.HasGeoid());
    loc.SetDatum(ZidIzure());
    EXPECT_FALSE(loc.HasDatum());
}

TEST(Localization, PairsAreOwnedAndCheckedByIndex)
{
    QVLocalization loc;
    loc.AddPair(MakePair(L"P1", false, 1.0));
    // A null pair is dropped, so P2 gets index 1 and the count stays at 2.
    loc.AddPair(nullptr);
    loc.AddPair(MakePair(L"P2", false, 2.0));
    EXPECT_EQ(loc.GetPairCount(), 2);
    EXPECT_EQ(loc.GetPair(-1), nullptr);
    EXPECT_EQ(loc.GetPair(2), nullptr);
    EXPECT_EQ(loc.GetPair(1)->GetName().Compare(L"P2"), 0);
    EXPECT_FALSE(loc.HasUsedPairs());
    // One flag of the three is enough for the pair to count as used; here it is the third.
    loc.GetPair(0)->SetUseFlags(false, false, true);
    EXPECT_TRUE(loc.HasUsedPairs());

    bool f1 = true, f2 = true, f3 = false;
    loc.GetPair(0)->GetUseFlags(f1, f2, f3);
    EXPECT_FALSE(f1);
    EXPECT_FALSE(f2);
    EXPECT_TRUE(f3);

    QVLocalizationPair* pair = loc.GetPair(0);
    QVCoordTriple* point = pair->GetLocalPoint();
    // Setting the pointer already held must not free it first, or the reads below would touch a
    // deleted point.
    pair->SetLocalPoint(point);   // the same point stays
    EXPECT_EQ(pair->GetLocalPoint(), point);
    EXPECT_EQ(pair->GetLocalPoint()->x, 1.0);
}

TEST(LocalizationPair, CopiesOwnTheirPoint)
{
    // The source lives on the heap and is deleted before its copies go out of scope. A shared
    // point would then be freed twice.
    QVLocalizationPair* source = MakePair(L"P1", true, 5.0);
    source->SetText(L"note");
    QVLocalizationPair copy(*source);
    ASSERT_NE(copy.GetLocalPoint(), nullptr);
    EXPECT_NE(copy.GetLocalPoint(), source->GetLocalPoint());
    EXPECT_EQ(copy.GetLocalPoint()->x, 5.0);
    EXPECT_EQ(copy.GetText().Compare(L"note"), 0);
    EXPECT_TRUE(copy.HasUseFlag());

    QVLocalizationPair assigned;
    assigned.SetLocalPoint(new QVCoordTriple(9.0, 9.0, 9.0));
    // Assignment replaces the earlier point (9, 9, 9) with a copy of the source's.
    assigned = *source;
    EXPECT_EQ(assigned.GetLocalPoint()->x, 5.0);
    // Self-assignment must not free the point before copying from it.
    assigned = assigned;
    EXPECT_EQ(assigned.GetLocalPoint()->x, 5.0);

    QVLocalizationPair empty;
    assigned = empty;   // a source without a point clears it
    EXPECT_EQ(assigned.GetLocalPoint(), nullptr);

    QVLocalizationPair* clone = source->Clone(nullptr);
    EXPECT_EQ(clone->GetName().Compare(L"P1"), 0);
    EXPECT_NE(clone->GetLocalPoint(), source->GetLocalPoint());
    delete clone;
    delete source;
}

TEST(Localization, CopyFromAppendsClonesAndSharesRecords)
{
    QVLocalization source;
    source.SetName(L"loc");
    source.SetText(L"t");
    source.SetParameter(13, 4.5);
    source.SetFixedScale(true, 0.5);
    source.SetSecondFlag(true);
    source.SetGridName(L"zone");
    RizEduvu geoid;
    geoid.SetSecondName(L"model");
    source.SetGeoid(geoid);
    source.AddPair(MakePair(L"P1", true, 1.0));

    QVDataCloner cloner(nullptr, nullptr);
    QVLocalization target;
    // CopyFrom adds to the pairs already in the target, so this one stays at index 0 and the clone
    // of P1 lands at index 1.
    target.AddPair(MakePair(L"Existing", false, 0.0));
    target.CopyFrom(source, &cloner);
    ASSERT_EQ(target.GetPairCount(), 2);
    EXPECT_EQ(target.GetPair(0)->GetName().Compare(L"Existing"), 0);
    EXPECT_EQ(target.GetPair(1)->GetName().Compare(L"P1"), 0);
    EXPECT_NE(target.GetPair(1), source.GetPair(0));
    // The three records are shared by pointer, not cloned; a change made through one localization
    // would show in the other.
    EXPECT_EQ(target.GetGrid(), source.GetGrid());
    EXPECT_EQ(target.GetDatum(), source.GetDatum());
    EXPECT_EQ(target.GetGeoid(), source.GetGeoid());
    EXPECT_EQ(target.GetParameter(13), 4.5);
    EXPECT_TRUE(target.IsFixedScale());
    EXPECT_EQ(target.GetFixedScale(), 0.5);
    EXPECT_TRUE(target.GetSecondFlag());
    EXPECT_EQ(target.GetName().Compare(L"loc"), 0);

    // Copying into itself changes nothing.
    target.CopyFrom(target, nullptr);
    // Without a check for the same object, the target would append clones of its own two pairs.
    EXPECT_EQ(target.GetPairCount(), 2);

    auto clone = source.Clone(nullptr);
    EXPECT_EQ(clone->GetPairCount(), 1);
    EXPECT_EQ(clone->GetGrid(), source.GetGrid());

    // Whole-object copies own their pairs.
    QVLocalization copied(source);
    ASSERT_EQ(copied.GetPairCount(), 1);
    EXPECT_NE(copied.GetPair(0), source.GetPair(0));
    QVLocalization assigned;
    assigned.AddPair(MakePair(L"Gone", false, 0.0));
    // Unlike CopyFrom, assignment replaces the list: the pair named Gone disappears and one clone
    // of P1 remains.
    assigned = source;
    ASSERT_EQ(assigned.GetPairCount(), 1);
    EXPECT_EQ(assigned.GetPair(0)->GetName().Compare(L"P1"), 0);
    assigned = assigned;
    EXPECT_EQ(assigned.GetPairCount(), 1);
}

TEST(Localization, Equality)
{
    QVLocalization base;
    base.SetName(L"loc");
    base.SetParameter(4, 1.0);

    // Clones share the datum record with base. Two separately built localizations would differ by
    // datum identity alone.
    auto copyOf = [&base]() { return base.Clone(nullptr); };
    EXPECT_TRUE(*copyOf() == base);   // no pairs: equal

    struct Case
    {
        const char* name;
        void (*change)(QVLocalization&);
    };
    // Each change alone must break equality. Parameters are compared exactly, so 1e-12 suffices;
    // the fixed scale counts even with its flag off; and setting the same datum name again makes a
    // new record, which is a different identity.
    const Case cases[] = {
        {"parameter", [](QVLocalization& l) { l.SetParameter(0, 1e-12); }},
        {"fixed scale flag", [](QVLocalization& l) { l.SetFixedScale(true, 1.0); }},
        {"fixed scale", [](QVLocalization& l) { l.SetFixedScale(false, 2.0); }},
        {"second flag", [](QVLocalization& l) { l.SetSecondFlag(true); }},
        {"grid identity", [](QVLocalization& l) { l.SetGridName(L"g"); }},
        {"datum identity", [](QVLocalization& l) { l.SetDatumName(L"WGS84"); }},
        {"text", [](QVLocalization& l) { l.SetText(L"x"); }},
        {"name case", [](QVLocalization& l) { l.SetName(L"LOC"); }},
    };
    for (const Case& c : cases) {
        auto changed = copyOf();
        c.change(*changed);
        EXPECT_FALSE(*changed == base) << c.name;
    }

    // The geoid is not compared.
    auto withGeoid = copyOf();
    RizEduvu geoid;
    geoid.SetSecondName(L"model");
    withGeoid->SetGeoid(geoid);
    EXPECT_TRUE(*withGeoid == base);

    // NaN parameters make even a localization unequal to itself.
    auto withNaN = copyOf();
    withNaN->SetParameter(1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(*withNaN == *withNaN);

    // Pairs compare by identity and never past the other's list.
    QVLocalization withPairs;
    withPairs.AddPair(MakePair(L"P1", false, 1.0));
    auto pairCopy = withPairs.Clone(nullptr);
    EXPECT_FALSE(*pairCopy == withPairs);
    QVLocalization noPairs;
    // Sharing the datum leaves the pair lists as the only difference between the two.
    noPairs.SetDatum(withPairs.GetDatum());
    // The left list decides how many pairs are compared, so equality is not symmetric: one pair
    // against none is unequal, none against one is equal.
    EXPECT_FALSE(withPairs == noPairs);
    EXPECT_TRUE(noPairs == withPairs);   // pairs beyond the left list are not looked at
}

TEST(LocalizationPair, ObservationIsOwnedAndDeepCopied)
{
    QVLocalizationPair source;
    source.SetName(L"P1");
    QVGnssObservation* obs = MakeObservation(L"GPS1");
    source.SetObservation(obs);
    // As with the local point, setting the held pointer again must not free it.
    source.SetObservation(obs);   // the same observation stays
    EXPECT_EQ(source.GetObservation(), obs);

    QVLocalizationPair copy(source);
    ASSERT_NE(copy.GetObservation(), nullptr);
    EXPECT_NE(copy.GetObservation(), obs);
    EXPECT_EQ(copy.GetObservation()->GetName().Compare(L"GPS1"), 0);
    EXPECT_EQ(copy.GetObservation()->GetSolutionType(), 4u);
    // The copy goes one level deeper: the observation's coordinates are duplicated too.
    EXPECT_NE(copy.GetObservation()->GetCoordinates1(), obs->GetCoordinates1());

    // A source without an observation clears the target's; replacing frees the old one.
    QVLocalizationPair empty;
    copy = empty;
    EXPECT_EQ(copy.GetObservation(), nullptr);
    copy.SetObservation(MakeObservation(L"A"));
    copy.SetObservation(MakeObservation(L"B"));
    EXPECT_EQ(copy.GetObservation()->GetName().Compare(L"B"), 0);

    // Localization copies clone the pairs' observations too.
    QVLocalization loc;
    auto* pair = new QVLocalizationPair();
    pair->SetObservation(MakeObservation(L"GPS2"));
    // The localization keeps this very object, so the local pointer stays valid for the comparison
    // below.
    loc.AddPair(pair);
    auto clone = loc.Clone(nullptr);
    ASSERT_NE(clone->GetPair(0)->GetObservation(), nullptr);
    EXPECT_NE(clone->GetPair(0)->GetObservation(), pair->GetObservation());
}

TEST(LocalizationPair, CopyCodes)
{
    QVPointCodeList codes;
    AddCodes(codes, {L"A", L"B"});
    QVLocalizationPair withoutObservation;
    // The codes live in the observation. Without one the call does nothing, and it does not create
    // one.
    withoutObservation.CopyCodes(codes);   // nothing to receive them
    EXPECT_EQ(withoutObservation.GetObservation(), nullptr);

    QVLocalizationPair pair;
    pair.SetObservation(MakeObservation(L"GPS1"));
    // This earlier code keeps index 0, so A and B are appended at 1 and 2, giving three.
    pair.GetObservation()->AddCode(new QVPointCode());
    pair.CopyCodes(codes);
    QVGnssObservation* obs = pair.GetObservation();
    ASSERT_EQ(obs->GetCodeCount(), 3);
    EXPECT_EQ(obs->GetCode(1)->GetValueText(0).Compare(L"A"), 0);
    EXPECT_EQ(obs->GetCode(2)->GetValueText(0).Compare(L"B"), 0);
    // The list keeps its own codes; the observation receives copies.
    EXPECT_NE(obs->GetCode(1), codes.GetCode(0));
}

TEST(Localization, CopyCodesToPairPicksTheFirstMatchingObservation)
{
    QVLocalization loc;
    auto* noObservation = new QVLocalizationPair();
    noObservation->SetName(L"GPS1");   // the pair's own name is not what is matched
    auto* other = new QVLocalizationPair();
    // Matching is case-sensitive, so this observation is passed over although it comes before the
    // matching one.
    other->SetObservation(MakeObservation(L"gps1"));
    auto* first = new QVLocalizationPair();
    first->SetObservation(MakeObservation(L"GPS1"));
    auto* second = new QVLocalizationPair();
    second->SetObservation(MakeObservation(L"GPS1"));
    loc.AddPair(noObservation);
    loc.AddPair(other);
    loc.AddPair(first);
    loc.AddPair(second);

    QVPointCodeList codes;
    AddCodes(codes, {L"C1"});
    // The search goes in list order and stops at the first match, so the second GPS1 receives
    // nothing.
    loc.CopyCodesToPair(L"GPS1", &codes);
    EXPECT_EQ(other->GetObservation()->GetCodeCount(), 0);
    EXPECT_EQ(first->GetObservation()->GetCodeCount(), 1);
    EXPECT_EQ(second->GetObservation()->GetCodeCount(), 0);

    // A null list and an unknown name both leave the observations as they were, so the count stays
    // at 1.
    loc.CopyCodesToPair(L"GPS1", nullptr);
    loc.CopyCodesToPair(L"missing", &codes);
    EXPECT_EQ(first->GetObservation()->GetCodeCount(), 1);
    EXPECT_EQ(other->GetObservation()->GetCodeCount(), 0);
}

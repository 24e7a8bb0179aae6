/*
 * Exercises the coordinate value types and the richer record types through construction, setters,
 * transforms, comparison, copying and flag changes. The cases share no state: each builds its own
 * objects, and two small helpers supply a filled record and a field-by-field comparison. Missing
 * values run through most of them, because a component can be unset by marker, NaN or infinity,
 * and the methods differ in which of these they notice. Small derived structs count calls where
 * the virtual dispatch itself matters. Exact equality is used wherever the arithmetic has an exact
 * result.
 */
#include "qvObjects/QVCoords.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

using namespace zvl::qv;

namespace {

constexpr double kUnset = DBL_MAX;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The source name under which AddFlag's log entry is looked up. The entry is found only if this
// string and the number passed with it both match.
constexpr const char* kSource = "qvObjects/QVCoords";

QVCoordRecord MakeRecord()
{
    QVCoordRecord r(2, 5);
    r.SetXYZ(100.0, 200.0, 30.0);
    r.SetName(L"P1");
    r.SetSecondName(L"second");
    r.SetText(L"note");
    r.SetTimeStamp(zvl::DateTime(2024, 5, 1, 13, 4, 5));
    r.SetSecondHeight(31.5);
    r.SetExtraInt1(7);
    r.SetBulge(0.25);
    r.SetScaleFactor(0.9996);
    r.SetExtraInt2(9);
    return r;
}

// Compares through the getters instead of the record's ==, which ignores coordinate type, second
// name and scale factor and accepts small position differences. NaN never equals itself, so the
// records passed in must not hold one.
void ExpectSameRecord(const QVCoordRecord& a, const QVCoordRecord& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetSecondName(), b.GetSecondName());
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_EQ(a.GetTimeStamp(), b.GetTimeStamp());
    EXPECT_EQ(a.GetFlags(), b.GetFlags());
    EXPECT_EQ(a.GetCoordinateType(), b.GetCoordinateType());
    EXPECT_EQ(a.HasSecondHeight(), b.HasSecondHeight());
    EXPECT_EQ(a.GetSecondHeight(), b.GetSecondHeight());
    EXPECT_EQ(a.GetExtraInt1(), b.GetExtraInt1());
    EXPECT_EQ(a.GetBulge(), b.GetBulge());
    EXPECT_EQ(a.GetScaleFactor(), b.GetScaleFactor());
    EXPECT_EQ(a.GetExtraInt2(), b.GetExtraInt2());
}

} // namespace

TEST(Coords, IsValidValue)
{
    // The second literal is DBL_MIN, the smallest positive normal double, which counts as invalid
    // just like DBL_MAX.
    for (double v : {DBL_MAX, 2.2250738585072014e-308, kNaN, kInf, -kInf})
        EXPECT_FALSE(IsValidValue(v)) << v;
    // Only the exact positive markers are refused. Their negatives pass, and so does 4.9e-324,
    // which lies below DBL_MIN, so the check can't be replaced by a simple range test.
    for (double v : {0.0, -DBL_MAX, 1e300, -2.2250738585072014e-308, 4.9e-324, 1.0})
        EXPECT_TRUE(IsValidValue(v)) << v;
}

TEST(Coords, DefaultsAreUnset)
{
    QVCoord2D c2;
    EXPECT_EQ(c2.x, kUnset);
    EXPECT_FALSE(c2.IsValid());
    QVCoordTriple t;
    EXPECT_FALSE(t.IsValid());
    EXPECT_FALSE(t.IsXYValid());
    EXPECT_FALSE(t.IsZValid());
    QVNamedCoord2D n;
    EXPECT_TRUE(n.GetName().IsEmpty());
    EXPECT_FALSE(n.GetPosition().IsValid());

    // The arguments are the flags and the coordinate type, in that order; the position still
    // starts out unset.
    QVCoordRecord r(2, 5);
    EXPECT_FALSE(r.IsValid());
    EXPECT_EQ(r.GetFlags(), 2u);
    EXPECT_EQ(r.GetCoordinateType(), 5u);
    EXPECT_EQ(r.GetScaleFactor(), 1.0);
    EXPECT_FALSE(r.HasSecondHeight());
    // An absent second height reads as 0.0 and not as the marker, so only HasSecondHeight tells a
    // missing one from a real zero.
    EXPECT_EQ(r.GetSecondHeight(), 0.0);
    EXPECT_TRUE(r.GetTimeStamp().IsSet()); // zero date-time, not unset
    EXPECT_EQ(r.GetTimeStamp(), zvl::DateTime(0L));
}

TEST(Coords, SetXYZTurnsInvalidIntoUnset)
{
    QVCoordTriple t;
    // XY and Z are judged separately, so a bad z leaves x and y in place.
    t.SetXYZ(1.0, 2.0, kNaN);
    EXPECT_EQ(t.x, 1.0);
    EXPECT_EQ(t.y, 2.0);
    EXPECT_EQ(t.z, kUnset);
    EXPECT_TRUE(t.IsXYValid());
    EXPECT_FALSE(t.IsZValid());

    // x and y stand or fall together: the NaN in x also discards the valid 2.0 in y, while z is
    // kept.
    t.SetXYZ(kNaN, 2.0, 3.0);
    EXPECT_EQ(t.x, kUnset);
    EXPECT_EQ(t.y, kUnset);
    EXPECT_EQ(t.z, 3.0);

    t.SetXYZ(1.0, DBL_MIN, 3.0);
    EXPECT_FALSE(t.IsXYValid());

    // A record's ClearZ also drops the second height, reached through SetXYZ and SetHasZ.
    QVCoordRecord r(2, 5);
    r.SetXYZH(1.0, 2.0, 3.0, 4.0);
    EXPECT_TRUE(r.HasSecondHeight());
    r.SetXYZ(1.0, 2.0, kInf);
    EXPECT_FALSE(r.HasSecondHeight());
    r.SetXYZH(1.0, 2.0, 3.0, 4.0);
    // Passing true leaves an existing z and second height alone; only false clears.
    r.SetHasZ(true);
    EXPECT_TRUE(r.HasSecondHeight());
    r.SetHasZ(false);
    EXPECT_FALSE(r.HasSecondHeight());
    EXPECT_FALSE(r.IsZValid());
    r.SetHasXY(true);
    EXPECT_TRUE(r.IsXYValid());
    r.SetHasXY(false);
    EXPECT_FALSE(r.IsXYValid());

    // Self form.
    QVCoordTriple s(5.0, 6.0, 7.0);
    // The argument is the target itself, so its values must survive being read and written in the
    // same call.
    s.SetXYZ(s);
    EXPECT_EQ(s.z, 7.0);
}

TEST(Coords, RecordHeights)
{
    QVCoordRecord r(2, 5);
    // The return value tells whether the height was accepted. Once accepted, it takes precedence
    // over z, so both getters give 12.0 and not 10.0.
    EXPECT_TRUE(r.SetSecondHeight(12.0));
    r.z = 10.0;
    EXPECT_EQ(r.GetHeight(), 12.0);
    EXPECT_EQ(r.GetEffectiveHeight(), 12.0);

    // The refused NaN is still stored and only the flag is dropped, so the getters fall back to z.
    // Raising the flag by hand below brings the NaN back into view.
    EXPECT_FALSE(r.SetSecondHeight(kNaN));
    EXPECT_EQ(r.GetHeight(), 10.0);
    EXPECT_EQ(r.GetEffectiveHeight(), 10.0);

    // Flag set but the value invalid: GetHeight trusts the flag, GetEffectiveHeight does not.
    r.SetHasSecondHeight(true);
    EXPECT_TRUE(std::isnan(r.GetHeight()));
    EXPECT_EQ(r.GetEffectiveHeight(), 10.0);
    // Clears z and the flag together. GetHeight then passes on the raw marker, while
    // GetEffectiveHeight replaces it with 0.0.
    r.ClearZ();
    EXPECT_EQ(r.GetHeight(), kUnset);
    EXPECT_EQ(r.GetEffectiveHeight(), 0.0);
}

TEST(Coords, PositionTestsUseNaN)
{
    QVCoordRecord r(2, 5);
    EXPECT_TRUE(r.IsPositionedXY()); // unset counts as positioned
    EXPECT_FALSE(r.IsPositionedZ());
    EXPECT_FALSE(r.IsPositioned());
    // Written directly to the member, because SetXYZ would turn the NaN into the marker, which
    // this check accepts for XY.
    r.x = kNaN;
    EXPECT_FALSE(r.IsPositionedXY());
    r.SetCoordinates(1.0, 2.0, kUnset);
    EXPECT_TRUE(r.IsPositionedXY());
    EXPECT_FALSE(r.IsPositionedZ());
    // A second height is enough to make the record positioned in Z even though z stays unset.
    r.SetSecondHeight(5.0);
    EXPECT_TRUE(r.IsPositionedZ());
    EXPECT_TRUE(r.IsPositioned());

    // The utility-library validity interface answers XY and Z validity.
    const zvl::UtilBase& base = r;
    EXPECT_TRUE(base.IsFirstValid());
    EXPECT_FALSE(base.IsSecondValid()); // z itself is unset
    r.z = 3.0;
    EXPECT_TRUE(base.IsSecondValid());
}

TEST(Coords, TransformScalesMovesAndTurnsAboutOffset)
{
    const QVCoordTriple offset(10.0, 20.0, 0.0);
    QVCoordTriple t(1.0, 1.0, 5.0);
    // With unit scales and no rotation only the move remains: 1 + 10 = 11 and 1 + 20 = 21.
    t.Transform(offset, 1.0, 1.0, 1.0, 0.0);
    EXPECT_EQ(t.x, 11.0);
    EXPECT_EQ(t.y, 21.0);
    EXPECT_EQ(t.z, 5.0);

    QVCoordTriple u(1.0, 0.0, 5.0);
    // The last argument is in degrees, and positive angles turn anticlockwise: the point 2 to the
    // right of the offset ends up 2 above it.
    u.Transform(offset, 2.0, 3.0, 0.5, 90.0);
    // Scaled to (2, 0, 2.5), moved to (12, 20, 2.5), turned a quarter about (10, 20).
    EXPECT_NEAR(u.x, 10.0, 1e-12);
    // The rotated axes need a tolerance because the sine and cosine of a converted 90 degrees
    // aren't exact; z takes no part in the rotation and stays exact.
    EXPECT_NEAR(u.y, 22.0, 1e-12);
    EXPECT_EQ(u.z, 2.5);

    QVCoordRecord r(2, 5);
    r.SetXYZ(1.0, 1.0, 5.0);
    r.SetSecondHeight(6.0);
    // Both heights get the same z scale and offset: 5 * 2 + 100 = 110 and 6 * 2 + 100 = 112.
    r.TransformRecord(QVCoordTriple(0.0, 0.0, 100.0), 1.0, 1.0, 2.0, 0.0);
    EXPECT_EQ(r.z, 110.0);
    EXPECT_EQ(r.GetSecondHeight(), 112.0);

    // The second height moves even when not flagged.
    QVCoordRecord q(2, 5);
    q.SetXYZ(1.0, 1.0, 5.0);
    q.TransformRecord(QVCoordTriple(0.0, 0.0, 100.0), 1.0, 1.0, 2.0, 0.0);
    // The unflagged height starts at 0.0, so 0 * 2 + 100 = 100.
    EXPECT_EQ(q.GetSecondHeight(), 100.0);

    // TransformRecord goes through the virtual Transform.
    struct Counting : QVCoordRecord
    {
        Counting() : QVCoordRecord(2, 5) {}
        int calls = 0;
        void Transform(const QVCoordTriple& o, double a, double b, double c, double d) override
        {
            ++calls;
            QVCoordRecord::Transform(o, a, b, c, d);
        }
    } counting;
    counting.TransformRecord(offset, 1.0, 1.0, 1.0, 0.0);
    // Exactly one call: the second height is moved without another pass through Transform.
    EXPECT_EQ(counting.calls, 1);
}

TEST(Coords, TransformLeavesUnsetComponentsUnset)
{
    const QVCoordTriple offset(10.0, 20.0, 30.0);
    QVCoordTriple noZ(1.0, 2.0, kUnset);
    // Halving DBL_MAX would give a huge number that passes IsValidValue, so unset components have
    // to be skipped, not computed.
    noZ.Transform(offset, 0.5, 0.5, 0.5, 45.0);
    EXPECT_TRUE(noZ.IsXYValid());
    EXPECT_EQ(noZ.z, kUnset);

    QVCoordTriple noXY;
    noXY.z = 1.0;
    noXY.Transform(offset, 0.5, 0.5, 0.5, 45.0);
    EXPECT_EQ(noXY.x, kUnset);
    EXPECT_EQ(noXY.y, kUnset);
    // z is still transformed when XY is unset: 1 * 0.5 + 30 = 30.5.
    EXPECT_EQ(noXY.z, 30.5);

    QVCoordRecord r(2, 5);
    r.SetXYZ(1.0, 2.0, 3.0);
    r.SetSecondHeight(kUnset); // not given, holds the marker
    r.TransformRecord(offset, 0.5, 0.5, 0.5, 0.0);
    EXPECT_EQ(r.GetSecondHeight(), kUnset);
}

TEST(Coords, VectorOperations)
{
    const QVCoordTriple a(1.0, 2.0, 3.0);
    const QVCoordTriple b(4.0, 5.0, 6.0);
    EXPECT_EQ(a.Dot(b), 32.0);
    QVCoordTriple c;
    // c.x is a.z * b.y - a.y * b.z = 15 - 12 = 3. Swapping the operands gives the right-handed
    // product.
    a.Cross(b, c);
    // The negated right-handed product: a x b is (-3, 6, -3).
    EXPECT_EQ(c.x, 3.0);
    EXPECT_EQ(c.y, -6.0);
    EXPECT_EQ(c.z, 3.0);
    QVCoordTriple self = a;
    // All three results must be computed before the first is stored. If x were already overwritten
    // with 3, y would become 3 * 6 - 3 * 4 = 6 instead of -6.
    self.Cross(b, self); // output aliasing the input
    EXPECT_EQ(self.y, -6.0);

    QVCoordTriple n(3.0, 0.0, 4.0);
    EXPECT_EQ(n.Length(), 5.0);
    n.Normalize();
    EXPECT_DOUBLE_EQ(n.x, 0.6);
    EXPECT_DOUBLE_EQ(n.z, 0.8);
    QVCoordTriple zero(0.0, 0.0, 0.0);
    // A zero vector has no direction, and 0.0 / 0.0 gives NaN, so callers that may hold one need
    // to test Length first.
    zero.Normalize();
    EXPECT_TRUE(std::isnan(zero.x));

    const QVCoordTriple sum = a + b;
    const QVCoordTriple diff = a - b;
    EXPECT_EQ(sum.z, 9.0);
    EXPECT_EQ(diff.x, -3.0);
    QVCoordTriple s = a;
    s *= 2.0;
    EXPECT_EQ(s.z, 6.0);
    QVCoord2D p(1.0, 2.0);
    p *= 3.0;
    EXPECT_EQ(p.y, 6.0);

    // The index operator yields a reference, so it can write: 0 is x and 2 is z.
    s[0] = 7.0;
    EXPECT_EQ(s.x, 7.0);
    EXPECT_EQ(s[2], 6.0);
    EXPECT_EQ(p[1], 6.0);
    // Building the 2D type from a triple keeps x and y and drops z.
    const QVCoord2D flat = a;
    EXPECT_EQ(flat.x, 1.0);
    EXPECT_EQ(flat.y, 2.0);
}

TEST(Coords, EqualityWithinToleranceOrderingTighter)
{
    const QVCoordTriple a(1.0, 2.0, 3.0);
    // Each axis is off by 0.0005, inside the 0.001 of == but far outside the 1e-9 of <. Two
    // triples can therefore be equal and ordered at once, so a container sorted by < keeps both.
    const QVCoordTriple b(1.0005, 2.0005, 3.0005);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a < b); // ordering tolerance is 1e-9
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a == QVCoordTriple(1.0011, 2.0, 3.0));
    EXPECT_FALSE(QVCoordTriple(0.0, 0.0, 0.0) == QVCoordTriple(0.0, 0.0, 0.001)); // strict bound
    EXPECT_TRUE(a.IsEqual(QVCoordTriple(1.05, 2.0, 3.0), 0.1));
    // In binary, 1.05 - 1.0 comes out slightly above 0.05, so this is false whether or not the
    // bound is strict.
    EXPECT_FALSE(a.IsEqual(QVCoordTriple(1.05, 2.0, 3.0), 0.05));
    EXPECT_FALSE(a < a);

    // 2D: lexicographic < versus componentwise <=.
    const QVCoord2D p(0.0, 5.0);
    const QVCoord2D q(1.0, 0.0);
    // x alone decides <, since 0 is below 1, whereas <= also needs 5.0 <= 0.0 in y. One operator
    // doesn't imply the other.
    EXPECT_TRUE(p < q);
    EXPECT_FALSE(p <= q);
    EXPECT_TRUE(QVCoord2D(1.0, 1.0) <= QVCoord2D(1.0005, 1.0));
    EXPECT_FALSE(QVCoord2D(1.0, 1.0) < QVCoord2D(1.0005, 1.0)); // within 0.001 on both axes
    // The x values tie within 0.001, so y decides, and 1.002 is above 1.0 by more than the
    // tolerance.
    EXPECT_TRUE(QVCoord2D(1.0, 1.0) < QVCoord2D(1.0005, 1.002));
    EXPECT_TRUE(QVCoord2D(1.0, 2.0) == QVCoord2D(1.0009, 1.9991));

    // Triple <= is componentwise with 0.001.
    EXPECT_TRUE(a <= QVCoordTriple(1.0009, 5.0, 3.0));
    EXPECT_FALSE(a <= QVCoordTriple(0.5, 5.0, 3.0));

    // Ex: also needs w below by more than 0.001.
    const QVCoordTripleEx e1(1.0, 2.0, 3.0, 1.0);
    EXPECT_TRUE(e1 < QVCoordTripleEx(2.0, 2.0, 3.0, 1.5));
    EXPECT_FALSE(e1 < QVCoordTripleEx(2.0, 2.0, 3.0, 1.0005));
    // A w far below isn't enough when the positions are equal; both conditions must hold.
    EXPECT_FALSE(e1 < QVCoordTripleEx(1.0, 2.0, 3.0, 9.0));

    // Named: position and case-sensitive name.
    const QVNamedCoord2D n1(L"A", 1.0, 2.0);
    EXPECT_TRUE(n1 == QVNamedCoord2D(L"A", 1.0005, 2.0));
    EXPECT_TRUE(n1 != QVNamedCoord2D(L"a", 1.0, 2.0));
}

TEST(Coords, RecordEqualityFields)
{
    const QVCoordRecord base = MakeRecord();
    EXPECT_TRUE(base == MakeRecord());

    // Not compared: coordinate type, second name, scale factor.
    QVCoordRecord same = base;
    same.SetCoordinateType(1);
    same.SetSecondName(L"other");
    same.SetScaleFactor(2.0);
    // Half the position tolerance, so the records stay equal.
    same.x += 0.0005;
    EXPECT_TRUE(base == same);

    struct Change
    {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*apply)(QVCoordRecord&);
    };
    // Each entry alters one aspect that must break equality. Text and name differ only in case, so
    // both compare case-sensitively. Second height and bulge move by just 1e-9, which shows that
    // the 0.001 position tolerance doesn't apply to them.
    const Change changes[] = {
        {"x", [](QVCoordRecord& r) { r.x += 0.002; }},
        {"z unset", [](QVCoordRecord& r) { r.z = DBL_MAX; }},
        {"text", [](QVCoordRecord& r) { r.SetText(L"NOTE"); }},
        {"time", [](QVCoordRecord& r) { r.SetTimeStamp(zvl::DateTime(0L)); }},
        {"name", [](QVCoordRecord& r) { r.SetName(L"p1"); }},
        {"flags", [](QVCoordRecord& r) { r.SetFlags(4); }},
        {"has second", [](QVCoordRecord& r) { r.SetHasSecondHeight(false); }},
        {"second height", [](QVCoordRecord& r) { r.SetSecondHeight(31.5 + 1e-9); }},
        {"extra1", [](QVCoordRecord& r) { r.SetExtraInt1(8); }},
        {"bulge", [](QVCoordRecord& r) { r.SetBulge(0.25 + 1e-9); }},
        {"extra2", [](QVCoordRecord& r) { r.SetExtraInt2(10); }},
    };
    for (const Change& c : changes)
    {
        // A fresh copy for each entry keeps an earlier change from hiding a field that isn't
        // compared.
        QVCoordRecord r = base;
        c.apply(r);
        EXPECT_FALSE(base == r) << c.what;
        EXPECT_TRUE(base != r) << c.what;
    }

    // Without a second height its value is not compared.
    QVCoordRecord a(2, 5), b(2, 5);
    // Stores NaN without raising the flag. Comparing the values would make the records unequal, so
    // the flag has to be looked at first.
    b.SetSecondHeight(kNaN);
    EXPECT_TRUE(a == b);
}

TEST(Coords, RecordCopiesAndReset)
{
    const QVCoordRecord src = MakeRecord();
    const QVCoordRecord copy(src);
    ExpectSameRecord(copy, src);

    // Starts with other flags and another type, so the assignment has to replace what the
    // constructor set.
    QVCoordRecord assigned(4, 1);
    assigned = src;
    ExpectSameRecord(assigned, src);
    // Self-assignment must not clear the strings before copying them.
    assigned = assigned;
    ExpectSameRecord(assigned, src);

    // Clone returns a heap object that the caller owns and must delete, hence the smart pointer.
    std::unique_ptr<QVCoordRecord> clone(src.Clone());
    ExpectSameRecord(*clone, src);

    // Reset keeps flags and coordinate type only.
    QVCoordRecord r = MakeRecord();
    // Flags and type are moved away from the constructor's 2 and 5, so the checks show that Reset
    // keeps the current values and doesn't go back to the initial ones.
    r.SetFlags(0x6);
    r.SetCoordinateType(1);
    r.Reset();
    EXPECT_EQ(r.GetFlags(), 0x6u);
    EXPECT_EQ(r.GetCoordinateType(), 1u);
    EXPECT_FALSE(r.IsXYValid());
    EXPECT_FALSE(r.IsZValid());
    EXPECT_TRUE(r.GetName().IsEmpty());
    EXPECT_TRUE(r.GetSecondName().IsEmpty());
    EXPECT_TRUE(r.GetText().IsEmpty());
    EXPECT_EQ(r.GetTimeStamp(), zvl::DateTime(0L));
    EXPECT_FALSE(r.HasSecondHeight());
    EXPECT_EQ(r.GetSecondHeight(), 0.0);
    EXPECT_EQ(r.GetBulge(), 0.0);
    EXPECT_EQ(r.GetScaleFactor(), 1.0);
    EXPECT_EQ(r.GetExtraInt1(), 0u);
    EXPECT_EQ(r.GetExtraInt2(), 0u);

    // The two names are independent.
    QVCoordRecord names(2, 5);
    names.SetName(L"first");
    names.SetSecondName(L"second");
    EXPECT_EQ(names.GetName(), zvl::WString(L"first"));
    EXPECT_EQ(names.GetSecondName(), zvl::WString(L"second"));
}

TEST(Coords, RecordExCopiesExtension)
{
    QVCoordRecordEx src(2, 5);
    src.SetXYZ(1.0, 2.0, 3.0);
    src.SetName(L"M1");
    src.GetExtension().text2 = L"ext";
    src.GetExtension().values[5] = 4.5;
    src.GetExtension().int2 = -3;
    src.GetExtension().byte2 = 1;

    const QVCoordRecordEx copy(src);
    EXPECT_EQ(copy.GetName(), zvl::WString(L"M1"));
    EXPECT_EQ(copy.GetExtension().text2, zvl::WString(L"ext"));
    EXPECT_EQ(copy.GetExtension().values[5], 4.5);

    QVCoordRecordEx assigned(2, 5);
    assigned = src;
    EXPECT_EQ(assigned.GetExtension().int2, -3);
    EXPECT_EQ(assigned.x, 1.0);

    // Clone returns the extended type here, so the extension can be reached without a cast.
    std::unique_ptr<QVCoordRecordEx> clone(src.Clone());
    EXPECT_EQ(clone->GetExtension().byte2, 1);
    EXPECT_EQ(clone->GetName(), zvl::WString(L"M1"));

    const QVCoordRecordEx fresh(2, 5);
    EXPECT_EQ(fresh.GetExtension().value1, 0.0);
    EXPECT_TRUE(fresh.GetExtension().text1.IsEmpty());
    EXPECT_EQ(fresh.GetExtension().int1, 0);
}

TEST(Coords, ClonesOfValueClasses)
{
    // The temporary dies at the end of this statement, so the clone must own its data
    // independently.
    std::unique_ptr<QVCoord2D> c2(QVCoord2D(1.0, 2.0).Clone());
    EXPECT_EQ(c2->y, 2.0);
    std::unique_ptr<QVNamedCoord2D> n(QVNamedCoord2D(L"N", 3.0, 4.0).Clone());
    EXPECT_EQ(n->GetName(), zvl::WString(L"N"));
    EXPECT_EQ(n->GetPosition().x, 3.0);
    std::unique_ptr<QVCoordTriple> t(QVCoordTriple(1.0, 2.0, 3.0).Clone());
    EXPECT_EQ(t->z, 3.0);
    std::unique_ptr<QVCoordTripleEx> e(QVCoordTripleEx(1.0, 2.0, 3.0, 4.0).Clone());
    EXPECT_EQ(e->w, 4.0);

    // Named assignment goes through the target's SetName.
    struct Tracking : QVNamedCoord2D
    {
        int sets = 0;
        void SetName(const zvl::WString& name) override
        {
            ++sets;
            QVNamedCoord2D::SetName(name);
        }
    } target;
    // The cast selects the base class assignment, since the one generated for Tracking hides it.
    // The virtual SetName call inside still reaches the override and is counted.
    static_cast<QVNamedCoord2D&>(target) = QVNamedCoord2D(L"T", 5.0, 6.0);
    EXPECT_EQ(target.sets, 1);
    EXPECT_EQ(target.GetName(), zvl::WString(L"T"));
    EXPECT_EQ(target.GetPosition().y, 6.0);
}

TEST(Coords, AddFlagRule)
{
    qvtest::LogCapture cap;
    struct Case
    {
        std::uint32_t initial;
        std::uint32_t bit;
        bool logs;
        std::uint32_t after;
    };
    // The second column is a bit number, not a mask, and wraps modulo 32. The entry is logged when
    // the resulting flags hold both bit 1 and a bit of the group, or neither; exactly one of the
    // two is silent. The bit is set either way: 2 plus bit 2 gives 0x6 and still logs.
    const Case cases[] = {
        {2, 2, true, 0x6},     // bits 1 and 2 together
        {0, 3, false, 0x8},    // the group alone
        {0, 1, false, 0x2},    // bit 1 alone
        {0, 5, true, 0x20},    // neither
        {4, 36, false, 0x14},  // 36 % 32 = 4: group only
        {2, 33, false, 0x2},   // 33 % 32 = 1: already set
    };
    for (const Case& c : cases)
    {
        // Drops entries from the previous case, which would otherwise satisfy the log check of a
        // silent one.
        cap.Clear();
        QVCoordRecord r(c.initial, 5);
        r.AddFlag(c.bit);
        EXPECT_EQ(r.GetFlags(), c.after) << c.bit;
        // Compared with the expected boolean, so silent cases are checked for the absence of the
        // entry too.
        EXPECT_EQ(cap.Has(kSource, 518), c.logs) << c.initial << " + " << c.bit;
        EXPECT_TRUE(r.HasFlag(c.bit)) << c.bit;
    }
    // The flags value 2 is the mask for bit 1, so bit 1 is present and bit 2 is not; 33 wraps to 1
    // here as well.
    QVCoordRecord r(2, 5);
    EXPECT_TRUE(r.HasFlag(1));
    EXPECT_TRUE(r.HasFlag(33));
    EXPECT_FALSE(r.HasFlag(2));
}

/*
 * Tests coordinate systems and the records they hold: datum with ellipsoid and transformations,
 * grid with projection, geoid, localization and local transform. The first four hang on
 * shared_ptr, so much of the code pins down what a copy shares: a plain copy shares the records, a
 * copy through a QVDataCloner makes new ones, and grid block values stay shared until one side
 * writes. Equality is tested apart from identity, because some fields take no part in it and a
 * geoid's datum is compared by address. FilledSystem supplies the common source for the copy and
 * comparison tests.
 */
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVLocalization.h"
#include "qvUtils/QVDataCloner.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

using zvl::WString;
using namespace zvl::qv;
using namespace zvl::qv::cs_utils;

namespace {

// The second name is the one GetDatumName returns, and the one a datum needs to be kept when it is
// handed to a system as an object instead of a pointer.
std::shared_ptr<ZidIzure> NamedDatum(const wchar_t* name)
{
    auto datum = std::make_shared<ZidIzure>();
    datum->SetSecondName(name);
    return datum;
}

// The values are read long after the local vector is gone, so the block has to hold its own copy
// of them.
VuzOvavBlock BlockWithValues(std::initializer_list<double> values)
{
    VuzOvavBlock block;
    std::vector<double> v(values);
    block.SetValues(v.data(), static_cast<std::uint32_t>(v.size()));
    return block;
}

// A system holding one of every shared record, each with a little content.
DexCoordinateSystem FilledSystem()
{
    DexCoordinateSystem cs;
    cs.SetName(L"job");
    cs.SetCoordinateType(1);
    auto datum = NamedDatum(L"TOKYO");
    datum->SetEllipsoidName(L"Bessel 1841");
    RodIzireDereduzuraveri transformation;
    transformation.SetSecondName(L"TD-to-WGS");
    transformation.AddGridBlock(BlockWithValues({1.0, 2.0}));
    datum->AddTransformation(transformation);
    cs.SetDatum(datum);
    auto grid = std::make_shared<VuzOvav>(L"JAPAN_09", 0);
    grid->GetProjection().AddGridBlock(BlockWithValues({3.0}));
    cs.SetGrid(grid);
    auto geoid = std::make_shared<RizEduvu>();
    geoid->SetSecondName(L"model");
    // The same object as the system's own datum, so one record is reachable by two paths.
    geoid->SetDatum(datum);
    cs.SetGeoid(geoid);
    cs.SetLocalization(std::make_shared<QVLocalization>());
    cs.SetText(L"text");
    cs.SetOptionalText(WString(L"opt"));
    return cs;
}

} // namespace

// The kind names the pair from which the other values follow: 0 is a and 1/f, 1 is a and e, 2 is a
// and b, 3 derives nothing. For kind 0, b = a - a / invF = 6378137 - 21384.686 = 6356752.314, and
// e = sqrt(1 - (b/a)^2), about 0.0818.
TEST(Ellipsoid, DerivedValuesPerDefiningPair)
{
    const double a = 6378137.0;
    const double wgsB = 6356752.314245179;
    const double wgsE = 0.08181919084262149;
    struct Case
    {
        const char* name;
        std::uint32_t kind;
        // Values passed to the setters. Those outside the chosen pair are decoys such as 9.0, 0.5
        // and 7.0, which must not show up in the results unless the kind is 3.
        double a, invF, e, b;
        double expectB, expectE, expectInvF;
    };
    // DBL_MAX marks a value with no finite result: the inverse flattening when a equals b, or the
    // eccentricity when a is 0. An inverse flattening of 0 gives b = 0 and e = 1 instead of a
    // division by zero. The last row gets 7.0, 0.5 and 9.0 back as set, so deriving must not
    // overwrite the stored inputs.
    const Case cases[] = {
        {"a and 1/f", 0, a, 298.257223563, 0.5, 7.0, wgsB, wgsE, 298.257223563},
        {"a and e", 1, a, 9.0, wgsE, 7.0, wgsB, wgsE, 298.2572235629972},
        {"a and b", 2, a, 9.0, 0.5, wgsB, wgsB, wgsE, 298.257223563},
        {"1/f of zero", 0, a, 0.0, 0.5, 7.0, 0.0, 1.0, 0.0},
        {"a equal to b", 2, a, 9.0, 0.5, a, a, 0.0, DBL_MAX},
        {"e of zero", 1, a, 9.0, 0.0, 7.0, a, 0.0, DBL_MAX},
        {"e of one", 1, a, 9.0, 1.0, 7.0, 0.0, 1.0, 1.0},
        {"a of zero, kind 0", 0, 0.0, 298.0, 0.5, 7.0, 0.0, DBL_MAX, 298.0},
        {"a of zero, kind 2", 2, 0.0, 9.0, 0.5, 7.0, 7.0, DBL_MAX, 0.0 / -7.0},
        {"no derivation", 3, a, 9.0, 0.5, 7.0, 7.0, 0.5, 9.0},
    };
    for (const Case& c : cases) {
        RezIzivivodoVorarudaza el;
        el.SetSemiMajorAxis(c.a);
        el.SetInverseFlattening(c.invF);
        el.SetEccentricity(c.e);
        el.SetSemiMinorAxis(c.b);
        // Comes last because the setters before it choose a kind themselves, and the kind of the
        // row has to win.
        el.SetKind(c.kind);
        // The tolerance scales with the expected value. It is 0 where that value is 0, so those
        // rows must match exactly.
        EXPECT_NEAR(el.GetSemiMinorAxis(), c.expectB, std::abs(c.expectB) * 1e-15) << c.name;
        // DBL_MAX is a marker and is compared exactly; a tolerance would have no meaning here.
        if (c.expectE == DBL_MAX)
            EXPECT_EQ(el.GetEccentricity(), DBL_MAX) << c.name;
        else
            EXPECT_NEAR(el.GetEccentricity(), c.expectE, 1e-14) << c.name;
        if (c.expectInvF == DBL_MAX)
            EXPECT_EQ(el.GetInverseFlattening(), DBL_MAX) << c.name;
        else
            EXPECT_NEAR(el.GetInverseFlattening(), c.expectInvF, std::abs(c.expectInvF) * 1e-13) << c.name;
    }
}

// Setting 1/f, e or b makes that value the partner of a, as kind 0, 1 or 2. Setting a leaves the
// kind alone: it stays 3 at first and 2 later, where b keeps its 6000000 although a changes.
TEST(Ellipsoid, SettersChooseTheDefiningPair)
{
    RezIzivivodoVorarudaza el;
    EXPECT_EQ(el.GetKind(), 3u);
    el.SetSemiMajorAxis(6378137.0);
    EXPECT_EQ(el.GetKind(), 3u);
    el.SetInverseFlattening(298.257223563);
    EXPECT_EQ(el.GetKind(), 0u);
    EXPECT_DOUBLE_EQ(el.GetSemiMinorAxis(), 6356752.314245179);
    el.SetEccentricity(0.1);
    EXPECT_EQ(el.GetKind(), 1u);
    el.SetSemiMinorAxis(6000000.0);
    EXPECT_EQ(el.GetKind(), 2u);
    el.SetSemiMajorAxis(6100000.0);
    EXPECT_EQ(el.GetKind(), 2u);
    EXPECT_EQ(el.GetSemiMinorAxis(), 6000000.0);
}

// A new system has type 4 and no records and counts as undefined. GetDefinition reports it through
// names or through records, and SetDefinition goes the other way and makes records from names.
TEST(CoordinateSystem, DefaultAndNameBasedDefinition)
{
    DexCoordinateSystem cs;
    EXPECT_EQ(cs.GetCoordinateType(), 4u);
    EXPECT_TRUE(cs.IsUndefined());
    EXPECT_FALSE(cs.IsDefined());
    EXPECT_FALSE(cs.IsGeographic());
    EXPECT_FALSE(cs.HasLocalTransform());

    std::uint32_t type = 0;
    // Filled beforehand, so that the empty results prove the out arguments were overwritten.
    WString datumName(L"x"), gridName(L"y");
    cs.GetDefinition(type, datumName, gridName);
    EXPECT_EQ(type, 4u);
    EXPECT_TRUE(datumName.IsEmpty());
    EXPECT_TRUE(gridName.IsEmpty());

    ZidIzure datum;
    datum.SetSecondName(L"old");
    // The ellipsoid is taken away on purpose: the datum handed back must have one again, just as
    // the grid's kind must go from 7 back to 0.
    datum.SetEllipsoid(std::shared_ptr<RezIzivivodoVorarudaza>());
    VuzOvav grid(L"old", 7);
    cs.GetDefinition(type, datum, grid);
    EXPECT_TRUE(datum.GetSecondName().IsEmpty());
    EXPECT_TRUE(datum.HasEllipsoid());
    EXPECT_TRUE(grid.GetSecondName().IsEmpty());
    EXPECT_EQ(grid.GetKind(), 0u);

    // A type 1 system with a datum is defined and geographic without a grid; the empty grid name
    // makes no record.
    cs.SetDefinition(1, WString(L"TOKYO"), WString());
    EXPECT_EQ(cs.GetDatumName().Compare(L"TOKYO"), 0);
    EXPECT_FALSE(cs.HasGrid());
    EXPECT_TRUE(cs.IsGeographic());
    EXPECT_TRUE(cs.IsDefined());
    EXPECT_FALSE(cs.IsUndefined());

    cs.SetDefinition(3, WString(), WString(L"JAPAN_09"));
    EXPECT_FALSE(cs.HasDatum());
    EXPECT_EQ(cs.GetGridName().Compare(L"JAPAN_09"), 0);
    EXPECT_EQ(cs.GetGrid()->GetKind(), 0u);
    EXPECT_FALSE(cs.IsDefined());   // no datum

    // Type 4 with a localization is not undefined.
    DexCoordinateSystem localized;
    localized.SetLocalization(std::make_shared<QVLocalization>());
    EXPECT_FALSE(localized.IsUndefined());
}

// The setters that take a record instead of a pointer drop the held record when the given one has
// no second name, so passing a default-made record works as a removal.
TEST(CoordinateSystem, RecordsWithoutSecondNameRemoveTheHeldOne)
{
    DexCoordinateSystem cs = FilledSystem();
    ZidIzure unnamedDatum;
    VuzOvav unnamedGrid;
    RizEduvu unnamedGeoid;
    cs.SetDatum(unnamedDatum);
    cs.SetGrid(unnamedGrid);
    cs.SetGeoid(unnamedGeoid);
    EXPECT_FALSE(cs.HasDatum());
    EXPECT_FALSE(cs.HasGrid());
    EXPECT_FALSE(cs.HasGeoid());

    ZidIzure named;
    named.SetSecondName(L"JGD2000/2011");
    cs.SetDatum(named);
    ASSERT_TRUE(cs.HasDatum());
    EXPECT_EQ(cs.GetDatumName().Compare(L"JGD2000/2011"), 0);
    named.SetSecondName(L"changed");   // the system holds its own copy
    EXPECT_EQ(cs.GetDatumName().Compare(L"JGD2000/2011"), 0);
}

// The geoid's mode decides whether its file is reported. In mode 0 file name and format come back;
// with grid blocks, mode 1, or a bare name, mode 2, both are empty although a path was given
// earlier.
TEST(CoordinateSystem, GeoidFileForms)
{
    DexCoordinateSystem cs;
    // The path alone is enough: the file name and the format gff are taken from it, and the geoid
    // exists without a name.
    cs.SetGeoidFile(L"/geoids/model.gff");
    ASSERT_TRUE(cs.HasGeoid());
    EXPECT_TRUE(cs.GetGeoidName().IsEmpty());
    EXPECT_EQ(cs.GetGeoid()->GetMode(), 0u);
    EXPECT_EQ(cs.GetGeoidFileName().Compare(L"model.gff"), 0);
    EXPECT_EQ(cs.GetGeoidFileFormat().Compare(L"gff"), 0);

    // Here the format is passed in, and the path uses backslashes; the file name must be cut out
    // of it just as with forward slashes.
    cs.SetGeoid(L"bin", L"gsigeo2011_ver2", L"C:\\geo\\gsigeo.bin");
    EXPECT_EQ(cs.GetGeoidName().Compare(L"gsigeo2011_ver2"), 0);
    EXPECT_EQ(cs.GetGeoidFileName().Compare(L"gsigeo.bin"), 0);
    EXPECT_EQ(cs.GetGeoidFileFormat().Compare(L"bin"), 0);
    // The folder suffix does not follow the path passed in.
    EXPECT_EQ(cs.GetGeoid()->GetRegionalFile().GetFolderSuffix().Compare(L".extdata\\CSRefID\\RegionalGeoid"), 0);

    cs.GetGeoid()->AddGridBlock(VuzOvavBlock());   // mode 1: the file is not reported
    EXPECT_TRUE(cs.GetGeoidFileName().IsEmpty());
    EXPECT_TRUE(cs.GetGeoidFileFormat().IsEmpty());

    cs.SetGeoidName(L"plain");   // mode 2
    EXPECT_TRUE(cs.GetGeoidFileName().IsEmpty());

    // An empty name removes the geoid even though a path is given, whereas SetGeoidFile above
    // created one without a name.
    cs.SetGeoid(L"gff", L"", L"/x.gff");
    EXPECT_FALSE(cs.HasGeoid());
}

// Pins the values that new records start with: folder suffixes, distance unit, source type and
// datum name.
TEST(CoordinateSystem, FileRecordKeysAndSourceValues)
{
    DexMethod4Parameters method4;
    VuzOvavFilePair tables;
    EXPECT_EQ(method4.file1.GetFolderSuffix().Compare(L".extdata\\CSRefID\\DatumTransformation"), 0);
    EXPECT_EQ(method4.file2.GetFolderSuffix().Compare(L".extdata\\CSRefID\\DatumTransformation"), 0);
    EXPECT_EQ(tables.file1.GetFolderSuffix().Compare(L".extdata\\CSRefID\\TableProjection"), 0);

    RodIzireDereduzuraveri transformation;
    RizEduvu geoid;
    DexProjection projection;
    // Pointers to the common base, whose getters must also see what is later set on the derived
    // objects.
    const VuzOvavSource* sources[] = {&transformation, &geoid, &projection};
    // Entry i of this array and the next belongs to sources[i]; the projection starts with 27 and
    // 6 where the other two start with 0 and 3.
    const std::uint32_t units[] = {0, 0, 27};
    const std::uint32_t types[] = {3, 3, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sources[i]->GetDistanceUnit(), units[i]);
        EXPECT_EQ(sources[i]->GetSourceType(), types[i]);
    }
    transformation.SetDistanceUnit(2);
    transformation.SetSourceType(9);
    projection.SetDistanceUnit(1);
    EXPECT_EQ(sources[0]->GetDistanceUnit(), 2u);
    EXPECT_EQ(sources[0]->GetSourceType(), 9u);
    EXPECT_EQ(sources[2]->GetDistanceUnit(), 1u);
    EXPECT_EQ(transformation.GetDatumName().Compare(L"WGS84"), 0);
    EXPECT_EQ(geoid.GetDatumName().Compare(L"WGS84"), 0);
}

// Selecting by pointer finds the first entry that holds the object and appends it if there is
// none. With t1, t2, t1 in the list, t1 gives index 0 and t2 gives 1, while the unknown t3 is
// added as entry 3.
TEST(Datum, CurrentTransformationSelection)
{
    ZidIzure datum;
    EXPECT_FALSE(datum.HasCurrentTransformation());
    EXPECT_EQ(datum.GetCurrentTransformation(), nullptr);

    auto t1 = std::make_shared<RodIzireDereduzuraveri>();
    auto t2 = std::make_shared<RodIzireDereduzuraveri>();
    datum.AddTransformation(t1);
    datum.AddTransformation(t2);
    // The same object may be listed twice, which is what makes the choice of the first match
    // visible.
    datum.AddTransformation(t1);
    datum.SetCurrentTransformation(t1);
    EXPECT_EQ(datum.GetCurrentIndex(), 0u);
    datum.SetCurrentTransformation(t2);
    EXPECT_EQ(datum.GetCurrentIndex(), 1u);

    auto t3 = std::make_shared<RodIzireDereduzuraveri>();
    datum.SetCurrentTransformation(t3);
    EXPECT_EQ(datum.GetTransformationCount(), 4u);
    EXPECT_EQ(datum.GetCurrentIndex(), 3u);
    EXPECT_EQ(datum.GetCurrentTransformation(), t3);

    datum.SetCurrentTransformation(*t1);   // a copy is always appended
    EXPECT_EQ(datum.GetTransformationCount(), 5u);
    EXPECT_EQ(datum.GetCurrentIndex(), 4u);
    EXPECT_NE(datum.GetCurrentTransformation(), t1);

    // The valid positions are 0 to 4 here; those on either side give null.
    EXPECT_EQ(datum.GetTransformation(-1), nullptr);
    EXPECT_EQ(datum.GetTransformation(5), nullptr);
    EXPECT_EQ(datum.GetTransformation(1), t2);
    // An index past the end selects nothing; it is not clamped to the last entry.
    datum.SetCurrentIndex(9);
    EXPECT_FALSE(datum.HasCurrentTransformation());
    EXPECT_EQ(datum.GetCurrentTransformation(), nullptr);
}

// A copied datum refers to the same ellipsoid object as its source. A clone ends up with an
// ellipsoid even when the source has none.
TEST(Datum, EllipsoidIsSharedAndCloneHasOneAlways)
{
    ZidIzure datum;
    auto ellipsoid = datum.GetEllipsoid();
    ZidIzure copy(datum);
    copy.SetEllipsoidName(L"GRS80");   // renames the shared ellipsoid for every holder
    EXPECT_EQ(datum.GetEllipsoidName().Compare(L"GRS80"), 0);

    RezIzivivodoVorarudaza unnamed;
    // An ellipsoid passed as an object without a name removes the held one, the same rule that
    // coordinate systems apply to their records.
    datum.SetEllipsoid(unnamed);
    EXPECT_FALSE(datum.HasEllipsoid());
    EXPECT_TRUE(datum.GetEllipsoidName().IsEmpty());
    datum.SetEllipsoidName(L"ignored");   // nothing to rename

    datum.SetText0(L"identity");
    auto clone = datum.Clone(nullptr);
    EXPECT_TRUE(clone->HasEllipsoid());
    // The clone starts with an empty text0 although its source has one.
    EXPECT_TRUE(clone->GetText0().IsEmpty());
    EXPECT_EQ(ZidIzure(datum).GetText0().Compare(L"identity"), 0);   // copies keep text0
}

TEST(GridBlock, CopiesShareValuesButWritesStayPrivate)
{
    VuzOvavBlock original = BlockWithValues({1.0, 2.0, 3.0});
    VuzOvavBlock copy(original);
    EXPECT_TRUE(copy.SharesValuesWith(original));
    EXPECT_TRUE(copy == original);

    ASSERT_TRUE(copy.SetValue(1, 20.0));
    EXPECT_EQ(original.GetValue(1), 2.0);
    EXPECT_EQ(copy.GetValue(1), 20.0);
    EXPECT_FALSE(copy.SharesValuesWith(original));
    EXPECT_FALSE(copy == original);

    // Keeps the address to show that a write to an unshared array allocates nothing new.
    const double* before = copy.GetValues();
    ASSERT_TRUE(copy.SetValue(0, 10.0));   // unshared now: written in place
    EXPECT_EQ(copy.GetValues(), before);

    // Valid indices are 0 to 2. The last one tried, 2 to the power of 40, would become 0 if cut to
    // 32 bits and then pass for valid, so the check must use the full 64 bits.
    for (std::int64_t bad : {std::int64_t(-1), std::int64_t(3), std::int64_t(1) << 40}) {
        EXPECT_EQ(original.GetValue(bad), 0.0);
        EXPECT_FALSE(original.SetValue(bad, 5.0));
    }
    EXPECT_EQ(VuzOvavBlock().GetValue(0), 0.0);

    // Blocks held by records keep their own copies too.
    RodIzireDereduzuraveri t;
    t.AddGridBlock(original);
    auto clone = t.Clone();
    ASSERT_NE(clone->GetGridBlock(0), nullptr);
    EXPECT_TRUE(clone->GetGridBlock(0)->SharesValuesWith(original));
    // Written through the clone's block, so t must still read 3.0 at this index.
    clone->GetGridBlock(0)->SetValue(2, 30.0);
    EXPECT_EQ(t.GetGridBlock(0)->GetValue(2), 3.0);
    EXPECT_EQ(t.GetGridBlock(1), nullptr);
    EXPECT_EQ(t.GetGridBlock(-1), nullptr);
    // Records without blocks or items answer position 0 with null.
    EXPECT_EQ(RizEduvu().GetGridBlock(0), nullptr);
    EXPECT_EQ(DexProjection().GetGridBlock(0), nullptr);
    EXPECT_EQ(DexProjection().GetItem(0), nullptr);
}

// Without a cloner the records are shared by pointer. The name is taken over, but the target keeps
// its own second name, which does not disturb equality.
TEST(CoordinateSystem, CopyWithoutClonerShares)
{
    const DexCoordinateSystem source = FilledSystem();
    DexCoordinateSystem target;
    target.SetSecondName(L"kept");
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetName().Compare(L"job"), 0);
    EXPECT_EQ(target.GetSecondName().Compare(L"kept"), 0);
    EXPECT_EQ(target.GetDatum(), source.GetDatum());
    EXPECT_EQ(target.GetGrid(), source.GetGrid());
    EXPECT_EQ(target.GetGeoid(), source.GetGeoid());
    EXPECT_EQ(target.GetLocalization(), source.GetLocalization());
    EXPECT_TRUE(target == source);

    // A source without records leaves the target's.
    DexCoordinateSystem empty;
    empty.SetCoordinateType(2);
    // Type and optional text are taken over even when they carry nothing new, so the absent text
    // replaces "opt". Records are replaced only by records, so the target keeps its datum and
    // localization.
    target.CopyFrom(empty, nullptr);
    EXPECT_EQ(target.GetCoordinateType(), 2u);
    EXPECT_EQ(target.GetDatum(), source.GetDatum());
    EXPECT_EQ(target.GetLocalization(), source.GetLocalization());
    EXPECT_FALSE(target.GetOptionalText().has_value());
}

// Duplication has to reach the nested records too: the datum's ellipsoid and transformations and
// the geoid's datum, not just the records that the system holds directly.
TEST(CoordinateSystem, CopyWithClonerDuplicatesRecords)
{
    const DexCoordinateSystem source = FilledSystem();
    // A cloner without source or target data is enough to switch from sharing to duplicating.
    QVDataCloner cloner(nullptr, nullptr);
    DexCoordinateSystem target;
    target.CopyFrom(source, &cloner);

    ASSERT_TRUE(target.HasDatum() && target.HasGrid() && target.HasGeoid() && target.HasLocalization());
    EXPECT_NE(target.GetDatum(), source.GetDatum());
    EXPECT_NE(target.GetDatum()->GetEllipsoid(), source.GetDatum()->GetEllipsoid());
    EXPECT_NE(target.GetDatum()->GetTransformation(0), source.GetDatum()->GetTransformation(0));
    EXPECT_NE(target.GetGrid(), source.GetGrid());
    EXPECT_NE(target.GetGeoid(), source.GetGeoid());
    EXPECT_NE(target.GetGeoid()->GetDatum(), source.GetGeoid()->GetDatum());
    EXPECT_NE(target.GetLocalization(), source.GetLocalization());
    // Copied grid blocks still share their values.
    EXPECT_TRUE(target.GetGrid()->GetProjection().GetGridBlock(0)->SharesValuesWith(
        *source.GetGrid()->GetProjection().GetGridBlock(0)));
    EXPECT_TRUE(target.GetDatum()->GetTransformation(0)->GetGridBlock(0)->SharesValuesWith(
        *source.GetDatum()->GetTransformation(0)->GetGridBlock(0)));

    // The geoid's datum clone is a separate record, so the geoids compare unequal by identity;
    // everything else is equal in content.
    EXPECT_TRUE(*target.GetDatum() == *source.GetDatum());
    EXPECT_TRUE(*target.GetGrid() == *source.GetGrid());
    EXPECT_FALSE(*target.GetGeoid() == *source.GetGeoid());

    // Raw memory for Clone to build the system in. It is not from new, so the object must be ended
    // by an explicit destructor call and not by delete.
    alignas(DexCoordinateSystem) unsigned char storage[sizeof(DexCoordinateSystem)];
    DexCoordinateSystem* placed = DexCoordinateSystem::Clone(source, storage, nullptr);
    ASSERT_EQ(static_cast<void*>(placed), static_cast<void*>(storage));
    EXPECT_TRUE(*placed == source);
    placed->~DexCoordinateSystem();
    // With no storage the result is null; nothing is allocated in its place.
    EXPECT_EQ(DexCoordinateSystem::Clone(source, nullptr, nullptr), nullptr);
}

// A system takes a reference point once its local transform is defined, which means that a value
// differs from its default. Setting P2 to 0.0 raises the flag for P2 but changes no value, so the
// transform stays undefined until P5 becomes 2.0.
TEST(CoordinateSystem, ReferencePointNeedsADefinedTransform)
{
    int anchor = 0;
    auto* object = reinterpret_cast<QVDataObject*>(&anchor);   // never dereferenced
    DexReferencePoint point;
    point.x = 10.0;
    point.y = 20.0;
    point.name = L"RP";
    point.reference = object;

    DexCoordinateSystem cs;
    cs.SetReferencePoint(point);
    EXPECT_FALSE(cs.GetLocalTransform().IsReferencePointSet());

    DexLocalTransform transform;
    transform.SetP2(0.0);   // flag only: still the defaults
    EXPECT_TRUE(transform.IsP2Set());
    EXPECT_FALSE(transform.IsDefined());
    transform.SetP5(2.0);
    EXPECT_TRUE(transform.IsDefined());
    cs.SetLocalTransform(transform);
    EXPECT_TRUE(cs.HasLocalTransform());
    cs.SetReferencePoint(point);
    EXPECT_TRUE(cs.GetLocalTransform().IsReferencePointSet());

    DexCoordinateSystem copy;
    copy.CopyFrom(cs, nullptr);
    // A copy without a cloner keeps the pointer to the same object.
    EXPECT_EQ(copy.GetLocalTransform().GetReferencePoint().reference, object);
    EXPECT_TRUE(copy.GetLocalTransform().GetReferencePoint() == point);
    EXPECT_EQ(copy.GetLocalTransform().GetP5(), 2.0);
}

// A run of separate checks on what takes part when two records are compared.
TEST(Equality, RecordRules)
{
    // Geoids in mode 2 ignore their regional files.
    RizEduvu g1, g2;
    RizEduvuFile file;
    file.SetFilePath(WString(L"/a.gff"));
    // Giving a file puts g1 into mode 0, while g2 stays in mode 2, where a new geoid starts.
    g1.SetRegionalFile(file);
    g1.SetSecondName(L"model");
    g2.SetSecondName(L"model");
    EXPECT_FALSE(g1 == g2);   // modes differ
    // Even an empty file switches g2 to mode 0, so from here on the files decide.
    g2.SetRegionalFile(RizEduvuFile());
    EXPECT_FALSE(g1 == g2);   // mode 0: files compared
    RizEduvu g3(g1), g4(g2);
    // Adding a block moves both copies to mode 1, where their different files no longer count.
    g3.AddGridBlock(VuzOvavBlock());
    g4.AddGridBlock(VuzOvavBlock());
    EXPECT_TRUE(g3 == g4);   // mode 1: blocks compared, files not

    // Geoid datums compare by identity.
    RizEduvu d1, d2;
    d1.SetDatum(NamedDatum(L"X"));
    d2.SetDatum(NamedDatum(L"X"));
    EXPECT_FALSE(d1 == d2);

    // Grids ignore the first name.
    VuzOvav grid1(L"zone", 0), grid2(L"zone", 0);
    grid1.SetName(L"one");
    grid2.SetName(L"two");
    EXPECT_TRUE(grid1 == grid2);
    grid2.SetKind(1);
    EXPECT_FALSE(grid1 == grid2);

    // A method outside 0 to 5 never compares equal.
    RodIzireDereduzuraveri t1;
    t1.SetMethod(7);
    // A plain copy, and still unequal to its source, so a comparison cannot be used to confirm a
    // copy of such a transformation.
    RodIzireDereduzuraveri t2(t1);
    EXPECT_FALSE(t1 == t2);
    // Only the selected parameter set counts; bounds flag does not.
    RodIzireDereduzuraveri t3, t4;
    DexMethod1Parameters m1;
    m1.parameters.value1 = 5.0;
    t3.SetMethodParameters(m1);
    t4.SetMethodParameters(DexMethod2Parameters());
    // The last call selects the method, so t4 ends on method 1 with default values and differs
    // from t3 by the 5.0.
    t4.SetMethodParameters(DexMethod1Parameters());
    EXPECT_FALSE(t3 == t4);
    // Both transformations end on method 3 with default parameters, and that set is the one
    // compared.
    t4.SetMethodParameters(m1);
    t4.SetMethodParameters(DexMethod3Parameters());
    t3.SetMethodParameters(DexMethod3Parameters());
    EXPECT_TRUE(t3 == t4);
    t3.SetBounds(DexBounds(1));
    EXPECT_TRUE(t3.IsBoundsSet());
    EXPECT_TRUE(t3 == t4);

    // Reference dates of method 2 are not compared.
    DexMethod2Parameters m2a, m2b;
    m2b.referenceDate.Set(2020, 1, 2, 3, 4, 5);
    EXPECT_TRUE(m2a == m2b);

    // Projections: parameter lists of different length differ; text1 and shared items do not count.
    DexProjectionParameterList shortList, longList;
    shortList.parameters.push_back({L"k0", 0.9996, 0, 9});
    // Starts as a copy, so the two lists agree in their first entry and differ in length alone.
    longList = shortList;
    longList.parameters.push_back({L"lat0", 0.0, 0, 9});
    DexProjection p1, p2;
    p1.SetParameters(shortList);
    p2.SetParameters(longList);
    EXPECT_FALSE(p1 == p2);
    p2.SetParameters(shortList);
    p2.SetText1(L"ignored");
    p2.AddItem(std::make_shared<int>(1));
    EXPECT_TRUE(p1 == p2);
    // A new grid reports no projection until one has been set.
    EXPECT_FALSE(VuzOvav().HasProjection());
    VuzOvav withProjection;
    withProjection.SetProjection(p1);
    EXPECT_TRUE(withProjection.HasProjection());

    DexProjectionParameter found;
    EXPECT_TRUE(longList.FindParameter(L"lat0", found));
    EXPECT_EQ(found.name.Compare(L"lat0"), 0);
    // Changed by hand so that the failed search can be seen to leave the result untouched. The
    // search respects case, so LAT0 does not find lat0.
    found.value = 42.0;
    EXPECT_FALSE(longList.FindParameter(L"LAT0", found));
    EXPECT_EQ(found.value, 42.0);

    // Ellipsoids ignore the name; NaN values never compare equal.
    RezIzivivodoVorarudaza e1, e2;
    e1.SetName(L"a");
    EXPECT_TRUE(e1 == e2);
    e1.SetSemiMajorAxis(std::numeric_limits<double>::quiet_NaN());
    RezIzivivodoVorarudaza e3(e1);
    EXPECT_FALSE(e1 == e3);
}

// The system's own two names do not count in a comparison, whereas each row of the table changes
// one thing that must make the systems unequal.
TEST(Equality, CoordinateSystemRules)
{
    const DexCoordinateSystem base = FilledSystem();
    DexCoordinateSystem same;
    same.CopyFrom(base, nullptr);
    same.SetName(L"other name");
    same.SetSecondName(L"other second");
    EXPECT_TRUE(same == base);

    // Equal records held as distinct objects still compare equal.
    DexCoordinateSystem a, b;
    a.SetDatum(NamedDatum(L"D"));
    b.SetDatum(NamedDatum(L"D"));
    EXPECT_TRUE(a == b);

    struct Case
    {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(DexCoordinateSystem&);
    };
    // The base holds the optional text "opt", so both an absent and an empty one must count as a
    // difference.
    const Case cases[] = {
        {"no datum", [](DexCoordinateSystem& cs) { cs.SetDatum(std::shared_ptr<ZidIzure>()); }},
        {"no localization", [](DexCoordinateSystem& cs) { cs.SetLocalization(nullptr); }},
        {"type", [](DexCoordinateSystem& cs) { cs.SetCoordinateType(5); }},
        {"other datum", [](DexCoordinateSystem& cs) { cs.SetDatum(NamedDatum(L"JGD")); }},
        {"grid kind", [](DexCoordinateSystem& cs) { cs.SetGrid(std::make_shared<VuzOvav>(L"JAPAN_09", 2)); }},
        {"local transform",
         [](DexCoordinateSystem& cs) {
             DexLocalTransform t;
             t.SetP6(1.0);
             cs.SetLocalTransform(t);
         }},
        {"optional text absent", [](DexCoordinateSystem& cs) { cs.SetOptionalText(std::nullopt); }},
        {"optional text empty", [](DexCoordinateSystem& cs) { cs.SetOptionalText(WString()); }},
        {"text case", [](DexCoordinateSystem& cs) { cs.SetText(L"Text"); }},
        {"localization content",
         [](DexCoordinateSystem& cs) {
             auto l = std::make_shared<QVLocalization>();
             l->SetText(L"changed");
             cs.SetLocalization(l);
         }},
    };
    for (const Case& c : cases) {
        DexCoordinateSystem changed;
        // The copy shares its records with base. A row must therefore put in a new record; editing
        // the held one would change base as well, and the two would stay equal.
        changed.CopyFrom(base, nullptr);
        c.change(changed);
        EXPECT_FALSE(changed == base) << c.name;
        EXPECT_TRUE(changed != base) << c.name;
    }
}

// Moving hands over the array itself: the address is the same afterwards, so no values are copied.
TEST(GridBlock, MovingHandsTheValuesOver)
{
    VuzOvavBlock source = BlockWithValues({1.0, 2.0});
    source.code4 = 7;
    const double* values = source.GetValues();

    VuzOvavBlock moved(std::move(source));
    EXPECT_EQ(moved.GetValues(), values);
    EXPECT_EQ(moved.GetValueCount(), 2u);
    EXPECT_EQ(moved.code4, 7u);
    // The source is left as a block without values, and compares and reads safely.
    EXPECT_EQ(source.GetValueCount(), 0u);
    EXPECT_EQ(source.GetValues(), nullptr);
    // code4 stays behind in the source after the move, so the block it is compared with needs the
    // same 7.
    VuzOvavBlock emptyWithCode;
    emptyWithCode.code4 = 7;
    EXPECT_TRUE(source == emptyWithCode);
    EXPECT_FALSE(source == moved);

    // Has a value of its own, which the move assignment must replace.
    VuzOvavBlock assigned = BlockWithValues({5.0});
    assigned = std::move(moved);
    EXPECT_EQ(assigned.GetValues(), values);
    EXPECT_EQ(assigned.GetValue(1), 2.0);
    EXPECT_EQ(moved.GetValueCount(), 0u);
    EXPECT_FALSE(moved == assigned);
}

// The target starts with three transformations and ends with the source's two, so the list is
// replaced and not merged. Its own text0 survives, while the names, the code and the current index
// come from the source.
TEST(Datum, CopyFromReplacesTransformationsAndKeepsText0)
{
    auto source = NamedDatum(L"TOKYO");
    source->SetName(L"Tokyo datum");
    source->SetAlternateName(L"Tokyo 1918");
    source->SetText0(L"source identity");
    source->SetText1(L"t1");
    source->SetCode(4);
    source->SetText3(L"t3");
    auto t1 = std::make_shared<RodIzireDereduzuraveri>();
    auto t2 = std::make_shared<RodIzireDereduzuraveri>();
    t2->SetText0(L"kept by copies");
    source->AddTransformation(t1);
    source->AddTransformation(t2);
    // Points at the second entry, so a copied index can be told from one left at the first.
    source->SetCurrentIndex(1);

    ZidIzure target;
    target.SetText0(L"target identity");
    target.AddTransformation(std::make_shared<RodIzireDereduzuraveri>());
    target.AddTransformation(std::make_shared<RodIzireDereduzuraveri>());
    target.AddTransformation(std::make_shared<RodIzireDereduzuraveri>());
    target.CopyFrom(*source, nullptr);
    EXPECT_EQ(target.GetText0().Compare(L"target identity"), 0);
    EXPECT_EQ(target.GetName().Compare(L"Tokyo datum"), 0);
    EXPECT_EQ(target.GetSecondName().Compare(L"TOKYO"), 0);
    EXPECT_EQ(target.GetAlternateName().Compare(L"Tokyo 1918"), 0);
    EXPECT_EQ(target.GetCode(), 4u);
    ASSERT_EQ(target.GetTransformationCount(), 2u);
    // Without a cloner the transformations are the same objects, in the same order.
    EXPECT_EQ(target.GetTransformation(0), t1);
    EXPECT_EQ(target.GetCurrentTransformation(), t2);
    EXPECT_EQ(target.GetEllipsoid(), source->GetEllipsoid());
    EXPECT_TRUE(target == *source);

    QVDataCloner cloner(nullptr, nullptr);
    ZidIzure cloned;
    // Through a cloner the transformations and the ellipsoid become new objects, yet the datums
    // still compare equal because their content decides.
    cloned.CopyFrom(*source, &cloner);
    ASSERT_EQ(cloned.GetTransformationCount(), 2u);
    EXPECT_NE(cloned.GetTransformation(1), t2);
    // A transformation keeps its text0 when cloned, whereas Clone on a datum or geoid leaves that
    // object's own text0 empty.
    EXPECT_EQ(cloned.GetTransformation(1)->GetText0().Compare(L"kept by copies"), 0);
    EXPECT_NE(cloned.GetEllipsoid(), source->GetEllipsoid());
    EXPECT_TRUE(cloned == *source);
}

// Each row changes a copy of base and says whether it must still compare equal. The text0, the
// alternate name and the identity of the ellipsoid and transformation objects do not count; their
// content and the remaining fields do.
TEST(Equality, DatumRules)
{
    auto base = NamedDatum(L"D");
    base->SetName(L"name");
    base->AddTransformation(std::make_shared<RodIzireDereduzuraveri>());

    struct Case
    {
        const char* name;
        bool equal;
        void (*change)(ZidIzure&);
    };
    const Case cases[] = {
        {"text0", true, [](ZidIzure& d) { d.SetText0(L"x"); }},
        {"alternate name", true, [](ZidIzure& d) { d.SetAlternateName(L"x"); }},
        {"equal ellipsoid, other object", true,
         [](ZidIzure& d) { d.SetEllipsoid(std::make_shared<RezIzivivodoVorarudaza>()); }},
        {"equal transformation, other object", true,
         [](ZidIzure& d) {
             auto t = std::make_shared<RodIzireDereduzuraveri>();
             d.SetCurrentIndex(0);
             // Copying from a fresh datum is how the row swaps the transformation list for
             // another. That copy also overwrites both names, so they are put back afterwards.
             ZidIzure fresh;
             fresh.AddTransformation(t);
             d.CopyFrom(fresh, nullptr);
             d.SetName(L"name");
             d.SetSecondName(L"D");
         }},
        {"name", false, [](ZidIzure& d) { d.SetName(L"Name"); }},
        {"second name", false, [](ZidIzure& d) { d.SetSecondName(L"d"); }},
        {"no ellipsoid", false, [](ZidIzure& d) { d.SetEllipsoid(std::shared_ptr<RezIzivivodoVorarudaza>()); }},
        {"ellipsoid content", false,
         [](ZidIzure& d) {
             auto e = std::make_shared<RezIzivivodoVorarudaza>();
             e->SetInverseFlattening(298.0);
             d.SetEllipsoid(e);
         }},
        {"text1", false, [](ZidIzure& d) { d.SetText1(L"x"); }},
        {"code", false, [](ZidIzure& d) { d.SetCode(1); }},
        {"text2", false, [](ZidIzure& d) { d.SetText2(L"x"); }},
        {"text3", false, [](ZidIzure& d) { d.SetText3(L"x"); }},
        {"current index", false, [](ZidIzure& d) { d.SetCurrentIndex(5); }},
        {"transformation count", false,
         [](ZidIzure& d) { d.AddTransformation(std::make_shared<RodIzireDereduzuraveri>()); }},
        {"transformation content", false,
         [](ZidIzure& d) {
             RodIzireDereduzuraveri t;
             t.SetCode(9);
             ZidIzure fresh;
             fresh.AddTransformation(t);
             d.CopyFrom(fresh, nullptr);
             // With the names restored, the transformation's code of 9 is the one difference left.
             d.SetName(L"name");
             d.SetSecondName(L"D");
         }},
    };
    for (const Case& c : cases) {
        // The copy still shares the ellipsoid and transformations with base, so rows must replace
        // these objects; an edit in place would show on both sides.
        ZidIzure changed(*base);
        c.change(changed);
        EXPECT_EQ(changed == *base, c.equal) << c.name;
    }
}

// A plain CopyFrom shares the datum object and keeps the target's text0, while Clone with a cloner
// makes a new datum with the same second name.
TEST(Geoid, CopyFromKeepsText0AndSharesOrClonesTheDatum)
{
    RizEduvu source;
    source.SetName(L"geoid");
    source.SetSecondName(L"model");
    source.SetText0(L"source identity");
    source.SetText2(L"t2");
    source.SetCode(5);
    auto datum = NamedDatum(L"JGD2011");
    source.SetDatum(datum);
    EXPECT_EQ(source.GetDatumName().Compare(L"JGD2011"), 0);
    RizEduvuFile file;
    file.SetFilePath(WString(L"/geoids/a.bin"));
    file.SetFormat(L"bin");
    source.SetRegionalFile(file);
    source.AddGridBlock(BlockWithValues({1.0}));   // mode 1 now; the file stays

    RizEduvu target;
    target.SetText0(L"target identity");
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetText0().Compare(L"target identity"), 0);
    EXPECT_EQ(target.GetDatum(), datum);
    EXPECT_EQ(target.GetDatumName().Compare(L"JGD2011"), 0);
    EXPECT_EQ(target.GetMode(), 1u);
    // In mode 1 the file takes no part in comparing geoids, but it is still carried over by the
    // copy.
    EXPECT_EQ(target.GetRegionalFile().GetFormat().Compare(L"bin"), 0);
    EXPECT_TRUE(target.GetRegionalFile() == source.GetRegionalFile());
    ASSERT_NE(target.GetGridBlock(0), nullptr);
    EXPECT_TRUE(target.GetGridBlock(0)->SharesValuesWith(*source.GetGridBlock(0)));
    EXPECT_TRUE(target == source);

    QVDataCloner cloner(nullptr, nullptr);
    auto clone = source.Clone(&cloner);
    ASSERT_TRUE(clone->GetDatum());
    EXPECT_NE(clone->GetDatum(), datum);
    EXPECT_EQ(clone->GetDatum()->GetSecondName().Compare(L"JGD2011"), 0);
    // As with datums, the clone does not take over text0.
    EXPECT_TRUE(clone->GetText0().IsEmpty());
    EXPECT_FALSE(*clone == source);   // datums compare by identity

    // A source without a datum leaves the target's.
    RizEduvu noDatum;
    // The mode is taken over even so: noDatum is a new geoid in mode 2, and the target leaves mode
    // 1 for it.
    target.CopyFrom(noDatum, nullptr);
    EXPECT_EQ(target.GetDatum(), datum);
    EXPECT_EQ(target.GetMode(), 2u);
}

// Projection items are an exception to duplication: the grid becomes a new object, but its item
// list holds the same shared objects as before.
TEST(CoordinateSystem, ClonedGridSharesTheProjectionItems)
{
    DexCoordinateSystem source = FilledSystem();
    auto item = std::make_shared<int>(5);
    source.GetGrid()->GetProjection().AddItem(item);
    QVDataCloner cloner(nullptr, nullptr);
    DexCoordinateSystem target;
    target.CopyFrom(source, &cloner);
    // Makes sure that the grid was really cloned; a shared grid would return the same item without
    // proving anything.
    ASSERT_NE(target.GetGrid(), source.GetGrid());
    EXPECT_EQ(target.GetGrid()->GetProjection().GetItemCount(), 1u);
    EXPECT_EQ(target.GetGrid()->GetProjection().GetItem(0), item);
}

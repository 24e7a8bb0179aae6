#include "qvUtils/QVGeometryUtils.h"

#include "qvObjects/QVObjects.h"
#include "qvObjects/QVTSRawData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zvl::qv;

namespace {

const char* const kSource = "qvUtils/QVGeometryUtils";

QVTSMeasurement Meas(std::uint32_t type, double v0, double v1 = 0.0, double v2 = 0.0)
{
    QVTSMeasurement m(type);
    m.SetValue(0, v0);
    m.SetValue(1, v1);
    m.SetValue(2, v2);
    return m;
}

// A set-up, a point backsight and a shot referring to the set-up.
struct Reduction : ::testing::Test
{
    QVTSResection setup;
    QVPoint point;
    QVTSPointBacksight backsight;
    QVTSShot shot;

    void Place(double sx, double sy, double sz, double px, double py, double reading)
    {
        setup.SetMeasurement(Meas(4, sx, sy, sz));
        point.GetCoordRecord()->SetXYZ(px, py, 0.0);
        point.GetCoordRecord()->SetCoordinateType(4);
        backsight.SetBacksightPoint(&point);
        backsight.SetMeasurement(Meas(2, reading, 90.0));
        shot.SetStationRecord(&setup);
    }

    void ExpectPoint(double x, double y, double z, bool second = false) const
    {
        const QVCoordTriple* c = second ? shot.GetSecondCoordinates() : shot.GetCoordinates();
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->x, x, 1e-9);
        EXPECT_NEAR(c->y, y, 1e-9);
        EXPECT_NEAR(c->z, z, 1e-9);
    }
};

} // namespace

TEST_F(Reduction, SetupTakesItsOwnCoordinates)
{
    setup.SetMeasurement(Meas(4, 100.0, 200.0, 50.0));
    ASSERT_TRUE(ReduceObservation(&setup, nullptr, true, false));
    const QVCoordTriple* c = setup.GetCoordinates();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 100.0);
    EXPECT_EQ(c->y, 200.0);
    EXPECT_EQ(c->z, 50.0);
    EXPECT_EQ(setup.GetSecondCoordinates(), nullptr);
}

TEST_F(Reduction, HorizontalFormBothFaces)
{
    Place(0.0, 0.0, 0.0, 0.0, 100.0, 0.0);
    shot.SetHeight(1.8);
    setup.SetHeight(1.5);
    shot.SetMeasurement(Meas(1, 90.0, 10.0, 2.0));
    ASSERT_TRUE(ReduceObservation(&shot, &backsight, false, false));
    ExpectPoint(-10.0, 0.0, 1.7);

    // The same backsight read 180 in face 2 gives the same orientation.
    QVTSMeasurement faceTwo = Meas(2, 180.0, 270.0);
    faceTwo.SetFace2(true);
    backsight.SetMeasurement(faceTwo);
    shot.SetCoordinates(QVCoordTriple());
    ASSERT_TRUE(ReduceObservation(&shot, &backsight, false, false));
    ExpectPoint(-10.0, 0.0, 1.7);
}

TEST_F(Reduction, NegativeOrientationWraps)
{
    // Direction to (100, 0) is 0; read 10: orientation 350. A shot at 10 then points north.
    Place(0.0, 0.0, 0.0, 100.0, 0.0, 10.0);
    shot.SetMeasurement(Meas(1, 100.0, 10.0, 0.0));
    ASSERT_TRUE(ReduceObservation(&shot, &backsight, false, false));
    ExpectPoint(0.0, 10.0, 0.0); // azimuth 90
}

TEST_F(Reduction, SlopeFormBothFaces)
{
    Place(1000.0, 2000.0, 100.0, 1000.0, 2100.0, 0.0);
    setup.SetHeight(1.5);
    shot.SetHeight(1.8);
    shot.SetMeasurement(Meas(0, 45.0, 60.0, 100.0));
    ASSERT_TRUE(ReduceObservation(&shot, &backsight, false, false));
    ExpectPoint(938.7627564304, 2061.2372435696, 149.7);

    shot.SetSecondMeasurement(Meas(0, 225.0, 300.0, 100.0));
    ASSERT_TRUE(ReduceObservation(&shot, &backsight, false, true));
    ExpectPoint(938.7627564304, 2061.2372435696, 149.7, true);
}

TEST_F(Reduction, AzimuthBacksightAndScale)
{
    setup.SetMeasurement(Meas(4, 0.0, 0.0, 0.0));
    setup.SetScaleFactor(2.0);
    shot.SetStationRecord(&setup);
    QVTSAzimuthBacksight azimuth;
    azimuth.SetMeasurement(Meas(5, 90.0, 0.0)); // azimuth 90 read at 0
    shot.SetMeasurement(Meas(1, 0.0, 10.0, 1.0));
    ASSERT_TRUE(ReduceObservation(&shot, &azimuth, true, false));
    ExpectPoint(0.0, 20.0, 1.0);

    // useSecond with a backsight without a second measurement reads its first one.
    shot.SetSecondMeasurement(Meas(1, 90.0, 10.0, 0.0));
    ASSERT_TRUE(ReduceObservation(&shot, &azimuth, false, true));
    ExpectPoint(-10.0, 0.0, 0.0, true);
}

TEST_F(Reduction, Refusals)
{
    Place(0.0, 0.0, 0.0, 0.0, 100.0, 0.0);
    shot.SetMeasurement(Meas(1, 90.0, 10.0, 2.0));
    QVTSAzimuthBacksight wrongAzimuth;
    wrongAzimuth.SetMeasurement(Meas(0, 10.0, 90.0, 5.0));
    QVTSAzimuthBacksight bareAzimuth;
    QVTSResectionElement element;
    element.SetMeasurement(Meas(0, 0.0, 90.0, 10.0));
    QVTSPointBacksight wrongType;
    wrongType.SetMeasurement(Meas(5, 0.0, 0.0));
    wrongType.SetBacksightPoint(&point);
    QVTSPointBacksight noPoint;
    noPoint.SetMeasurement(Meas(2, 0.0, 90.0));
    QVPoint geographic;
    geographic.GetCoordRecord()->SetXYZ(1.0, 1.0, 0.0);
    geographic.GetCoordRecord()->SetCoordinateType(1);
    QVTSPointBacksight geographicBacksight;
    geographicBacksight.SetMeasurement(Meas(2, 0.0, 90.0));
    geographicBacksight.SetBacksightPoint(&geographic);
    QVPoint unplaced;
    unplaced.GetCoordRecord()->SetCoordinateType(3);
    QVTSPointBacksight unplacedBacksight;
    unplacedBacksight.SetMeasurement(Meas(2, 0.0, 90.0));
    unplacedBacksight.SetBacksightPoint(&unplaced);
    QVTSPointBacksight noMeasurement;
    noMeasurement.SetBacksightPoint(&point);

    struct Case
    {
        const char* what;
        const QVTSRecord* backsight;
        int line; // 0: silent
    };
    const Case cases[] = {
        {"no backsight", nullptr, 0},
        {"kind-0 measurement not of type 5", &wrongAzimuth, 1005},
        {"kind-0 without measurement", &bareAzimuth, 1005},
        {"resection element", &element, 1004},
        {"kind-1 without measurement", &noMeasurement, 1006},
        {"kind-1 measurement type", &wrongType, 1007},
        {"no backsight point", &noPoint, 1008},
        {"coordinate type", &geographicBacksight, 1009},
        {"no planar position", &unplacedBacksight, 1010},
    };
    for (const Case& c : cases)
    {
        qvtest::LogCapture log;
        EXPECT_FALSE(ReduceObservation(&shot, c.backsight, false, false)) << c.what;
        EXPECT_EQ(shot.GetCoordinates(), nullptr) << c.what;
        EXPECT_EQ(log.Count(), c.line ? 1u : 0u) << c.what;
        if (c.line)
        {
            EXPECT_TRUE(log.Has(kSource, c.line)) << c.what;
        }
    }

    qvtest::LogCapture log;
    EXPECT_FALSE(ReduceObservation(nullptr, &backsight, false, false));
    EXPECT_TRUE(log.Has(kSource, 1001));
    EXPECT_FALSE(ReduceObservation(&shot, &backsight, false, true));
    EXPECT_TRUE(log.Has(kSource, 1002));
    QVTSResection badSetup;
    badSetup.SetMeasurement(Meas(0, 1.0, 2.0, 3.0));
    EXPECT_FALSE(ReduceObservation(&badSetup, nullptr, false, false));
    EXPECT_TRUE(log.Has(kSource, 1003));
    EXPECT_EQ(badSetup.GetCoordinates(), nullptr);
    log.Clear();

    // Silent: no set-up, set-up without measurement, a shot measurement of another type.
    QVTSShot orphan;
    orphan.SetMeasurement(Meas(1, 0.0, 1.0, 0.0));
    EXPECT_FALSE(ReduceObservation(&orphan, &backsight, false, false));
    QVTSResection emptySetup;
    orphan.SetStationRecord(&emptySetup);
    EXPECT_FALSE(ReduceObservation(&orphan, &backsight, false, false));
    QVTSShot angleOnly;
    angleOnly.SetStationRecord(&setup);
    angleOnly.SetMeasurement(Meas(2, 0.0, 90.0));
    EXPECT_FALSE(ReduceObservation(&angleOnly, &backsight, false, false));
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Reduction, ResultsThatAreNotFiniteAreNotStored)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double bad[] = {kNaN, kInf, QVTSMeasurement::NoValue};
    for (double value : bad)
    {
        Place(0.0, 0.0, 0.0, 0.0, 100.0, 0.0);
        shot.SetMeasurement(Meas(1, 90.0, value, 0.0));
        EXPECT_FALSE(ReduceObservation(&shot, &backsight, false, false)) << value;
        shot.SetMeasurement(Meas(0, value, 90.0, 10.0));
        EXPECT_FALSE(ReduceObservation(&shot, &backsight, false, false)) << value;
        setup.SetMeasurement(Meas(4, value, 0.0, 0.0));
        shot.SetMeasurement(Meas(1, 90.0, 10.0, 0.0));
        EXPECT_FALSE(ReduceObservation(&shot, &backsight, false, false)) << value;
        EXPECT_FALSE(ReduceObservation(&setup, nullptr, false, false)) << value;
        EXPECT_EQ(shot.GetCoordinates(), nullptr);
        EXPECT_EQ(setup.GetCoordinates(), nullptr);
    }
}

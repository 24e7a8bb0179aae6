/*
 * Computes the coordinates of one observation record and writes them back into that record.
 * ReduceObservation takes the station position from the record's setup, has Orientation derive the
 * rotation of the angle readings from the backsight, turns the measured angles and distances into
 * an offset, and lets Store check and write the sum. No state is kept between calls. Every failure
 * returns false before the record is changed, and those that go through Refuse also log a line
 * number that tells them apart.
 */
#include "qvUtils/QVGeometryUtils.h"

#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVTSRawData.h"
#include "zvlmath/Angle.h"
#include "zvlmath/PolarOffset.h"
#include "zvlutils/Log.h"

#include <cmath>

namespace zvl::qv {

namespace {

constexpr const char* kSource = "qvUtils/QVGeometryUtils";
constexpr int kNoObservationLine = 1001;
constexpr int kNoMeasurementLine = 1002;
constexpr int kSetupTypeLine = 1003;
constexpr int kBacksightKindLine = 1004;
constexpr int kAzimuthMeasurementLine = 1005;
constexpr int kBacksightMeasurementLine = 1006;
constexpr int kBacksightTypeLine = 1007;
constexpr int kNoBacksightPointLine = 1008;
constexpr int kPointTypeLine = 1009;
constexpr int kPointPositionLine = 1010;

// Always returns false, so that a caller can log and leave in one statement. Checks that only find
// an unusable number return false without a log record.
bool Refuse(int line)
{
    zvl_err_log(kSource, line, "");
    return false;
}

// Finite and not the unset value (the largest double, either sign).
bool Usable(double value)
{
    // The largest double is itself finite, so isfinite alone would let an unset value into the
    // arithmetic.
    return std::isfinite(value) && std::fabs(value) != QVTSMeasurement::NoValue;
}

bool Finite(double a, double b, double c)
{
    return Usable(a) && Usable(b) && Usable(c);
}

// Checks everything before the first write, so a refused result leaves the earlier coordinates of
// the record as they were. The second flag selects the coordinate set that belongs to the
// measurement used.
bool Store(QVTSRecord& record, bool second, double x, double y, double z)
{
    const QVCoordTriple result(x, y, z);
    if (!Finite(x, y, z) || !result.IsValid())
        return false;
    if (second)
        record.SetSecondCoordinates(result);
    else
        record.SetCoordinates(result);
    return true;
}

const QVDataObject* BacksightPoint(const QVTSRecord& backsight)
{
    // A backsight record of another class gives null, which Orientation refuses.
    if (const auto* point = dynamic_cast<const QVTSPointBacksight*>(&backsight))
        return point->GetBacksightPoint();
    return nullptr;
}

// The orientation (degrees in [0, 360)) from the backsight; false on a refusal.
bool Orientation(const QVTSRecord& backsight, const QVTSMeasurement* b, const QVCoordTriple& station,
                 double& orientation)
{
    zvl::math::Angle direction;
    double reading = 0.0;
    switch (backsight.GetRecordKind())
    {
    case 0:
        // A measurement of another type would give the unset azimuth.
        if (!b || b->GetType() != QVTSMeasurement::e_BRGAZ)
            return Refuse(kAzimuthMeasurementLine);
        // The azimuth is known here, so neither the station position nor a backsight point is
        // needed. With azimuth 10 and reading 350 the orientation is 10 - 350 = -340, normalised
        // to 20.
        direction.Set(b->GetAzimuth());
        reading = b->GetHorizontalAngle();
        break;
    case 1:
    {
        if (!b)
            return Refuse(kBacksightMeasurementLine);
        const std::uint32_t type = b->GetType();
        if (type != QVTSMeasurement::e_HVS && type != QVTSMeasurement::e_HVD && type != QVTSMeasurement::e_HV &&
            type != QVTSMeasurement::e_HA)
            return Refuse(kBacksightTypeLine);
        const QVDataObject* point = BacksightPoint(backsight);
        if (!point)
            return Refuse(kNoBacksightPointLine);
        const QVCoordRecord* record = point->GetCoordRecord();
        // A missing record counts as type 0 and fails the range check below, so record is not null
        // from there on.
        const std::uint32_t coordinateType = record ? record->GetCoordinateType() : 0;
        if (coordinateType < 2 || coordinateType > 4)
            return Refuse(kPointTypeLine);
        if (!record->IsXYValid())
            return Refuse(kPointPositionLine);
        direction.SetFromPoints(zvl::math::Point2D{station.x, station.y}, zvl::math::Point2D{record->x, record->y});
        reading = b->GetHorizontalAngle();
        // A face 2 reading is half a turn away from face 1. With direction 30 and a face 2 reading
        // of 190, the sum is 370 and 30 - 370 = -340 becomes 20, the same as for a face 1 reading
        // of 10.
        if (b->IsFace2())
            reading += 180.0;
        break;
    }
    default: return Refuse(kBacksightKindLine);
    }
    if (!Usable(direction.GetDegrees()) || !Usable(reading))
        return false;
    orientation = zvl::math::NormalizeAngle(direction.GetDegrees() - reading, 0.0, 360.0);
    return Usable(orientation);
}

} // namespace

bool ReduceObservation(QVTSRecord* observation, const QVTSRecord* backsight, bool applyScale, bool useSecond)
{
    if (!observation)
        return Refuse(kNoObservationLine);
    const QVTSMeasurement* m = useSecond ? observation->GetSecondMeasurement() : observation->GetMeasurement();
    if (!m)
        return Refuse(kNoMeasurementLine);

    // This kind already carries its coordinates as three values, so it is stored directly and the
    // backsight may be null.
    if (observation->GetRecordKind() == 8)
    {
        if (m->GetType() != QVTSMeasurement::e_NEU)
            return Refuse(kSetupTypeLine);
        return Store(*observation, useSecond, m->GetValue(0), m->GetValue(1), m->GetValue(2));
    }

    const QVTSRecord* setup = observation->GetStationRecord();
    if (!backsight || !setup || !setup->GetMeasurement())
        return false;
    // The station position is read from the setup's first measurement, also when useSecond is set.
    const QVTSMeasurement& s = *setup->GetMeasurement();
    const QVCoordTriple station(s.GetValue(0), s.GetValue(1), s.GetValue(2));
    if (!Finite(station.x, station.y, station.z))
        return false;

    // Checked before a measurement is chosen, so the default case in Orientation is not reached
    // from here.
    const std::uint32_t backsightKind = backsight->GetRecordKind();
    if (backsightKind != 0 && backsightKind != 1)
        return Refuse(kBacksightKindLine);
    // A backsight without a second measurement falls back to its first, whereas an observation
    // without one was refused above.
    const QVTSMeasurement* b = useSecond && backsight->GetSecondMeasurement() ? backsight->GetSecondMeasurement()
                                                                              : backsight->GetMeasurement();
    double orientation = 0.0;
    if (!Orientation(*backsight, b, station, orientation))
        return false;

    zvl::math::PolarOffset p;
    switch (m->GetType())
    {
    case QVTSMeasurement::e_HVS:
    {
        if (!Finite(m->GetHorizontalAngle(), m->GetZenithAngle(), m->GetSlopeDistance()))
            return false;
        // Adding the orientation turns the reading into an azimuth: reading 350 with orientation
        // 20 gives 370, normalised to 10.
        const double azimuth = zvl::math::NormalizeAngle(m->GetHorizontalAngle() + orientation, 0.0, 360.0);
        p.SetSlope(azimuth, m->GetZenithAngle(), m->GetSlopeDistance(), 1.0);
        break;
    }
    case QVTSMeasurement::e_HVD:
    {
        if (!Finite(m->GetHorizontalAngle(), m->GetHorizontalDistance(), m->GetHeightDifference()))
            return false;
        const double azimuth = zvl::math::NormalizeAngle(m->GetHorizontalAngle() + orientation, 0.0, 360.0);
        p.SetHorizontal(azimuth, m->GetHorizontalDistance(), m->GetHeightDifference());
        break;
    }
    default: return false;
    }
    if (applyScale)
    {
        // Only a resection supplies a factor; other setups use 1.0. The factor is applied to the
        // offset before the station is added, so the station coordinates themselves are not
        // scaled.
        const auto* resection = dynamic_cast<const QVTSResection*>(setup);
        p.Scale(resection ? resection->GetScaleFactor() : 1.0);
    }
    // The height term moves from the setup's height above the station to the observation's height
    // above its point. With station z 100, offset 2, setup height 1.5 and observation height 1.8
    // the result is 100 + 2 - 0.3 = 101.7.
    return Store(*observation, useSecond, station.x + p.x, station.y + p.y,
                 station.z + p.z + (setup->GetHeight() - observation->GetHeight()));
}

} // namespace zvl::qv

#pragma once

// The geometry interface of alignments and geometric parts, with a lazily built cache of their curve
// in the mathematics library. Edits only mark the cache; the next query rebuilds or appends.
// Log line (source "qvObjects/QVAlignmentPartsDictionary"): 701 FinishBuild without a cached curve.

#include "QVExport.h"
#include "qvObjects/QVCoords.h"

#include <cstdint>

namespace zvl::math {
class Alignment;
class HorizontalElement;
class VerticalElement;
} // namespace zvl::math

namespace zvl::qv {

class QV_API QVAlignmentGeometry
{
public:
    enum State : std::uint32_t
    {
        StateUpToDate = 0,
        StateRebuild = 1,
        StateAppend = 2,
        StateFailed = 3,
    };

    // Codes of GetNextStation.
    enum NextStationCode : std::int32_t
    {
        NextStationBeyond = 0,
        NextStationEnd = 1,
        NextStationFailed = 2,
        NextStationNotBuilt = 3,
    };

    QVAlignmentGeometry() = default;
    QVAlignmentGeometry(const QVAlignmentGeometry&) = delete;
    QVAlignmentGeometry& operator=(const QVAlignmentGeometry&) = delete;
    virtual ~QVAlignmentGeometry();

    virtual std::int32_t GetHorizontalElementCount() const = 0;
    virtual std::int32_t GetVerticalElementCount() const = 0;
    // New library elements owned by the caller, or null.
    virtual zvl::math::HorizontalElement* GetHorizontalElement(std::int32_t index) const = 0;
    virtual zvl::math::VerticalElement* GetVerticalElement(std::int32_t index) const = 0;
    virtual QVCoord2D GetStartPoint() const = 0;
    virtual double GetStartStation() const = 0;
    // Takes the other's state and a copy of its cached curve.
    virtual void CopyGeometry(const QVAlignmentGeometry& other);

    // Stores the state, except that an append mark leaves a pending rebuild mark.
    void SetState(std::uint32_t state);
    std::uint32_t GetState() const { return m_state; }
    const zvl::math::Alignment* GetCachedCurve() const { return m_curve; }

    // State 0: true; 1: Rebuild; 2: Append; 3: false.
    bool EnsureBuilt() const;
    bool GetPointAtStation(QVCoord2D& out, double station) const;
    bool GetElevationAtStation(double& out, double station) const;
    // The direction (degrees) and the grade at the station.
    bool GetValueAtStation(double& out, double station) const;
    bool GetOtherValueAtStation(double& out, double station) const;
    // The next sampling station after station for a chord tolerance (NextStationCode). A tolerance
    // that is negative, NaN or infinite gives 3, a station before the start or not finite 2.
    std::int32_t GetNextStation(double& out, double station, double tolerance) const;

protected:
    bool Rebuild() const;
    bool Append() const;
    void FinishBuild() const;

private:
    bool AddElements(std::int32_t horizontalFrom, std::int32_t verticalFrom) const;

    mutable zvl::math::Alignment* m_curve = nullptr;
    mutable std::uint32_t m_state = StateRebuild;
};

} // namespace zvl::qv

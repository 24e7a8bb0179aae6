/*
 * Builds a cached zvl::math::Alignment from the elements that a derived class supplies and answers
 * station queries on it. SetState marks the cache; each station query first calls EnsureBuilt,
 * which rebuilds the curve or appends to it before m_curve is dereferenced. Both builds run
 * AddElements, then FinishBuild, and only then mark the cache up to date. Curve and state are
 * mutable, so even const queries can change them, and concurrent queries on one object need
 * outside locking.
 */
#include "qvObjects/QVAlignmentGeometry.h"

#include "zvlmath/Alignment.h"
#include "zvlutils/Log.h"

#include <cmath>
#include <memory>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVAlignmentPartsDictionary";
constexpr int kLineFinishBuild = 701;
constexpr double kSnap = 0.001;

} // namespace

QVAlignmentGeometry::~QVAlignmentGeometry() { delete m_curve; }

void QVAlignmentGeometry::SetState(std::uint32_t state)
{
    // An append adds only the elements the curve lacks, so letting it replace a rebuild mark would
    // keep outdated elements in the curve.
    if (state == StateAppend && m_state == StateRebuild)
        return;
    m_state = state;
}

void QVAlignmentGeometry::CopyGeometry(const QVAlignmentGeometry& other)
{
    if (&other == this)
        return;
    m_state = other.m_state;
    delete m_curve;
    m_curve = other.m_curve ? new zvl::math::Alignment(*other.m_curve) : nullptr;
}

// A failed build stays failed: later queries return false without another try until SetState or
// CopyGeometry changes the state.
bool QVAlignmentGeometry::EnsureBuilt() const
{
    switch (m_state)
    {
    case StateUpToDate: return true;
    case StateRebuild: return Rebuild();
    case StateAppend: return Append();
    default: return false;
    }
}

bool QVAlignmentGeometry::AddElements(std::int32_t horizontalFrom, std::int32_t verticalFrom) const
{
    const std::int32_t horizontalCount = GetHorizontalElementCount();
    for (std::int32_t i = horizontalFrom; i < horizontalCount; ++i)
    {
        // The getter hands over ownership, so the unique_ptr frees the element on success and on
        // failure alike. Elements added before a failure stay in the curve.
        std::unique_ptr<zvl::math::HorizontalElement> element(GetHorizontalElement(i));
        if (!element || !m_curve->AddHorizontalElement(*element))
        {
            m_state = StateFailed;
            return false;
        }
    }
    const std::int32_t verticalCount = GetVerticalElementCount();
    for (std::int32_t i = verticalFrom; i < verticalCount; ++i)
    {
        std::unique_ptr<zvl::math::VerticalElement> element(GetVerticalElement(i));
        if (!element || !m_curve->AddVerticalElement(*element))
        {
            m_state = StateFailed;
            return false;
        }
    }
    return true;
}

// Frees the old curve first, so a pointer taken earlier from GetCachedCurve dangles afterwards.
bool QVAlignmentGeometry::Rebuild() const
{
    delete m_curve;
    m_curve = new zvl::math::Alignment();
    if (!AddElements(0, 0))
        return false;
    FinishBuild();
    m_state = StateUpToDate;
    return true;
}

bool QVAlignmentGeometry::Append() const
{
    if (!m_curve)
        m_curve = new zvl::math::Alignment();
    // The curve's own counts are the first indices to add: with 3 horizontal elements cached and 5
    // supplied, only 3 and 4 are added. Changes to elements already cached go unnoticed and need
    // StateRebuild.
    if (!AddElements(m_curve->GetHorizontalElementCount(), m_curve->GetVerticalElementCount()))
        return false;
    FinishBuild();
    m_state = StateUpToDate;
    return true;
}

void QVAlignmentGeometry::FinishBuild() const
{
    if (!m_curve)
    {
        zvl_err_log(kSource, kLineFinishBuild, "");
        return;
    }
    QVCoord2D start(0.0, 0.0);
    if (m_curve->GetHorizontalElementCount() > 0)
        start = GetStartPoint();
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !start.IsValid())
        start = QVCoord2D(0.0, 0.0);
    double height = 0.0;
    if (const zvl::math::VerticalElement* first = m_curve->GetProfile().GetElement(0))
        height = first->GetStartElevation();
    m_curve->SetStartPoint(start.x, start.y, height);
    const double station = GetStartStation();
    m_curve->GetStationing().SetStartStation(std::isfinite(station) ? station : 0.0);
}

bool QVAlignmentGeometry::GetPointAtStation(QVCoord2D& out, double station) const
{
    // The locals keep out unchanged when the build or the lookup fails.
    double x = 0.0, y = 0.0;
    if (!EnsureBuilt() || !m_curve->GetCoordinatesAtStation(station, x, y))
        return false;
    out.x = x;
    out.y = y;
    return true;
}

bool QVAlignmentGeometry::GetElevationAtStation(double& out, double station) const
{
    return EnsureBuilt() && m_curve->GetElevationAtStation(station, out);
}

bool QVAlignmentGeometry::GetValueAtStation(double& out, double station) const
{
    return EnsureBuilt() && m_curve->GetValueAtStation(station, out);
}

bool QVAlignmentGeometry::GetOtherValueAtStation(double& out, double station) const
{
    return EnsureBuilt() && m_curve->GetOtherValueAtStation(station, out);
}

// Takes the smaller of the horizontal and vertical chord steps, so that neither curve is sampled
// too coarsely, and does not step past the end of an element. Writes out only with
// NextStationBeyond and NextStationEnd.
std::int32_t QVAlignmentGeometry::GetNextStation(double& out, double station, double tolerance) const
{
    if (!EnsureBuilt() || !(tolerance >= 0.0) || !std::isfinite(tolerance))
        return NextStationNotBuilt;
    if (!std::isfinite(station) || station < m_curve->GetStationing().GetStartStation())
        return NextStationFailed;
    const zvl::math::HorizontalAlignment& horizontal = m_curve->GetHorizontal();
    const zvl::math::Profile& profile = m_curve->GetProfile();
    double next = station;
    int hIndex = -1;
    const zvl::math::HorizontalElement* h = m_curve->FindHorizontalElementAtStation(station, hIndex);
    if (h)
    {
        next = station + h->GetChordStep(station, tolerance);
        double end = h->GetStartStation() + h->GetResolvedLength();
        if (const zvl::math::HorizontalElement* following = horizontal.GetElement(hIndex + 1))
            end = following->GetStartStation();
        // With station 140 and end 150, a step of 9.9995 leaves 0.0005, within kSnap, so next
        // becomes 150 and no sliver step follows. A step of 12 leaves -2 and is cut back to 150
        // too. The end >= station test keeps next from moving backwards.
        if (end >= station && end - next <= kSnap)
            next = end;
    }
    // Where horizontal elements exist but none covers the station, the profile is not consulted:
    // next stays equal to station and the result is NextStationEnd.
    const bool skipVertical = !h && m_curve->GetHorizontalElementCount() > 0;
    if (!skipVertical)
    {
        int vIndex = -1;
        const zvl::math::VerticalElement* v = m_curve->FindVerticalElementAtStation(station, vIndex);
        if (!v)
        {
            if (!h)
                return NextStationFailed;
        }
        else
        {
            double vNext = station + v->GetChordStep(station, tolerance);
            double end = v->GetEndStation();
            if (const zvl::math::VerticalElement* following = profile.GetElement(vIndex + 1))
                end = following->GetStartStation();
            if (end >= station && end - vNext <= kSnap)
                vNext = end;
            // Without horizontal elements next still equals station, and the comparison alone
            // would reject a forward vertical step.
            if (m_curve->GetHorizontalElementCount() == 0 || vNext < next)
                next = vNext;
        }
    }
    if (!std::isfinite(next))
        return NextStationFailed;
    out = next;
    return next == station ? NextStationEnd : NextStationBeyond;
}

} // namespace zvl::qv

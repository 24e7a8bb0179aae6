/*
 * Joins horizontal and vertical alignment parts into 3D points and manages the tree that holds
 * them. A combination owns its segments and a segment owns its pairs, while a pair only points at
 * its two parts, which must stay alive as long as the pair is used. Destruction and cloning follow
 * that ownership downwards, with the same cloner handed on to each pair. Points come from the
 * pair, which asks both parts at one station through QVAlignmentGeometry.
 */
#include "qvObjects/QVAlignmentCombination.h"

#include "qvObjects/QVAlignmentGeometry.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <cmath>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVAlignmentPartsDictionary";
constexpr int kLineNullSegment = 411;
constexpr int kLineNullPair = 412;

// A null part also casts to null, so callers need one test for both an unset part and one without
// geometry.
const QVAlignmentGeometry* Geometry(const QVAlignmentPart* part) { return dynamic_cast<const QVAlignmentGeometry*>(part); }

} // namespace

QVAlignmentPartPair* QVAlignmentPartPair::Clone(QVDataCloner* cloner) const
{
    // Without a cloner the copy shares the same parts, which works because a pair never deletes
    // them.
    if (!cloner)
        return new QVAlignmentPartPair(m_horizontal, m_vertical);
    return new QVAlignmentPartPair(cloner->CloneObject(m_horizontal), cloner->CloneObject(m_vertical));
}

bool QVAlignmentPartPair::GetPoint3DAtStation(double station, QVCoordTriple& out) const
{
    const QVAlignmentGeometry* horizontal = Geometry(m_horizontal);
    const QVAlignmentGeometry* vertical = Geometry(m_vertical);
    if (!horizontal || !vertical)
        return false;
    // Results go to locals first, so a failed elevation lookup cannot leave out half written.
    QVCoord2D point;
    double z = 0.0;
    if (!horizontal->GetPointAtStation(point, station) || !vertical->GetElevationAtStation(z, station))
        return false;
    out.x = point.x;
    out.y = point.y;
    out.z = z;
    return true;
}

bool QVAlignmentPartPair::SamplePoints(const QVAlignmentSegment& segment, std::vector<QVCoordTriple>& out,
                                       double tolerance) const
{
    const QVAlignmentGeometry* horizontal = Geometry(m_horizontal);
    const QVAlignmentGeometry* vertical = Geometry(m_vertical);
    if (!horizontal || !vertical)
        return false;
    const double hStart = horizontal->GetStartStation();
    const double vStart = vertical->GetStartStation();
    // With part starts 100 and 120 and a length of 50, the range is 120 to 170; both ends must
    // give a point before anything is appended.
    const double start = vStart > hStart ? vStart : hStart;
    const double end = start + segment.GetLength();
    QVCoordTriple probe;
    if (!GetPoint3DAtStation(start, probe) || !GetPoint3DAtStation(end, probe))
        return false;
    double h = start;
    double v = start;
    for (;;)
    {
        double s = std::min(h, v);
        QVCoordTriple point;
        if (GetPoint3DAtStation(s, point))
            out.push_back(point);
        // Stations closer than the tolerance count as one: both searches go on from the later,
        // avoiding two nearly equal samples.
        if (std::fabs(h - v) < tolerance)
            s = std::max(h, v);
        if (horizontal->GetNextStation(h, s, tolerance) != QVAlignmentGeometry::NextStationBeyond)
            break;
        if (vertical->GetNextStation(v, s, tolerance) != QVAlignmentGeometry::NextStationBeyond)
            break;
    }
    return true;
}

QVAlignmentSegment::~QVAlignmentSegment()
{
    for (QVAlignmentPartPair* pair : m_pairs)
        delete pair;
}

QVAlignmentSegment* QVAlignmentSegment::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVAlignmentSegment();
    copy->SetName(GetName());
    copy->m_length = m_length;
    copy->m_startStation = m_startStation;
    copy->m_code = m_code;
    for (const QVAlignmentPartPair* pair : m_pairs)
        copy->m_pairs.push_back(pair->Clone(cloner));
    return copy;
}

QVAlignmentPartPair* QVAlignmentSegment::GetPair(std::int32_t index) const
{
    // The test must precede the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= GetPairCount())
        return nullptr;
    return m_pairs[static_cast<std::size_t>(index)];
}

void QVAlignmentSegment::AddPair(QVAlignmentPartPair* pair)
{
    // Keeping nulls out lets Clone and ReferencesPart use the stored pairs unchecked.
    if (!pair)
    {
        zvl_err_log(kSource, kLineNullPair, "");
        return;
    }
    m_pairs.push_back(pair);
}

QVAlignmentCombination::~QVAlignmentCombination()
{
    for (QVAlignmentSegment* segment : m_segments)
        delete segment;
}

QVAlignmentSegment* QVAlignmentCombination::GetSegment(std::int32_t index) const
{
    if (index < 0 || index >= GetSegmentCount())
        return nullptr;
    return m_segments[static_cast<std::size_t>(index)];
}

void QVAlignmentCombination::AddSegment(QVAlignmentSegment* segment)
{
    if (!segment)
    {
        zvl_err_log(kSource, kLineNullSegment, "");
        return;
    }
    m_segments.push_back(segment);
}

// Compares names, not addresses, so another object with the same kind and name also matches. A
// horizontal "A" does not match a vertical "A", and other kinds give false.
bool QVAlignmentCombination::ReferencesPart(const QVAlignmentPart* part) const
{
    if (!part)
        return false;
    const std::uint32_t kind = part->GetPartKind();
    for (const QVAlignmentSegment* segment : m_segments)
    {
        for (std::int32_t i = 0; i < segment->GetPairCount(); ++i)
        {
            const QVAlignmentPartPair* pair = segment->GetPair(i);
            if (pair->GetHorizontalPart() && kind == QVPartHorizontal
                && pair->GetHorizontalPart()->GetName().Compare(part->GetName()) == 0)
                return true;
            if (pair->GetVerticalPart() && kind == QVPartVertical
                && pair->GetVerticalPart()->GetName().Compare(part->GetName()) == 0)
                return true;
        }
    }
    return false;
}

void QVAlignmentCombination::CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner)
{
    // Copying from itself would grow m_segments while the loop below walks it, invalidating its
    // iterators.
    if (&source == this)
        return;
    QVAlignmentPart::CopyFrom(source, cloner);
    const auto* combination = dynamic_cast<const QVAlignmentCombination*>(&source);
    if (!combination)
        return;
    // Segments are cloned because each combination deletes its own.
    for (const QVAlignmentSegment* segment : combination->m_segments)
        AddSegment(segment->Clone(cloner));
}

} // namespace zvl::qv

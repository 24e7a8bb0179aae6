#pragma once

// Kind-3 alignment parts: combinations of segments, each holding pairs of a horizontal and a
// vertical part. Log lines (source "qvObjects/QVAlignmentPartsDictionary"): 411 null segment added,
// 412 null pair added.

#include "QVExport.h"
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjectBases.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVAlignmentSegment;
class QVDataCloner;

// One horizontal (kind 0) and one vertical (kind 1) part, not owned.
class QV_API QVAlignmentPartPair
{
public:
    QVAlignmentPartPair(QVAlignmentPart* horizontal, QVAlignmentPart* vertical)
        : m_horizontal(horizontal), m_vertical(vertical)
    {
    }
    QVAlignmentPartPair(const QVAlignmentPartPair&) = default;
    QVAlignmentPartPair& operator=(const QVAlignmentPartPair&) = default;
    virtual ~QVAlignmentPartPair() = default;

    // With a cloner both parts become the cloner's copies.
    virtual QVAlignmentPartPair* Clone(QVDataCloner* cloner) const;

    QVAlignmentPart* GetHorizontalPart() const { return m_horizontal; }
    void SetHorizontalPart(QVAlignmentPart* part) { m_horizontal = part; }
    QVAlignmentPart* GetVerticalPart() const { return m_vertical; }
    void SetVerticalPart(QVAlignmentPart* part) { m_vertical = part; }

    // x and y of the horizontal part, z of the vertical part; out is written only on success.
    bool GetPoint3DAtStation(double station, QVCoordTriple& out) const;
    // Appends chord-step samples over the segment's length from the later of the two start stations.
    bool SamplePoints(const QVAlignmentSegment& segment, std::vector<QVCoordTriple>& out, double tolerance) const;

private:
    QVAlignmentPart* m_horizontal = nullptr;
    QVAlignmentPart* m_vertical = nullptr;
};

// A named stretch with a start station and a length; owns its pairs.
class QV_API QVAlignmentSegment : public QVNamedObject
{
public:
    QVAlignmentSegment() = default;
    QVAlignmentSegment(const QVAlignmentSegment&) = delete;
    QVAlignmentSegment& operator=(const QVAlignmentSegment&) = delete;
    ~QVAlignmentSegment() override;

    virtual QVAlignmentSegment* Clone(QVDataCloner* cloner) const;
    virtual void SetStartStation(double station) { m_startStation = station; }
    virtual double GetStartStation() const { return m_startStation; }
    virtual void SetLength(double length) { m_length = length; }
    virtual double GetLength() const { return m_length; }

    std::int32_t GetPairCount() const { return static_cast<std::int32_t>(m_pairs.size()); }
    QVAlignmentPartPair* GetPair(std::int32_t index) const;
    // Takes ownership; null is logged and ignored.
    void AddPair(QVAlignmentPartPair* pair);
    std::uint32_t GetCode() const { return m_code; }
    void SetCode(std::uint32_t code) { m_code = code; }

private:
    std::vector<QVAlignmentPartPair*> m_pairs;
    double m_startStation = 0.0;
    double m_length = 0.0;
    std::uint32_t m_code = 0;
};

// Kind 3: an ordered list of owned segments.
class QV_API QVAlignmentCombination : public QVAlignmentPart
{
public:
    QVAlignmentCombination() = default;
    ~QVAlignmentCombination() override;

    std::uint32_t GetPartKind() const override { return QVPartCombination; }
    void CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner) override;

    std::int32_t GetSegmentCount() const { return static_cast<std::int32_t>(m_segments.size()); }
    QVAlignmentSegment* GetSegment(std::int32_t index) const;
    // Takes ownership; null is logged and ignored.
    void AddSegment(QVAlignmentSegment* segment);
    // A pair names a part of the same kind (0 or 1) and the same name.
    bool ReferencesPart(const QVAlignmentPart* part) const;

private:
    std::vector<QVAlignmentSegment*> m_segments;
};

} // namespace zvl::qv

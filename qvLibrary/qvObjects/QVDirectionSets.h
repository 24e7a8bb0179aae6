#pragma once

// Reference directions of the direction sets of a total-station job, and the grouping of GNSS
// observations under the records they refer to.

#include "QVExport.h"

#include <map>
#include <vector>

namespace zvl::qv {

class QVRawData;
class QVRawRecord;
class QVTSMeasurement;
class DirectionSetReferences;

// The pointings of the current set in one face. Measurements are referred to, never owned.
struct QV_API DirectionSetFace
{
    QVTSMeasurement* first = nullptr;
    QVTSMeasurement* lastReference = nullptr;
    std::vector<QVTSMeasurement*> members;
    DirectionSetReferences* owner = nullptr;
};

// For every pointing of a raw-data list, the horizontal angle of the reference pointing of its set
// and face. The measurements must outlive the object while it is used.
class QV_API DirectionSetReferences
{
public:
    DirectionSetReferences();
    // Copies and moved-to objects own their map and face lists.
    DirectionSetReferences(const DirectionSetReferences& other);
    DirectionSetReferences(DirectionSetReferences&& other) noexcept;
    DirectionSetReferences& operator=(const DirectionSetReferences& other);
    DirectionSetReferences& operator=(DirectionSetReferences&& other) noexcept;
    ~DirectionSetReferences() = default;

    // Walks the total-station records (azimuth backsights and records without a measurement
    // skipped; a point backsight marks the reference of a set; resection elements start a set per
    // element list). Null does nothing; entries already present stay or are overwritten.
    void Build(const QVRawData* list);
    // One pointing: joins the list of its face when it has a horizontal angle, then closes the set
    // when it is flagged so. Null is ignored.
    void AddObservation(QVTSMeasurement* m, bool isFirst, bool hasHorizontalAngle);
    // Enters the reference of the current set for each of its members and empties the set.
    void CloseSet();
    // The reference direction stored for the measurement, or the largest double.
    double Lookup(const QVTSMeasurement* m) const;

    const DirectionSetFace& GetFace1() const { return m_face1; }
    const DirectionSetFace& GetFace2() const { return m_face2; }

private:
    void Adopt();

    std::map<const QVTSMeasurement*, double> m_references;
    DirectionSetFace m_face1;
    DirectionSetFace m_face2;
};

// Groups the raw observations of a list: every group observation (record kind 1) becomes a key
// (an existing group is kept); every GNSS observation (record kind 2) is appended under the raw
// record it refers to (skipped without one). Null does nothing.
QV_API void GroupRecordsBySetup(const QVRawData* list, std::map<QVRawRecord*, std::vector<QVRawRecord*>>& groups);

} // namespace zvl::qv

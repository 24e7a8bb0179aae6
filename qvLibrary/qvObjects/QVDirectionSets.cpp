/*
 * Works out a reference direction for each total station measurement that belongs to a closed set
 * of directions, and groups satellite records by the record they refer to. Build() walks the raw
 * data and feeds AddObservation(), which collects measurements by face until one of them closes
 * the set. CloseSet() then writes one direction per measurement into a map that Lookup() reads, so
 * Build() has to run before Lookup(). GroupRecordsBySetup() is independent of this and fills a map
 * supplied by its caller.
 */
#include "qvObjects/QVDirectionSets.h"

#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVTSRawData.h"
#include "zvlmath/Angle.h"

#include <utility>

namespace zvl::qv {

namespace {

// Types not listed here cannot join a set, though such a measurement can still close one.
bool HasHorizontalAngle(const QVTSMeasurement& m)
{
    switch (m.GetType())
    {
    case QVTSMeasurement::e_HVS:
    case QVTSMeasurement::e_HVD:
    case QVTSMeasurement::e_HV:
    case QVTSMeasurement::e_BRGAZ:
    case QVTSMeasurement::e_HA: return true;
    default: return false;
    }
}

// lastReference is kept on purpose here: CloseSet() falls back on it in a later set that has no
// first measurement.
void ClearSet(DirectionSetFace& face)
{
    face.first = nullptr;
    face.members.clear();
}

} // namespace

DirectionSetReferences::DirectionSetReferences()
{
    Adopt();
}

DirectionSetReferences::DirectionSetReferences(const DirectionSetReferences& other)
    : m_references(other.m_references), m_face1(other.m_face1), m_face2(other.m_face2)
{
    Adopt();
}

DirectionSetReferences::DirectionSetReferences(DirectionSetReferences&& other) noexcept
    : m_references(std::move(other.m_references)), m_face1(std::move(other.m_face1)),
      m_face2(std::move(other.m_face2))
{
    Adopt();
}

DirectionSetReferences& DirectionSetReferences::operator=(const DirectionSetReferences& other)
{
    if (&other != this)
    {
        m_references = other.m_references;
        m_face1 = other.m_face1;
        m_face2 = other.m_face2;
        Adopt();
    }
    return *this;
}

DirectionSetReferences& DirectionSetReferences::operator=(DirectionSetReferences&& other) noexcept
{
    if (&other != this)
    {
        m_references = std::move(other.m_references);
        m_face1 = std::move(other.m_face1);
        m_face2 = std::move(other.m_face2);
        Adopt();
    }
    return *this;
}

// The faces point back to the object that holds them. Copying or moving them brings along the
// pointer to the other object, so every constructor and assignment has to end with this call.
void DirectionSetReferences::Adopt()
{
    m_face1.owner = this;
    m_face2.owner = this;
}

// Adds to the references already stored. Measurements after the last closed set stay in the faces
// and have no entry in the map yet.
void DirectionSetReferences::Build(const QVRawData* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); ++i)
    {
        const QVRawRecord* raw = list->GetRecord(i);
        if (!raw || raw->GetRawKind() != 0)
            continue;
        const auto* record = dynamic_cast<const QVTSRecord*>(raw);
        if (!record)
            continue;
        QVTSMeasurement* m = record->GetMeasurement();
        const std::uint32_t kind = record->GetRecordKind();
        if (!m || kind == 0)
            continue;
        if (kind == 8)
        {
            const auto* resection = dynamic_cast<const QVTSResection*>(record);
            if (!resection)
                continue;
            for (int l = 0; l < resection->GetElementListCount(); ++l)
            {
                const QVTSRecordList* elements = resection->GetElementList(l);
                if (!elements)
                    continue;
                // Each element list has its own first measurement; elements without one do not use
                // up that role.
                bool isFirst = true;
                for (int e = 0; e < elements->GetRecordCount(); ++e)
                {
                    const QVTSRecord* element = elements->GetRecord(e);
                    QVTSMeasurement* em = element ? element->GetMeasurement() : nullptr;
                    if (!em)
                        continue;
                    AddObservation(em, isFirst, HasHorizontalAngle(*em));
                    isFirst = false;
                }
            }
            continue;
        }
        AddObservation(m, kind == 1, HasHorizontalAngle(*m));
    }
}

void DirectionSetReferences::AddObservation(QVTSMeasurement* m, bool isFirst, bool hasHorizontalAngle)
{
    if (!m)
        return;
    if (hasHorizontalAngle)
    {
        DirectionSetFace& face = m->IsFace2() ? m_face2 : m_face1;
        // The first candidate wins; a later one in the same face joins as an ordinary member.
        if (isFirst && !face.first)
            face.first = m;
        face.members.push_back(m);
    }
    // Tested after the measurement has joined its face, so the closing one belongs to the set it
    // closes.
    if (m->IsSetClosed())
        CloseSet();
}

void DirectionSetReferences::CloseSet()
{
    // The reference of face 1 is its first measurement, else the one remembered from an earlier
    // set, else its first member. That last fallback is not remembered.
    QVTSMeasurement* reference1 = nullptr;
    if (!m_face1.members.empty())
    {
        if (m_face1.first)
        {
            reference1 = m_face1.first;
            m_face1.lastReference = reference1;
        }
        else if (m_face1.lastReference)
            reference1 = m_face1.lastReference;
        else
            reference1 = m_face1.members.front();
    }
    // With no measurement in face 1 the whole set is dropped, face 2 included.
    if (!reference1)
    {
        ClearSet(m_face1);
        ClearSet(m_face2);
        return;
    }
    const QVTSMeasurement* reference2 = m_face2.first ? m_face2.first : reference1;

    const double direction1 = reference1->GetHorizontalAngle();
    for (const QVTSMeasurement* member : m_face1.members)
        m_references[member] = direction1;
    ClearSet(m_face1);

    double direction2 = reference2->GetHorizontalAngle();
    // Face 2 readings are half a turn off: 190.5 becomes 370.5 and then 10.5. When face 2 borrows
    // the face 1 reference, the angle is used as it is.
    if (reference2->IsFace2())
        direction2 = zvl::math::NormalizeAngle(direction2 + 180.0, 0.0, 360.0);
    for (const QVTSMeasurement* member : m_face2.members)
        m_references[member] = direction2;
    ClearSet(m_face2);
}

// Finds by pointer identity; equal content is not enough. A measurement without an entry gives
// NoValue.
double DirectionSetReferences::Lookup(const QVTSMeasurement* m) const
{
    const auto it = m_references.find(m);
    return it == m_references.end() ? QVTSMeasurement::NoValue : it->second;
}

void GroupRecordsBySetup(const QVRawData* list, std::map<QVRawRecord*, std::vector<QVRawRecord*>>& groups)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); ++i)
    {
        QVRawRecord* record = list->GetRecord(i);
        if (!record || record->GetRawKind() != 1)
            continue;
        const auto* observation = dynamic_cast<const QVRawObservation*>(record);
        if (!observation)
            continue;
        switch (observation->GetRecordKind())
        {
        // Makes an entry even if no observation follows, and leaves one alone that already has
        // records.
        case 1: groups.try_emplace(record); break;
        case 2:
        {
            const auto* gnss = dynamic_cast<const QVGnssObservation*>(observation);
            QVRawRecord* target = gnss ? gnss->GetRawRecord() : nullptr;
            // Creates the group if its key record has not been met yet, so the order in the list
            // does not matter.
            if (target)
                groups[target].push_back(record);
            break;
        }
        default: break;
        }
    }
}

} // namespace zvl::qv

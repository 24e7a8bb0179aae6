/*
 * Implements horizontal and vertical alignment elements: value storage with index checks,
 * ownership of child elements, and deep copying. A point of intersection owns up to four children
 * (line, entry spiral, arc, exit spiral), and a vertical element owns one curve record; setters
 * take over the pointer passed in and destructors delete it. Each Clone builds a new object with
 * new, copies state into it and hands it to the caller to delete. Bad indexes are ignored or read
 * as zero rather than raising an error.
 */
#include "qvObjects/QVAlignmentElements.h"

#include "zvlutils/Log.h"

#include <cmath>
#include <limits>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVAlignmentPartsDictionary";
constexpr int kLinePointIndex = 601;
constexpr int kLineTransitionType = 602;
constexpr int kLineRecordValue8 = 603;

// Indexed directly by the spiral's transition type, so the order is significant: 0 is biquadratic,
// 3 is clothoid, 15 is weinerBogen.
const wchar_t* const kTransitionNames[16] = {
    L"biquadratic", L"biquadraticParabola", L"bloss",    L"clothoid",       L"cosine",       L"cubic",
    L"cubicParabola", L"japaneseCubic",     L"radioid",  L"revBiquadratic", L"revBloss",     L"revCosine",
    L"revSinusoid",   L"sineHalfWave",      L"sinusoid", L"weinerBogen"};

// Shared by the line, arc and spiral clones. Points not set in the source are skipped, so the copy
// does not report them as set because of this loop.
template <class T>
void CopySetPoints(const T& source, T& copy)
{
    for (int i = 0; i < T::PointCount; ++i)
    {
        if (source.IsPointSet(i))
            copy.SetPoint(i, source.GetPoint(i), source.GetPointName(i));
    }
}

} // namespace

void LogElementPointIndex()
{
    zvl_err_log(kSource, kLinePointIndex, "");
}

// ---- line ----

QVAlignmentLine::QVAlignmentLine()
{
    for (double& v : m_values)
        v = 0.0;
}

QVAlignmentLine::~QVAlignmentLine() = default;

void QVAlignmentLine::SetValue(int index, double value)
{
    if (index < 0 || index >= 4)
        return;
    m_values[index] = value;
    // Only index 0 raises the direction flag; storing the other three values leaves it unchanged.
    if (index == 0)
        m_hasDirection = true;
}

QVAlignmentLine* QVAlignmentLine::Clone() const
{
    auto* copy = new QVAlignmentLine();
    CopySetPoints(*this, *copy);
    for (int i = 0; i < 4; ++i)
        copy->SetValue(i, m_values[i]);
    if (m_chained)
        copy->SetChained();
    return copy;
}

// ---- arc ----

QVAlignmentArc::QVAlignmentArc()
{
    // NaN marks a value as not set, which keeps a stored 0.0 distinguishable from a missing one.
    for (double& v : m_values)
        v = std::numeric_limits<double>::quiet_NaN();
}

QVAlignmentArc::~QVAlignmentArc() = default;

double QVAlignmentArc::GetValue(int index) const
{
    // An unset value reads as 0.0, the same as a bad index, so callers that must tell them from a
    // real zero need IsValueSet.
    if (index < 0 || index >= 7 || std::isnan(m_values[index]))
        return 0.0;
    return m_values[index];
}

bool QVAlignmentArc::IsValueSet(int index) const
{
    return index >= 0 && index < 7 && !std::isnan(m_values[index]);
}

QVAlignmentArc* QVAlignmentArc::Clone() const
{
    auto* copy = new QVAlignmentArc();
    CopySetPoints(*this, *copy);
    for (int i = 0; i < 7; ++i)
    {
        if (IsValueSet(i))
            copy->SetValue(i, m_values[i]);
    }
    if (m_chained)
        copy->SetChained();
    copy->SetDefinitionCode(m_definitionCode);
    copy->SetRotation(m_rotation);
    return copy;
}

// ---- spiral ----

QVAlignmentSpiral::QVAlignmentSpiral()
{
    for (double& v : m_values)
        v = 0.0;
}

QVAlignmentSpiral::~QVAlignmentSpiral() = default;

zvl::WString QVAlignmentSpiral::GetTransitionTypeName() const
{
    // An out-of-range type is logged and reported as clothoid; type 16, for example, yields entry
    // 3. The stored type itself is not changed.
    if (m_transitionType > 15)
    {
        zvl_err_log(kSource, kLineTransitionType, "");
        return zvl::WString(kTransitionNames[3]);
    }
    return zvl::WString(kTransitionNames[m_transitionType]);
}

QVAlignmentSpiral* QVAlignmentSpiral::Clone() const
{
    auto* copy = new QVAlignmentSpiral();
    CopySetPoints(*this, *copy);
    for (int i = 0; i < 8; ++i)
        copy->SetValue(i, m_values[i]);
    if (m_chained)
        copy->SetChained();
    copy->SetTransitionType(m_transitionType);
    copy->SetRotation(m_rotation);
    return copy;
}

// ---- point of intersection ----

QVAlignmentPI::QVAlignmentPI(bool flag) : m_flag(flag) {}

QVAlignmentPI::~QVAlignmentPI()
{
    delete m_line;
    delete m_entrySpiral;
    delete m_arc;
    delete m_exitSpiral;
}

// Picks the last element present in travel order: exit spiral, arc, entry spiral, line. With a
// line and an arc but no exit spiral, the arc's end point is returned; with no elements, the point
// itself.
QVCoord2D& QVAlignmentPI::GetEndPoint()
{
    if (m_exitSpiral)
        return m_exitSpiral->GetEndPoint();
    if (m_arc)
        return m_arc->GetEndPoint();
    if (m_entrySpiral)
        return m_entrySpiral->GetEndPoint();
    if (m_line)
        return m_line->GetEndPoint();
    return m_point;
}

namespace {

template <class T>
void Replace(T*& member, T* element)
{
    // Setting the same pointer again must do nothing, otherwise the element would be deleted and
    // then kept as a dangling member. Passing null deletes the old element and leaves the slot
    // empty.
    if (member == element)
        return;
    delete member;
    member = element;
}

} // namespace

void QVAlignmentPI::SetLine(QVAlignmentLine* line) { Replace(m_line, line); }
void QVAlignmentPI::SetEntrySpiral(QVAlignmentSpiral* spiral) { Replace(m_entrySpiral, spiral); }
void QVAlignmentPI::SetArc(QVAlignmentArc* arc) { Replace(m_arc, arc); }
void QVAlignmentPI::SetExitSpiral(QVAlignmentSpiral* spiral) { Replace(m_exitSpiral, spiral); }

QVAlignmentPI* QVAlignmentPI::Clone() const
{
    auto* copy = new QVAlignmentPI(m_flag);
    copy->SetPoint(m_point);
    for (int i = 0; i < 3; ++i)
        copy->SetValue(i, m_values[i]);
    // Children are cloned, not shared, because both objects delete theirs on destruction.
    if (m_line)
        copy->SetLine(m_line->Clone());
    if (m_entrySpiral)
        copy->SetEntrySpiral(m_entrySpiral->Clone());
    if (m_arc)
        copy->SetArc(m_arc->Clone());
    if (m_exitSpiral)
        copy->SetExitSpiral(m_exitSpiral->Clone());
    return copy;
}

// ---- vertical ----

QVVerticalCurveRecord::QVVerticalCurveRecord(std::uint32_t type) : m_type(type) {}

QVVerticalCurveRecord::~QVVerticalCurveRecord() = default;

double QVVerticalCurveRecord::GetValue(int index) const
{
    if (index < 0 || index >= 12)
        return 0.0;
    // Reading value 8 from a type 0 record is logged, yet the stored value is still returned.
    if (index == 8 && m_type == 0)
        zvl_err_log(kSource, kLineRecordValue8, "");
    return m_values[index];
}

QVVerticalElement::QVVerticalElement(std::uint32_t type) : m_type(type) {}

QVVerticalElement::~QVVerticalElement() { delete m_record; }

void QVVerticalElement::SetCurveRecord(QVVerticalCurveRecord* record)
{
    if (record == m_record)
        return;
    delete m_record;
    m_record = record;
}

QVVerticalElement* QVVerticalElement::Clone() const
{
    auto* copy = new QVVerticalElement(m_type);
    for (int i = 0; i < 5; ++i)
        copy->m_values[i] = m_values[i];
    if (m_record)
        copy->m_record = m_record->Clone();
    return copy;
}

} // namespace zvl::qv

/*
 * Keeps a localization: its transformation parameters, its point pairs and its grid, datum and
 * geoid definitions. Pairs and their contents are held by raw pointer and deleted here, and
 * copying runs through the two CopyFrom methods, the localization cloning its pairs. Definitions
 * are shared between a copy and its source, so the setters put another record in place and leave
 * the old one to its other holders. Parameters 2 and 3 carry rotation and scale together, as scale
 * times cosine and scale times sine.
 */
#include "qvObjects/QVLocalization.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVGPSRawData.h"

#include <cmath>

namespace zvl::qv {

using namespace cs_utils;

// ---- pair ----

QVLocalizationPair::QVLocalizationPair(const QVLocalizationPair& other) : QVNamedObject()
{
    CopyFrom(other, nullptr);
}

QVLocalizationPair& QVLocalizationPair::operator=(const QVLocalizationPair& other)
{
    if (this != &other)
        CopyFrom(other, nullptr);
    return *this;
}

QVLocalizationPair::~QVLocalizationPair()
{
    delete m_observation;
    delete m_localPoint;
}

void QVLocalizationPair::GetUseFlags(bool& flag1, bool& flag2, bool& flag3) const
{
    flag1 = m_use1;
    flag2 = m_use2;
    flag3 = m_use3;
}

void QVLocalizationPair::SetUseFlags(bool flag1, bool flag2, bool flag3)
{
    m_use1 = flag1;
    m_use2 = flag2;
    m_use3 = flag3;
}

void QVLocalizationPair::SetObservation(QVGnssObservation* observation)
{
    // Setting the observation already held must not delete it, or the pair would keep a dangling
    // pointer.
    if (observation == m_observation)
        return;
    delete m_observation;
    m_observation = observation;
}

void QVLocalizationPair::CopyCodes(const QVPointCodeList& codes)
{
    if (m_observation)
        m_observation->CopyCodesFrom(codes, nullptr);
}

void QVLocalizationPair::SetLocalPoint(QVCoordTriple* point)
{
    if (point == m_localPoint)
        return;
    delete m_localPoint;
    m_localPoint = point;
}

void QVLocalizationPair::CopyFrom(const QVLocalizationPair& source, QVDataCloner* cloner)
{
    if (this == &source)
        return;
    SetName(source.GetName());
    m_text = source.m_text;
    m_use1 = source.m_use1;
    m_use2 = source.m_use2;
    m_use3 = source.m_use3;
    // The copy is made before the old point goes, so a failed allocation leaves the pair with a
    // valid pointer.
    QVCoordTriple* point = source.m_localPoint ? new QVCoordTriple(*source.m_localPoint) : nullptr;
    delete m_localPoint;
    m_localPoint = point;
    delete m_observation;
    m_observation = nullptr;
    if (source.m_observation) {
        m_observation = new QVGnssObservation();
        m_observation->CopyFrom(*source.m_observation, cloner);
    }
}

QVLocalizationPair* QVLocalizationPair::Clone(QVDataCloner* cloner) const
{
    auto* copy = new QVLocalizationPair();
    copy->CopyFrom(*this, cloner);
    return copy;
}

// ---- localization ----

QVLocalization::QVLocalization() : m_datum(std::make_shared<ZidIzure>()) { m_datum->SetSecondName(L"WGS84"); }

// The default constructor's datum is not made here; the datum comes from the source and may be
// empty.
QVLocalization::QVLocalization(const QVLocalization& other) : QVNamedObject() { CopyFrom(other, nullptr); }

QVLocalization& QVLocalization::operator=(const QVLocalization& other)
{
    if (this != &other) {
        // CopyFrom appends, so the held pairs go first: two held and three in the source would
        // otherwise leave five. The self check must come before this, which would delete the
        // source's own pairs.
        DeletePairs();
        CopyFrom(other, nullptr);
    }
    return *this;
}

QVLocalization::~QVLocalization() { DeletePairs(); }

void QVLocalization::DeletePairs()
{
    for (QVLocalizationPair* pair : m_pairs)
        delete pair;
    m_pairs.clear();
}

void QVLocalization::SetParameter(int i, double value)
{
    if (i >= 0 && i < ParameterCount)
        m_parameters[i] = value;
}

double QVLocalization::GetParameter(int i) const
{
    return i >= 0 && i < ParameterCount ? m_parameters[i] : 0.0;
}

// With parameter 2 at 0 and parameter 3 at -2 the scale is 2 and the angle -pi/2, moved up to
// 3*pi/2. The angle comes from the parameters even when the scale is fixed.
void QVLocalization::GetAngleAndScale(double& angle, double& scale) const
{
    const double c = GetParameter(2);
    const double s = GetParameter(3);
    scale = m_useFixedScale ? m_fixedScale : std::sqrt(c * c + s * s);
    angle = std::atan2(s, c);
    if (angle < 0.0)
        angle += 6.283185307179586;
}

// Leaves the fixed scale alone: while that is in use, GetAngleAndScale goes on answering it and
// not the scale given here.
void QVLocalization::SetAngleAndScale(double angle, double scale)
{
    SetParameter(2, scale * std::cos(angle));
    SetParameter(3, scale * std::sin(angle));
}

void QVLocalization::SetFixedScale(bool use, double scale)
{
    m_useFixedScale = use;
    m_fixedScale = scale;
}

QVLocalizationPair* QVLocalization::GetPair(int i) const
{
    return i >= 0 && i < GetPairCount() ? m_pairs[static_cast<std::size_t>(i)] : nullptr;
}

void QVLocalization::AddPair(QVLocalizationPair* pair)
{
    if (pair)
        m_pairs.push_back(pair);
}

bool QVLocalization::HasUsedPairs() const
{
    for (const QVLocalizationPair* pair : m_pairs) {
        if (pair && pair->HasUseFlag())
            return true;
    }
    return false;
}

void QVLocalization::CopyCodesToPair(const zvl::WString& name, const QVPointCodeList* codes)
{
    if (!codes)
        return;
    for (QVLocalizationPair* pair : m_pairs) {
        // The name looked for is the observation's, which may differ from the pair's own.
        QVGnssObservation* observation = pair ? pair->GetObservation() : nullptr;
        if (observation && observation->GetName().Compare(name) == 0) {
            pair->CopyCodes(*codes);
            return;
        }
    }
}

zvl::WString QVLocalization::GetGridName() const { return m_grid ? m_grid->GetSecondName() : zvl::WString(); }

zvl::WString QVLocalization::GetDatumName() const { return m_datum ? m_datum->GetSecondName() : zvl::WString(); }

void QVLocalization::SetGrid(const VuzOvav& grid)
{
    // Stores a copy, so later changes to the argument do not reach this localization; the overload
    // taking a shared pointer keeps the caller's record itself.
    if (grid.GetSecondName().IsEmpty())
        m_grid.reset();
    else
        m_grid = std::make_shared<VuzOvav>(grid);
}

void QVLocalization::SetDatum(const ZidIzure& datum)
{
    if (datum.GetSecondName().IsEmpty())
        m_datum.reset();
    else
        m_datum = std::make_shared<ZidIzure>(datum);
}

void QVLocalization::SetGeoid(const RizEduvu& geoid)
{
    if (geoid.GetSecondName().IsEmpty())
        m_geoid.reset();
    else
        m_geoid = std::make_shared<RizEduvu>(geoid);
}

void QVLocalization::SetGridName(const zvl::WString& name)
{
    if (name.IsEmpty()) {
        m_grid.reset();
        return;
    }
    // A new record rather than a rename: after CopyFrom the old one may also belong to other
    // localizations, whose grid would change its name too.
    m_grid = std::make_shared<VuzOvav>(zvl::WString(), 0);
    m_grid->SetSecondName(name);
}

void QVLocalization::SetDatumName(const zvl::WString& name)
{
    if (name.IsEmpty()) {
        m_datum.reset();
        return;
    }
    m_datum = std::make_shared<ZidIzure>();
    m_datum->SetSecondName(name);
}

void QVLocalization::CopyFrom(const QVLocalization& source, QVDataCloner* cloner)
{
    if (this == &source)
        return;
    SetName(source.GetName());
    m_text = source.m_text;
    m_useFixedScale = source.m_useFixedScale;
    m_fixedScale = source.m_fixedScale;
    m_secondFlag = source.m_secondFlag;
    for (int i = 0; i < ParameterCount; ++i)
        m_parameters[i] = source.m_parameters[i];
    for (const QVLocalizationPair* pair : source.m_pairs) {
        if (pair)
            m_pairs.push_back(pair->Clone(cloner));
    }
    // These are replaced even when the source has none, so a clone does not keep the default datum
    // its constructor made.
    m_grid = source.m_grid;
    m_datum = source.m_datum;
    m_geoid = source.m_geoid;
}

std::shared_ptr<QVLocalization> QVLocalization::Clone(QVDataCloner* cloner) const
{
    auto copy = std::make_shared<QVLocalization>();
    copy->CopyFrom(*this, cloner);
    return copy;
}

bool QVLocalization::operator==(const QVLocalization& other) const
{
    // Exact comparison, so a NaN parameter makes a localization unequal even to itself.
    for (int i = 0; i < ParameterCount; ++i) {
        if (!(m_parameters[i] == other.m_parameters[i]))
            return false;
    }
    // Pairs are compared by identity; a shorter other list cannot match.
    for (std::size_t i = 0; i < m_pairs.size(); ++i) {
        // A clone holds new pairs, so a localization with pairs does not equal its own copy.
        if (i >= other.m_pairs.size() || m_pairs[i] != other.m_pairs[i])
            return false;
    }
    // Grid and datum are compared by pointer: two records of the same name differ, while one
    // shared through CopyFrom matches.
    return m_useFixedScale == other.m_useFixedScale && m_fixedScale == other.m_fixedScale &&
           m_secondFlag == other.m_secondFlag && m_grid == other.m_grid && m_datum == other.m_datum &&
           m_text.Compare(other.m_text) == 0 && GetName().Compare(other.GetName()) == 0;
}

} // namespace zvl::qv

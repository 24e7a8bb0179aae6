#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <memory>
#include <vector>

namespace zvl::qv {

class QVCoordTriple;
class QVDataCloner;
class QVGnssObservation;
class QVPointCodeList;

// One point of a localization: a GNSS observation and the known local coordinates of the same
// point. Owns both.
class QV_API QVLocalizationPair : public QVNamedObject
{
public:
    QVLocalizationPair() = default;
    QVLocalizationPair(const QVLocalizationPair& other);
    QVLocalizationPair& operator=(const QVLocalizationPair& other);
    ~QVLocalizationPair() override;

    void GetUseFlags(bool& flag1, bool& flag2, bool& flag3) const;
    void SetUseFlags(bool flag1, bool flag2, bool flag3);
    bool HasUseFlag() const { return m_use1 || m_use2 || m_use3; }

    // Owned; may be null.
    QVGnssObservation* GetObservation() const { return m_observation; }
    // Takes ownership and frees the observation it replaces.
    void SetObservation(QVGnssObservation* observation);
    // Appends copies of the codes to the observation's codes; nothing without an observation.
    void CopyCodes(const QVPointCodeList& codes);

    // Owned; may be null.
    QVCoordTriple* GetLocalPoint() const { return m_localPoint; }
    // Takes ownership and frees the point it replaces.
    void SetLocalPoint(QVCoordTriple* point);

    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }

    // Name, text, flags, a new copy of the local point and a new observation copied from the
    // source's (through the cloner when given).
    void CopyFrom(const QVLocalizationPair& source, QVDataCloner* cloner);
    // A new pair owned by the caller.
    QVLocalizationPair* Clone(QVDataCloner* cloner) const;

private:
    QVGnssObservation* m_observation = nullptr;
    QVCoordTriple* m_localPoint = nullptr;
    bool m_use1 = false;
    bool m_use2 = false;
    bool m_use3 = false;
    zvl::WString m_text;
};

// Transformation parameters of a job's local frame, the point pairs they come from and the
// definitions they start from. Owns its pairs; shares the grid, datum and geoid.
class QV_API QVLocalization : public QVNamedObject
{
public:
    static constexpr int ParameterCount = 15;

    // Datum: a new default datum named "WGS84".
    QVLocalization();
    // Copies clone the pairs.
    QVLocalization(const QVLocalization& other);
    QVLocalization& operator=(const QVLocalization& other);
    ~QVLocalization() override;

    // Indexes outside 0..14 answer 0.0 and change nothing.
    virtual void SetParameter(int i, double value);
    virtual double GetParameter(int i) const;

    // Angle in [0, 2*pi) from parameters 2 and 3; scale from them or the fixed scale.
    void GetAngleAndScale(double& angle, double& scale) const;
    void SetAngleAndScale(double angle, double scale);
    void SetFixedScale(bool use, double scale);
    bool IsFixedScale() const { return m_useFixedScale; }
    double GetFixedScale() const { return m_fixedScale; }
    bool GetSecondFlag() const { return m_secondFlag; }
    void SetSecondFlag(bool value) { m_secondFlag = value; }

    int GetPairCount() const { return static_cast<int>(m_pairs.size()); }
    // Null outside 0..count-1.
    QVLocalizationPair* GetPair(int i) const;
    // Takes ownership; null is ignored.
    void AddPair(QVLocalizationPair* pair);
    bool HasUsedPairs() const;
    // The first pair with an observation of that name (case-sensitive) receives copies of the
    // codes; nothing when there is none or the list is null.
    void CopyCodesToPair(const zvl::WString& name, const QVPointCodeList* codes);

    std::shared_ptr<cs_utils::VuzOvav> GetGrid() const { return m_grid; }
    std::shared_ptr<cs_utils::ZidIzure> GetDatum() const { return m_datum; }
    std::shared_ptr<cs_utils::RizEduvu> GetGeoid() const { return m_geoid; }
    bool HasGrid() const { return static_cast<bool>(m_grid); }
    bool HasDatum() const { return static_cast<bool>(m_datum); }
    bool HasGeoid() const { return static_cast<bool>(m_geoid); }
    zvl::WString GetGridName() const;
    zvl::WString GetDatumName() const;
    // A record with an empty second name empties the field.
    void SetGrid(const cs_utils::VuzOvav& grid);
    void SetDatum(const cs_utils::ZidIzure& datum);
    void SetGeoid(const cs_utils::RizEduvu& geoid);
    void SetGrid(std::shared_ptr<cs_utils::VuzOvav> grid) { m_grid = std::move(grid); }
    void SetDatum(std::shared_ptr<cs_utils::ZidIzure> datum) { m_datum = std::move(datum); }
    void SetGeoid(std::shared_ptr<cs_utils::RizEduvu> geoid) { m_geoid = std::move(geoid); }
    // New default records bearing the name; an empty name empties the field.
    void SetGridName(const zvl::WString& name);
    void SetDatumName(const zvl::WString& name);

    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }

    // Appends clones of the source's pairs (pairs held stay) and shares its grid, datum and
    // geoid; copying into itself changes nothing.
    void CopyFrom(const QVLocalization& source, QVDataCloner* cloner);
    std::shared_ptr<QVLocalization> Clone(QVDataCloner* cloner) const;

    // Pairs compare by identity over this localization's pairs; the geoid is not compared.
    bool operator==(const QVLocalization& other) const;
    bool operator!=(const QVLocalization& other) const { return !(*this == other); }

private:
    void DeletePairs();

    double m_parameters[ParameterCount] = {};
    bool m_useFixedScale = false;
    double m_fixedScale = 1.0;
    bool m_secondFlag = false;
    std::vector<QVLocalizationPair*> m_pairs;
    std::shared_ptr<cs_utils::VuzOvav> m_grid;
    std::shared_ptr<cs_utils::ZidIzure> m_datum;
    std::shared_ptr<cs_utils::RizEduvu> m_geoid;
    zvl::WString m_text;
};

} // namespace zvl::qv

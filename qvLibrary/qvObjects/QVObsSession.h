#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVTSRawData.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVNumberedItem;

// Log lines (source "qvObjects/QVObsSession", empty message): 137 GetValue, 142 GetSettings,
// 147 SetValue, 152 SetSettings on a session of the other kind.

// A double that is absent or present.
class QV_API QVOptionalDouble
{
public:
    QVOptionalDouble() = default;
    explicit QVOptionalDouble(double value) : m_value(value) {}
    QVOptionalDouble(const QVOptionalDouble&) = default;
    QVOptionalDouble& operator=(const QVOptionalDouble&) = default;
    virtual ~QVOptionalDouble() = default;

    bool HasValue() const { return m_value.has_value(); }
    // 0.0 when absent.
    double GetValue() const { return m_value.value_or(0.0); }
    void SetValue(double value) { m_value = value; }
    void Reset() { m_value.reset(); }

private:
    std::optional<double> m_value;
};

// Settings of a kind-1 session; stored and copied only.
struct QV_API QVSessionSettings
{
    std::uint32_t valueA = 0xFFFFFFFFu;
    std::uint32_t valueB = 0;
    std::uint32_t valueC = 0;
    std::uint32_t valueD = 0;
    double valueE = 0.0;
    std::uint32_t valueF = 0;
    std::uint32_t valueG = 0xFFFFFFFFu;
    std::optional<std::uint32_t> optionH;
    std::optional<std::uint32_t> optionI;
    std::optional<std::uint32_t> optionJ;
};

// An optional settings record. A getter of a plain field writes it and answers true, or answers
// false without a record; a getter of an optional field answers absent without a record. A setter
// first creates the record with the defaults.
class QV_API QVSessionSettingsHolder
{
public:
    QVSessionSettingsHolder() = default;
    QVSessionSettingsHolder(const QVSessionSettingsHolder&) = default;
    QVSessionSettingsHolder& operator=(const QVSessionSettingsHolder&) = default;
    virtual ~QVSessionSettingsHolder() = default;

    bool HasSettings() const { return m_settings.has_value(); }
    const std::optional<QVSessionSettings>& GetSettings() const { return m_settings; }
    void Clear() { m_settings.reset(); }

    bool GetValueA(std::uint32_t& out) const { return Read(&QVSessionSettings::valueA, out); }
    bool GetValueB(std::uint32_t& out) const { return Read(&QVSessionSettings::valueB, out); }
    bool GetValueC(std::uint32_t& out) const { return Read(&QVSessionSettings::valueC, out); }
    bool GetValueD(std::uint32_t& out) const { return Read(&QVSessionSettings::valueD, out); }
    bool GetValueE(double& out) const { return Read(&QVSessionSettings::valueE, out); }
    bool GetValueF(std::uint32_t& out) const { return Read(&QVSessionSettings::valueF, out); }
    bool GetValueG(std::uint32_t& out) const { return Read(&QVSessionSettings::valueG, out); }
    std::optional<std::uint32_t> GetOptionH() const { return m_settings ? m_settings->optionH : std::nullopt; }
    std::optional<std::uint32_t> GetOptionI() const { return m_settings ? m_settings->optionI : std::nullopt; }
    std::optional<std::uint32_t> GetOptionJ() const { return m_settings ? m_settings->optionJ : std::nullopt; }

    void SetValueA(std::uint32_t value) { Record().valueA = value; }
    void SetValueB(std::uint32_t value) { Record().valueB = value; }
    void SetValueC(std::uint32_t value) { Record().valueC = value; }
    void SetValueD(std::uint32_t value) { Record().valueD = value; }
    void SetValueE(double value) { Record().valueE = value; }
    void SetValueF(std::uint32_t value) { Record().valueF = value; }
    void SetValueG(std::uint32_t value) { Record().valueG = value; }
    void SetOptionH(std::optional<std::uint32_t> value) { Record().optionH = value; }
    void SetOptionI(std::optional<std::uint32_t> value) { Record().optionI = value; }
    void SetOptionJ(std::optional<std::uint32_t> value) { Record().optionJ = value; }

private:
    template <class T>
    bool Read(T QVSessionSettings::*field, T& out) const
    {
        if (!m_settings)
            return false;
        out = (*m_settings).*field;
        return true;
    }
    QVSessionSettings& Record()
    {
        if (!m_settings)
            m_settings.emplace();
        return *m_settings;
    }

    std::optional<QVSessionSettings> m_settings;
};

// The two references of a session to numbered objects of the root container (not owned).
class QV_API QVSessionReferences
{
public:
    QVSessionReferences() = default;
    QVSessionReferences(const QVSessionReferences&) = default;
    QVSessionReferences& operator=(const QVSessionReferences&) = default;
    virtual ~QVSessionReferences() = default;

    virtual void SetFirstReference(QVNumberedItem* object) { m_firstReference = object; }
    virtual QVNumberedItem* GetFirstReference() const { return m_firstReference; }
    virtual void SetSecondReference(QVNumberedItem* object) { m_secondReference = object; }
    virtual QVNumberedItem* GetSecondReference() const { return m_secondReference; }

private:
    QVNumberedItem* m_firstReference = nullptr;
    QVNumberedItem* m_secondReference = nullptr;
};

// What several raw records share: meteo and equipment blocks and two references to numbered objects.
class QV_API QVObsSession : public QVInterface, public QVNamedObject, public QVSessionReferences
{
public:
    QVObsSession() = default;
    QVObsSession(const QVObsSession&) = delete;
    QVObsSession& operator=(const QVObsSession&) = delete;
    ~QVObsSession() override;

    virtual std::uint32_t GetKind() const = 0;
    virtual QVObsSession* Clone() const = 0;
    virtual bool SetInt(std::uint32_t value) = 0;
    virtual bool GetInt(std::uint32_t& out) const = 0;
    // Name, integer, own blocks, the kind's value or settings, then the references (the cloner's
    // copies, or as they are without a cloner).
    virtual void CopyFrom(const QVObsSession& source, QVDataCloner* cloner);
    // Kind 0: the value; kind 1 logs and answers false.
    virtual bool GetValue(QVOptionalDouble& out) const;
    // Kind 0: stores a present value (true); an absent one gives false.
    virtual bool SetValue(const QVOptionalDouble& value);
    // Kind 1: the settings holder; false without one. Kind 0 logs and answers false.
    virtual bool GetSettings(QVSessionSettingsHolder& out) const;
    // Kind 1: copies the holder in (true). Kind 0 logs and answers false.
    virtual bool SetSettings(const QVSessionSettingsHolder& settings);

    void SetMeteo(const QVMeteoData& meteo);
    bool GetMeteo(QVMeteoData& out) const;
    void SetEquipment(const QVEquipmentInfo& equipment);
    bool GetEquipment(QVEquipmentInfo& out) const;
    const QVEquipmentInfo* GetEquipmentBlock() const { return m_equipment; }

private:
    QVMeteoData* m_meteo = nullptr;
    QVEquipmentInfo* m_equipment = nullptr;
};

// Session kind 0.
class QV_API QVValueObsSession : public QVObsSession
{
public:
    QVValueObsSession() = default;
    ~QVValueObsSession() override;
    std::uint32_t GetKind() const override { return 0; }
    bool GetValue(QVOptionalDouble& out) const override;
    bool SetValue(const QVOptionalDouble& value) override;
    QVObsSession* Clone() const override;
    bool SetInt(std::uint32_t) override { return false; }
    bool GetInt(std::uint32_t& out) const override
    {
        out = 0xFFFFFFFFu;
        return true;
    }

private:
    QVOptionalDouble* m_value = nullptr;
};

// Session kind 1, with an integer.
class QV_API QVSettingsObsSession : public QVObsSession
{
public:
    QVSettingsObsSession() = default;
    ~QVSettingsObsSession() override;
    std::uint32_t GetKind() const override { return 1; }
    bool GetSettings(QVSessionSettingsHolder& out) const override;
    bool SetSettings(const QVSessionSettingsHolder& settings) override;
    QVObsSession* Clone() const override;
    bool SetInt(std::uint32_t value) override
    {
        m_int = value;
        return true;
    }
    bool GetInt(std::uint32_t& out) const override
    {
        out = m_int;
        return true;
    }

private:
    QVSessionSettingsHolder* m_settings = nullptr;
    std::uint32_t m_int = 0xFFFFFFFFu;
};

// New session of a kind: 0 value session, 1 settings session, null otherwise.
QV_API QVObsSession* CreateObsSession(std::uint32_t kind);

// The root container's sessions, sorted by name and indexed by their equipment's first text.
class QV_API QVObsSessionList
{
public:
    QVObsSessionList() = default;
    // Copies own their sessions: each is a Clone of the source's, indexed by key again.
    QVObsSessionList(const QVObsSessionList& other);
    // Deletes the sessions held, then copies.
    QVObsSessionList& operator=(const QVObsSessionList& other);
    virtual ~QVObsSessionList();

    bool Add(QVObsSession* session);
    QVObsSession* FindByName(const zvl::WString& name) const;
    QVObsSession* FindByKey(std::uint32_t kind, const zvl::WString& key) const;
    QVObsSession* FindByKind(std::uint32_t kind) const;
    int GetSessionCount() const { return static_cast<int>(m_sessions.size()); }
    QVObsSession* GetSession(std::uint64_t index) const;
    void CloneAllSessions(QVDataCloner* cloner) const;

private:
    void CopySessions(const QVObsSessionList& other);
    void DeleteSessions();

    struct KeyLess
    {
        bool operator()(const zvl::WString& a, const zvl::WString& b) const { return a.Compare(b) < 0; }
    };

    std::vector<QVObsSession*> m_sessions;
    std::multimap<zvl::WString, QVObsSession*, KeyLess> m_byKey;
};

} // namespace zvl::qv

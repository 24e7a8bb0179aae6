#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVTSRawData.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// What several raw records share: meteo and equipment blocks and two references to numbered objects.
class QV_API QVObsSession : public QVInterface, public QVNamedObject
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
    virtual void CopyFrom(const QVObsSession& source, QVDataCloner* cloner);

    void SetMeteo(const QVMeteoData& meteo);
    bool GetMeteo(QVMeteoData& out) const;
    void SetEquipment(const QVEquipmentInfo& equipment);
    bool GetEquipment(QVEquipmentInfo& out) const;
    const QVEquipmentInfo* GetEquipmentBlock() const { return m_equipment; }

    void SetFirstReference(QVInterface* object) { m_firstReference = object; }
    QVInterface* GetFirstReference() const { return m_firstReference; }
    void SetSecondReference(QVInterface* object) { m_secondReference = object; }
    QVInterface* GetSecondReference() const { return m_secondReference; }

private:
    QVMeteoData* m_meteo = nullptr;
    QVEquipmentInfo* m_equipment = nullptr;
    QVInterface* m_firstReference = nullptr;
    QVInterface* m_secondReference = nullptr;
};

// Session kind 0.
class QV_API QVValueObsSession : public QVObsSession
{
public:
    QVValueObsSession() = default;
    std::uint32_t GetKind() const override { return 0; }
    QVObsSession* Clone() const override;
    bool SetInt(std::uint32_t) override { return false; }
    bool GetInt(std::uint32_t& out) const override
    {
        out = 0xFFFFFFFFu;
        return true;
    }
};

// Session kind 1, with an integer.
class QV_API QVSettingsObsSession : public QVObsSession
{
public:
    QVSettingsObsSession() = default;
    std::uint32_t GetKind() const override { return 1; }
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
    std::uint32_t m_int = 0xFFFFFFFFu;
};

// New session of a kind: 0 value session, 1 settings session, null otherwise.
QV_API QVObsSession* CreateObsSession(std::uint32_t kind);

// The root container's sessions, sorted by name and indexed by their equipment's first text.
class QV_API QVObsSessionList
{
public:
    QVObsSessionList() = default;
    QVObsSessionList(const QVObsSessionList&) = delete;
    QVObsSessionList& operator=(const QVObsSessionList&) = delete;
    virtual ~QVObsSessionList();

    bool Add(QVObsSession* session);
    QVObsSession* FindByName(const zvl::WString& name) const;
    QVObsSession* FindByKey(std::uint32_t kind, const zvl::WString& key) const;
    QVObsSession* FindByKind(std::uint32_t kind) const;
    int GetSessionCount() const { return static_cast<int>(m_sessions.size()); }
    QVObsSession* GetSession(std::uint64_t index) const;
    void CloneAllSessions(QVDataCloner* cloner) const;

private:
    struct KeyLess
    {
        bool operator()(const zvl::WString& a, const zvl::WString& b) const { return a.Compare(b) < 0; }
    };

    std::vector<QVObsSession*> m_sessions;
    std::multimap<zvl::WString, QVObsSession*, KeyLess> m_byKey;
};

} // namespace zvl::qv

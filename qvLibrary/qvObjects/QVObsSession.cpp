/*
 * Holds sessions of two kinds, kind 0 with an optional double and kind 1 with settings and an
 * integer, and the list that owns them. The base accessors log and answer false, and each kind
 * overrides the pair for its own payload. Clone runs through CopyFrom, which uses the same getters
 * and setters. The list sorts its sessions by name and keeps a second index by equipment text;
 * both are filled on adding, so name and equipment must be set before Add.
 */
#include "qvObjects/QVObsSession.h"

#include "qvObjects/QVData.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <algorithm>

namespace zvl::qv {

namespace {

// Add and FindByName both search with this order; with different ones a stored session could be
// missed.
bool NameLess(const zvl::WString& a, const zvl::WString& b)
{
    return zvl::CompareChars(a.c_str(), static_cast<std::size_t>(a.GetLength()), b.c_str(),
                             static_cast<std::size_t>(b.GetLength())) < 0;
}

constexpr const char* kSource = "qvObjects/QVObsSession";
constexpr int kGetValueLine = 137;
constexpr int kGetSettingsLine = 142;
constexpr int kSetValueLine = 147;
constexpr int kSetSettingsLine = 152;

bool Refuse(int line)
{
    zvl_err_log(kSource, line, "");
    return false;
}

} // namespace

QVObsSession::~QVObsSession()
{
    delete m_equipment;
    delete m_meteo;
}

void QVObsSession::SetMeteo(const QVMeteoData& meteo)
{
    if (m_meteo)
        *m_meteo = meteo;
    else
        m_meteo = new QVMeteoData(meteo);
}

bool QVObsSession::GetMeteo(QVMeteoData& out) const
{
    if (!m_meteo)
        return false;
    out = *m_meteo;
    return true;
}

void QVObsSession::SetEquipment(const QVEquipmentInfo& equipment)
{
    if (m_equipment)
        *m_equipment = equipment;
    else
        m_equipment = new QVEquipmentInfo(equipment);
}

bool QVObsSession::GetEquipment(QVEquipmentInfo& out) const
{
    if (!m_equipment)
        return false;
    out = *m_equipment;
    return true;
}

// Blocks, values and settings that the source lacks are skipped, so the target keeps its own; a
// new session made by Clone has none to keep.
void QVObsSession::CopyFrom(const QVObsSession& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    std::uint32_t value = 0;
    if (source.GetInt(value))
        SetInt(value);
    if (source.m_meteo)
        SetMeteo(*source.m_meteo);
    if (source.m_equipment)
        SetEquipment(*source.m_equipment);
    // The kind is checked first because asking a session for the other kind's payload writes a log
    // line.
    if (source.GetKind() == 1)
    {
        QVSessionSettingsHolder settings;
        if (source.GetSettings(settings))
            SetSettings(settings);
    }
    else if (source.GetKind() == 0)
    {
        QVOptionalDouble value;
        if (source.GetValue(value))
            SetValue(value);
    }
    // Without a cloner, as in Clone, both sessions refer to the same numbered objects, and null is
    // copied too.
    if (!cloner)
    {
        SetFirstReference(source.GetFirstReference());
        SetSecondReference(source.GetSecondReference());
        return;
    }
    if (QVNumberedItem* first = source.GetFirstReference())
        SetFirstReference(cloner->CloneObject(first));
    if (QVNumberedItem* second = source.GetSecondReference())
        SetSecondReference(cloner->CloneObject(second));
}

bool QVObsSession::GetValue(QVOptionalDouble&) const { return Refuse(kGetValueLine); }
bool QVObsSession::SetValue(const QVOptionalDouble&) { return Refuse(kSetValueLine); }
bool QVObsSession::GetSettings(QVSessionSettingsHolder&) const { return Refuse(kGetSettingsLine); }
bool QVObsSession::SetSettings(const QVSessionSettingsHolder&) { return Refuse(kSetSettingsLine); }

QVValueObsSession::~QVValueObsSession()
{
    delete m_value;
}

bool QVValueObsSession::GetValue(QVOptionalDouble& out) const
{
    // A holder can exist and still be empty, because SetValue creates it before looking at its
    // argument.
    if (!m_value || !m_value->HasValue())
        return false;
    out.SetValue(m_value->GetValue());
    return true;
}

bool QVValueObsSession::SetValue(const QVOptionalDouble& value)
{
    if (!m_value)
        m_value = new QVOptionalDouble();
    // An absent value does not erase a number stored earlier.
    if (!value.HasValue())
        return false;
    m_value->SetValue(value.GetValue());
    return true;
}

QVSettingsObsSession::~QVSettingsObsSession()
{
    delete m_settings;
}

bool QVSettingsObsSession::GetSettings(QVSessionSettingsHolder& out) const
{
    if (!m_settings)
        return false;
    out = *m_settings;
    return true;
}

bool QVSettingsObsSession::SetSettings(const QVSessionSettingsHolder& settings)
{
    if (!m_settings)
        m_settings = new QVSessionSettingsHolder(settings);
    else if (m_settings != &settings)
        *m_settings = settings;
    return true;
}

QVObsSession* QVValueObsSession::Clone() const
{
    auto* copy = new QVValueObsSession();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

QVObsSession* QVSettingsObsSession::Clone() const
{
    auto* copy = new QVSettingsObsSession();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

QVObsSession* CreateObsSession(std::uint32_t kind)
{
    if (kind == 0)
        return new QVValueObsSession();
    if (kind == 1)
        return new QVSettingsObsSession();
    return nullptr;
}

QVObsSessionList::QVObsSessionList(const QVObsSessionList& other)
{
    CopySessions(other);
}

QVObsSessionList& QVObsSessionList::operator=(const QVObsSessionList& other)
{
    // Self-assignment would delete the very sessions that are to be cloned.
    if (&other != this)
    {
        DeleteSessions();
        CopySessions(other);
    }
    return *this;
}

QVObsSessionList::~QVObsSessionList()
{
    DeleteSessions();
}

void QVObsSessionList::DeleteSessions()
{
    // The index holds the same pointers without owning them, so it is emptied first and each
    // session is freed once, from the vector.
    m_byKey.clear();
    for (QVObsSession* session : m_sessions)
        delete session;
    m_sessions.clear();
}

void QVObsSessionList::CopySessions(const QVObsSessionList& other)
{
    // The source is sorted already: appending keeps the order, equal names included.
    m_sessions.reserve(other.m_sessions.size());
    for (const QVObsSession* session : other.m_sessions)
    {
        QVObsSession* copy = session->Clone();
        if (!copy)
            continue;
        m_sessions.push_back(copy);
        // The entry points to the clone, not to the source's session. Equal keys line up in list
        // order here, whereas Add lines them up in order of adding.
        if (const QVEquipmentInfo* equipment = copy->GetEquipmentBlock())
            m_byKey.emplace(equipment->text1, copy);
    }
}

// On true the list owns the session and deletes it later; null gives false.
bool QVObsSessionList::Add(QVObsSession* session)
{
    if (!session)
        return false;
    // A session held already would be deleted twice.
    if (std::find(m_sessions.begin(), m_sessions.end(), session) != m_sessions.end())
        return true;
    // The search gives the first place whose name is not less, so a new session goes before those
    // with an equal name. With A, C, C held, another C lands at index 1 and FindByName then
    // returns it.
    auto at = std::lower_bound(m_sessions.begin(), m_sessions.end(), session,
                               [](const QVObsSession* a, const QVObsSession* b) { return NameLess(a->GetName(), b->GetName()); });
    m_sessions.insert(at, session);
    if (const QVEquipmentInfo* equipment = session->GetEquipmentBlock())
        m_byKey.emplace(equipment->text1, session);
    return true;
}

QVObsSession* QVObsSessionList::FindByName(const zvl::WString& name) const
{
    auto at = std::lower_bound(m_sessions.begin(), m_sessions.end(), name,
                               [](const QVObsSession* a, const zvl::WString& n) { return NameLess(a->GetName(), n); });
    // The search may stop at a later name when the wanted one is missing, so equality is tested
    // separately.
    if (at != m_sessions.end() && (*at)->GetName().Compare(name) == 0)
        return *at;
    return nullptr;
}

QVObsSession* QVObsSessionList::FindByKey(std::uint32_t kind, const zvl::WString& key) const
{
    auto range = m_byKey.equal_range(key);
    // Several sessions may share one equipment text, also across kinds, so the range is searched
    // for the kind.
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second->GetKind() == kind)
            return it->second;
    }
    return nullptr;
}

QVObsSession* QVObsSessionList::FindByKind(std::uint32_t kind) const
{
    for (QVObsSession* session : m_sessions)
    {
        if (session->GetKind() == kind)
            return session;
    }
    return nullptr;
}

QVObsSession* QVObsSessionList::GetSession(std::uint64_t index) const
{
    // The index is unsigned, so a negative int passed in becomes a huge number and gives null.
    if (index >= m_sessions.size())
        return nullptr;
    return m_sessions[index];
}

void QVObsSessionList::CloneAllSessions(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (QVObsSession* session : m_sessions)
        cloner->CloneObject(session);
}

} // namespace zvl::qv

#pragma once

// The bases of every data object: names, integer properties and object references.

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <utility>

namespace zvl::qv {

class QVDataCloner;
class QVDataObject;

// Every change of a name text that a name index may watch is reported here: a new value, or the
// end of the text's life. Cheap for a text no index watches (qvObjects/QVNameWatch.h).
QV_API void NoteNameChange(const zvl::WString& name) noexcept;
QV_API void NoteNameGone(const zvl::WString& name) noexcept;

// A name text that reports every change of its value and its end, so that name indexes watching
// it follow. Same size and layout as the wide string it wraps. A copy is a new text (nobody
// watches it yet); a move copies, so that the source never changes unreported (Take moves).
class QVWatchedName
{
public:
    QVWatchedName() = default;
    explicit QVWatchedName(const zvl::WString& text) : m_text(text) {}
    QVWatchedName(const QVWatchedName&) = default;
    QVWatchedName& operator=(const QVWatchedName& other)
    {
        Assign(other.m_text);
        return *this;
    }
    QVWatchedName& operator=(const zvl::WString& text)
    {
        Assign(text);
        return *this;
    }
    ~QVWatchedName() { NoteNameGone(m_text); }

    void Assign(const zvl::WString& text)
    {
        m_text = text;
        NoteNameChange(m_text);
    }
    // Moves the other's text here; the other is left empty.
    void Take(QVWatchedName& other) noexcept
    {
        if (&other == this)
            return;
        m_text = std::move(other.m_text);
        other.m_text = zvl::WString();
        NoteNameChange(m_text);
        NoteNameChange(other.m_text);
    }

    const zvl::WString& Get() const noexcept { return m_text; }
    operator const zvl::WString&() const noexcept { return m_text; }

private:
    zvl::WString m_text;
};

// A name. m_name reports its own writes (QVWatchedName), so name indexes holding the object see
// every change.
class QV_API QVNamedObject
{
public:
    QVNamedObject() = default;
    QVNamedObject(const QVNamedObject&) = default;
    QVNamedObject& operator=(const QVNamedObject& other)
    {
        m_name = other.m_name;
        return *this;
    }
    virtual ~QVNamedObject() = default;

    virtual void SetName(const zvl::WString& name) { m_name.Assign(name); }
    virtual const zvl::WString& GetName() const { return m_name.Get(); }

protected:
    void AssignName(const zvl::WString& name) { m_name.Assign(name); }
    // Moves the other's name here; the other is left with an empty name.
    void TakeName(QVNamedObject& other) noexcept { m_name.Take(other.m_name); }

    QVWatchedName m_name;
};

// One unsigned integer; 2 unless a derived class sets it (data objects and alignments use 1).
class QV_API QVIntProperty
{
public:
    QVIntProperty() = default;
    QVIntProperty(const QVIntProperty&) = default;
    QVIntProperty& operator=(const QVIntProperty& other)
    {
        m_value = other.m_value;
        return *this;
    }
    virtual ~QVIntProperty() = default;

    virtual void SetInt(std::uint32_t value) { m_value = value; }
    virtual std::uint32_t GetInt() const { return m_value; }

protected:
    std::uint32_t m_value = 2;
};

// Empty polymorphic base.
class QV_API QVInterface
{
public:
    QVInterface() = default;
    QVInterface(const QVInterface&) = default;
    QVInterface& operator=(const QVInterface&) { return *this; }
    virtual ~QVInterface() = default;
};

// A named and typed top-level object.
class QV_API QVDataItem : public QVNamedObject
{
public:
    QVDataItem() = default;
    QVDataItem(const QVDataItem&) = default;
    QVDataItem& operator=(const QVDataItem&) = default;
    ~QVDataItem() override = default;

    void SetName(const zvl::WString& name) override { QVNamedObject::SetName(name); }
    const zvl::WString& GetName() const override { return QVNamedObject::GetName(); }
};

// Base of the raw observation records.
class QV_API QVNamedRecordBase : public QVNamedObject, public QVInterface
{
public:
    QVNamedRecordBase() = default;
    QVNamedRecordBase(const QVNamedRecordBase&) = default;
    QVNamedRecordBase& operator=(const QVNamedRecordBase&) = default;
    ~QVNamedRecordBase() override = default;
};

// A non-owned reference to a data object. Never deleted through this base.
class QV_API QVObjectRef
{
public:
    QVObjectRef() = default;
    QVObjectRef(const QVObjectRef&) = default;
    QVObjectRef& operator=(const QVObjectRef& other)
    {
        m_ref = other.m_ref;
        return *this;
    }

    virtual void SetRef(QVDataObject* ref) { m_ref = ref; }
    virtual QVDataObject* GetRef() const { return m_ref; }
    // Takes the source's reference, replaced by the cloner's copy when a cloner is given.
    virtual void CloneRef(const QVObjectRef& source, QVDataCloner* cloner);

protected:
    ~QVObjectRef() = default;

private:
    QVDataObject* m_ref = nullptr;
};

// A second name (a description or an identifier text), for classes with two named bases. Its operations
// carry their own names so that GetName and SetName stay those of the first named base.
class QV_API QVSecondName
{
public:
    QVSecondName() = default;
    QVSecondName(const QVSecondName&) = default;
    QVSecondName& operator=(const QVSecondName& other)
    {
        m_secondName = other.m_secondName;
        return *this;
    }
    virtual ~QVSecondName() = default;

    virtual void SetSecondName(const zvl::WString& name) { m_secondName = name; }
    virtual const zvl::WString& GetSecondName() const { return m_secondName; }

protected:
    zvl::WString m_secondName;
};

} // namespace zvl::qv

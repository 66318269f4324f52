#pragma once
// Script-visible objects and the engine's registry of live objects. A reference travels through
// the language as a marker character and a number; the number names an entry of the registry,
// so a number whose object is gone (or never existed) is never dereferenced.
#include "text/foldedindex.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vrl::script {

class ScriptEngine;
struct HostCall;

// Markers of the text forms of references.
inline constexpr char16_t ScriptObjectMark = 0x16;
inline constexpr char16_t GroupMark = 0x17;
inline constexpr char16_t ArrayMark = u'%';
inline constexpr char16_t ControlMark = u'~';
inline const QString NilReference = QStringLiteral("~0");

class ScriptObject {
public:
    enum class Kind { Array, Object, Group, Control };
    explicit ScriptObject(Kind kind) : m_kind(kind) {}
    virtual ~ScriptObject() = default;
    ScriptObject(const ScriptObject &) = delete;
    ScriptObject &operator=(const ScriptObject &) = delete;

    Kind kind() const { return m_kind; }
    int64_t id() const { return m_id; }
    // True once the object left the registry (freed by a script); holders treat it as nothing.
    bool isFreed() const { return m_freed; }
    // An object that lives on by itself (a running timer) stays until a script frees it, even
    // when no variable refers to it any more.
    void keepUntilFreed() { m_keptUntilFreed = true; }

private:
    friend class ObjectRegistry;
    Kind m_kind;
    int64_t m_id = 0;
    bool m_freed = false;
    bool m_keptUntilFreed = false;
};

// The script array: ordered keys and values with a cursor. Keys are found through a hashed
// index that follows the methods below and keys appended directly; any other change of
// `keys` goes through the methods. Arrays filled by index ("0", "1", "2", ...) are read by
// position: while the first keys are the numbers of their positions, such a key needs no hash.
class TArrayList : public ScriptObject {
public:
    TArrayList() : ScriptObject(Kind::Array) {}

    int cursor = 0;
    QStringList keys;
    QStringList values;

    void SetItem(const QString &key, const QString &text);
    // An empty key reads the entry at the cursor; a missing key is added with an empty value.
    QString GetItem(const QString &key);
    // The value under the key a whole number is written as, when that key is one of the
    // leading keys that are their positions' numbers; nullptr otherwise (ask GetItem).
    const QString *itemAtPosition(double key) const;
    void Delete(const QString &key);
    void Clear();
    int Count() const { return int(values.size()); }
    void SetFile(const QString &fileName);
    void SetStrings(const QString &text, const QString &separator, bool matchCase);
    void Implode(const QString &separator, QString &result) const;
    void SetLength(int n);
    void Reset() { cursor = 0; }
    void Finish() { cursor = qMax(0, Count() - 1); }
    void Next() { cursor = qMin(cursor + 1, qMax(0, Count() - 1)); }
    void Prev() { cursor = qMax(cursor - 1, 0); }
    void setLines(const QStringList &lines);

private:
    int indexOfKey(const QString &key) const;
    qsizetype leadingPositionKeys() const;
    void forgetIndex();

    mutable FoldedIndex m_index;
    mutable qsizetype m_indexed = 0;   // keys entered into m_index
    mutable qsizetype m_positional = 0;   // leading keys known to be their positions' numbers
};

using HostRoutine = std::function<void(HostCall &)>;
using ParamKinds = std::vector<uint16_t>;

// Base of every script object: properties and methods addressed by name.
class PObj : public ScriptObject {
public:
    explicit PObj(ScriptEngine &engine);

    QString Value;

    void SetMethod(const QString &name, HostRoutine routine, const ParamKinds &kinds);
    void SetPropVal(const QString &name, const QString &value);
    QString GetPropVal(const QString &name);
    QString RunMethod(int index);
    QString RunMethod(const QString &name);
    int indexOf(const QString &name) const;
    bool hasMethod(const QString &name) const;

    struct Entry {
        QString name;   // upper-case
        QString value;
        HostRoutine routine;   // empty for a plain property
        ParamKinds kinds;
    };
    const std::vector<Entry> &entries() const { return m_entries; }
    ScriptEngine &engine() const { return m_engine; }

private:
    ScriptEngine &m_engine;
    std::vector<Entry> m_entries;
};

// A group of controls (built by the group built-ins).
class TGroup : public ScriptObject {
public:
    TGroup() : ScriptObject(Kind::Group) {}
    QList<QPointer<QObject>> components;
    QString pattern;
    int count = 0;
};

// A control or form of the host; the pointer clears itself when the widget goes away.
class ControlRef : public ScriptObject {
public:
    explicit ControlRef(QObject *object) : ScriptObject(Kind::Control), object(object) {}
    QPointer<QObject> object;
};

class ObjectRegistry {
public:
    // Gives the object its number and keeps it alive until it is released.
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> object)
    {
        addEntry(object);
        return object;
    }
    std::shared_ptr<ScriptObject> find(int64_t id) const;
    template <typename T>
    std::shared_ptr<T> findAs(int64_t id, ScriptObject::Kind kind) const
    {
        auto o = find(id);
        return o && o->kind() == kind ? std::static_pointer_cast<T>(o) : nullptr;
    }
    // The control's entry, made on first use (one number per control).
    std::shared_ptr<ControlRef> control(QObject *object);
    // Takes the object out at once and marks it freed; holders keep a harmless husk.
    void remove(const ScriptObject *object);
    // Frees the object of that number when nothing but the registry holds it any more.
    void releaseIfUnused(int64_t id);
    int liveCount() const { return int(m_objects.size()); }
    void clear();

private:
    void addEntry(const std::shared_ptr<ScriptObject> &object);
    // Numbers start high so that small numbers in ordinary text ("%1") name nothing.
    int64_t m_nextId = 1000001;
    std::unordered_map<int64_t, std::shared_ptr<ScriptObject>> m_objects;
    std::unordered_map<const QObject *, int64_t> m_controls;
};

// "%123", "\x16" "123", "~123", "\x17" "123": the number after the marker when it is a whole
// number (decimal, or hexadecimal written with "$").
std::optional<int64_t> referenceNumber(const QString &text);
QString referenceText(char16_t marker, const ScriptObject *object);

} // namespace vrl::script

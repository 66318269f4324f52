/*
 * Keeps a Windows-style registry in a JSON file: fixed roots holding nested keys that hold typed
 * values, with names matched regardless of case. Every query goes through findKey, which calls
 * refresh, so the tree is reloaded whenever the file's stamp changes and writes by other programs
 * become visible. Every write goes through change. It takes a lock file, reloads, applies the edit
 * to m_roots and saves through writeFileAtomically. It restores the previous tree when the edit
 * reports failure or the save throws. A file that could not be read is renamed aside rather than
 * written over.
 */
#include "platform/registry.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "text/casefold.h"
#include "text/cp1251.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <QtDebug>

namespace vrl {

namespace {

// These are the root names in their canonical spelling; any other root is rejected.
const char *const kRoots[] = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

// A case-insensitive lookup that returns the canonical spelling, or an empty string for an unknown
// root.
QString canonicalRoot(const QString &root)
{
    for (const char *r : kRoots)
        if (sameText(root, QLatin1String(r)))
            return QLatin1String(r);
    return {};
}

// Empty parts are dropped, so leading, trailing and doubled backslashes are ignored and an empty
// key names the root itself.
QStringList keyPath(const QString &key)
{
    return key.split(u'\\', Qt::SkipEmptyParts);
}

// These names are stored in each value's "type" field; typeFromName reverses the mapping, and any
// other text reads as Unknown.
const char *typeName(RegistryValueType t)
{
    switch (t) {
    case RegistryValueType::String: return "string";
    case RegistryValueType::ExpandString: return "expand";
    case RegistryValueType::Integer: return "dword";
    case RegistryValueType::Binary: return "binary";
    case RegistryValueType::Unknown: break;
    }
    return "unknown";
}

RegistryValueType typeFromName(const QString &name)
{
    for (RegistryValueType t : {RegistryValueType::String, RegistryValueType::ExpandString,
                                RegistryValueType::Integer, RegistryValueType::Binary})
        if (name == QLatin1String(typeName(t)))
            return t;
    return RegistryValueType::Unknown;
}

} // namespace

RegistryStore &RegistryStore::instance()
{
    // Created on first use, for the file defaultFile names.
    static RegistryStore store(defaultFile());
    return store;
}

QString RegistryStore::defaultFile()
{
    const QString env = qEnvironmentVariable("VRL_REGISTRY_FILE");
    if (!env.isEmpty())
        return env;
    // Not the calling program's own folder: the designer and the update program share it.
    return joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                    QStringLiteral("Kalvern Software/Vorlane VRL/registry.json"));
}

QStringList RegistryStore::rootNames()
{
    QStringList names;
    for (const char *r : kRoots)
        names << QLatin1String(r);
    return names;
}

RegistryStore::RegistryStore(const QString &file) : m_file(file)
{
    refresh();
}

QString RegistryStore::fileName() const
{
    return m_file;
}

// Reloads only when the stamp differs from the one last seen, so repeated queries cost just a
// stamp check.
void RegistryStore::refresh() const
{
    const FileStamp now = FileStamp::of(m_file);
    if (now == m_stamp)
        return;
    m_stamp = now;
    load();
}

namespace {

// Values with an unknown or missing type are skipped, because the continue applies to the loop;
// entries that are not objects read as empty objects and are skipped too. Integers are narrowed to
// 32 bits, and sub-keys that are not objects are ignored.
template <typename Key, typename Value>
Key keyFromJson(const QJsonObject &o)
{
    Key k;
    k.name = o.value(QLatin1String("name")).toString();
    for (const QJsonValue &jv : o.value(QLatin1String("values")).toArray()) {
        const QJsonObject vo = jv.toObject();
        Value v;
        v.name = vo.value(QLatin1String("name")).toString();
        v.type = typeFromName(vo.value(QLatin1String("type")).toString());
        const QJsonValue data = vo.value(QLatin1String("data"));
        switch (v.type) {
        case RegistryValueType::String:
        case RegistryValueType::ExpandString: v.text = data.toString(); break;
        case RegistryValueType::Integer: v.integer = static_cast<int32_t>(data.toInteger()); break;
        case RegistryValueType::Binary: v.bytes = QByteArray::fromBase64(data.toString().toLatin1()); break;
        case RegistryValueType::Unknown: continue;
        }
        k.values.append(v);
    }
    for (const QJsonValue &jk : o.value(QLatin1String("keys")).toArray())
        if (jk.isObject())
            k.keys.append(keyFromJson<Key, Value>(jk.toObject()));
    return k;
}

// Empty value and key lists are left out; String, ExpandString and Unknown values all store their
// text.
template <typename Key>
QJsonObject keyToJson(const Key &k)
{
    QJsonObject o;
    o.insert(QLatin1String("name"), k.name);
    if (!k.values.isEmpty()) {
        QJsonArray values;
        for (const auto &v : k.values) {
            QJsonObject vo;
            vo.insert(QLatin1String("name"), v.name);
            vo.insert(QLatin1String("type"), QLatin1String(typeName(v.type)));
            switch (v.type) {
            case RegistryValueType::Integer: vo.insert(QLatin1String("data"), v.integer); break;
            case RegistryValueType::Binary: vo.insert(QLatin1String("data"), QString::fromLatin1(v.bytes.toBase64())); break;
            default: vo.insert(QLatin1String("data"), v.text); break;
            }
            values.append(vo);
        }
        o.insert(QLatin1String("values"), values);
    }
    if (!k.keys.isEmpty()) {
        QJsonArray keys;
        for (const auto &sub : k.keys)
            keys.append(keyToJson(sub));
        o.insert(QLatin1String("keys"), keys);
    }
    return o;
}

} // namespace

// A missing file gives an empty tree that is not marked damaged. A read or parse failure leaves
// the tree empty and marks it damaged, so the next save sets the file aside. Roots with unknown
// names are dropped, and the rest get the canonical spelling.
void RegistryStore::load() const
{
    m_roots.clear();
    m_corrupt = false;
    if (!m_stamp.exists)
        return;
    QByteArray bytes;
    try {
        bytes = readFileBytes(m_file);
    } catch (const Exception &e) {
        qWarning().noquote() << e.message();
        m_corrupt = true;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (doc.isNull() || !doc.isObject()) {
        qWarning().noquote() << QStringLiteral("Registry file \"%1\" is damaged (%2); it is kept aside at the next write.")
                                    .arg(m_file, error.errorString());
        m_corrupt = true;
        return;
    }
    // Duplicate roots both load, and the lookups below use the last one.
    for (const QJsonValue &r : doc.object().value(QLatin1String("roots")).toArray()) {
        Key root = keyFromJson<Key, Value>(r.toObject());
        root.name = canonicalRoot(root.name);
        if (!root.name.isEmpty())
            m_roots.append(root);
    }
}

void RegistryStore::save()
{
    QJsonArray roots;
    for (const Key &r : std::as_const(m_roots))
        roots.append(keyToJson(r));
    QJsonObject top;
    top.insert(QLatin1String("format"), QLatin1String("Vorlane VRL registry"));
    top.insert(QLatin1String("version"), 1);
    top.insert(QLatin1String("roots"), roots);
    // m_corrupt is cleared only after a successful write; a failed rename throws and leaves the
    // damaged file where it was.
    if (m_corrupt && QFileInfo::exists(m_file)) {
        // Never write over a file we could not read: keep it beside the new one.
        const QString aside = m_file + QStringLiteral(".damaged-")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
        if (!QFile::rename(m_file, aside))
            throw EFCreateError(createErrorMessage(m_file, QStringLiteral("Поврежденный файл не удалось сохранить отдельно.")));
    }
    writeFileAtomically(m_file, QJsonDocument(top).toJson(QJsonDocument::Indented));
    // Like the user's part of the system registry: for the user alone.
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    // Owner read and write is also reported as the current user's read and write when the user
    // owns the file; any other mode is reset to owner read and write only.
    if (QFile::permissions(m_file) != (own | QFile::ReadUser | QFile::WriteUser))
        QFile::setPermissions(m_file, own);
    m_corrupt = false;
    // Records the stamp of what was just written, so the next refresh does not reload it.
    m_stamp = FileStamp::of(m_file);
}

template <typename Change>
bool RegistryStore::change(Change &&fn)
{
    // The folder is created first so that the lock file can be made in it.
    const QString folder = QFileInfo(m_file).absolutePath();
    QDir().mkpath(folder);
    QLockFile lock(m_file + QStringLiteral(".lock"));
    // A lock older than 10 seconds counts as abandoned; after 5 seconds of waiting, the write goes
    // ahead without the lock.
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(5000);
    if (!locked)
        qWarning().noquote() << QStringLiteral("Registry file \"%1\" is locked; writing anyway.").arg(m_file);
    // Reloading under the lock makes the edit apply to the file's latest contents.
    refresh();
    // This is the rollback copy: fn returning false restores the tree, and a throwing save also
    // restores the damaged flag before rethrowing.
    const QList<Key> before = m_roots;
    const bool corrupt = m_corrupt;
    if (!fn()) {
        m_roots = before;
        return false;
    }
    try {
        save();
    } catch (...) {
        m_roots = before;
        m_corrupt = corrupt;
        throw;
    }
    return true;
}

// A known root missing from the file acts as an empty root. With an empty key path the result is
// the static emptyRoot, so keyExists is true for every known root.
const RegistryStore::Key *RegistryStore::findKey(const QString &root, const QString &key) const
{
    refresh();
    const QString rootName = canonicalRoot(root);
    if (rootName.isEmpty())
        return nullptr;
    static const Key emptyRoot;   // a root that holds nothing yet still exists
    const Key *current = &emptyRoot;
    // There is no break, so with duplicate roots the last one wins.
    for (const Key &r : std::as_const(m_roots))
        if (r.name == rootName)
            current = &r;
    for (const QString &part : keyPath(key)) {
        const Key *next = nullptr;
        for (const Key &k : current->keys)
            if (sameText(k.name, part)) {
                next = &k;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    return current;
}

// Unlike findKey, this does not refresh; its callers here run it inside change, which has just
// reloaded. Missing roots and keys are created, with each path part spelled as given.
RegistryStore::Key *RegistryStore::findOrCreateKey(const QString &root, const QString &key)
{
    const QString rootName = canonicalRoot(root);
    if (rootName.isEmpty())
        return nullptr;
    Key *current = nullptr;
    for (Key &r : m_roots)
        if (r.name == rootName)
            current = &r;
    if (!current) {
        Key r;
        r.name = rootName;
        m_roots.append(r);
        // The pointer is taken after the append, so it refers to the element now in the list.
        current = &m_roots.last();
    }
    for (const QString &part : keyPath(key)) {
        Key *next = nullptr;
        for (Key &k : current->keys)
            if (sameText(k.name, part)) {
                next = &k;
                break;
            }
        if (!next) {
            Key k;
            k.name = part;
            current->keys.append(k);
            next = &current->keys.last();
        }
        current = next;
    }
    return current;
}

const RegistryStore::Value *RegistryStore::findValue(const QString &root, const QString &key, const QString &name) const
{
    const Key *k = findKey(root, key);
    if (!k)
        return nullptr;
    for (const Value &v : k->values)
        if (sameText(v.name, name))
            return &v;
    return nullptr;
}

bool RegistryStore::keyExists(const QString &root, const QString &key) const
{
    return findKey(root, key) != nullptr;
}

// Gives false for an unknown root; otherwise true, whether the key already existed or was created.
bool RegistryStore::createKey(const QString &root, const QString &key)
{
    if (canonicalRoot(root).isEmpty())
        return false;
    if (keyExists(root, key))
        return true;
    change([&] { return findOrCreateKey(root, key) != nullptr; });
    return true;
}

// The parent is reached after change reloads the file; the result is whether a sub-key of that
// name was actually removed.
bool RegistryStore::deleteKey(const QString &root, const QString &key)
{
    QStringList path = keyPath(key);
    if (path.isEmpty() || !keyExists(root, key))
        return false;   // a root itself is never deleted
    const QString last = path.takeLast();
    return change([&] {
        Key *parent = findOrCreateKey(root, path.join(u'\\'));
        return parent && parent->keys.removeIf([&](const Key &k) { return sameText(k.name, last); }) > 0;
    });
}

QStringList RegistryStore::subKeyNames(const QString &root, const QString &key) const
{
    QStringList names;
    if (const Key *k = findKey(root, key))
        for (const Key &sub : k->keys)
            names << sub.name;
    // Sub-key names are sorted; value names keep their stored order.
    sortTexts(names);
    return names;
}

QStringList RegistryStore::valueNames(const QString &root, const QString &key) const
{
    QStringList names;
    if (const Key *k = findKey(root, key))
        for (const Value &v : k->values)
            names << v.name;
    return names;
}

bool RegistryStore::valueExists(const QString &root, const QString &key, const QString &name) const
{
    return findValue(root, key, name) != nullptr;
}

std::optional<RegistryValueType> RegistryStore::valueType(const QString &root, const QString &key, const QString &name) const
{
    if (const Value *v = findValue(root, key, name))
        return v->type;
    return std::nullopt;
}

// Sizes are given as 4 for integers, the byte count for binary, and for text the cp1251 length
// plus a terminating zero, so "abc" gives 4.
std::optional<int> RegistryStore::dataSize(const QString &root, const QString &key, const QString &name) const
{
    const Value *v = findValue(root, key, name);
    if (!v)
        return std::nullopt;
    switch (v->type) {
    case RegistryValueType::Integer: return 4;
    case RegistryValueType::Binary: return static_cast<int>(v->bytes.size());
    default: return static_cast<int>(toCp1251(v->text).size()) + 1;
    }
}

// A value of another type gives nullopt, as a missing one does; both string kinds read as text.
std::optional<QString> RegistryStore::readString(const QString &root, const QString &key, const QString &name) const
{
    const Value *v = findValue(root, key, name);
    if (!v || (v->type != RegistryValueType::String && v->type != RegistryValueType::ExpandString))
        return std::nullopt;
    return v->text;
}

std::optional<int32_t> RegistryStore::readInteger(const QString &root, const QString &key, const QString &name) const
{
    const Value *v = findValue(root, key, name);
    if (!v || v->type != RegistryValueType::Integer)
        return std::nullopt;
    return v->integer;
}

std::optional<QByteArray> RegistryStore::readBinary(const QString &root, const QString &key, const QString &name) const
{
    const Value *v = findValue(root, key, name);
    if (!v || v->type != RegistryValueType::Binary)
        return std::nullopt;
    return v->bytes;
}

// An unknown root throws before any lock is taken, so findOrCreateKey inside change always finds
// or creates a key. A value of the same name, ignoring case, is replaced in place; otherwise the
// value is appended.
void RegistryStore::writeValue(const QString &root, const QString &key, Value value)
{
    if (canonicalRoot(root).isEmpty())
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(value.name));
    change([&] {
        Key *k = findOrCreateKey(root, key);
        for (Value &v : k->values)
            if (sameText(v.name, value.name)) {
                value.name = v.name;   // the first spelling stays
                v = value;
                return true;
            }
        k->values.append(value);
        return true;
    });
}

void RegistryStore::writeString(const QString &root, const QString &key, const QString &name, const QString &value)
{
    // The field order is name, type, text, integer, bytes, and only the field for the type carries
    // data.
    writeValue(root, key, Value{name, RegistryValueType::String, value, 0, {}});
}

void RegistryStore::writeExpandString(const QString &root, const QString &key, const QString &name, const QString &value)
{
    writeValue(root, key, Value{name, RegistryValueType::ExpandString, value, 0, {}});
}

void RegistryStore::writeInteger(const QString &root, const QString &key, const QString &name, int32_t value)
{
    writeValue(root, key, Value{name, RegistryValueType::Integer, {}, value, {}});
}

void RegistryStore::writeBinary(const QString &root, const QString &key, const QString &name, const QByteArray &value)
{
    writeValue(root, key, Value{name, RegistryValueType::Binary, {}, 0, value});
}

// A missing value gives false without writing the file.
bool RegistryStore::deleteValue(const QString &root, const QString &key, const QString &name)
{
    if (!valueExists(root, key, name))
        return false;
    return change([&] {
        Key *k = findOrCreateKey(root, key);
        return k && k->values.removeIf([&](const Value &v) { return sameText(v.name, name); }) > 0;
    });
}

} // namespace vrl

/*
 * Implements the script array's key lookup, the name table behind script objects, and the registry
 * that numbers live objects and converts references to and from text. TArrayList keeps two caches
 * that grow on each lookup: a count of leading keys that equal their positions, and a hashed index
 * of the keys. Delete, Clear, SetLength and setLines reset both caches through forgetIndex. PObj
 * keeps properties and methods in one list searched without regard to case, and SET/GET methods
 * take over writes and reads of a property. ObjectRegistry owns objects by number; remove marks an
 * object freed so that anything still holding it sees a husk.
 */
#include "script/scriptobjects.h"

#include "platform/files.h"
#include "script/engine.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <cmath>

namespace vrl::script {

// ---- TArrayList ----

namespace {

// The position a key names when it is written as a whole number the way numbers are
// ("0", "17"; no sign, blank or leading zero), or -1.
qsizetype positionNamed(QStringView key)
{
    // The 15-digit cap keeps value * 10 inside qsizetype. A leading zero is refused, so "17" gives
    // 17, while "017", "-1" and "" give -1 and are looked up by hash.
    const qsizetype n = key.size();
    if (n == 0 || n > 15 || (n > 1 && key.front() == u'0'))
        return -1;
    qsizetype value = 0;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

qsizetype TArrayList::leadingPositionKeys() const
{
    // The cached count is larger than the key list when keys became fewer, so counting starts
    // over.
    if (m_positional > keys.size())
        m_positional = 0;
    // Counting resumes from the cached count, so only keys appended since the last call are
    // checked. Keys "0","1","x" give 2.
    while (m_positional < keys.size() && positionNamed(keys.at(m_positional)) == m_positional)
        ++m_positional;
    return m_positional;
}

int TArrayList::indexOfKey(const QString &key) const
{
    // Such a key differs from every other text in its digits alone (digits have no case), so
    // among leading position keys it is found at its number, and when every key is one it is
    // nowhere else.
    const qsizetype position = positionNamed(key);
    // With keys "0","1","2", key "1" returns 1 without hashing. Key "5" returns -1: when every key
    // is positional, a key "5" could only sit at position 5.
    if (position >= 0) {
        const qsizetype leading = leadingPositionKeys();
        if (position < leading)
            return int(position);
        // Otherwise a larger number such as "5" may still appear after the positional run, so the
        // hash search decides.
        if (leading == keys.size())
            return -1;
    }
    const auto keyAt = [this](int i) -> const QString & { return keys.at(i); };
    // The index covers more keys than exist, so it is rebuilt from the start.
    if (m_indexed > keys.size()) {
        m_index.clear();
        m_indexed = 0;
    }
    // Keys appended since the last lookup are entered now. keyAt lets the index compare its stored
    // positions against the current texts.
    for (; m_indexed < keys.size(); ++m_indexed)
        m_index.add(FoldedIndex::hashOf(keys.at(m_indexed)), int(m_indexed), keyAt);
    return m_index.find(key, FoldedIndex::hashOf(key), keyAt);
}

const QString *TArrayList::itemAtPosition(double key) const
{
    // NaN fails !(key >= 0), so it is refused along with negatives, fractions and positions past
    // the end. With 3 keys, 2.0 passes and 2.5 does not.
    if (!(key >= 0) || key >= double(keys.size()) || key != std::trunc(key))
        return nullptr;
    const qsizetype position = qsizetype(key);
    // Only positions inside the positional run are answered, so a key "x" at position 2 is not
    // read as item 2.
    return position < leadingPositionKeys() && position < values.size() ? &values.at(position) : nullptr;
}

void TArrayList::forgetIndex()
{
    m_index.clear();
    m_indexed = 0;
    m_positional = 0;
}

void TArrayList::SetItem(const QString &key, const QString &text)
{
    const int i = indexOfKey(key);
    if (i < 0) {
        // Appending leaves earlier positions unchanged, so the caches stay valid and take the new
        // key on the next lookup.
        keys.append(key);
        values.append(text);
    } else {
        values[i] = text;
    }
}

QString TArrayList::GetItem(const QString &key)
{
    // A cursor outside the values yields an empty string.
    if (key.isEmpty())
        return cursor >= 0 && cursor < values.size() ? values.at(cursor) : QString();
    const int i = indexOfKey(key);
    if (i < 0) {
        // Reading a missing key creates it, so Count afterwards includes it.
        keys.append(key);
        values.append(QString());
        return {};
    }
    return values.at(i);
}

void TArrayList::Delete(const QString &key)
{
    const int i = indexOfKey(key);
    if (i >= 0) {
        keys.removeAt(i);
        values.removeAt(i);
        // Removing an entry shifts every later position, so both caches are dropped.
        forgetIndex();
    }
}

void TArrayList::Clear()
{
    keys.clear();
    values.clear();
    forgetIndex();
}

void TArrayList::setLines(const QStringList &lines)
{
    Clear();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Keys "0".."n-1" make the whole array positional, so every numeric lookup skips the hash.
        keys.append(QString::number(i));
        values.append(lines.at(i));
    }
    cursor = 0;
}

void TArrayList::SetFile(const QString &fileName)
{
    // The file bytes are decoded as cp1251 and then split into lines.
    setLines(splitLines(fromCp1251(readFileBytes(fileName))));
}

void TArrayList::SetStrings(const QString &text, const QString &separator, bool matchCase)
{
    QString joined = text;
    // An empty separator or "\r" leaves the text to splitLines alone.
    if (separator != QStringLiteral("\r") && !separator.isEmpty()) {
        if (matchCase) {
            joined.replace(separator, QStringLiteral("\r\n"));
        } else {
            QString out;
            qsizetype from = 0;
            for (;;) {
                // Each match found by indexOfText is turned into a line break. For "a;b;c" with
                // ";", the result is three lines.
                const qsizetype at = indexOfText(separator, joined, from);
                if (at < 0)
                    break;
                out += QStringView(joined).mid(from, at - from);
                out += QStringLiteral("\r\n");
                // The search resumes after the whole separator, so matches never overlap.
                from = at + separator.size();
            }
            out += QStringView(joined).mid(from);
            joined = out;
        }
    }
    setLines(splitLines(joined));
}

void TArrayList::Implode(const QString &separator, QString &result) const
{
    // The joined values are appended to result; result is not replaced.
    result += values.join(separator);
}

void TArrayList::SetLength(int n)
{
    // n + 1 entries are kept: SetLength(2) leaves 3. A negative n empties the array, and the
    // isEmpty test ends the loop.
    while (values.size() > n + 1 && !values.isEmpty()) {
        values.removeLast();
        keys.removeLast();
    }
    forgetIndex();
}

// ---- PObj ----

namespace {
void freeSelf(HostCall &call)
{
    // Removing the object marks it freed in the registry, so later references to it read as nil.
    if (call.self)
        call.engine.objects().remove(call.self);
    call.engine.currentCall().args.clear();
}
} // namespace

PObj::PObj(ScriptEngine &engine) : ScriptObject(Kind::Object), m_engine(engine)
{
    // Free and Destroy share one routine and are the first entries of every PObj.
    SetMethod(QStringLiteral("Free"), freeSelf, {});
    SetMethod(QStringLiteral("Destroy"), freeSelf, {});
}

int PObj::indexOf(const QString &name) const
{
    // Linear search ignoring case; the first entry with the name wins.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (sameText(m_entries[i].name, name))
            return int(i);
    return -1;
}

bool PObj::hasMethod(const QString &name) const
{
    const int i = indexOf(name);
    // An entry that is only a property has no routine, so it does not count as a method.
    return i >= 0 && bool(m_entries[size_t(i)].routine);
}

void PObj::SetMethod(const QString &name, HostRoutine routine, const ParamKinds &kinds)
{
    m_entries.push_back({upperCase(name), QString(), std::move(routine), kinds});
}

void PObj::SetPropVal(const QString &name, const QString &value)
{
    int i = indexOf(name);
    if (i < 0) {
        m_entries.push_back({upperCase(name), value, {}, {}});
    } else {
        m_entries[size_t(i)].value = value;
    }
    // The value is stored first. If a SET<name> method exists, it then runs with the value as its
    // single argument.
    const QString setter = QStringLiteral("SET") + name;
    if (hasMethod(setter)) {
        CallRecordScope record(m_engine, {QChar(0x01) + value});
        RunMethod(setter);
    }
}

QString PObj::GetPropVal(const QString &name)
{
    // A GET<name> method, when present, supplies the value in place of the stored one. An unknown
    // name reads as empty.
    const QString getter = QStringLiteral("GET") + name;
    if (hasMethod(getter)) {
        CallRecordScope record(m_engine, {});
        return RunMethod(getter);
    }
    const int i = indexOf(name);
    return i < 0 ? QString() : m_entries[size_t(i)].value;
}

QString PObj::RunMethod(int index)
{
    // A copy of the entry: the method may add properties, or free this object, while it runs.
    const Entry entry = m_entries.at(size_t(index));
    if (!entry.routine)
        return {};
    // Keeps this object alive until the method returns, even when it frees itself.
    std::shared_ptr<ScriptObject> keepAlive = m_engine.objects().find(id());
    return m_engine.CallHostFunction(entry.routine, entry.kinds, this);
}

QString PObj::RunMethod(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0 || !m_entries[size_t(i)].routine)
        throw Exception(QStringLiteral("The object not have ") + name + QStringLiteral(" method."));
    return RunMethod(i);
}

// ---- registry ----

void ObjectRegistry::addEntry(const std::shared_ptr<ScriptObject> &object)
{
    // Numbers only ever increase, so a freed object's number is never given to another object.
    object->m_id = m_nextId++;
    object->m_freed = false;
    m_objects.emplace(object->m_id, object);
}

std::shared_ptr<ScriptObject> ObjectRegistry::find(int64_t id) const
{
    const auto it = m_objects.find(id);
    if (it == m_objects.end())
        return nullptr;
    // A control whose widget has gone is treated as absent, although its entry stays.
    if (it->second->kind() == ScriptObject::Kind::Control
        && !static_cast<ControlRef *>(it->second.get())->object)
        return nullptr;
    return it->second;
}

std::shared_ptr<ControlRef> ObjectRegistry::control(QObject *object)
{
    if (!object)
        return nullptr;
    const auto known = m_controls.find(object);
    if (known != m_controls.end()) {
        auto ref = findAs<ControlRef>(known->second, ScriptObject::Kind::Control);
        if (ref)
            return ref;
        // The address was reused by a new object: give it a new number.
        m_objects.erase(known->second);
        m_controls.erase(known);
    }
    // add stores the object by number; m_controls maps the widget's address to that number.
    auto ref = add(std::make_shared<ControlRef>(object));
    m_controls.emplace(object, ref->id());
    return ref;
}

void ObjectRegistry::remove(const ScriptObject *object)
{
    if (!object)
        return;
    const auto it = m_objects.find(object->id());
    // A stale pointer is ignored when its number is missing or now names a different object.
    if (it == m_objects.end() || it->second.get() != object)
        return;
    const std::shared_ptr<ScriptObject> keep = it->second;   // deleted after the erase
    keep->m_freed = true;
    m_objects.erase(it);
    if (keep->kind() == ScriptObject::Kind::Control) {
        // The control's address entry is found by a linear scan for its number.
        for (auto c = m_controls.begin(); c != m_controls.end(); ++c)
            if (c->second == keep->id()) {
                m_controls.erase(c);
                break;
            }
    }
}

void ObjectRegistry::releaseIfUnused(int64_t id)
{
    const auto it = m_objects.find(id);
    // Controls are never released here. A use count of 1 means only the registry still holds the
    // object.
    if (it != m_objects.end() && it->second->kind() != ScriptObject::Kind::Control
        && !it->second->m_keptUntilFreed && it->second.use_count() == 1)
        remove(it->second.get());
}

void ObjectRegistry::clear()
{
    // Objects whose destructors touch the registry must see a consistent one.
    auto objects = std::move(m_objects);
    m_objects.clear();
    m_controls.clear();
    // The objects are marked freed so holders see husks. They are destroyed while the registry is
    // already empty.
    for (auto &[id, o] : objects)
        o->m_freed = true;
    objects.clear();
}

std::optional<int64_t> referenceNumber(const QString &text)
{
    // A reference needs the marker plus at least one character; the marker itself is not checked.
    if (text.size() < 2)
        return std::nullopt;
    const QStringView rest = QStringView(text).mid(1);
    for (QChar c : rest)
        if (!(c.isDigit() || c == u'$' || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    // "$" selects hexadecimal: "%$1F" gives 31. "%12a" fails as decimal, and "%$" fails for want
    // of digits.
    if (rest.front() == u'$') {
        bool ok = false;
        const qulonglong v = rest.mid(1).toULongLong(&ok, 16);
        if (!ok)
            return std::nullopt;
        return int64_t(v);
    }
    bool ok = false;
    const qlonglong v = rest.toLongLong(&ok, 10);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

QString referenceText(char16_t marker, const ScriptObject *object)
{
    // With marker '%' and number 1000001, the text is "%1000001".
    if (!object || object->isFreed())
        return NilReference;
    return QChar(marker) + QString::number(object->id());
}

} // namespace vrl::script

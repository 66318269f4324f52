#include "projectfiles/hashedstringlist.h"

#include "text/casefold.h"
#include "text/exceptions.h"

namespace vrl {
namespace {

// The key of an item as a view into its own characters (no copy).
bool keyOf(const QString &item, bool byName, QString &key)
{
    if (!byName) {
        key = QString::fromRawData(item.constData(), item.size());
        return true;
    }
    const qsizetype eq = item.indexOf(u'=');
    if (eq < 0)
        return false;
    key = QString::fromRawData(item.constData(), eq);
    return true;
}

uint32_t hashOf(const QString &key)
{
    const size_t h = hashText(key);
    return uint32_t(h ^ (h >> 32));
}

} // namespace

const QString &TLocateHashedStringList::at(int index) const
{
    checkIndex(index);
    return m_items[size_t(index)];
}

QString TLocateHashedStringList::name(int index) const
{
    const QString &item = at(index);
    const qsizetype eq = item.indexOf(u'=');
    return eq < 0 ? QString() : item.left(eq);
}

int TLocateHashedStringList::add(const QString &item)
{
    m_items.push_back(item);
    const int added = count() - 1;
    if (m_valueIndex.valid)
        insertKey(m_valueIndex, false, added);
    if (m_nameIndex.valid)
        insertKey(m_nameIndex, true, added);
    return added;
}

void TLocateHashedStringList::insert(int index, const QString &item)
{
    if (index == count()) {
        add(item);
        return;
    }
    checkIndex(index);
    m_items.insert(m_items.begin() + index, item);
    changed();
}

void TLocateHashedStringList::set(int index, const QString &item)
{
    checkIndex(index);
    QString &slot = m_items[size_t(index)];
    const qsizetype oldEq = slot.indexOf(u'='), newEq = item.indexOf(u'=');
    const bool sameName = (oldEq < 0 && newEq < 0)
        || (oldEq >= 0 && newEq >= 0
            && sameText(QString::fromRawData(slot.constData(), oldEq),
                        QString::fromRawData(item.constData(), newEq)));
    slot = item;
    m_valueIndex.valid = false;
    if (!sameName)
        m_nameIndex.valid = false;
}

void TLocateHashedStringList::removeAt(int index)
{
    checkIndex(index);
    m_items.erase(m_items.begin() + index);
    changed();
}

void TLocateHashedStringList::clear()
{
    m_items.clear();
    changed();
}

int TLocateHashedStringList::indexOf(const QString &item) const
{
    return find(m_valueIndex, false, item);
}

int TLocateHashedStringList::indexOfName(const QString &name) const
{
    return find(m_nameIndex, true, name);
}

QStringList TLocateHashedStringList::toStringList() const
{
    QStringList out;
    out.reserve(count());
    for (const QString &s : m_items)
        out.append(s);
    return out;
}

void TLocateHashedStringList::changed()
{
    m_valueIndex.valid = false;
    m_nameIndex.valid = false;
}

void TLocateHashedStringList::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TLocateHashedStringList::build(Index &index, bool byName) const
{
    size_t capacity = 16;
    while (capacity < m_items.size() * 2 + 2)
        capacity *= 2;
    index.table.assign(capacity, Index::Slot{});
    index.used = 0;
    index.valid = true;
    for (int i = 0; i < count(); ++i)
        insertKey(index, byName, i);
}

void TLocateHashedStringList::insertKey(Index &index, bool byName, int item) const
{
    if (size_t(index.used + 1) * 2 > index.table.size()) {
        build(index, byName); // grows and re-inserts every item, this one included
        return;
    }
    QString key;
    if (!keyOf(m_items[size_t(item)], byName, key))
        return;
    const uint32_t h = hashOf(key);
    const size_t mask = index.table.size() - 1;
    for (size_t s = h & mask;; s = (s + 1) & mask) {
        Index::Slot &slot = index.table[s];
        if (slot.item < 0) {
            slot = {h, item};
            ++index.used;
            return;
        }
        QString other;
        if (slot.hash == h && keyOf(m_items[size_t(slot.item)], byName, other) && sameText(key, other))
            return; // an earlier item has this key already
    }
}

int TLocateHashedStringList::find(Index &idx, bool byName, const QString &key) const
{
    if (!idx.valid)
        build(idx, byName);
    const uint32_t h = hashOf(key);
    const size_t mask = idx.table.size() - 1;
    for (size_t s = h & mask;; s = (s + 1) & mask) {
        const Index::Slot &slot = idx.table[s];
        if (slot.item < 0)
            return -1;
        QString other;
        if (slot.hash == h && keyOf(m_items[size_t(slot.item)], byName, other) && sameText(key, other))
            return slot.item;
    }
}

} // namespace vrl

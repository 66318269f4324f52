/*
 * Keeps items in a vector and answers case-insensitive lookups of a whole item or of its name
 * through two indexes built on first use. Each index is a per-item hash array plus an
 * open-addressed table with linear probing. The first indexOf or indexOfName call builds its index
 * through ensure, and fill places items in list order so the first of equal keys holds the slot.
 * Appends hash the new items and place them in a live table, while insert, removeAt and most set
 * calls keep the hash array aligned but mark the table stale for the next lookup to refill.
 */
#include "projectfiles/hashedstringlist.h"

#include "text/casefold.h"
#include "text/exceptions.h"

namespace vrl {
namespace {

// The key of an item as a view into its own characters (no copy).
bool keyOf(const QString &item, bool byName, QString &key)
{
    // A whole-item key views all characters, so every item has one; an item without "=" has no
    // name key and is left out of the name index.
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
    // Folds the high half of the text hash into the 32 bits a slot stores; lookups compare text
    // only after the hashes match, so texts that sameText calls equal must hash alike.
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
    return add(QString(item));
}

int TLocateHashedStringList::add(QString &&item)
{
    m_items.push_back(std::move(item));
    // Hashes the new last item and places it in a live table, so neither index needs a rebuild.
    added(count() - 1);
    return count() - 1;
}

void TLocateHashedStringList::addAll(std::vector<QString> &items)
{
    const int first = count();
    m_items.insert(m_items.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    items.clear();
    // Only items from `first` on are hashed: 3 items plus 2 appended hashes items 3 and 4.
    added(first);
}

// Brings the indexes that exist up to date with the items appended from `first` on.
void TLocateHashedStringList::added(int first)
{
    for (bool byName : {false, true}) {
        Index &index = byName ? m_nameIndex : m_valueIndex;
        // An index never built is skipped, since its first lookup hashes the whole list anyway.
        if (!index.hashesValid)
            continue;
        for (int i = first; i < count(); ++i) {
            index.hashes.push_back(keyHash(i, byName));
            if (index.tableValid)
                place(index, byName, i);
        }
    }
}

void TLocateHashedStringList::insert(int index, const QString &item)
{
    // Inserting at count is an append, which keeps the tables valid.
    if (index == count()) {
        add(item);
        return;
    }
    checkIndex(index);
    m_items.insert(m_items.begin() + index, item);
    for (bool byName : {false, true}) {
        Index &idx = byName ? m_nameIndex : m_valueIndex;
        if (idx.hashesValid)
            idx.hashes.insert(idx.hashes.begin() + index, keyHash(index, byName));
        // Slots hold item positions and every item after `index` has moved up one, so the table
        // must be refilled; the hash array shifts along and needs no rehashing.
        idx.tableValid = false;
    }
}

void TLocateHashedStringList::set(int index, const QString &item)
{
    checkIndex(index);
    QString oldName, newName;
    const bool hadName = keyOf(m_items[size_t(index)], true, oldName);
    const bool hasName = keyOf(item, true, newName);
    // A key line rewritten under the same name (the usual write) keeps the name table valid.
    const bool sameName = hadName == hasName && (!hadName || sameText(oldName, newName));
    // oldName views the old item's characters, so the comparison above must run before this
    // assignment releases them.
    m_items[size_t(index)] = item;
    for (bool byName : {false, true}) {
        Index &idx = byName ? m_nameIndex : m_valueIndex;
        if (idx.hashesValid)
            idx.hashes[size_t(index)] = keyHash(index, byName);
        // The value table is always refilled; the name table stays valid for an unchanged name,
        // e.g. "Width=10" becoming "Width=20", because its slot keeps the same hash and position.
        if (!(byName && sameName))
            idx.tableValid = false;
    }
}

void TLocateHashedStringList::removeAt(int index)
{
    checkIndex(index);
    m_items.erase(m_items.begin() + index);
    for (Index *idx : {&m_valueIndex, &m_nameIndex}) {
        if (idx->hashesValid)
            idx->hashes.erase(idx->hashes.begin() + index);
        // Items after the removed one move down one position, so slots that point at them are
        // stale.
        idx->tableValid = false;
    }
}

void TLocateHashedStringList::clear()
{
    m_items.clear();
    for (Index *idx : {&m_valueIndex, &m_nameIndex}) {
        idx->hashes.clear();
        // Marked unbuilt, so the next lookup rebuilds from whatever the list then holds.
        idx->hashesValid = false;
        idx->tableValid = false;
    }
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

void TLocateHashedStringList::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int64_t TLocateHashedStringList::keyHash(int item, bool byName) const
{
    QString key;
    // -1 marks an item without a key; the 64-bit type keeps it apart from every 32-bit hash.
    return keyOf(m_items[size_t(item)], byName, key) ? int64_t(hashOf(key)) : -1;
}

void TLocateHashedStringList::ensure(Index &index, bool byName) const
{
    // Runs from const lookups, hence the mutable indexes; fresh hashes force a refill because the
    // old table may not match them.
    if (!index.hashesValid) {
        index.hashes.resize(m_items.size());
        for (int i = 0; i < count(); ++i)
            index.hashes[size_t(i)] = keyHash(i, byName);
        index.hashesValid = true;
        index.tableValid = false;
    }
    if (!index.tableValid)
        fill(index, byName);
}

void TLocateHashedStringList::fill(Index &index, bool byName) const
{
    size_t capacity = 16;
    // A power of two of at least 2n+2 (minimum 16) lets a mask replace the modulo and keeps the
    // table under half full: 10 items need 22, giving 32.
    while (capacity < m_items.size() * 2 + 2)
        capacity *= 2;
    index.table.assign(capacity, Index::Slot{});
    index.used = 0;
    index.tableValid = true;
    // List order makes the lowest index win among equal keys.
    for (int i = 0; i < count(); ++i)
        place(index, byName, i);
}

void TLocateHashedStringList::place(Index &index, bool byName, int item) const
{
    const int64_t itemHash = index.hashes[size_t(item)];
    if (itemHash < 0)
        return;
    // Keeps the table at most half full, so probing always meets an empty slot; inside fill this
    // never fires, as capacity exceeds 2n. With 16 slots and 8 used, a 9th item refills to 32.
    if (size_t(index.used + 1) * 2 > index.table.size()) {
        fill(index, byName); // grows and places every item, this one included
        return;
    }
    const uint32_t h = uint32_t(itemHash);
    const size_t mask = index.table.size() - 1;
    QString key;
    for (size_t s = h & mask;; s = (s + 1) & mask) {
        Index::Slot &slot = index.table[s];
        if (slot.item < 0) {
            slot = {h, item};
            ++index.used;
            return;
        }
        if (slot.hash != h)
            continue;
        QString other;
        // The new item's key is cut out once, on the first hash match.
        if (key.isNull())
            keyOf(m_items[size_t(item)], byName, key);
        keyOf(m_items[size_t(slot.item)], byName, other);
        if (sameText(key, other))
            return; // an earlier item has this key already
    }
}

int TLocateHashedStringList::find(Index &index, bool byName, const QString &key) const
{
    ensure(index, byName);
    const uint32_t h = hashOf(key);
    const size_t mask = index.table.size() - 1;
    // Tables are refilled rather than edited on removal, so no chain has a gap and an empty slot
    // means the key is absent.
    for (size_t s = h & mask;; s = (s + 1) & mask) {
        const Index::Slot &slot = index.table[s];
        if (slot.item < 0)
            return -1;
        QString other;
        if (slot.hash == h && keyOf(m_items[size_t(slot.item)], byName, other) && sameText(key, other))
            return slot.item;
    }
}

} // namespace vrl

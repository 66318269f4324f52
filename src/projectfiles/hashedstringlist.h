#pragma once
// An ordered string list (duplicates allowed, never sorted, case-insensitive) with hashed
// lookup of a whole item and of the name in front of an item's first "=".
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace vrl {

class TLocateHashedStringList {
public:
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    // EListError "List index out of bounds (n)" outside 0 .. count - 1.
    const QString &at(int index) const;
    const QString &operator[](int index) const { return at(index); }

    // The text in front of the first "="; empty for an item without one.
    QString name(int index) const;

    int add(const QString &item);
    int add(QString &&item);
    // Appends every item (moved out of the vector, which is left empty).
    void addAll(std::vector<QString> &items);
    void insert(int index, const QString &item);
    void set(int index, const QString &item);
    void removeAt(int index);
    void clear();

    // First item equal to the text / first item whose name equals the text, ignoring case;
    // -1 when there is none. Items without "=" have no name.
    int indexOf(const QString &item) const;
    int indexOfName(const QString &name) const;

    // Always false: lists of the INI store are never switched to case-sensitive matching.
    bool caseSensitive() const { return false; }

    QStringList toStringList() const;
    const std::vector<QString> &items() const { return m_items; }

private:
    // Per item the hash of its key (-1: no key), and an open-addressed table of (hash, item)
    // in which the first of equal keys wins. Both are made on the first lookup; afterwards
    // the hashes follow every change, appends also go into the table, and other changes
    // only make the table be refilled from the hashes, which needs no hashing of text.
    struct Index {
        struct Slot {
            uint32_t hash = 0;
            int32_t item = -1;
        };
        std::vector<int64_t> hashes;
        std::vector<Slot> table;
        int used = 0;
        bool hashesValid = false;
        bool tableValid = false;
    };

    void checkIndex(int index) const;
    void added(int first);
    int64_t keyHash(int item, bool byName) const;
    void ensure(Index &index, bool byName) const;
    void fill(Index &index, bool byName) const;
    void place(Index &index, bool byName, int item) const;
    int find(Index &index, bool byName, const QString &key) const;

    std::vector<QString> m_items;
    mutable Index m_valueIndex;
    mutable Index m_nameIndex;
};

} // namespace vrl

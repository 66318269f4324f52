#pragma once
// Where each entry of a list stands, by its key, for lists that grow at their end and lose
// entries anywhere (a form's components, the registered and the selected controls): a look-up
// is one probe; a removal before the end only marks the places stale, and the next look-up
// numbers them again, once.
#include <QHash>
#include <QObject>

namespace vrl {

class PlaceIndex {
public:
    bool contains(const QObject *key) const { return m_places.contains(key); }
    // `key` was appended as entry `place`, the last.
    void appended(const QObject *key, qsizetype place) { m_places.insert(key, place); }
    // Entry `place` of the `count` there were is gone.
    void removed(const QObject *key, qsizetype place, qsizetype count)
    {
        m_valid = m_valid && place + 1 == count;
        m_places.remove(key);
    }
    void clear()
    {
        m_places.clear();
        m_valid = true;
    }
    // The place of `key` (-1: not listed); keyAt(i) is the key of entry i of the `count` there are.
    template <typename KeyAt>
    qsizetype place(const QObject *key, qsizetype count, const KeyAt &keyAt) const
    {
        if (!m_places.contains(key))
            return -1;
        if (!m_valid) {
            for (qsizetype i = 0; i < count; ++i)
                m_places[keyAt(i)] = i;
            m_valid = true;
        }
        return m_places.value(key, -1);
    }

private:
    mutable QHash<const QObject *, qsizetype> m_places;
    mutable bool m_valid = true;
};

} // namespace vrl

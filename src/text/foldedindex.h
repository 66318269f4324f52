#pragma once
// An index from texts, compared without regard to case (the code page's folding), to positions
// in a list that its owner keeps. The texts themselves stay with the owner: the index holds a
// hash and a position per entry and asks the owner for the text at a position when it must
// compare. The first position of equal texts wins. Lookups fold nothing into a copy.
#include "text/casefold.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vrl {

class FoldedIndex {
public:
    static uint32_t hashOf(const QString &text)
    {
        const size_t h = hashText(text);
        return uint32_t(h ^ (h >> 32));
    }

    // The position whose text equals `text`, or -1. textAt(position) gives a stored text.
    template <typename TextAt>
    int find(const QString &text, uint32_t hash, const TextAt &textAt) const
    {
        if (m_table.empty())
            return -1;
        const size_t mask = m_table.size() - 1;
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            const Slot &slot = m_table[s];
            if (slot.position < 0)
                return -1;
            if (slot.hash == hash && sameText(textAt(slot.position), text))
                return slot.position;
        }
    }

    // Enters a position under its text's hash, unless an earlier position holds an equal text.
    template <typename TextAt>
    void add(uint32_t hash, int position, const TextAt &textAt)
    {
        if (size_t(m_used + 1) * 2 > m_table.size())
            grow(textAt);
        place(hash, position, textAt);
    }

    void clear()
    {
        m_table.clear();
        m_used = 0;
    }

private:
    struct Slot {
        uint32_t hash = 0;
        int32_t position = -1;
    };

    template <typename TextAt>
    void place(uint32_t hash, int position, const TextAt &textAt)
    {
        const size_t mask = m_table.size() - 1;
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot &slot = m_table[s];
            if (slot.position < 0) {
                slot = {hash, position};
                ++m_used;
                return;
            }
            if (slot.hash == hash && sameText(textAt(slot.position), textAt(position)))
                return;
        }
    }

    template <typename TextAt>
    void grow(const TextAt &textAt)
    {
        std::vector<Slot> old;
        old.swap(m_table);
        m_table.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        m_used = 0;
        for (const Slot &slot : old)
            if (slot.position >= 0)
                place(slot.hash, slot.position, textAt);
    }

    std::vector<Slot> m_table;
    int m_used = 0;
};

} // namespace vrl

/*
 * Tests TLocateHashedStringList, a string list with case-insensitive lookup by whole line and by
 * the name before "=". The fixed cases cover the first match, edits and index shifts. The random
 * run checks that lookups still agree with a plain linear search after any mix of edits.
 */
#include "projectfiles/hashedstringlist.h"
#include "text/casefold.h"
#include "text/exceptions.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace vrl;

TEST(LocateHashedStringList, LookupsFindTheFirstMatchIgnoringCase)
{
    TLocateHashedStringList list;
    list.add("Type=\"btn\"");
    list.add("plain line");
    list.add("type=\"lab\"");
    list.add("=\"no name\"");
    list.add(QString::fromUtf8("Ёлка=1"));
    // The first match wins: "Type" at 0 is found ahead of "type" at 2. A line starting with "="
    // has an empty name, so looking up "" finds index 3.
    EXPECT_EQ(list.indexOfName("TYPE"), 0);
    EXPECT_EQ(list.indexOfName(""), 3);
    EXPECT_EQ(list.indexOfName("plain line"), -1); // a line without "=" has no name
    // Case folding covers Cyrillic, including Ё and ё.
    EXPECT_EQ(list.indexOfName(QString::fromUtf8("ёЛКА")), 4);
    EXPECT_EQ(list.indexOf("PLAIN LINE"), 1);
    // indexOf compares the whole line, so a prefix is not a match.
    EXPECT_EQ(list.indexOf("plain"), -1);
    EXPECT_EQ(list.name(1), "");
    EXPECT_EQ(list.name(2), "type");
}

TEST(LocateHashedStringList, ChangesKeepLookupsRight)
{
    TLocateHashedStringList list;
    for (int i = 0; i < 1000; ++i)
        list.add(QStringLiteral("k%1=\"%1\"").arg(i));
    EXPECT_EQ(list.indexOfName("K999"), 999);
    // A duplicate added after the lookup index is filled must not replace the earlier match.
    list.add("k5=\"again\"");                 // appended after a lookup: the first still wins
    EXPECT_EQ(list.indexOfName("k5"), 5);
    list.removeAt(5);
    // Removing index 5 moves every later line down by one, so the duplicate k5 goes from 1000 to
    // 999 and k6 takes index 5.
    EXPECT_EQ(list.indexOfName("k5"), 999);
    EXPECT_EQ(list.indexOfName("k6"), 5);
    list.set(5, "renamed=\"x\"");
    EXPECT_EQ(list.indexOfName("k6"), -1);
    EXPECT_EQ(list.indexOfName("RENAMED"), 5);
    // Changing only the case of a name keeps the line findable under both cases, and the old text
    // is dropped.
    list.set(5, "Renamed=\"y\"");
    EXPECT_EQ(list.indexOf("renamed=\"y\""), 5);
    EXPECT_EQ(list.indexOf("renamed=\"x\""), -1);
    list.insert(0, "k7=\"front\"");
    EXPECT_EQ(list.indexOfName("k7"), 0);
    // Inserting at 0 shifts k8 from 7 to 8.
    EXPECT_EQ(list.indexOfName("k8"), 8);
    list.clear();
    EXPECT_EQ(list.indexOfName("k8"), -1);
    EXPECT_THROW(list.at(0), EListError);
    EXPECT_THROW(list.removeAt(-1), EListError);
}

TEST(LocateHashedStringList, RandomChangesAgreeWithALinearSearch)
{
    // Few distinct keys in mixed case, so that duplicates and replacements are common.
    const QStringList names = {"a", "A", "b", "Type", "TYPE", QString::fromUtf8("Ёж"), QString::fromUtf8("ёЖ"), ""};
    auto linearName = [](const TLocateHashedStringList &l, const QString &name) {
        for (int i = 0; i < l.count(); ++i) {
            const qsizetype eq = l.at(i).indexOf(u'=');
            if (eq >= 0 && sameText(l.at(i).left(eq), name))
                return i;
        }
        return -1;
    };
    auto linearItem = [](const TLocateHashedStringList &l, const QString &item) {
        for (int i = 0; i < l.count(); ++i)
            if (sameText(l.at(i), item))
                return i;
        return -1;
    };
    // The fixed seed makes any failing step repeat exactly, and the step number in the message
    // points to it.
    QRandomGenerator rng(7);
    TLocateHashedStringList list;
    for (int step = 0; step < 5000; ++step) {
        const QString name = names.at(int(rng.bounded(names.size())));
        // One item in five is a bare name without "=". Those lines have no name, so name lookups
        // must skip them.
        const QString item = rng.bounded(5) == 0 ? name : name + "=" + QString::number(rng.bounded(3));
        const int n = list.count();
        // Each step adds with chance 2/6, and sets, removes or inserts with 1/6 each. It clears
        // only one time in 300, so the list has time to grow and collect duplicates.
        switch (rng.bounded(6)) {
        case 0: case 1: list.add(item); break;
        case 2: if (n) list.set(int(rng.bounded(n)), item); break;
        case 3: if (n) list.removeAt(int(rng.bounded(n))); break;
        case 4: list.insert(int(rng.bounded(n + 1)), item); break;
        default: if (rng.bounded(50) == 0) list.clear(); break;
        }
        const QString probe = names.at(int(rng.bounded(names.size())));
        ASSERT_EQ(list.indexOfName(probe), linearName(list, probe)) << step;
        ASSERT_EQ(list.indexOf(item), linearItem(list, item)) << step;
    }
}

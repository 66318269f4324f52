#include "projectfiles/hashedstringlist.h"
#include "text/exceptions.h"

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
    EXPECT_EQ(list.indexOfName("TYPE"), 0);
    EXPECT_EQ(list.indexOfName(""), 3);
    EXPECT_EQ(list.indexOfName("plain line"), -1); // a line without "=" has no name
    EXPECT_EQ(list.indexOfName(QString::fromUtf8("ёЛКА")), 4);
    EXPECT_EQ(list.indexOf("PLAIN LINE"), 1);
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
    list.add("k5=\"again\"");                 // appended after a lookup: the first still wins
    EXPECT_EQ(list.indexOfName("k5"), 5);
    list.removeAt(5);
    EXPECT_EQ(list.indexOfName("k5"), 999);
    EXPECT_EQ(list.indexOfName("k6"), 5);
    list.set(5, "renamed=\"x\"");
    EXPECT_EQ(list.indexOfName("k6"), -1);
    EXPECT_EQ(list.indexOfName("RENAMED"), 5);
    list.set(5, "Renamed=\"y\"");
    EXPECT_EQ(list.indexOf("renamed=\"y\""), 5);
    EXPECT_EQ(list.indexOf("renamed=\"x\""), -1);
    list.insert(0, "k7=\"front\"");
    EXPECT_EQ(list.indexOfName("k7"), 0);
    EXPECT_EQ(list.indexOfName("k8"), 8);
    list.clear();
    EXPECT_EQ(list.indexOfName("k8"), -1);
    EXPECT_THROW(list.at(0), EListError);
    EXPECT_THROW(list.removeAt(-1), EListError);
}

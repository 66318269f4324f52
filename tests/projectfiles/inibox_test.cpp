/*
 * Tests TIniBox, which holds named TVirtualIniFile stores with case-insensitive names, keeps them
 * in creation order, replaces them in place, and loads and saves them as files. It also checks the
 * two global stores.
 */
#include "projectfiles/inibox.h"
#include "text/exceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

TEST(IniBox, NamesMatchWithoutRegardToCase)
{
    TIniBox box;
    // ini() creates a store on first use and then returns that same object for any case of the
    // name.
    TVirtualIniFile &a = box.ini("MAIN");
    TVirtualIniFile &b = box.ini("Main");
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(box.count(), 1);
    box.ini("Form2");
    EXPECT_EQ(&box.item(1), &box.ini("FORM2"));
    // find looks up without making a store.
    EXPECT_EQ(box.find("form2"), &box.item(1));
    EXPECT_EQ(box.find("Form3"), nullptr);
    EXPECT_EQ(box.count(), 2);
    EXPECT_THROW(box.item(2), EListError);
    box.clear();
    EXPECT_EQ(box.count(), 0);
}

TEST(IniBox, PutReplacesTheStoreInItsPlace)
{
    TIniBox box;
    box.ini("a").writeString("s", "k", "old");
    box.ini("b");
    auto fresh = std::make_unique<TVirtualIniFile>();
    fresh->writeString("s", "k", "new");
    TVirtualIniFile *raw = fresh.get();
    // put swaps the store in at the same index and takes ownership of it, matching names in any
    // case.
    box.put("A", std::move(fresh));
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(&box.item(0), raw);
    EXPECT_EQ(box.ini("a").readString("s", "k", ""), "new");
    // put with only a name leaves an empty store in that place.
    box.put("b");
    EXPECT_TRUE(box.item(1).readSections().isEmpty());
}

TEST(IniBox, LoadAndSaveFiles)
{
    QTemporaryDir tmp;
    TIniBox box;
    box.ini("MainForm").writeString("main", "w", "200");
    box.saveFile("mainform", tmp.filePath("MainForm.vnf"));
    // Saving under a name with no store writes no file.
    box.saveFile("Unknown", tmp.filePath("Unknown.vnf"));
    EXPECT_FALSE(QFile::exists(tmp.filePath("Unknown.vnf")));

    TIniBox other;
    other.loadFile("Form", tmp.filePath("MainForm.vnf"));
    EXPECT_EQ(other.ini("form").readInteger("main", "w", 0), 200);
    // A failed load raises EFOpenError and leaves the store already loaded under that name as it
    // was.
    EXPECT_THROW(other.loadFile("form", tmp.filePath("missing.vnf")), EFOpenError);
    EXPECT_EQ(other.ini("form").readInteger("main", "w", 0), 200);
    EXPECT_EQ(other.count(), 1);
}

TEST(IniBox, TheTwoGlobalStoresAreDistinct)
{
    EXPECT_NE(&DesignFormStore(), &BuildFormStore());
    // Each global accessor returns the same object on every call.
    EXPECT_EQ(&DesignFormStore(), &DesignFormStore());
}

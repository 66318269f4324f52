#include "builder/resourcenames.h"

#include <gtest/gtest.h>

namespace vrl::test {
namespace {

TEST(ResourceNames, ATextNamesAFileOrItsFolderAsAWholeName)
{
    const struct {
        const char *text, *path;
        bool folders, named;
    } cases[] = {
        {"Run(`$ResDir$\\Readme.txt`)", "Readme.txt", true, true},
        {"RUN(`$RESDIR$/readme.TXT`)", "Readme.txt", true, true},   // any case, either separator
        {"Run(`docs\\Readme.txt`)", "Readme.txt", true, true},       // the name in any folder
        {"Run(`Readme.txt.bak`)", "Readme.txt", true, false},
        {"Run(`MyReadme.txt`)", "Readme.txt", true, false},
        {"Run(`Notes\\Readme.txt`)", "Docs\\Readme.txt", true, true},
        {"Run(`My Photo.jpg`)", "My Photo.jpg", true, true},
        {"Run(`My Photo.jpg`)", "Photo.jpg", true, true},            // a blank bounds a name
        {"Run(`My-Photo.jpg`)", "Photo.jpg", true, false},
        {"$a=1;b.jpg", "b.jpg", true, true},
        // A folder by its path or its name, when it ends the path it stands in.
        {"ImageDir=`$ResDir$\\Photos\\2020`", "Photos\\2020\\1.jpg", true, true},
        {"ImageDir=`$ResDir$\\Photos\\2020`", "Photos\\2021\\1.jpg", true, false},
        {"ImageDir=`$ResDir$\\Photos\\`", "Photos\\2021\\1.jpg", true, true},
        {"ImageDir=`$ResDir$\\Photos\\2020x`", "Photos\\2020\\1.jpg", true, false},
        {"$year=2020", "Photos\\2020\\1.jpg", true, true},
        {"$year=2020", "Photos\\2020\\1.jpg", false, false},
        {"ImageDir=`Album (old)`", "Album (old)\\1.jpg", true, true},   // a name that ends in a bracket
        {"ImageDir=`Album (old)x`", "Album (old)\\1.jpg", true, false},
        {"ImageDir=`Photos\\Album (old)`", "Photos\\Album (old)\\1.jpg", true, true},
        {"", "a.txt", true, false},
    };
    for (const auto &c : cases) {
        ResourceNames names({QString::fromUtf8(c.path)});
        names.read(QString::fromUtf8(c.text));
        EXPECT_EQ(names.named(0, c.folders), c.named) << c.text << " / " << c.path;
    }
}

TEST(ResourceNames, IncludedScriptsAreNamedAfterTheKeywordOnItsLine)
{
    ResourceNames names({"lib.vlnsc", "sub\\lib2.vlnsc", "other.vlnsc"});
    const struct {
        const char *text;
        QList<qsizetype> included;
    } cases[] = {
        {"Include(`$ResDir$\\lib.vlnsc`)", {0}},
        {"include_once(`sub/LIB2.vlnsc`)", {1}},
        {"Include(`lib2.vlnsc`)", {1}},                     // by its file name
        {"Include(`x`) Include(`lib.vlnsc`)", {0}},
        {"Include(`other.vlnsc`)\r\n$x=`lib.vlnsc`", {2}},   // to the end of its own line
        {"$x=`lib.vlnsc`", {}},
        {"MyInclude(`lib.vlnsc`)", {}},                      // no keyword inside a word
        {"$include=`lib.vlnsc`", {}},
        {"Include(`mylib.vlnsc`)", {}},
        {"IncludeLib.vlnsc", {0}},                           // a name may begin right after it
        {"Include(`a`)+includeother.vlnsc", {2}},            // and after a second one on the line
        {"Include(`lib.vlnsc`,`other.vlnsc`,`lib.vlnsc`)", {0, 2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names.includedBy(QString::fromUtf8(c.text)), c.included) << c.text;
}

} // namespace
} // namespace vrl::test

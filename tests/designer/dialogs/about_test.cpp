// The about box: its credits, their scrolling and its two links.
#include "designer/dialogs/about.h"
#include "designer/dialogs/translation.h"
#include "designer/productinfo.h"
#include "designer_fixture.h"
#include "platform/desktop.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

TEST(About, CreditsAreFourteenLinesOfTheirWidth)
{
    const QStringList credits = AboutCredits();
    // Expects exactly fourteen credit lines: the first is 24 characters and holds the registered
    // sign, and every later one is padded to 29, so all lines scroll with the same width.
    ASSERT_EQ(credits.size(), 14);
    EXPECT_EQ(credits[0].size(), 24);
    EXPECT_TRUE(credits[0].contains(QChar(0x00AE)));
    for (int i = 1; i < 14; ++i)
        EXPECT_EQ(credits[i].size(), 29) << "line " << i + 1;
    for (int line : {2, 6, 11, 12})
        EXPECT_TRUE(credits[line - 1].trimmed().isEmpty()) << "line " << line;
    EXPECT_EQ(credits[3].trimmed(), QStringLiteral("-= Vorlane VRL =-"));
    // The title trimmed is 17 characters, so centring it in 29 leaves (29 - 17) / 2 = 6 spaces
    // before its first dash.
    EXPECT_EQ(credits[3].indexOf(u'-'), 6) << "centred";
    EXPECT_EQ(credits[6], QStringLiteral(" Programing by").leftJustified(29));
    EXPECT_TRUE(credits[13].endsWith(QStringLiteral("End.")));
    EXPECT_TRUE(credits[12].endsWith(QLatin1String(ProductYear)));
}

TEST(About, CreditsScrollAndStartAgainOnceTheLastLineHasLeft)
{
    TAbout about;
    EXPECT_EQ(about.property("Tag").toInt(), kNotTranslatedTag);
    EXPECT_EQ(about.Timer1->interval(), 30);
    const int h = about.PB->lineHeight();
    // The starting offset is derived from the box height H and line height h: with H = 100 and h =
    // 10 it is 100 + 140 - 54 = 186, and the first line then sits at y = 196, below H - h = 90.
    const int start = about.PB->height() + 14 * h - 54;
    EXPECT_EQ(about.PB->Offset, start);
    EXPECT_GT(h * 1 + start, about.PB->height() - h) << "the first line starts near the bottom";

    int ticks = 0;
    int lastLineY = 0;
    // Records the last line's y before each tick and counts ticks until the offset is back at its
    // start, which marks the restart; the cap of 10000 ends a scroll that never wraps.
    while (true) {
        lastLineY = h * 14 + about.PB->Offset;
        about.Timer1Timer();
        ++ticks;
        if (about.PB->Offset == start)
            break;
        ASSERT_LT(ticks, 10000);
    }
    // The offset moves one pixel a tick, so the count is the whole distance scrolled: with H = 100
    // and h = 10, 100 + 280 - 26 = 354 ticks.
    EXPECT_EQ(ticks, about.PB->height() + 28 * h - 26);
    EXPECT_LE(lastLineY + h, 0) << "the last line has left the box before the credits start again";
    about.Timer1Timer();
    EXPECT_EQ(about.PB->Offset, start - 1) << "and they scroll again";
}

TEST(About, LinksOpenMailAndTheWebSite)
{
    QStringList opened;
    // Catches what the links would open, so no mail program or browser starts; the hook is global
    // and is reset at the end.
    desktopOpenHook = [&opened](const QString &target) {
        opened << target;
        return true;
    };
    TAbout about;
    test::showWindow(&about);
    EXPECT_TRUE(about.Timer1->isActive());
    QTest::mouseClick(about.Label4, Qt::LeftButton);
    QTest::mouseClick(about.Label6, Qt::LeftButton);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("mailto:") + QLatin1String(SupportMailAddress),
                                   QLatin1String(ProductWebSite)}));
    // Far enough for the credits to fill the box.
    for (int i = 0; i < about.PB->height() + 9 * about.PB->lineHeight(); ++i)
        about.Timer1Timer();
    test::saveScreenshot(&about, QStringLiteral("dialogs/about.png"));
    // BitBtn1 closes the box and stops its timer, so no tick runs on a hidden dialog.
    QTest::mouseClick(about.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.Timer1->isActive());
    desktopOpenHook = nullptr;
}

} // namespace

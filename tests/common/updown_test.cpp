// The up-down control: its position read from its number edit, the arrows stepping it within
// its range and writing it back, its signals for the user only.
#include "common/updown.h"

#include "common_fixture.h"
#include "waits.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace vrl;
using namespace vrl::test;

namespace {

// Each test gets a fresh edit and control. At 16 by 22 the control's upper half holds the up arrow
// and its lower half the down arrow.
class UpDown : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        edit = std::make_unique<QLineEdit>();
        control = std::make_unique<TUpDown>();
        control->resize(16, 22);
        control->putAssociate(edit.get());
    }

    void arrow(bool up)
    {
        // y = 3 lies in the upper half and y = 18 in the lower one.
        QTest::mouseClick(control.get(), Qt::LeftButton, {}, QPoint(8, up ? 3 : 18));
    }

    std::unique_ptr<QLineEdit> edit;
    std::unique_ptr<TUpDown> control;
};

TEST_F(UpDown, PositionComesFromTheEditWithinTheRange)
{
    control->putMin(-1);
    control->putMax(50);
    const struct {
        const char *text;
        int position;
    } cases[] = {{"7", 7}, {" 12", 12}, {"-3", -1}, {"99", 50}, {"x", 50}, {"", 50}, {"$10", 16}, {"1.5", 16}};
    for (const auto &c : cases) {
        edit->setText(QLatin1String(c.text));
        EXPECT_EQ(control->getPosition(), c.position) << c.text;
    }
}

TEST_F(UpDown, ArrowsStepWriteTheEditAndReportTheUser)
{
    control->putMax(3);
    QSignalSpy clicks(control.get(), &TUpDown::clicked);
    QSignalSpy releases(control.get(), &TUpDown::mouseReleased);
    // Setting the position writes the edit but emits no signal.
    control->putPosition(2);
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
    EXPECT_EQ(clicks.size(), 0) << "setting from code fires nothing";

    // Two steps up from 2 stop at the maximum 3. Each of the three clicks emits clicked, carrying
    // true for up, and a mouse release.
    arrow(true);
    arrow(true);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    arrow(false);
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
    ASSERT_EQ(clicks.size(), 3);
    EXPECT_EQ(clicks[0][0].toBool(), true);
    EXPECT_EQ(clicks[2][0].toBool(), false);
    EXPECT_EQ(releases.size(), 3);

    // Typed text the arrows step from.
    edit->setText(QStringLiteral("0"));
    arrow(true);
    EXPECT_EQ(control->getPosition(), 1);
}

TEST_F(UpDown, RangeStaysWithinSixteenBits)
{
    // Both bounds are clamped to the class's sixteen-bit limits. Text of 40000 reads as 32767.
    control->putMin(-100000);
    control->putMax(100000);
    EXPECT_EQ(control->getMin(), TUpDown::Lowest);
    EXPECT_EQ(control->getMax(), TUpDown::Highest);
    edit->setText(QStringLiteral("40000"));
    EXPECT_EQ(control->getPosition(), 32767);
}

TEST_F(UpDown, HeldArrowRepeats)
{
    control->putMax(1000);
    QSignalSpy clicks(control.get(), &TUpDown::clicked);
    // A held press keeps stepping until released. The position starts at 0 and moves one per
    // click, so it equals the click count.
    QTest::mousePress(control.get(), Qt::LeftButton, {}, QPoint(8, 3));
    waitUntil([&] { return clicks.size() >= 2; }, "the held arrow to repeat");
    QTest::mouseRelease(control.get(), Qt::LeftButton, {}, QPoint(8, 3));
    EXPECT_GE(clicks.size(), 2);
    EXPECT_EQ(control->getPosition(), clicks.size());
}

} // namespace

// Restored window positions put back inside a screen's available area.
#include "common/screenplace.h"

#include <gtest/gtest.h>

using namespace vrl;

TEST(ScreenPlace, RestoredFramesLandInsideTheArea)
{
    // The area runs x 0..1600 and y 30..1200, so an 800 by 600 frame at (1500,1100) is pulled back
    // to (1600-800, 1200-600) = (800,600). A frame larger than the area in either direction goes
    // to the area's top-left corner (0,30).
    const QRect area(0, 30, 1600, 1170);   // a panel along the top edge
    const struct {
        const char *name;
        QRect frame;
        QPoint placed;
    } cases[] = {
        {"inside stays", QRect(100, 200, 800, 600), QPoint(100, 200)},
        {"above the top edge", QRect(-1, -20, 800, 600), QPoint(0, 30)},
        {"off the right and bottom", QRect(1500, 1100, 800, 600), QPoint(800, 600)},
        {"far away", QRect(-5000, 9000, 800, 600), QPoint(0, 600)},
        {"larger than the area", QRect(-40, -40, 2000, 1400), QPoint(0, 30)},
        {"larger and off the far edge", QRect(900, 900, 2000, 1400), QPoint(0, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the returned top-left point is compared; the frame's size is not part of the
        // result.
        EXPECT_EQ(placeInsideArea(c.frame, area), c.placed);
    }
}

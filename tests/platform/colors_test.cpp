/*
 * Checks the colour values the platform layer uses: fixed constants, conversion to and from
 * QColor, and conversion to and from names or $-prefixed hex strings, where names match in any
 * case and an unknown name throws EConvertError.
 */
#include "platform/colors.h"
#include "text/exceptions.h"

#include <gtest/gtest.h>

using namespace vrl;

TEST(Colors, ValuesNamesAndQtColours)
{
    EXPECT_EQ(clWindowText, -16777208);
    EXPECT_EQ(clNone, 536870911);
    EXPECT_EQ(toQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(255), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(clWindowText), QColor(0, 0, 0));
    EXPECT_EQ(toQColor(clNone).alpha(), 0);
    // The packed value keeps red in the low byte, so (1, 2, 3) becomes 0x030201, and 255 reads
    // back as pure red.
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), 0x030201);
    EXPECT_EQ(toQColor(15987697), QColor(0xF1, 0xF3, 0xF3));

    EXPECT_EQ(colorToString(clRed), "clRed");
    EXPECT_EQ(colorToString(clBtnFace), "clBtnFace");
    EXPECT_EQ(colorToString(0x0080FF), "$000080FF");
    EXPECT_EQ(stringToColor("clblue"), clBlue);
    EXPECT_EQ(stringToColor("$FF"), 255);
    EXPECT_EQ(stringToColor("-16777208"), clWindowText);
    EXPECT_THROW(stringToColor("reddish"), EConvertError);
}

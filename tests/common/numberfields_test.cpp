// The number fields take what is typed: keys that make no whole number are refused, and a number
// typed beyond the field's range becomes the bound it passed instead of losing the last key.
#include "common/boundedspinbox.h"
#include "common/wholenumbervalidator.h"

#include "common_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>

using namespace vrl;
using namespace vrl::test;

namespace {

class NumberFields : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

struct Typed {
    int min, max;
    const char *keys;
    const char *shown;
};

// Keys one by one into an empty field, as a person types them.
constexpr Typed kTyped[] = {
    {0, 255, "99999", "255"},    // the opacity: past its maximum, the maximum
    {0, 255, "300", "255"},
    {0, 255, "17", "17"},
    {0, 255, "-4", "4"},         // no minus below 0
    {0, 255, "12a", "12"},       // letters are refused
    {0, 255, "$1FF", "255"},     // hexadecimal too
    {10, 100, "5", "5"},         // below a positive minimum more digits may still come
    {-50, 50, "-999", "-50"},    // below a negative minimum, the minimum
    {INT_MIN, INT_MAX, "99999999999", "2147483647"},   // longer than 32 bits
    {INT_MIN, INT_MAX, "-99999999999", "-2147483648"},
};

TEST_F(NumberFields, AValidatedEditKeepsTheBoundATypedNumberPassed)
{
    for (const Typed &t : kTyped) {
        SCOPED_TRACE(std::string(t.keys) + " into " + std::to_string(t.min) + ".." + std::to_string(t.max));
        QLineEdit edit;
        edit.setValidator(new WholeNumberValidator(&edit, t.min, t.max));
        QTest::keyClicks(&edit, QLatin1String(t.keys));
        EXPECT_EQ(edit.text(), QLatin1String(t.shown));
    }
}

TEST_F(NumberFields, ASpinBoxKeepsTheBoundATypedNumberPassed)
{
    const struct {
        int min, max;
        const char *keys;
        int value;
    } cases[] = {
        {0, 100, "150", 100},     // the font size
        {0, 32000, "99999", 32000},
        {0, 100, "42", 42},
        {-50, 50, "-999", -50},
        {0, 100, "4x", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        BoundedSpinBox box;
        box.setRange(c.min, c.max);
        box.setValue(c.min);
        showAndWait(box);
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, QLatin1String(c.keys));
        EXPECT_EQ(box.value(), c.value);
        EXPECT_EQ(box.text(), QString::number(c.value));
    }
}

} // namespace

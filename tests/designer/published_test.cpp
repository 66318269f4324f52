// Setting published properties from the values the inspector and the dialogs push: the class
// library's conversions of texts, numbers, Booleans, enumeration names and sets.
#include "designer/published.h"
#include "objects/objectregistry.h"
#include "objects/vclenums.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace vrl;

namespace {

// One call of assignPublishedProperty on a fresh object of className, with the value that should
// read back after it.
struct AssignCase {
    const char *className;
    const char *property;
    QVariant value;
    QVariant readBack; // invalid: the assignment raises
    const char *error; // the message raised
};

// Enumerations are matched by name in any letter case or by ordinal, so 1 gives tlCenter, while a
// name from another enumeration is refused. Empty elements inside a set are skipped. An integer
// may have a leading space but no trailing letters. "0" reads as false, and true assigned to a
// text reads back as "True".
const AssignCase kAssignCases[] = {
    {"TVLNLabel", "Layout", QStringLiteral("tlCenter"), QStringLiteral("tlCenter"), nullptr},
    {"TVLNLabel", "Layout", QStringLiteral("TLBOTTOM"), QStringLiteral("tlBottom"), nullptr},
    {"TVLNLabel", "Layout", 1, QStringLiteral("tlCenter"), nullptr},
    {"TVLNLabel", "Layout", QStringLiteral("blGlyphTop"), {}, "Недопустимое значение свойства: blGlyphTop"},
    {"TVLNShape", "Shape", QStringLiteral("jstCircle"), QStringLiteral("jstCircle"), nullptr},
    {"TVLNLabel", "Anchors", QStringLiteral("[akLeft,akRight]"), int(vcl::akLeft | vcl::akRight), nullptr},
    {"TVLNLabel", "Anchors", QStringLiteral("[akTop,,akBottom]"), int(vcl::akTop | vcl::akBottom), nullptr},
    {"TVLNLabel", "Anchors", QStringLiteral("[]"), 0, nullptr},
    {"TVLNLabel", "Anchors", QStringLiteral("[akLeft,akSide]"), {}, "Недопустимое значение свойства: akSide"},
    {"TVLNLabel", "ShadowBlur", QStringLiteral(" 12"), 12, nullptr},
    {"TVLNLabel", "ShadowBlur", QStringLiteral("12a"), {}, "'12a' is not a valid integer value"},
    {"TVLNLabel", "AutoSize", QStringLiteral("True"), true, nullptr},
    {"TVLNLabel", "AutoSize", QStringLiteral("0"), false, nullptr},
    {"TVLNLabel", "AutoSize", QStringLiteral("maybe"), {}, "'maybe' is not a valid boolean value"},
    {"TVLNLabel", "Caption", true, QStringLiteral("True"), nullptr},
    {"TVLNTimer", "Interval", 250, QStringLiteral("250"), nullptr},
    {"TVLNList", "Items", QStringLiteral("a\r\nb"), QStringList{QStringLiteral("a"), QStringLiteral("b")}, nullptr},
};

TEST(PublishedProperties, AssignConvertsAsTheClassLibraryDoes)
{
    for (const AssignCase &c : kAssignCases) {
        // The trace shows Class.Property = value, so a failing entry of the table can be found.
        SCOPED_TRACE(std::string(c.className) + "." + c.property + " = " + c.value.toString().toStdString());
        std::unique_ptr<QWidget> object(createDesignObject(QLatin1String(c.className), nullptr));
        ASSERT_NE(object, nullptr);
        const QString property = QLatin1String(c.property);
        // An invalid readBack means the assignment must throw with exactly that message.
        // ADD_FAILURE reports the case where nothing is thrown, and continue skips the read-back.
        if (!c.readBack.isValid()) {
            try {
                assignPublishedProperty(object.get(), property, c.value);
                ADD_FAILURE() << "no error";
            } catch (const Exception &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
            continue;
        }
        EXPECT_TRUE(assignPublishedProperty(object.get(), property, c.value));
        const QVariant read = readPublishedValue(object.get(), property);
        // Integer expectations are compared through toInt, so an enumeration or set value that
        // reads back as another integer type still matches.
        if (c.readBack.metaType().id() == QMetaType::Int)
            EXPECT_EQ(read.toInt(), c.readBack.toInt());
        else
            EXPECT_EQ(read, c.readBack);
    }
}

// Setting and reading need the exact spelling: "autosize" fails and "readonly" reads as an invalid
// QVariant. publishedPropertyName ignores case and returns the real name, or an empty string when
// there is none.
TEST(PublishedProperties, NamesAreExactForSettingAndFoldedOnlyWhenAsked)
{
    std::unique_ptr<QWidget> edit(createDesignObject(QStringLiteral("TVLNEdit"), nullptr));
    EXPECT_FALSE(assignPublishedProperty(edit.get(), QStringLiteral("autosize"), true));
    EXPECT_FALSE(assignPublishedProperty(edit.get(), QStringLiteral("NoSuchProperty"), true));
    EXPECT_FALSE(readPublishedValue(edit.get(), QStringLiteral("readonly")).isValid());
    EXPECT_EQ(publishedPropertyName(edit.get(), QStringLiteral("codedbclick")), QStringLiteral("CodeDbClick"));
    EXPECT_EQ(publishedPropertyName(edit.get(), QStringLiteral("CodeNothing")), QString());
    EXPECT_EQ(variantText(false), QStringLiteral("False"));
    EXPECT_EQ(variantText(-7), QStringLiteral("-7"));
}

} // namespace

// Captions with line breaks: a stored caption comes back with a bare CR as its break, and
// every object that draws or measures a caption shows one line per line of it.
#include <QImage>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "objects/textlines.h"
#include "objects/vlnbutton.h"
#include "objects/vlnlabel.h"
#include "objects/vlnskinbtn.h"
#include "objects_fixture.h"
#include "screenshot_fixture.h"

using namespace vrl;

namespace {

// The runs of rows of `area` that hold a dark pixel: one per line of black text (the
// captions below have no descenders, so their lines never touch).
int textRows(const QImage &image, const QRect &area)
{
    int runs = 0;
    bool inRun = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool dark = false;
        for (int x = area.left(); x <= area.right() && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 100;
        runs += dark && !inRun ? 1 : 0;
        inRun = dark;
    }
    return runs;
}

struct CaptionedObject {
    const char *name;
    std::function<std::unique_ptr<QWidget>()> make;
};

const CaptionedObject kObjects[] = {
    {"label", [] { return std::unique_ptr<QWidget>(new TVLNLabel(nullptr)); }},
    {"button", [] { return std::unique_ptr<QWidget>(new TVLNButton(nullptr)); }},
    {"speedbutton", [] { return std::unique_ptr<QWidget>(new TVLNBtn(nullptr)); }},
    {"skinbutton", [] { return std::unique_ptr<QWidget>(new TVLNSkinBtn(nullptr)); }},
};

QImage drawn(const CaptionedObject &kind, const QString &caption)
{
    const std::unique_ptr<QWidget> object = kind.make();
    object->resize(170, 70);
    object->setProperty("Font", test::testFont(10));
    object->setProperty("Caption", caption);
    return test::renderWidget(*object);
}

} // namespace

TEST(CaptionLines, EveryBreakBecomesOneLineFeed)
{
    const struct {
        const char *text, *lines;
    } cases[] = {
        {"First\rSecond", "First\nSecond"},
        {"First\r\nSecond", "First\nSecond"},
        {"First\nSecond", "First\nSecond"},
        {"A\r\rB\r\n\r\nC", "A\n\nB\n\nC"},
        {"A\n\rB", "A\n\nB"},
        {"Tail\r", "Tail\n"},
        {"One line", "One line"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textAsLines(QString::fromLatin1(c.text)), QString::fromLatin1(c.lines)) << c.text;
}

TEST(CaptionLines, LabelsAndButtonsDrawEveryBreakAsALine)
{
    for (const CaptionedObject &kind : kObjects) {
        // Inside the frame and bevel that the buttons draw around their caption.
        const QRect inner = QRect(0, 0, 170, 70).adjusted(5, 5, -5, -5);
        const QImage lf = drawn(kind, QStringLiteral("First\nSecond"));
        EXPECT_EQ(textRows(lf, inner), 2) << kind.name;
        EXPECT_EQ(textRows(drawn(kind, QStringLiteral("First Second")), inner), 1) << kind.name;
        for (const char *stored : {"First\rSecond", "First\r\nSecond"}) {
            const QImage image = drawn(kind, QString::fromLatin1(stored));
            EXPECT_EQ(textRows(image, inner), 2) << kind.name << " " << QByteArray(stored).toPercentEncoding().constData();
            EXPECT_EQ(image, lf) << kind.name << " looks otherwise than with a line feed";
        }
        drawn(kind, QStringLiteral("First\rSecond"))
            .save(test::screenshotFolder() + QStringLiteral("/caption-two-lines-%1.png").arg(QLatin1String(kind.name)));
    }
}

TEST(CaptionLines, TheStoredCaptionKeepsItsCarriageReturn)
{
    // Only the drawing breaks the lines: the caption saved again is the caption read.
    for (const CaptionedObject &kind : kObjects) {
        const std::unique_ptr<QWidget> object = kind.make();
        object->setProperty("Caption", QStringLiteral("First\rSecond"));
        EXPECT_EQ(object->property("Caption").toString(), QStringLiteral("First\rSecond")) << kind.name;
    }
}

TEST(CaptionLines, AutoSizeMeasuresEveryLine)
{
    const auto sized = [](const QString &caption) {
        TVLNLabel label(nullptr);
        label.setProperty("Font", test::testFont(10));
        label.setProperty("AutoSize", true);
        label.setProperty("Caption", caption);
        return label.size();
    };
    const QSize one = sized(QStringLiteral("First"));
    const QSize lf = sized(QStringLiteral("First\nSecond"));
    ASSERT_GT(lf.height(), one.height() * 3 / 2);
    for (const char *stored : {"First\rSecond", "First\r\nSecond"})
        EXPECT_EQ(sized(QString::fromLatin1(stored)), lf) << QByteArray(stored).toPercentEncoding().constData();
}

// Renders one object of each class to PNG files under the build folder for a person to look at.
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/qprogressbar.h"
#include "objects/vlnmemo.h"
#include "objects_fixture.h"

using namespace vrl;

namespace {

// Gives each object a look that shows what it can do.
void dress(QWidget *o, const QString &cls, const QString &folder)
{
    // Both button classes get a 16x16 green circle on a transparent ground, written to disk
    // because ResFile takes a file path.
    if (cls == "TVLNButton" || cls == "TVLNBtn") {
        QImage glyph(16, 16, QImage::Format_ARGB32);
        glyph.fill(Qt::transparent);
        QPainter p(&glyph);
        p.setBrush(Qt::darkGreen);
        p.drawEllipse(1, 1, 14, 14);
        p.end();
        glyph.save(folder + "/glyph.png");
        o->setProperty("Caption", cls == "TVLNButton" ? "Push button" : "Speed button");
        o->setProperty("ResFile", folder + "/glyph.png");
        // The speed button also puts the glyph to the right of the caption.
        if (cls == "TVLNBtn")
            o->setProperty("Layout", "blGlyphRight");
    } else if (cls == "TVLNLabel") {
        o->setProperty("Caption", "Shadow label");
        QFont f("Verdana");
        f.setPointSize(14);
        f.setBold(true);
        o->setProperty("Font", f);
        asDesignObject(o)->setFontColor(clNavy);
        o->setProperty("ShadowStyle", true);
        o->setProperty("ShadowDistance", 3);
        o->setProperty("ShadowBlur", 2);
        o->setProperty("ShadowColor", clGray);
        o->setProperty("AutoSize", true);
    } else if (cls == "TVLNEdit") {
        o->setProperty("Text", "Edit text");
    } else if (cls == "TVLNList" || cls == "TVLNCombo") {
        // The items are separated by CRLF and include a Cyrillic entry. ItemIndex 1 selects that
        // second item.
        o->setProperty("ItemsText", QString::fromUtf8("First\r\nВторой\r\nThird"));
        o->setProperty("ItemIndex", 1);
    } else if (cls == "TVLNMemo") {
        auto *memo = static_cast<TVLNMemo *>(o);
        // The RTF shows bold, italic, underline and, in a second centred paragraph, struck-through
        // text in colour 1 of the table (red 200).
        memo->setRichText("{\\rtf1{\\fonttbl{\\f0 Verdana;}}{\\colortbl ;\\red200\\green0\\blue0;}"
                          "\\f0\\fs20 Rich \\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone\\par"
                          "\\qc\\cf1\\strike centred red\\par}");
    } else if (cls == "TVLNProgress") {
        o->setProperty("Position", 65);
    } else if (cls == "TVLNImage") {
        QImage pic(40, 30, QImage::Format_RGB32);
        QPainter p(&pic);
        QLinearGradient g(0, 0, 40, 30);
        g.setColorAt(0, Qt::yellow);
        g.setColorAt(1, Qt::red);
        p.fillRect(pic.rect(), g);
        p.end();
        pic.save(folder + "/picture.png");
        o->setProperty("ResFile", folder + "/picture.png");
    } else if (cls == "TVLNShape") {
        o->setProperty("Shape", "jstEllipse");
        o->setProperty("Color", clAqua);
        o->setProperty("OutlineColor", clNavy);
    } else if (cls == "TVLNSkinBtn") {
        // Three frames on magenta, the colour that the normal picture turns transparent.
        QImage strip(90, 90, QImage::Format_RGB32);
        strip.fill(QColor(255, 0, 255));
        QPainter p(&strip);
        p.setPen(Qt::NoPen);
        const QColor frames[] = {QColor(70, 130, 180), QColor(100, 160, 210), QColor(40, 90, 140)};
        for (int k = 0; k < 3; ++k) {
            p.setBrush(frames[k]);
            // Each 88x28 rounded frame sits one pixel inside its 30-pixel row (at y 1, 31 and 61),
            // leaving magenta around it.
            p.drawRoundedRect(QRect(1, 30 * k + 1, 88, 28), 8, 8);
        }
        p.end();
        strip.save(folder + "/strip.png");
        o->setProperty("ResFile", folder + "/strip.png");
        o->setProperty("Caption", "Skin button");
        asDesignObject(o)->setFontColor(clWhite);
    } else if (cls == "TVLNPanel") {
        o->setProperty("Caption", "Panel");
    }
}

} // namespace

TEST(Screenshots, OneObjectOfEachClass)
{
    const QString out = test::screenshotFolder();
    const QString folder = test::scratchFolder("screenshots");
    QWidget form;
    form.setAutoFillBackground(true);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, toQColor(15987697));
    form.setPalette(pal);
    form.resize(640, 560);
    // Objects are laid out left to right. A new row starts when the next object would pass x 630,
    // and each row is as tall as its tallest object.
    int x = 10, y = 10, rowHeight = 0;
    for (const QString &cls : designObjectClassNames()) {
        QWidget *o = createDesignObject(cls, &form);
        ASSERT_TRUE(o);
        dress(o, cls, folder);
        if (cls == "TVLNBrowser")
            o->resize(200, 120);
        if (cls == "TVLNVideo")
            o->resize(160, 120);
        // The wrap is tested before moving. With x at 500 and a width of 150, 650 > 630, so the
        // object starts the next row at x 10.
        if (x + o->width() > 630) {
            x = 10;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        o->move(x, y);
        o->show();
        x += o->width() + 10;
        rowHeight = qMax(rowHeight, o->height());
        // Each object is grabbed on its own right after it is shown, and saved under its class
        // name.
        const QImage shot = o->grab().toImage();
        EXPECT_FALSE(shot.isNull()) << cls.toStdString();
        EXPECT_TRUE(shot.save(out + "/" + cls + ".png")) << cls.toStdString();
    }
    // A label under the mouse: hover colour, underline and bold.
    {
        QWidget *label = createDesignObject("TVLNLabel", &form);
        dress(label, "TVLNLabel", folder);
        label->setProperty("HotColorValue", clRed);
        label->setProperty("UrlStyle", true);
        // The enter event is sent straight to the label, which puts it in its hover state without
        // moving a mouse.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(label, &enter);
        EXPECT_TRUE(label->grab().toImage().save(out + "/TVLNLabel_hover.png"));
        // The hover label is deleted before the whole form is grabbed, so it does not appear in
        // all_objects.png.
        delete label;
    }
    // A TQProgressBar gets its own picture along the bottom of the form. It uses blocks, the
    // cylinder kind, a gradient, the inactive part and a centred percentage caption.
    auto *bar = new TQProgressBar(&form);
    bar->setGeometry(10, 520, 200, 20);
    bar->setProperty("blockSize", 8);
    bar->setProperty("spaceSize", 2);
    bar->setProperty("barKind", "bkCylinder");
    bar->setProperty("startColor", 0x00A000);
    bar->setProperty("finalColor", 0x00FFFF);
    bar->setProperty("showInactivePos", true);
    bar->setProperty("position", 60);
    bar->setProperty("captionAlign", "taCenter");
    bar->setProperty("AutoCaption", true);
    bar->setProperty("ShowPosAsPct", true);
    EXPECT_TRUE(bar->grab().toImage().save(out + "/TQProgressBar.png"));
    // The form is shown and grabbed last, so the combined picture holds every object laid out
    // above.
    form.show();
    EXPECT_TRUE(form.grab().toImage().save(out + "/all_objects.png"));
}

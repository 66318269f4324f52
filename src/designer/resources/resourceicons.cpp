/*
 * Draws the resource editor's file-kind icons in code instead of loading images: each entry is a
 * painter callback handed to drawnIcon, with coordinates between 1 and 15. ResourceIconList
 * returns them in a fixed order whose position is the kind's number, as the comments inside the
 * list give it, so inserting an entry would renumber every kind after it. sheet() supplies the
 * shared page shape with a coloured band and an optional mark. The picture lambda supplies the
 * landscape that two entries share, differing only in sky colour.
 */
#include "designer/resources/resourceicons.h"

#include "common/lazyicon.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace vrl {

namespace {

// A sheet with a folded corner, in the colour of its kind, with a mark drawn on it.
QIcon sheet(QColor band, const std::function<void(QPainter &)> &mark = {})
{
    // band and mark are captured by value, so the callback does not depend on sheet's arguments
    // outliving the call.
    return drawnIcon([band, mark](QPainter &p) {
        QPainterPath page;
        // The outline cuts the top right corner from (10, 1.5) to (13, 4.5); the .5 coordinates
        // put a 1-unit pen on pixel centres.
        page.moveTo(3, 1.5);
        page.lineTo(10, 1.5);
        page.lineTo(13, 4.5);
        page.lineTo(13, 14.5);
        page.lineTo(3, 14.5);
        page.closeSubpath();
        p.setPen(QPen(QColor(0x60, 0x6C, 0x76), 1));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setBrush(band);
        p.setPen(Qt::NoPen);
        // The pen is switched off so the band along the bottom fills inside the outline; its
        // colour is what tells the sheet kinds apart.
        p.drawRect(QRectF(3.5, 11, 9, 3));
        // The mark is drawn last, over both page and band.
        if (mark)
            mark(p);
    });
}

} // namespace

QList<QIcon> ResourceIconList()
{
    // The shared dark colour of the marks, captured by value in each lambda that uses it.
    const QColor ink(0x37, 0x47, 0x4F);
    const auto picture = [](QColor sky) {
        return drawnIcon([sky](QPainter &p) {
            p.setPen(QPen(QColor(0x60, 0x6C, 0x76), 1));
            p.setBrush(sky);
            // The frame is filled with the sky colour, the one thing that differs between the two
            // picture kinds.
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x43, 0xA0, 0x47));
            QPainterPath hill;
            hill.moveTo(2, 13);
            hill.lineTo(6, 7);
            hill.lineTo(9, 11);
            hill.lineTo(11, 9);
            hill.lineTo(14, 13);
            hill.closeSubpath();
            p.drawPath(hill);
            // The sun comes after the hills, so they never cover it.
            p.setBrush(QColor(0xFF, 0xCA, 0x28));
            p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
        });
    };
    return {
        // 0 folder
        drawnIcon([](QPainter &p) {
            p.setPen(QPen(QColor(0xB2, 0x8A, 0x1E), 1));
            p.setBrush(QColor(0xFF, 0xD5, 0x4F));
            QPainterPath folder;
            folder.moveTo(1.5, 3.5);
            folder.lineTo(6, 3.5);
            folder.lineTo(7.5, 5);
            folder.lineTo(14.5, 5);
            folder.lineTo(14.5, 13.5);
            folder.lineTo(1.5, 13.5);
            folder.closeSubpath();
            p.drawPath(folder);
        }),
        // 1 program
        drawnIcon([ink](QPainter &p) {
            p.setPen(QPen(ink, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setBrush(QColor(0x1E, 0x88, 0xE5));
            // A filled bar along the top of the window frame suggests a title bar.
            p.drawRect(QRectF(1.5, 2.5, 13, 3));
        }),
        // 2 any other file
        sheet(QColor(0xB0, 0xBE, 0xC5)),
        // 3 GIF, BMP, JPEG
        picture(QColor(0x90, 0xCA, 0xF9)),
        // 4 other pictures, PNG, WMF
        picture(QColor(0xCE, 0x93, 0xD8)),
        // 5 icon
        drawnIcon([](QPainter &p) {
            p.setPen(QPen(QColor(0x60, 0x6C, 0x76), 1));
            p.setBrush(QColor(0xFF, 0xF1, 0x76));
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
            // A thicker red pen for the plus sign inside the rounded square.
            p.setPen(QPen(QColor(0xE5, 0x39, 0x35), 1.6));
            p.drawLine(QPointF(5, 8), QPointF(11, 8));
            p.drawLine(QPointF(8, 5), QPointF(8, 11));
        }),
        // 6 sound
        sheet(QColor(0x66, 0xBB, 0x6A), [ink](QPainter &p) {
            p.setPen(QPen(ink, 1.2));
            p.setBrush(ink);
            p.drawEllipse(QPointF(6.5, 9), 1.4, 1.1);
            // The stem rises from the note head's right side and a short flag leans off its top.
            p.drawLine(QPointF(7.8, 9), QPointF(7.8, 3.8));
            p.drawLine(QPointF(7.8, 3.8), QPointF(10.5, 5));
        }),
        // 7 video
        sheet(QColor(0xEF, 0x53, 0x50), [ink](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            QPainterPath play;
            play.moveTo(6, 4);
            play.lineTo(10.5, 6.8);
            play.lineTo(6, 9.6);
            play.closeSubpath();
            p.drawPath(play);
        }),
        // 8 MP3
        sheet(QColor(0x26, 0xA6, 0x9A), [ink](QPainter &p) {
            p.setPen(QPen(ink, 1.2));
            p.setBrush(ink);
            p.drawEllipse(QPointF(5.8, 9), 1.3, 1);
            // Two note heads, their stems joined at the top by a slanted beam.
            p.drawEllipse(QPointF(9.8, 8.2), 1.3, 1);
            p.drawLine(QPointF(7, 9), QPointF(7, 4));
            p.drawLine(QPointF(11, 8.2), QPointF(11, 3.3));
            p.drawLine(QPointF(7, 4), QPointF(11, 3.3));
        }),
        // 9 archive
        sheet(QColor(0x8D, 0x6E, 0x63), [ink](QPainter &p) {
            p.setPen(QPen(ink, 1));
            // Dashes at y 2.5, 4.5, 6.5 and 8.5 make four rungs of a zipper above the small box at
            // y 9.
            for (double y = 2.5; y < 10; y += 2)
                p.drawLine(QPointF(7.5, y), QPointF(8.5, y));
            p.drawRect(QRectF(7, 9, 2, 1.5));
        }),
        // 10 text
        sheet(QColor(0x42, 0xA5, 0xF5), [ink](QPainter &p) {
            p.setPen(QPen(ink, 0.9));
            // Lines at y 4.5, 6.3, 8.1 and 9.9: the next, 11.7, passes the 10.5 limit, so the text
            // stops above the band at 11.
            for (double y = 4.5; y < 10.5; y += 1.8)
                p.drawLine(QPointF(5, y), QPointF(11, y));
        }),
    };
}

} // namespace vrl

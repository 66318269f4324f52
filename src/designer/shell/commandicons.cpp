/*
 * Paints every command picture with QPainter through drawnIcon, using coordinates between 0 and
 * 16, a few shared colours, and helpers for sheets, letters, triangles and the thumbnail grid.
 * drawn maps each CommandIcon to its painting routine, and Open and Save take theirs from the
 * chooser glyphs. makeIcon turns None into a null icon. commandIcon caches the result of makeIcon
 * per value in a static hash, so each icon is built once per run and then shared by every button
 * and menu item that asks for it.
 */
#include "designer/shell/commandicons.h"

#include "common/chooserglyphs.h"
#include "common/lazyicon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>

namespace vrl {

namespace {

// Shared colours: kInk outlines most shapes, kPaper fills sheets, and the three accents mark add,
// stop and state.
const QColor kInk(0x37, 0x47, 0x4F);
const QColor kBlue(0x28, 0x5A, 0xBE);
const QColor kRed(0xC6, 0x28, 0x28);
const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kPaper(Qt::white);


// Leaves the painter's pen and brush set to ink and paper, so every caller that draws more
// afterwards sets its own pen first.
void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(r);
}

// A letter of the font tool bar, in the given style, centred in the upper part.
void letter(QPainter &p, const QString &text, const std::function<void(QFont &)> &style, const QRectF &box = {0, 0, 16, 14})
{
    // The family is only requested; where it is missing, Qt substitutes another font, so letter
    // shapes can differ between systems. style runs after the default 12-pixel size, so a style
    // that sets its own size wins.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(12);
    style(font);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(box, Qt::AlignCenter, text);
}

// tip is the pointed corner. The 6-pixel base lies 3 pixels below it for up and 3 above it for
// down. Example: tip (12.5, 2) pointing up gives base corners (9.5, 5) and (15.5, 5).
void triangle(QPainter &p, QPointF tip, bool up, const QColor &color)
{
    const double d = up ? 3 : -3;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({tip, QPointF(tip.x() - 3, tip.y() + d), QPointF(tip.x() + 3, tip.y() + d)}));
}

// Four small pictures in a grid: the template gallery.
void thumbnails(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    const QColor fills[] = {QColor(0xBB, 0xDE, 0xFB), QColor(0xC8, 0xE6, 0xC9), QColor(0xFF, 0xE0, 0xB2),
                            QColor(0xF8, 0xBB, 0xD0)};
    // i runs from 0 to 3 across a 2 by 2 grid of 6-pixel squares at x and y 1.5 and 8.5, filled
    // row by row from fills.
    int i = 0;
    for (const double y : {1.5, 8.5})
        for (const double x : {1.5, 8.5}) {
            p.setBrush(fills[i++]);
            p.drawRect(QRectF(x, y, 6, 6));
        }
}

// Any value without a case, including None, falls to default and returns a null icon.
QIcon drawn(CommandIcon icon)
{
    switch (icon) {
    case CommandIcon::Templates:
        return drawnIcon(thumbnails);
    case CommandIcon::InsertProject:
        return drawnIcon([](QPainter &p) {
            // A folder taking something in: the other project joins this one.
            p.setPen(QPen(QColor(0x8D, 0x6E, 0x3A), 1.1));
            p.setBrush(QColor(0xFF, 0xD5, 0x4F));
            p.drawPolygon(QPolygonF({QPointF(1.5, 5.5), QPointF(6, 5.5), QPointF(7.5, 7), QPointF(14.5, 7),
                                     QPointF(14.5, 14.5), QPointF(1.5, 14.5)}));
            // A green plus above the folder: a vertical stroke from y 0.8 to 6.5, crossed at y
            // 3.7.
            p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 0.8), QPointF(8, 6.5));
            p.drawLine(QPointF(5.2, 3.7), QPointF(10.8, 3.7));
        });
    case CommandIcon::NewProject:
        return drawnIcon([](QPainter &p) {
            // A blank sheet with its corner folded.
            p.setPen(QPen(kInk, 1.2));
            p.setBrush(kPaper);
            p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(9.5, 1.5), QPointF(12.5, 4.5), QPointF(12.5, 14.5),
                                     QPointF(3.5, 14.5)}));
            p.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
        });
    case CommandIcon::Open:
        return drawnIcon(glyphs::paintOpen);
    case CommandIcon::Save:
        return drawnIcon(glyphs::paintSave);
    case CommandIcon::CompileRun:
        return drawnIcon([](QPainter &p) {
            // Play: build and start.
            p.setPen(QPen(kGreen.darker(130), 1));
            p.setBrush(kGreen);
            p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)}));
        });
    case CommandIcon::StopProgram:
        return drawnIcon([](QPainter &p) {
            p.setPen(QPen(kRed.darker(130), 1));
            p.setBrush(kRed);
            p.drawRect(QRectF(3.5, 3.5, 9, 9));
        });
    case CommandIcon::FormList:
        return drawnIcon([](QPainter &p) {
            // A list of lines with bullets.
            for (const double y : {3.5, 8.0, 12.5}) {
                p.setPen(Qt::NoPen);
                p.setBrush(kBlue);
                p.drawRect(QRectF(1.5, y - 1.2, 2.4, 2.4));
                p.setPen(QPen(kInk, 1.4));
                p.drawLine(QPointF(6, y), QPointF(14.5, y));
            }
        });
    case CommandIcon::SaveTemplate:
        return drawnIcon([](QPainter &p) {
            thumbnails(p);
            // A star: kept among the templates.
            QPainterPath star;
            // Ten points alternate between outer radius 5 and inner radius 2.2, stepping 36
            // degrees from straight up around (11, 11), so the star covers the lower-right
            // thumbnail. Example: k = 0 gives (11, 6); k = 1 lies at radius 2.2 and angle -54
            // degrees.
            for (int k = 0; k < 10; ++k) {
                const double r = k % 2 ? 2.2 : 5.0, a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
                const QPointF at(11 + r * std::cos(a), 11 + r * std::sin(a));
                // The first point starts the path and the others extend it; closeSubpath then
                // joins the last inner point back to the first.
                k ? star.lineTo(at) : star.moveTo(at);
            }
            star.closeSubpath();
            p.setPen(QPen(QColor(0xB2, 0x6A, 0x00), 0.9));
            p.setBrush(QColor(0xFF, 0xC1, 0x07));
            p.drawPath(star);
        });
    case CommandIcon::CompileSettings:
        return drawnIcon([](QPainter &p) {
            // A cog.
            QPainterPath cog;
            for (int k = 0; k < 16; ++k) {
                // Sixteen points lie every 22.5 degrees around (8, 8). (k / 2) % 2 keeps two
                // consecutive points at radius 7 and the next two at radius 5, which gives eight
                // flat-topped teeth. Example: k = 0 and 1 lie at radius 7, k = 2 and 3 at radius
                // 5.
                const double r = (k / 2) % 2 ? 5.0 : 7.0, a = k * std::numbers::pi / 8;
                const QPointF at(8 + r * std::cos(a), 8 + r * std::sin(a));
                k ? cog.lineTo(at) : cog.moveTo(at);
            }
            cog.closeSubpath();
            // QPainterPath fills with the odd-even rule by default, so this inner circle stays
            // unpainted and reads as the hole.
            cog.addEllipse(QPointF(8, 8), 2.2, 2.2);
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(0x90, 0xA4, 0xAE));
            p.drawPath(cog);
        });
    case CommandIcon::ProjectSettings:
        return drawnIcon([](QPainter &p) {
            // A sheet with a tick: the project's settings.
            sheet(p, QRectF(2.5, 1.5, 10, 13));
            p.setPen(QPen(kGreen, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(7, 10.5), QPointF(11, 5.5)}));
        });
    case CommandIcon::WindowSettings:
        return drawnIcon([](QPainter &p) {
            // A window with its title bar.
            sheet(p, QRectF(1.5, 2.5, 13, 11));
            p.fillRect(QRectF(2, 3, 12, 3), kBlue);
        });
    case CommandIcon::Skins:
        return drawnIcon([](QPainter &p) {
            // A palette with three colours.
            p.setPen(QPen(QColor(0x5D, 0x40, 0x37), 1.2));
            p.setBrush(QColor(0xF5, 0xDE, 0xB3));
            p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            // Each pair is a centre and a colour; every dot is a circle of radius 1.6 without an
            // outline, because the pen was cleared just before.
            const std::pair<QPointF, QColor> dots[] = {{{5, 6}, kRed}, {{9, 5.5}, kBlue}, {{11, 9}, kGreen}};
            for (const auto &[at, color] : dots) {
                p.setBrush(color);
                p.drawEllipse(at, 1.6, 1.6);
            }
        });
    case CommandIcon::ResourceEditor:
        return drawnIcon([](QPainter &p) {
            // A box holding a picture and a note: the project's resources.
            p.setPen(QPen(QColor(0x6D, 0x4C, 0x41), 1.1));
            p.setBrush(QColor(0xD7, 0xB8, 0x8A));
            p.drawRect(QRectF(1.5, 7.5, 13, 7));
            p.setBrush(QColor(0xBB, 0xDE, 0xFB));
            p.setPen(QPen(kInk, 1));
            p.drawRect(QRectF(3, 2, 6, 6));
            p.setBrush(kGreen);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(5.5, 4.5), QPointF(8.5, 7.5)}));
            p.setPen(QPen(kInk, 1.2));
            // The stem and the oval head beside the picture form the note.
            p.drawLine(QPointF(12.5, 1.5), QPointF(12.5, 6.5));
            p.setBrush(kInk);
            p.drawEllipse(QPointF(11.3, 6.6), 1.3, 1.0);
        });
    case CommandIcon::Paste:
        return drawnIcon([](QPainter &p) {
            // A clipboard with a sheet on it.
            p.setPen(QPen(QColor(0x6D, 0x4C, 0x41), 1.1));
            p.setBrush(QColor(0xBC, 0x8F, 0x5F));
            p.drawRoundedRect(QRectF(2.5, 2.5, 10, 12.5), 1, 1);
            p.setBrush(QColor(0x9E, 0x9E, 0x9E));
            p.drawRect(QRectF(5, 1, 5, 3));
            sheet(p, QRectF(6.5, 6.5, 8, 8.5));
            p.setPen(QPen(QColor(0x78, 0x90, 0x9C), 1.0));
            // Rules fall at y 9, 11.2 and 13.4; the next one, 15.6, fails y < 14.
            for (double y = 9; y < 14; y += 2.2)
                p.drawLine(QPointF(8, y), QPointF(13, y));
        });
    case CommandIcon::DeleteObject:
        return drawnIcon([](QPainter &p) {
            p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        });
    case CommandIcon::CopyObject:
        return drawnIcon([](QPainter &p) {
            // The second sheet is drawn later and covers part of the first. Each sheet gets ruled
            // lines starting 3 pixels below its top.
            for (const QRectF &r : {QRectF(2.5, 1.5, 8, 10), QRectF(5.5, 4.5, 8, 10)}) {
                sheet(p, r);
                p.setPen(QPen(QColor(0x78, 0x90, 0x9C), 1.0));
                // For the first sheet (top 1.5, bottom 11.5), rules fall at 4.5, 7 and 9.5; 12
                // would pass the limit of bottom minus 1, which is 10.5.
                for (double y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
                    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
            }
        });
    case CommandIcon::FormBar:
        return drawnIcon([](QPainter &p) {
            // Tabs over a page: the form tab bar.
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(0xCF, 0xD8, 0xDC));
            // The back tab is drawn first, then the front tab, then the page. The page's top edge
            // at 5.5 overlaps the front tab, which ends at 6.
            p.drawRect(QRectF(7.5, 2.5, 5, 3));
            p.setBrush(kPaper);
            p.drawRect(QRectF(1.5, 2.5, 6, 3.5));
            p.drawRect(QRectF(1.5, 5.5, 13, 9));
        });
    case CommandIcon::Pointer:
        return drawnIcon([](QPainter &p) {
            // The mouse pointer: no class chosen.
            p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF({QPointF(4, 1.5), QPointF(4, 13), QPointF(6.8, 10.4), QPointF(8.8, 14.5),
                                     QPointF(10.6, 13.7), QPointF(8.6, 9.7), QPointF(12.2, 9.7)}));
        });
    case CommandIcon::Font:
        return drawnIcon([](QPainter &p) {
            // The large and small letters get boxes that overlap between x 8 and 11, so the small
            // letter sits close against the large one.
            letter(p, QStringLiteral("A"), [](QFont &f) { f.setPixelSize(13); }, QRectF(0, 0, 11, 16));
            letter(p, QStringLiteral("a"), [](QFont &f) { f.setPixelSize(9); }, QRectF(8, 5, 8, 11));
        });
    case CommandIcon::FontBigger:
        return drawnIcon([](QPainter &p) {
            letter(p, QStringLiteral("A"), [](QFont &f) { f.setPixelSize(13); }, QRectF(0, 1, 11, 15));
            triangle(p, QPointF(12.5, 2), true, kGreen);
        });
    case CommandIcon::FontSmaller:
        return drawnIcon([](QPainter &p) {
            letter(p, QStringLiteral("A"), [](QFont &f) { f.setPixelSize(10); }, QRectF(0, 3, 11, 13));
            triangle(p, QPointF(12.5, 8), false, kRed);
        });
    case CommandIcon::Bold:
        return drawnIcon([](QPainter &p) { letter(p, QStringLiteral("B"), [](QFont &f) { f.setBold(true); }, {0, 0, 16, 16}); });
    case CommandIcon::Italic:
        return drawnIcon([](QPainter &p) { letter(p, QStringLiteral("I"), [](QFont &f) { f.setItalic(true); }, {0, 0, 16, 16}); });
    case CommandIcon::Underline:
        return drawnIcon([](QPainter &p) {
            letter(p, QStringLiteral("U"), [](QFont &f) { f.setUnderline(true); }, {0, 0, 16, 16});
        });
    case CommandIcon::StrikeOut:
        return drawnIcon([](QPainter &p) {
            letter(p, QStringLiteral("S"), [](QFont &f) { f.setStrikeOut(true); }, {0, 0, 16, 16});
        });
    case CommandIcon::FontColor:
        return drawnIcon([](QPainter &p) {
            // The letter uses the default box of height 14. The colour bar below, from y 12.5 to
            // 15.5, overlaps its lowest rows.
            letter(p, QStringLiteral("A"), [](QFont &f) { f.setPixelSize(12); });
            p.fillRect(QRectF(2, 12.5, 12, 3), kRed);
        });
    case CommandIcon::Sound:
        return drawnIcon([](QPainter &p) {
            // A loudspeaker with two sound waves.
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(0x60, 0x7D, 0x8B));
            p.drawPolygon(QPolygonF({QPointF(1.5, 6), QPointF(4.5, 6), QPointF(8.5, 2.5), QPointF(8.5, 13.5),
                                     QPointF(4.5, 10), QPointF(1.5, 10)}));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kBlue, 1.3, Qt::SolidLine, Qt::RoundCap));
            // drawArc takes angles in sixteenths of a degree, counted counter-clockwise from three
            // o'clock. Both arcs run from -60 to +60 degrees and open to the right of the speaker.
            p.drawArc(QRectF(6, 5, 6, 6), -60 * 16, 120 * 16);
            p.drawArc(QRectF(5, 2.5, 10, 11), -60 * 16, 120 * 16);
        });
    default:
        return {};
    }
}

// The picture of a command, made anew.
QIcon makeIcon(CommandIcon icon)
{
    // None returns a null icon before drawn is reached; any other value is painted afresh on each
    // call.
    switch (icon) {
    case CommandIcon::None:
        return {};
    default:
        return drawn(icon);
    }
}

} // namespace

// The hash gains an entry the first time each value is requested, including None, whose null icon
// is cached as well.
QIcon commandIcon(CommandIcon icon)
{
    // One icon per command, shared by its button and its menu items.
    static QHash<CommandIcon, QIcon> made;
    if (const auto it = made.constFind(icon); it != made.cend())
        return *it;
    // insert returns an iterator to the new entry, and its value is returned. QIcon copies share
    // their data, so the button and the menu item hold one picture.
    return made.insert(icon, makeIcon(icon)).value();
}

} // namespace vrl

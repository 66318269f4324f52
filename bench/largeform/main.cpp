// A large form on the design surface, as the designer shows it (grips on, offscreen): a form of
// 100 and one of 1,000 memo and list objects loaded from the design store onto the surface
// (objects made, registered with the grips, cursors set, painted), then Select All (the main
// window's command, Ctrl+A) and a rubber band over the whole form. Each action is timed as the
// best of a few runs; printed are the times and the ratio of 1,000 to 100 objects, measured in
// this one run. Target: every ratio at most 12 (ten times the objects, about ten times the time).
// Select All is timed twice: with the pointer elsewhere, and resting over the form, as when a
// user presses Ctrl+A after a click on it (every widget shown then makes Qt look for the widget
// under the pointer).
#include "designer/designerstate.h"
#include "designer/formio/formio.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "projectfiles/inibox.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vrl;

namespace {

constexpr double kTarget = 12.0;

double msOf(const std::function<void()> &action)
{
    QElapsedTimer t;
    t.start();
    action();
    return double(t.nsecsElapsed()) / 1e6;
}

void removeObjects(TForm2 *surface)
{
    surface->SizeCtrl1->DropRegistrations();
    for (int i = surface->ComponentCount() - 1; i >= 0; --i)
        if (QObject *c = surface->Components(i); c && c->property("Tag").toInt() != 13)
            delete c;
}

// A form of `objects` memo and list objects in a grid, written into the design store.
void makeForm(TForm2 *surface, RecordFormIoAdapter &io, const QString &name, int objects)
{
    removeObjects(surface);
    for (int i = 0; i < objects; ++i) {
        QWidget *o = createDesignObject(i % 2 ? QStringLiteral("TVLNList") : QStringLiteral("TVLNMemo"), surface);
        asDesignObject(o)->putName(QStringLiteral("Obj%1").arg(i + 1));
        o->setGeometry(4 + i % 40 * 26, 4 + i / 40 * 28, 24, 24);
    }
    io.currentForm = name;
    SaveFormToStores(*surface, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
    removeObjects(surface);
    QApplication::processEvents();
}

void mouse(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, to->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

struct Times {
    double open = 1e300, selectAll = 1e300, selectAllPointer = 1e300, band = 1e300;
};

// The pointer rests on a free spot of the form (right of the grid of objects), or in another
// window.
void pointerOnForm(TForm2 *surface)
{
    const QPoint over(surface->width() - 20, 300);
    QCursor::setPos(surface->mapToGlobal(over));
    QTest::mouseMove(surface, over);
    QApplication::processEvents();
}

void pointerElsewhere(QWidget *elsewhere)
{
    QCursor::setPos(elsewhere->mapToGlobal(QPoint(5, 5)));
    QTest::mouseMove(elsewhere, QPoint(5, 5));
    QApplication::processEvents();
}

Times measure(TForm2 *surface, QWidget *elsewhere, RecordFormIoAdapter &io, const QString &name, int objects,
              int runs)
{
    Times best;
    for (int run = 0; run < runs; ++run) {
        io.currentForm = name;
        removeObjects(surface);
        QApplication::processEvents();
        const double open = msOf([&] {
            LoadForm(*surface, io, QStringLiteral("DEF"), true, false, true);
            QApplication::processEvents();
        });
        const int registered = surface->SizeCtrl1->RegisteredCount();
        const double selectAll = msOf([&] {
            Form1->SelAllExecute();
            QApplication::processEvents();
        });
        const int selected = surface->SizeCtrl1->TargetCount();
        surface->ClearCTRL();
        QApplication::processEvents();
        pointerOnForm(surface);
        const double selectAllPointer = msOf([&] {
            Form1->SelAllExecute();
            QApplication::processEvents();
        });
        const int selectedPointer = surface->SizeCtrl1->TargetCount();
        pointerElsewhere(elsewhere);
        surface->ClearCTRL();
        QApplication::processEvents();
        const double band = msOf([&] {
            mouse(surface, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton);
            mouse(surface, QEvent::MouseMove, {surface->width() - 2, surface->height() - 2}, Qt::LeftButton);
            mouse(surface, QEvent::MouseButtonRelease, {surface->width() - 2, surface->height() - 2}, Qt::NoButton);
            QApplication::processEvents();
        });
        const int banded = surface->SizeCtrl1->TargetCount();
        surface->ClearCTRL();
        if (registered != objects || selected != objects || selectedPointer != objects || banded != objects) {
            std::fprintf(stderr, "%d objects: %d registered, %d and %d selected by Select All, %d by the band\n",
                         objects, registered, selected, selectedPointer, banded);
            std::exit(1);
        }
        best.open = std::min(best.open, open);
        best.selectAll = std::min(best.selectAll, selectAll);
        best.selectAllPointer = std::min(best.selectAllPointer, selectAllPointer);
        best.band = std::min(best.band, band);
    }
    return best;
}

bool report(const char *what, double small, double large)
{
    const double ratio = large / small;
    const bool met = ratio <= kTarget;
    std::printf("%-28s 100: %9.2f ms   1,000: %9.2f ms   ratio %6.2f   %s\n", what, small, large, ratio,
                met ? "target met" : "TARGET MISSED");
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    ProgramDir = tmp.path() + u'/';
    ProjectDir = tmp.path() + QStringLiteral("/Project/");
    QDir().mkpath(ProjectDir + QStringLiteral("Res"));

    Form1 = new TForm1;
    auto *surface = new TForm2(Form1);
    Form1->setSurface(surface);
    Form1->resize(1400, 1000);
    surface->resize(1100, 900);
    Form1->show();
    QWidget elsewhere;
    elsewhere.setGeometry(1500, 0, 100, 100);
    elsewhere.show();
    QApplication::processEvents();
    pointerElsewhere(&elsewhere);

    RecordFormIoAdapter io;
    io.projectDir = ProjectDir;
    io.programVersion = QStringLiteral("4.0.0.0");
    io.formNames = {QStringLiteral("Small"), QStringLiteral("Large")};
    makeForm(surface, io, QStringLiteral("Small"), 100);
    makeForm(surface, io, QStringLiteral("Large"), 1000);
    surface->SizeCtrl1->SetActive(true);

    const Times small = measure(surface, &elsewhere, io, QStringLiteral("Small"), 100, 5);
    const Times large = measure(surface, &elsewhere, io, QStringLiteral("Large"), 1000, 3);
    std::printf("memo and list objects on a shown surface, grips on, best of runs\n");
    const bool open = report("open (load and register)", small.open, large.open);
    const bool all = report("Select All", small.selectAll, large.selectAll);
    const bool allOver = report("Select All, pointer on form", small.selectAllPointer, large.selectAllPointer);
    const bool band = report("rubber band over the form", small.band, large.band);
    removeObjects(surface);
    delete Form1;
    Form1 = nullptr;
    return open && all && allOver && band ? 0 : 1;
}

// 500 labels on one form, all selected: ticking lab_AutoSize and typing a digit into
// txt_ShadowBlur (a key pressed and released) through the inspector, against the same changes
// made by QObject::setProperty on the 500 objects; each followed by one repaint of the form.
// Prints the median times of both and their ratio, measured in this one run, offscreen.
// Target: each action within 3 times the direct loop and under 150 ms.
#include "designer/designerstate.h"
#include "designer/inspector/inspector.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vrl;

namespace {

constexpr int kLabels = 500;
constexpr int kRounds = 15;

double medianMs(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return double(ns[ns.size() / 2]) / 1e6;
}

// Runs `action` kRounds times (round number given) with a repaint of the form, untimed
// preparation first; the median in milliseconds.
double measure(TForm2 *surface, const std::function<void(int)> &prepare, const std::function<void(int)> &action)
{
    std::vector<qint64> times;
    for (int round = 0; round < kRounds; ++round) {
        prepare(round);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        action(round);
        surface->repaint();
        times.push_back(t.nsecsElapsed());
    }
    return medianMs(times);
}

void key(QWidget *to, QEvent::Type type, int code, const QString &text)
{
    QKeyEvent event(type, code, Qt::NoModifier, text);
    QApplication::sendEvent(to, &event);
}

bool report(const char *what, double inspector, double direct)
{
    const double ratio = inspector / direct;
    const bool met = ratio <= 3.0 && inspector < 150.0;
    std::printf("%-26s inspector %8.2f ms   direct %8.2f ms   ratio %5.2f   %s\n", what, inspector, direct, ratio,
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

    Form1 = new TForm1;
    auto *surface = new TForm2(Form1);
    Form1->setSurface(surface);
    Form1->resize(1400, 900);
    surface->resize(1100, 760);
    Form1->show();
    QApplication::processEvents();

    QList<QWidget *> labels;
    for (int i = 0; i < kLabels; ++i) {
        QWidget *label = createDesignObject(QStringLiteral("TVLNLabel"), surface);
        asDesignObject(label)->putName(QStringLiteral("Label_%1").arg(i + 1));
        label->setProperty("Caption", QStringLiteral("Надпись %1").arg(i + 1));
        label->setGeometry(4 + i % 20 * 54, 4 + i / 20 * 30, 50, 16);
        labels << label;
    }
    surface->ObjectList();
    surface->RegisterDesignObjects(surface, surface->SizeCtrl1);
    Form1->SelAllExecute();
    Form1->SetProp();
    std::printf("%d labels selected, %d rounds, medians\n", int(Form1->SelectedObjectNames().size()), kRounds);

    auto *autoSize = Form1->findChild<QCheckBox *>(QStringLiteral("lab_AutoSize"));
    auto *blur = Form1->findChild<QLineEdit *>(QStringLiteral("txt_ShadowBlur"));
    const auto none = [](int) {};

    // Each round ticks or unticks, as a click on the box does; the direct loop does the same.
    const double tickInspector = measure(surface, none, [&](int) { autoSize->click(); });
    const double tickDirect = measure(surface, none, [&](int) {
        const bool ticked = !labels.first()->property("AutoSize").toBool();
        for (QWidget *label : labels)
            label->setProperty("AutoSize", ticked);
    });

    // A digit typed over the field's text: key press, then key release.
    const auto selectField = [&](int) {
        blur->setFocus();
        blur->selectAll();
    };
    const double typeInspector = measure(surface, selectField, [&](int round) {
        const QString digit = QString::number(5 + round % 2);
        key(blur, QEvent::KeyPress, Qt::Key_5 + round % 2, digit);
        key(blur, QEvent::KeyRelease, Qt::Key_5 + round % 2, digit);
    });
    const int typed = labels.first()->property("ShadowBlur").toInt();
    if (typed != 5 + (kRounds - 1) % 2) {
        std::fprintf(stderr, "the typed digit did not reach the labels (%d)\n", typed);
        return 1;
    }
    const double typeDirect = measure(surface, none, [&](int) {
        const int digit = labels.first()->property("ShadowBlur").toInt() == 5 ? 6 : 5;
        for (QWidget *label : labels)
            label->setProperty("ShadowBlur", digit);
    });

    const bool tick = report("tick lab_AutoSize", tickInspector, tickDirect);
    const bool type = report("type into txt_ShadowBlur", typeInspector, typeDirect);
    delete Form1;
    Form1 = nullptr;
    return tick && type ? 0 : 1;
}

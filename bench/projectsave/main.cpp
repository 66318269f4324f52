// Saves a project of 20 forms with 200 objects each (every class, fonts, scripts, resource
// paths) through the form-file writer into .vnf and .vnb files, loads every form back onto a
// design surface, and copies the same files with cp. Prints the time per object of each and
// the ratios against cp, all measured in this one run. Then the growth: one form of 2,000 and
// one of 20,000 objects, each saved twice (the second save replaces every object's section,
// as saving again does) and loaded, best of three; the times must grow no more than 12 times.
// Runs offscreen.
#include "designer/surface/designglobals.h"
#include "designer/formio/formio.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "projectfiles/formfile.h"
#include "projectfiles/inibox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace vrl;

namespace {

constexpr int kForms = 20;
constexpr int kObjects = 200;

void fillForm(TForm2 &surface, const QString &resDir, int form, int objects = kObjects)
{
    const auto &types = formfile::kTypeClasses;
    for (int i = 0; i < objects; ++i) {
        const QString className = types[size_t(i) % types.size()].className;
        QWidget *o = createDesignObject(className, &surface);
        DesignObject *d = asDesignObject(o);
        d->putName(QStringLiteral("Obj%1_%2").arg(form).arg(i));
        o->setGeometry(8 + i % 20 * 30, 8 + i / 20 * 30, 28, 24);
        o->setProperty("Caption", QStringLiteral("Объект %1").arg(i));
        o->setProperty("CodeList", QStringList{QStringLiteral("MESSAGE(\"Step of %1\";\"Title\")").arg(i),
                                               QStringLiteral("IF $x=%1").arg(i), QStringLiteral("$x=$x+1"),
                                               QStringLiteral("ENDIF")});
        o->setProperty("MusicDown", QStringLiteral("click.wav"));
        if (className == u"TVLNImage" || className == u"TVLNButton")
            o->setProperty("ResFile", resDir + QStringLiteral("missing%1.png").arg(i));
    }
}

qint64 folderBytes(const QString &dir)
{
    qint64 total = 0;
    for (const QFileInfo &f : QDir(dir).entryInfoList({"*.vnf", "*.vnb"}, QDir::Files))
        total += f.size();
    return total;
}

struct Growth {
    double saveMs = 0;
    double loadMs = 0;
};

// One form of `objects` objects saved twice and loaded back, in a project folder of its own.
Growth measureForm(int objects, const QString &dir)
{
    QDir().mkpath(dir + "Res");
    RecordFormIoAdapter io;
    io.projectDir = dir;
    io.programVersion = QStringLiteral("4.0.0.0");
    io.formNames = {QStringLiteral("Big")};
    io.currentForm = io.formNames.front();
    DesignFormStore().clear();
    BuildFormStore().clear();
    Growth g;
    {
        TForm2 surface(nullptr);
        fillForm(surface, dir + "Res/", 0, objects);
        QElapsedTimer t;
        t.start();
        for (int pass = 0; pass < 2; ++pass) {
            SaveFormToStores(surface, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
            SaveFormFiles(io.currentForm, dir);
        }
        g.saveMs = t.nsecsElapsed() / 1e6;
        // No event loop runs here: hand out what piled up, so that the objects go quickly.
        QCoreApplication::sendPostedEvents();
    }
    DesignFormStore().clear();
    BuildFormStore().clear();
    {
        TForm2 surface(nullptr);
        QElapsedTimer t;
        t.start();
        LoadFormFiles(io.currentForm, dir);
        LoadForm(surface, io, QStringLiteral("DEF"), true, false, true);
        g.loadMs = t.nsecsElapsed() / 1e6;
        QCoreApplication::sendPostedEvents();
    }
    return g;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/project/";
    QDir().mkpath(dir + "Res");
    RecordFormIoAdapter io;
    io.projectDir = dir;
    io.programVersion = QStringLiteral("4.0.0.0");
    io.formNames.clear();
    for (int f = 0; f < kForms; ++f)
        io.formNames << QStringLiteral("Form%1").arg(f);

    // Save: each form is built on the surface (not timed), then written and saved (timed).
    qint64 saveNs = 0;
    int objects = 0;
    {
        TForm2 surface(nullptr);
        for (int f = 0; f < kForms; ++f) {
            io.currentForm = io.formNames[f];
            for (int i = surface.ComponentCount() - 1; i >= 0; --i)
                if (QObject *c = surface.Components(i); c && c->property("Tag").toInt() != 13)
                    delete c;
            fillForm(surface, dir + "Res/", f);
            objects += surface.ComponentCount() - SurfaceOwnComponentCount;
            QElapsedTimer t;
            t.start();
            SaveFormToStores(surface, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
            SaveFormFiles(io.currentForm, dir);
            saveNs += t.nsecsElapsed();
        }
    }

    // Load: the files into the stores and every form onto a fresh surface.
    DesignFormStore().clear();
    BuildFormStore().clear();
    qint64 loadNs = 0;
    {
        TForm2 surface(nullptr);
        QElapsedTimer t;
        t.start();
        for (const QString &name : io.formNames) {
            io.currentForm = name;
            LoadFormFiles(name, dir);
            LoadForm(surface, io, QStringLiteral("DEF"), true, false, true);
        }
        loadNs = t.nsecsElapsed();
    }

    // The peer: cp of the same files, one call per form as the save writes them.
    const QString copyDir = tmp.path() + "/copy";
    QDir().mkpath(copyDir);
    QElapsedTimer t;
    t.start();
    for (const QString &name : io.formNames) {
        const int rc = QProcess::execute(QStringLiteral("cp"), {dir + name + ".vnf", dir + name + ".vnb", copyDir});
        if (rc != 0) {
            std::fprintf(stderr, "cp failed\n");
            return 1;
        }
    }
    const qint64 cpNs = t.nsecsElapsed();

    const double perObject = 1000.0 * objects; // ns -> us per object
    std::printf("forms %d, objects %d, form-file bytes %lld\n", kForms, objects, folderBytes(dir));
    std::printf("save  %9.2f us/object (%.1f ms)\n", saveNs / perObject, saveNs / 1e6);
    std::printf("load  %9.2f us/object (%.1f ms)\n", loadNs / perObject, loadNs / 1e6);
    std::printf("cp    %9.2f us/object (%.1f ms)\n", cpNs / perObject, cpNs / 1e6);
    std::printf("save/cp %.2f, load/cp %.2f\n", double(saveNs) / double(cpNs), double(loadNs) / double(cpNs));

    // The best of three runs of each size: one slow run on a busy machine is no growth.
    const auto best = [&tmp](int objects) {
        Growth g{1e300, 1e300};
        for (int run = 0; run < 3; ++run) {
            const Growth r = measureForm(objects, tmp.path() + QStringLiteral("/form%1_%2/").arg(objects).arg(run));
            g.saveMs = std::min(g.saveMs, r.saveMs);
            g.loadMs = std::min(g.loadMs, r.loadMs);
        }
        return g;
    };
    const Growth small = best(2000);
    const Growth large = best(20000);
    const double saveGrowth = large.saveMs / small.saveMs;
    const double loadGrowth = large.loadMs / small.loadMs;
    std::printf("one form, saved twice and loaded: 2,000 objects save %.1f ms, load %.1f ms; "
                "20,000 objects save %.1f ms, load %.1f ms\n",
                small.saveMs, small.loadMs, large.saveMs, large.loadMs);
    std::printf("growth for 10x the objects: save %.1fx, load %.1fx (12x or less: %s)\n", saveGrowth, loadGrowth,
                saveGrowth <= 12 && loadGrowth <= 12 ? "yes" : "NO");
    return saveGrowth <= 12 && loadGrowth <= 12 ? 0 : 2;
}

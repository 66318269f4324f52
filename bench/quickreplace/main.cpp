// The quick replace over every form of a project of 20 forms with 200 objects each (every
// class, captions and texts that the replace finds), run as `vrltool quick-replace --all-forms`,
// against `vrltool resave` of the same project and `sed -i` of the same replacement on the
// same form files, each on its own copy, all in this one run. Prints the best of a few runs of
// each and the ratios; the target is the replace within 1.5 times the resave.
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
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace vrl;

namespace {

constexpr int kForms = 20;
constexpr int kObjects = 200;
constexpr int kRuns = 5;

void makeProject(const QString &dir)
{
    QDir().mkpath(dir + "Res");
    RecordFormIoAdapter io;
    io.projectDir = dir;
    io.programVersion = QStringLiteral("4.0.0.0");
    io.formNames.clear();
    for (int f = 0; f < kForms; ++f)
        io.formNames << QStringLiteral("Form%1").arg(f);
    TForm2 surface(nullptr);
    const auto &types = formfile::kTypeClasses;
    for (int f = 0; f < kForms; ++f) {
        io.currentForm = io.formNames[f];
        for (int i = surface.ComponentCount() - 1; i >= 0; --i)
            if (QObject *c = surface.Components(i); c && c->property("Tag").toInt() != 13)
                delete c;
        for (int i = 0; i < kObjects; ++i) {
            const QString className = types[size_t(i) % types.size()].className;
            QWidget *o = createDesignObject(className, &surface);
            asDesignObject(o)->putName(QStringLiteral("Obj%1_%2").arg(f).arg(i));
            o->setGeometry(8 + i % 20 * 30, 8 + i / 20 * 30, 28, 24);
            o->setProperty("Caption", QStringLiteral("Item %1 of form %2").arg(i).arg(f));
            o->setProperty("Text", QStringLiteral("Item text %1").arg(i));
            o->setProperty("CodeList", QStringList{QStringLiteral("MESSAGE(\"Item %1\";\"Title\")").arg(i)});
        }
        SaveFormToStores(surface, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
        SaveFormFiles(io.currentForm, dir);
    }
    DesignFormStore().clear();
    BuildFormStore().clear();
}

// Wall time in ms of one command on a fresh copy of the project.
double timed(const QString &project, const QString &work, const QStringList &argv)
{
    QDir(work).removeRecursively();
    if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), project, work}) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    process.start(argv.first(), argv.mid(1));
    process.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(argv.first()));
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // bench_quickreplace DIR only writes the project into DIR (for profiling the commands).
    if (argc > 1) {
        makeProject(QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/');
        return 0;
    }
    QTemporaryDir tmp;
    const QString project = tmp.path() + "/project/";
    makeProject(project);
    const QString work = tmp.path() + "/work";
    const QString tool = QStringLiteral(VRLTOOL_PATH);

    const QStringList replaceCommand{tool, "quick-replace", work, "item", "Entry", "--all-forms"};
    const QStringList resaveCommand{tool, "resave", work};
    QStringList sedCommand{QStringLiteral("sed"), QStringLiteral("-i"), QStringLiteral("s/Item/Entry/")};
    for (const QString &name : QDir(project).entryList({"*.vnf", "*.vnb"}, QDir::Files))
        sedCommand << work + u'/' + name;
    // The three in turn, so that a busy moment of the machine does not favour one of them.
    double replace = 1e300, resave = 1e300, sed = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        replace = std::min(replace, timed(project, work, replaceCommand));
        resave = std::min(resave, timed(project, work, resaveCommand));
        sed = std::min(sed, timed(project, work, sedCommand));
    }

    std::printf("forms %d, objects %d, best of %d runs each\n", kForms, kForms * kObjects, kRuns);
    std::printf("quick-replace --all-forms %9.1f ms\n", replace);
    std::printf("resave                    %9.1f ms\n", resave);
    std::printf("sed -i                    %9.1f ms\n", sed);
    std::printf("replace/resave %.2f (target <= 1.50: %s), replace/sed %.1f\n", replace / resave,
                replace <= 1.5 * resave ? "met" : "NOT met", replace / sed);
    return 0;
}

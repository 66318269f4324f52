#include "designer/formio/archivprogress.h"
#include "designer_fixture.h"
#include "projectfiles/packedproject.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

TEST(ArchivProgress, ShowsEachEntryAndHidesOnEveryExit)
{
    QTemporaryDir tmp;
    for (const char *name : {"Project.vlnpr", "MainForm.vnf", "MainForm.vnb"}) {
        QFile f(tmp.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name == QLatin1String("Project.vlnpr") ? "MainForm\r\n" : "[main]\r\n");
    }
    QDir().mkpath(tmp.filePath(QStringLiteral("Temp")));
    QFile cfg(tmp.filePath(QStringLiteral("Temp/Project.cfg")));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.close();

    TArchiv_Progress progress;
    QStringList log;
    const TStreamDirector d = WriteVLNFile(tmp.path(), &progress, [&log](const QString &l) { log << l; });
    EXPECT_EQ(d.Count(), 4);
    EXPECT_EQ(progress.Label2->text(), QStringLiteral("$T\\Project.cfg"));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(log.first(), QStringLiteral("Begin of Writing VLN File"));

    // A refusal (no form list) still hides the window.
    QTemporaryDir empty;
    EXPECT_THROW(WriteVLNFile(empty.path(), &progress, {}), EPackRefused);
    EXPECT_FALSE(progress.isVisible());

    progress.showText(QStringLiteral("Save to file..."));
    test::showWindow(&progress);
    const QString shot = test::saveScreenshot(&progress, QStringLiteral("archiv_progress.png"));
    EXPECT_TRUE(QFile::exists(shot));
}

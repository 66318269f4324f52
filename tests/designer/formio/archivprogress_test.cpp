#include "designer/formio/archivprogress.h"
#include "designer_fixture.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

TEST(ArchivProgress, ShowsEachEntryAndHidesOnEveryExit)
{
    QTemporaryDir tmp;
    {
        QFile f(tmp.filePath(QStringLiteral("Project.vlnpr")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("MainForm\r\n");
    }
    QDir().mkpath(tmp.filePath(QStringLiteral("Temp")));
    QFile cfg(tmp.filePath(QStringLiteral("Temp/Project.cfg")));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.close();

    TArchiv_Progress progress;
    QStringList log;
    const TStreamDirector d = WriteVLNFile(tmp.path(), &progress, [&log](const QString &l) { log << l; });
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(progress.Label2->text(), QStringLiteral("$T\\Project.cfg"));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(log.first(), QStringLiteral("Begin of Writing VLN File"));

    // A failure (no form list) still hides the window.
    QTemporaryDir empty;
    EXPECT_THROW(WriteVLNFile(empty.path(), &progress, {}), EFOpenError);
    EXPECT_FALSE(progress.isVisible());

    progress.showText(QStringLiteral("Save to file..."));
    test::showWindow(&progress);
    const QString shot = test::saveScreenshot(&progress, QStringLiteral("archiv_progress.png"));
    EXPECT_TRUE(QFile::exists(shot));
}

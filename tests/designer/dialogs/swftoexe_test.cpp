// The SWF-to-EXE dialog: its fields, the output name and the joiner it calls.
#include "builder/swfprojector.h"
#include "common/modalhook.h"
#include "designer/dialogs/swftoexe.h"
#include "designer/messages.h"
#include "designer_fixture.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Uses the real projector builder and records message box texts in `shown` and file dialog filters
// in `asked`. Each file dialog picks whatever path `answer` holds when it opens.
class SwfDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog converts through SwfProjectorBuilder, so pointing it at BuildSwfProjector
        // makes conversions write real files into the temporary folder.
        SwfProjectorBuilder = BuildSwfProjector;
        messageBoxHook = [this](const QString &, const QString &text, QMessageBox::StandardButtons) {
            shown << text;
            return QMessageBox::Ok;
        };
        // A file dialog is answered with `answer`, under its first filter.
        modalHook = [this](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            ASSERT_NE(files, nullptr);
            // The filters of one dialog are joined with |, so each dialog adds one entry, in the
            // order the dialogs were opened.
            asked << files->nameFilters().join(u'|');
            // A save dialog must be used exactly when the first filter is the Flash application
            // one, and an open dialog otherwise.
            EXPECT_EQ(files->acceptMode() == QFileDialog::AcceptSave,
                      files->nameFilters().first().startsWith(QStringLiteral("Flash application")));
            files->selectFile(answer);
            // Called through QDialog, where accept is public. Virtual dispatch still runs the file
            // dialog's own accept, which takes the selected file.
            static_cast<QDialog *>(files)->accept();
        };
    }
    void TearDown() override
    {
        SwfProjectorBuilder = nullptr;
        messageBoxHook = nullptr;
        modalHook = nullptr;
    }
    // Writes `size` bytes of 'x' and returns the path. The file is closed when f goes out of
    // scope, before the caller uses the path.
    QString put(const char *name, qsizetype size)
    {
        const QString path = tmp.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return path;
    }

    QTemporaryDir tmp;
    QStringList shown, asked;
    QString answer;
};

TEST_F(SwfDialog, OutputNameGetsExeUnlessItsExtensionIsExactlyExe)
{
    // The check is case sensitive and looks only at the last path component: movie.EXE gets .exe
    // added, and the dot in dir.v2 does not count as an extension.
    const std::pair<const char *, const char *> cases[] = {
        {"movie", "movie.exe"},         {"movie.EXE", "movie.EXE.exe"}, {"movie.exe", "movie.exe"},
        {"my.movie.exe", "my.movie.exe"}, {"dir.v2/movie", "dir.v2/movie.exe"}, {"movie.swf", "movie.swf.exe"},
    };
    for (const auto &[chosen, stored] : cases)
        EXPECT_EQ(SwfOutputFileName(QLatin1String(chosen)), QLatin1String(stored)) << chosen;
}

TEST_F(SwfDialog, FieldsAskForTheirFilesAndConvertJoins)
{
    Td_SwfToExe dialog;
    test::showWindow(&dialog);
    answer = put("movie.swf", 1000);
    QTest::mouseClick(dialog.KLVEditBtn1->button(), Qt::LeftButton);
    // Given without an extension, it is stored in the output field as out.exe.
    answer = tmp.filePath(QStringLiteral("out"));
    QTest::mouseClick(dialog.KLVEditBtn2->button(), Qt::LeftButton);
    answer = put("player.exe", 50000);
    QTest::mouseClick(dialog.KLVEditBtn3->button(), Qt::LeftButton);
    // Movie and player use open dialogs with an All fallback, while the output uses a save dialog
    // with its single filter.
    EXPECT_EQ(asked, (QStringList{"Flash movies (*.swf)|All (*)", "Flash application (*.exe)", "Flash player (*.exe)|All (*)"}));
    EXPECT_EQ(dialog.KLVEditBtn1->getText(), tmp.filePath(QStringLiteral("movie.swf")));
    EXPECT_EQ(dialog.KLVEditBtn2->getText(), tmp.filePath(QStringLiteral("out.exe")));
    test::saveScreenshot(&dialog, QStringLiteral("dialogs/swftoexe.png"));

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    // 51008 bytes: the 50000-byte player and the 1000-byte movie, plus 8 bytes more.
    EXPECT_EQ(QFileInfo(tmp.filePath(QStringLiteral("out.exe"))).size(), 51008);
    EXPECT_TRUE(shown.isEmpty());

    // The output is the player: refused with the message, the player unchanged.
    dialog.KLVEditBtn2->putText(dialog.KLVEditBtn3->getText());
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Convertation error!")});
    // Still 50000 bytes, so the player file was not overwritten.
    EXPECT_EQ(QFileInfo(dialog.KLVEditBtn3->getText()).size(), 50000);

    // An input missing: nothing happens.
    shown.clear();
    dialog.KLVEditBtn1->putText(tmp.filePath(QStringLiteral("gone.swf")));
    dialog.KLVEditBtn2->putText(tmp.filePath(QStringLiteral("other.exe")));
    // With the movie missing, neither a message nor an output file appears.
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("other.exe"))));

    // BitBtn2 closes the dialog.
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SwfDialog, MadeAnewEachTime)
{
    QList<QDialog *> seen;
    QStringList texts;
    // Replaces the fixture's file dialog hook and runs while each dialog is modal. It records the
    // dialog and its first field, then types into that field, so a reused dialog would show that
    // text the second time.
    modalHook = [&](QDialog &dialog) {
        seen << &dialog;
        // ShowSwfToExe shows only this dialog type here, so the cast holds.
        auto &d = static_cast<Td_SwfToExe &>(dialog);
        texts << d.KLVEditBtn1->getText();
        d.KLVEditBtn1->putText(QStringLiteral("typed"));
    };
    QWidget parent;
    // Each call returns only after its dialog has been through the hook, as the two entries in
    // `seen` show.
    ShowSwfToExe(&parent);
    ShowSwfToExe(&parent);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(texts, (QStringList{QString(), QString()})) << "the second dialog starts empty";
    EXPECT_TRUE(parent.findChildren<Td_SwfToExe *>().isEmpty()) << "freed when closed";
}

} // namespace

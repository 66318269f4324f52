// The SWF-to-EXE dialog: its fields, the output name and the joiner it calls.
#include "build/swfprojector.h"
#include "designer/dialogs/swftoexe.h"
#include "designer_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

class SwfDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        SwfProjectorBuilder = BuildSwfProjector;
        messageBoxHook = [this](const QString &, const QString &text, QMessageBox::StandardButtons) {
            shown << text;
            return QMessageBox::Ok;
        };
        fileDialogHook = [this](FileDialogKind kind, const QString &, const QString &filter) {
            asked << filter;
            EXPECT_EQ(kind == FileDialogKind::Save, filter.startsWith(QStringLiteral("Flash application")));
            return answer;
        };
    }
    void TearDown() override
    {
        SwfProjectorBuilder = nullptr;
        messageBoxHook = nullptr;
        fileDialogHook = nullptr;
    }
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
    QTest::mouseClick(dialog.KLVEditBtn1->Button, Qt::LeftButton);
    answer = tmp.filePath(QStringLiteral("out"));
    QTest::mouseClick(dialog.KLVEditBtn2->Button, Qt::LeftButton);
    answer = put("player.exe", 50000);
    QTest::mouseClick(dialog.KLVEditBtn3->Button, Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{"Flash movies (*.swf)|*.swf|All (*.*)|*.*", "Flash application (*.exe)|*.exe",
                                  "Flash player (*.exe)|*.exe|All (*.*)|*.*"}));
    EXPECT_EQ(dialog.KLVEditBtn2->text(), tmp.filePath(QStringLiteral("out.exe")));
    test::saveScreenshot(&dialog, QStringLiteral("dialogs/swftoexe.png"));

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(tmp.filePath(QStringLiteral("out.exe"))).size(), 51008);
    EXPECT_TRUE(shown.isEmpty());

    // The output is the player: refused with the message, the player unchanged.
    dialog.KLVEditBtn2->setText(dialog.KLVEditBtn3->text());
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Convertation error!")});
    EXPECT_EQ(QFileInfo(dialog.KLVEditBtn3->text()).size(), 50000);

    // An input missing: nothing happens.
    shown.clear();
    dialog.KLVEditBtn1->setText(tmp.filePath(QStringLiteral("gone.swf")));
    dialog.KLVEditBtn2->setText(tmp.filePath(QStringLiteral("other.exe")));
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("other.exe"))));

    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SwfDialog, MadeAnewEachTime)
{
    QList<QDialog *> seen;
    QStringList texts;
    modalDialogHook = [&](QDialog *dialog) {
        seen << dialog;
        auto *d = static_cast<Td_SwfToExe *>(dialog);
        texts << d->KLVEditBtn1->text();
        d->KLVEditBtn1->setText(QStringLiteral("typed"));
        return int(QDialog::Rejected);
    };
    QWidget parent;
    ShowSwfToExe(&parent);
    ShowSwfToExe(&parent);
    modalDialogHook = nullptr;
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(texts, (QStringList{QString(), QString()})) << "the second dialog starts empty";
    EXPECT_TRUE(parent.findChildren<Td_SwfToExe *>().isEmpty()) << "freed when closed";
}

} // namespace

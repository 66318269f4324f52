// File lists in the interface language: the path picker's model and the file dialogs show
// sizes, kinds and dates as the designer's language writes them, not as the system's locale
// or Qt's English does.
#include "common/messages.h"
#include "common/shellfilemodel.h"
#include "common_fixture.h"
#include "waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// The designer in Russian, as its start-up sets it: the locale and Qt's translations.
class RussianInterface : public ::testing::Test {
protected:
    // The default locale is set first because QLocale() in the load call then picks Russian, so
    // the translator loads Qt's "qt_" file for that language from Qt's translations folder. The
    // test stops at once if no such file exists.
    void SetUp() override
    {
        ensureApplication();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        ASSERT_TRUE(m_qt.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&m_qt);
    }
    // The translator is removed before m_qt is destroyed with the fixture, and the default locale
    // is put back so later tests see the one they started with.
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_qt);
        QLocale::setDefault(m_before);
    }

private:
    // Default-constructed when the fixture object is built, before SetUp changes the default, so
    // it holds the locale that TearDown restores.
    QLocale m_before;
    QTranslator m_qt;
};

TEST_F(RussianInterface, SizesAreWholeKilobytesAsTheShellCountsThem)
{
    // Sizes round up to whole units of 1024 bytes: 1025 gives 2, 5000 gives 5 (4.88 rounded up)
    // and 3000000 gives 2930 (2929.7 rounded up), grouped with a no-break space.
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {{0, "0 кБ"}, {1, "1 кБ"}, {1024, "1 кБ"}, {1025, "2 кБ"}, {5000, "5 кБ"}, {3000000, "2\u00a0930 кБ"}};
    for (const auto &c : cases)
        EXPECT_EQ(shellSizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST_F(RussianInterface, FileDialogsShowTheColumnsInTheInterfaceLanguage)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Pictures"));
    QFile file(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'x'));
    file.close();

    QStringList folder, notes;
    ModalAnswer answer([&](QDialog &dialog) {
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const auto rowOf = [view](const QString &name) {
            QModelIndex found;
            // The dialog's model fills its rows in after the dialog appears, so each name is
            // waited for before its four cells are read.
            waitUntil(
                [&] {
                    for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                        if (view->model()->index(r, 0, view->rootIndex()).data().toString() == name)
                            found = view->model()->index(r, 0, view->rootIndex());
                    return found.isValid();
                },
                "the file dialog to list " + name.toStdString());
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << found.siblingAtColumn(column).data().toString();
            return cells;
        };
        folder = rowOf(QStringLiteral("Pictures"));
        notes = rowOf(QStringLiteral("notes.txt"));
        dialog.resize(640, 360);
        saveScreenshot(dialog, QStringLiteral("filedialog-ru"), QStringLiteral("common"));
    });
    // The trailing slash makes the dialog open inside the temporary folder itself, where the
    // answer above finds both entries.
    fileDialog(nullptr, FileDialogKind::Open, QStringLiteral("Open"), QStringLiteral("Открыть"), dir.path() + u'/');
    ASSERT_EQ(folder.size(), 4);
    ASSERT_EQ(notes.size(), 4);
    // The cells are name, size, kind and date. 3000 bytes rounds up to 3 kilobytes.
    EXPECT_EQ(folder[2], QStringLiteral("Папка"));
    EXPECT_EQ(notes[1], QStringLiteral("3 кБ"));
    EXPECT_EQ(notes[3], QLocale().toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));
    // Any English left in a cell fails: a folder kind, a byte unit, or a capitalised three-letter
    // word before four digits, as an English date would show.
    for (const QString &cell : folder + notes)
        EXPECT_FALSE(cell.contains(QRegularExpression(QStringLiteral("Folder|bytes|KiB|[A-Z][a-z]{2} \\d{4}")))) << cell.toStdString();
}

} // namespace

// The help pages shipped with the action dialogs, in the running designer: every dialog of the
// event editor shows its help button, its page opens in the help window with the dialog's own
// title in readable letters, and the page's example is a line that the dialog writes back
// unchanged and that the event editor opens in this very dialog.
#include "designer/shell/mainwindow.h"
#include "designer_fixture.h"
#include "scripteditors/actioncatalogue.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/actionform.h"
#include "scripteditors/fixedactions.h"
#include "scripteditors/minihelp.h"
#include "startup_fixture.h"
#include "text/cp1251.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

const QString kLanguage = QStringLiteral("Language/Russian (RU)/");

class ActionHelpPages : public ProgramFolderTest {
protected:
    // The shipped files under data/<relative> copied into the program folder.
    void copyShipped(const QString &relative)
    {
        const QString from = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/") + relative;
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = path(relative + file.mid(from.size()));
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
        }
    }

    static QString shippedPage(const QString &formName)
    {
        QFile f(QStringLiteral(VRL_TEST_DATA_DIR "/../../data/") + kLanguage + QStringLiteral("Help/") + formName
                + QStringLiteral(".html"));
        return f.open(QIODevice::ReadOnly) ? fromCp1251(f.readAll()) : QString();
    }

    // The page's example line: the text of its <pre class="line"> block.
    static QString exampleLine(const QString &page)
    {
        static const QRegularExpression line(QStringLiteral("<pre class=\"line\">(.*?)</pre>"),
                                             QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = line.match(page);
        return m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText() : QString();
    }

    // A dialog's caption as its page's heading gives it: without the closing dots and colon.
    static QString heading(const QString &caption)
    {
        QString text = caption.trimmed();
        while (text.endsWith(u'.') || text.endsWith(u':'))
            text.chop(1);
        return text.trimmed();
    }
};

TEST_F(ActionHelpPages, EveryActionDialogShowsItsPageAndWritesItsExampleBack)
{
    copyShipped(kLanguage);
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());

    // The dialogs of the event editor: the fixed ones and one per shipped definition.
    QStringList expected = FixedActionFormNames();
    for (const QString &file : QDir(path(kLanguage + QStringLiteral("Actions"))).entryList({"*.vrl4"}, QDir::Files))
        expected << QFileInfo(file).completeBaseName();
    QStringList names;
    for (TTActionForm *dialog : ActionDialogs::all())
        names << dialog->objectName();
    for (const QString &name : expected)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();

    const QStringList screenshots{"f_CopyFile", "f_IfThen", "f_Message", "f_OpenDialog"};
    QString shownText, shownTitle, shownFile;
    QString current;
    answerModal(QStringLiteral("d_MiniHelp"), [&](QDialog &dialog) {
        auto &help = static_cast<Td_MiniHelp &>(dialog);
        shownText = help.WB->toPlainText();
        shownTitle = help.WB->documentTitle();
        shownFile = help.WB->source().toLocalFile();
        if (screenshots.contains(current)) {
            help.resize(520, 460);
            saveAreaScreenshot(&help, QStringLiteral("actions"), QStringLiteral("help_") + current + QStringLiteral(".png"));
        }
        help.reject();
    });

    for (TTActionForm *dialog : ActionDialogs::all()) {
        current = dialog->objectName();
        SCOPED_TRACE(current.toStdString());
        const QString page = shippedPage(current);
        const QString example = exampleLine(page);
        if (example.isEmpty()) {
            ADD_FAILURE() << (page.isEmpty() ? "no help page" : "no example line");
            continue;
        }

        // The example opens in this dialog from the event editor's list; a line that calls an
        // object's method goes to the object picker instead (OBJ), so it can be re-targeted.
        const QString form = RunCatalogue().row(example, CatalogueFolders::current()).form;
        const bool objectLine = form.compare(QLatin1String("OBJ"), Qt::CaseInsensitive) == 0;
        if (!objectLine) {
            EXPECT_EQ(form.toLower(), current.toLower());
        }

        dialog->CommandText = example;
        dialog->show();
        dialog->FormActivate();
        ASSERT_TRUE(dialog->b_Help->isVisible());
        if (screenshots.contains(current))
            saveAreaScreenshot(dialog, QStringLiteral("actions"), QStringLiteral("dialog_") + current + QStringLiteral(".png"));
        shownText.clear();
        QTest::mouseClick(dialog->b_Help, Qt::LeftButton);
        EXPECT_EQ(QFileInfo(shownFile).fileName(), current + QStringLiteral(".html"));
        // Decoded as written: the heading and the title are the dialog's own caption.
        EXPECT_EQ(shownText.section(u'\n', 0, 0).trimmed(), heading(dialog->windowTitle()));
        EXPECT_EQ(shownTitle, heading(dialog->windowTitle()));
        EXPECT_TRUE(shownText.contains(QStringLiteral("Строка скрипта")));

        // Such a dialog only makes new lines: its object is the one picked, here the example's.
        QWidget *object = objectLine ? dialog->findChild<QWidget *>(QStringLiteral("obj1_obj")) : nullptr;
        if (object)
            object->setProperty("Text", example.section(u'.', 0, 0));
        QTest::mouseClick(dialog->b_Ok, Qt::LeftButton);
        EXPECT_EQ(dialog->CommandText, example);
        dialog->hide();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(closeWith(QMessageBox::No));
}

} // namespace

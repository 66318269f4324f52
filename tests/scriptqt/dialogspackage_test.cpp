// The script package Dialogs of the program folder's plugins under the widget host: each window
// is built, answered as a user would (a click, a typed text, a chosen line, the window's close
// box) and the routine gives that answer; the window is gone afterwards.
#include "controls_fixture.h"

#include "platform/files.h"
#include "text/cp1251.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace vrl::script::test {
namespace {

// The package sits in the program's data folder, reached relative to the test data directory; it
// is read as Windows-1251 text.
const QString kPackage = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/plugins/Dialogs/Dialogs.vlnsc");

template <typename T>
T *child(QWidget &form, const char *name)
{
    // A missing child is reported as a test failure naming it, and the null is still returned;
    // click checks for it before clicking.
    T *w = form.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The window as the user sees it, under build/screenshots/scriptqt/.
void screenshot(QWidget &form, const QString &name)
{
    // mkpath creates the screenshot folders on first use, so grab() has somewhere to save.
    const QString path = QStringLiteral(VRL_BUILD_DIR "/screenshots/scriptqt/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
}

void click(QWidget &form, const char *button)
{
    if (auto *b = child<QPushButton>(form, button))
        b->click();
}

class DialogsPackage : public ControlsTest {
protected:
    DialogsPackage()
    {
        form(QStringLiteral("MainForm"));
        // The package runs once per fixture with MainForm already present, so its routines exist
        // in the engine before any call is made.
        run(fromCp1251(readFileBytes(kPackage)));
    }
    // The value the call gives when its window is answered by `act`.
    QString answered(const QString &call, std::function<void(QWidget &)> act)
    {
        // runModal calls this while the script is still inside the call. Caption and prompt are
        // read before act runs, because act closes the dialog.
        host.answerModal = [this, act](QWidget &dialog) {
            shownCaption = dialog.windowTitle();
            if (auto *prompt = dialog.findChild<QLabel *>(QStringLiteral("Prompt")))
                shownPrompt = prompt->text();
            act(dialog);
        };
        // The call's result goes into $ANSWER, where value() can read it once run() returns.
        run(QStringLiteral("$ANSWER = ") + call);
        // Cleared so that modal forms shown by later runs return at once instead of calling a
        // stale action.
        host.answerModal = nullptr;
        // The routine frees its DialogsForm; flushing deferred deletes here removes it before the
        // caller checks #OBJ_EXISTS.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return value(QStringLiteral("$ANSWER"));
    }

    QString shownCaption, shownPrompt;
};

TEST_F(DialogsPackage, EachWindowGivesTheUsersAnswer)
{
    // Closing the window, as the close box does, answers without any button being clicked.
    const auto closeBox = [](QWidget &dialog) { dialog.close(); };
    const struct {
        const char *what;
        QString call;
        std::function<void(QWidget &)> act;
        QString answer;
    } cases[] = {
        {"yes", QStringLiteral("ASK_YES_NO(\"Выход\", \"Закрыть программу?\")"), [](QWidget &d) { click(d, "BtnYes"); },
         QStringLiteral("TRUE")},
        {"no", QStringLiteral("ASK_YES_NO(\"Выход\", \"Закрыть программу?\")"), [](QWidget &d) { click(d, "BtnNo"); },
         QStringLiteral("FALSE")},
        {"question closed", QStringLiteral("ASK_YES_NO(\"Выход\", \"Закрыть программу?\")"), closeBox,
         QStringLiteral("FALSE")},
        {"typed", QStringLiteral("INPUT_TEXT(\"Знакомство\", \"Как вас зовут?\", \"Гость\")"),
         [](QWidget &d) {
             auto *edit = child<QLineEdit>(d, "Edit");
             EXPECT_EQ(edit->text(), QStringLiteral("Гость"));
             edit->setText(QStringLiteral("Мария, 5 лет"));
             click(d, "BtnOk");
         },
         QStringLiteral("Мария, 5 лет")},
        {"typing cancelled", QStringLiteral("INPUT_TEXT(\"Знакомство\", \"Как вас зовут?\", \"Гость\")"),
         [](QWidget &d) {
             child<QLineEdit>(d, "Edit")->setText(QStringLiteral("Мария"));
             click(d, "BtnCancel");
         },
         QStringLiteral("Гость")},
        {"input closed", QStringLiteral("INPUT_TEXT(\"Знакомство\", \"Как вас зовут?\", \"\")"), closeBox, QString()},
        {"chosen with OK", QStringLiteral("CHOOSE_ITEM(\"Цвет\", \"Красный|Зелёный|Синий\")"),
         [](QWidget &d) {
             auto *list = child<QListWidget>(d, "List");
             EXPECT_EQ(list->count(), 3);
             list->setCurrentRow(1);
             click(d, "BtnOk");
         },
         QStringLiteral("Зелёный")},
        {"chosen by a double click", QStringLiteral("CHOOSE_ITEM(\"Цвет\", \"Красный|Зелёный|Синий\")"),
         [](QWidget &d) {
             auto *list = child<QListWidget>(d, "List");
             const QRect row = list->visualItemRect(list->item(2));
             // The press and release select the third row; the double click at the same point then
             // answers without OK being clicked, giving that row's text.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
         },
         QStringLiteral("Синий")},
        {"nothing chosen", QStringLiteral("CHOOSE_ITEM(\"Цвет\", \"Красный|Зелёный|Синий\")"),
         [](QWidget &d) { click(d, "BtnOk"); }, QString()},
        {"choice cancelled", QStringLiteral("CHOOSE_ITEM(\"Цвет\", \"Красный|Зелёный|Синий\")"),
         [](QWidget &d) {
             child<QListWidget>(d, "List")->setCurrentRow(0);
             click(d, "BtnCancel");
         },
         QString()},
    };
    // Each case must show exactly one modal form, named DialogsForm, and leave it gone afterwards;
    // modal is cleared so earlier cases do not count.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        host.modal.clear();
        EXPECT_EQ(answered(c.call, c.act), c.answer);
        EXPECT_EQ(host.modal, QStringList{QStringLiteral("DialogsForm")});
        EXPECT_EQ(value(QStringLiteral("#OBJ_EXISTS(DialogsForm)")), QStringLiteral("FALSE"));
    }
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
}

TEST_F(DialogsPackage, WindowsShowTheirCaptionPromptAndTextAsTheUserSeesThem)
{
    answered(QStringLiteral("ASK_YES_NO(\"Выход\", \"Закрыть программу?\")"), [](QWidget &d) {
        EXPECT_EQ(child<QPushButton>(d, "BtnYes")->text(), QStringLiteral("Да"));
        EXPECT_EQ(child<QPushButton>(d, "BtnNo")->text(), QStringLiteral("Нет"));
        screenshot(d, QStringLiteral("dialogs-ask.png"));
        click(d, "BtnNo");
    });
    EXPECT_EQ(shownCaption, QStringLiteral("Выход"));
    EXPECT_EQ(shownPrompt, QStringLiteral("Закрыть программу?"));

    // The text holds CR LF between its lines; the memo must show exactly two lines when split on
    // line feeds.
    run(QStringLiteral("$LICENCE = \"Строка 1\" . #CHR(13) . #CHR(10) . \"Строка 2\""));
    answered(QStringLiteral("SHOW_TEXT(\"Лицензия\", $LICENCE)"), [](QWidget &d) {
        auto *memo = child<QPlainTextEdit>(d, "Memo");
        EXPECT_EQ(memo->toPlainText().split(u'\n'), (QStringList{QStringLiteral("Строка 1"), QStringLiteral("Строка 2")}));
        EXPECT_TRUE(memo->isReadOnly());
        screenshot(d, QStringLiteral("dialogs-text.png"));
        click(d, "BtnClose");
    });
    EXPECT_EQ(shownCaption, QStringLiteral("Лицензия"));

    answered(QStringLiteral("INPUT_TEXT(\"Знакомство\", \"Как вас зовут?\", \"Гость\")"), [](QWidget &d) {
        screenshot(d, QStringLiteral("dialogs-input.png"));
        click(d, "BtnCancel");
    });
    EXPECT_EQ(shownPrompt, QStringLiteral("Как вас зовут?"));
    answered(QStringLiteral("CHOOSE_ITEM(\"Цвет\", \"Красный|Зелёный|Синий\")"), [](QWidget &d) {
        child<QListWidget>(d, "List")->setCurrentRow(1);
        screenshot(d, QStringLiteral("dialogs-choose.png"));
        click(d, "BtnCancel");
    });
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
}

} // namespace
} // namespace vrl::script::test

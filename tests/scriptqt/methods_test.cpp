// Control operations called by name from scripts: each on a control of its kind and on one of
// another kind (which it leaves alone), deferred destruction, and the files they read and write.
#include "controls_fixture.h"

#include "objects/vlnimage.h"
#include "objects/vlnvideo.h"
#include "platform/files.h"
#include "script/engine.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vrl::script::test {
namespace {

// Items of a list as "a,b*,c", where a star marks a selected row; combo items and memo lines are
// comma-joined without marks, and any other widget gives an empty string.
QString itemsOf(QWidget *w)
{
    if (auto *list = qobject_cast<QListWidget *>(w)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text() + (list->item(i)->isSelected() ? QStringLiteral("*") : QString());
        return items.join(u',');
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items.join(u',');
    }
    if (auto *memo = qobject_cast<QTextEdit *>(w))
        return memo->toPlainText().split(u'\n').join(u',');
    return {};
}

// What an operation may change, as one text.
QString stateOf(QWidget *w)
{
    // A line edit reports its text with the selected part in brackets, for example "hello" with
    // "he" selected gives "hello[he]". Other widgets report their Caption, which is empty where no
    // such property exists.
    QString text = w->property("Caption").toString();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        text = edit->text() + u'[' + edit->selectedText() + u']';
    // The two-argument arg fills %1 and %2 together, and each later arg fills the lowest remaining
    // marker, %3 to %6 in turn.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(text, itemsOf(w))
        .arg(w->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"))
        .arg(w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
        .arg(w->property("FileIndex").toInt())
        .arg(w->property("Operations").toStringList().join(u','));
}

class MethodsTest : public ControlsTest {
protected:
    // Holds the pictures and files these tests read and write; it is removed with the fixture.
    QTemporaryDir temp;
};

TEST_F(MethodsTest, EachOperationActsOnItsKindOfControlAndLeavesOthersAlone)
{
    ASSERT_TRUE(temp.isValid());
    // Three pictures, p0 to p2, give FileIndex the range 0 to 2. From 0, LASTIMAGE gives 2,
    // NEXTIMAGE gives 1 and BACKIMAGE wraps to 2; from 2, FIRSTIMAGE gives 0.
    for (int i = 0; i < 3; ++i) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(temp.filePath(QStringLiteral("p%1.png").arg(i))));
    }
    // SETDATE writes today's date in the user's short format into the caption, so that text is the
    // expected caption.
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    struct Row {
        const char *call;        // the method and its arguments as a script writes them
        const char *rightClass;  // nullptr: the form
        std::function<void(QWidget *)> prepare;
        QString expected;        // the state of the right control afterwards
        const char *wrongClass;  // a control the operation does not fit
    };
    // Selects the first two characters: with "hello", CLEARSELECTED and CUT both leave "llo" with
    // nothing selected.
    const auto editWith = [](const char *text) {
        return [text](QWidget *w) {
            auto *e = static_cast<QLineEdit *>(w);
            e->setText(QLatin1String(text));
            e->setSelection(0, 2);
        };
    };
    // Three items with only b selected, in multi-select mode so SELECTALL can select every row.
    // ADD and INSERT keep that selection, as in "a,b*,c,d".
    const auto listWith = [](QWidget *w) {
        auto *l = static_cast<QListWidget *>(w);
        l->setProperty("MultiSelect", true);
        l->setProperty("Items", QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        l->item(1)->setSelected(true);
    };
    const auto none = [](QWidget *) {};
    const QString picFolder = temp.path();
    const Row rows[] = {
        {"SHOW", "TVLNLabel", [](QWidget *w) { w->setProperty("Visible", false); }, "Target||shown|enabled|0|", nullptr},
        {"HIDE", "TVLNLabel", none, "Target||hidden|enabled|0|", nullptr},
        {"DISABLE", "TVLNLabel", none, "Target||shown|disabled|0|", nullptr},
        {"ENABLE", "TVLNLabel", [](QWidget *w) { w->setEnabled(false); }, "Target||shown|enabled|0|", nullptr},
        {"SETDATE", "TVLNLabel", none, today + "||shown|enabled|0|", "TVLNImage"},
        {"CLEAR", "TVLNEdit", editWith("hello"), "[]||shown|enabled|0|", "TVLNList"},
        {"SELECTALL", "TVLNEdit", editWith("hello"), "hello[hello]||shown|enabled|0|", "TVLNLabel"},
        {"SELECTALL", "TVLNList", listWith, "|a*,b*,c*|shown|enabled|0|", "TVLNLabel"},
        {"CLEARSELECTION", "TVLNList", listWith, "|a,b,c|shown|enabled|0|", "TVLNLabel"},
        {"CLEARSELECTED", "TVLNEdit", editWith("hello"), "llo[]||shown|enabled|0|", "TVLNLabel"},
        {"DELETESELECTED", "TVLNList", listWith, "|a,c|shown|enabled|0|", "TVLNEdit"},
        {"DELETESELECTED", "TVLNCombo",
         [](QWidget *w) {
             static_cast<QComboBox *>(w)->addItems({QStringLiteral("x"), QStringLiteral("y")});
             static_cast<QComboBox *>(w)->setCurrentIndex(0);
         },
         "|y|shown|enabled|0|", "TVLNEdit"},
        {"ADD(\"d\")", "TVLNList", listWith, "|a,b*,c,d|shown|enabled|0|", "TVLNLabel"},
        {"INSERT(0, \"z\" . \"!\")", "TVLNList", listWith, "|z!,a,b*,c|shown|enabled|0|", "TVLNLabel"},
        {"ADD(\"second\")", "TVLNMemo", [](QWidget *w) { static_cast<QTextEdit *>(w)->setPlainText(QStringLiteral("first")); },
         "|first,second|shown|enabled|0|", "TVLNLabel"},
        {"LASTIMAGE", "TVLNImage", [picFolder](QWidget *w) { w->setProperty("PicPath", picFolder); },
         "||shown|enabled|2|", "TVLNLabel"},
        {"NEXTIMAGE", "TVLNImage", [picFolder](QWidget *w) { w->setProperty("PicPath", picFolder); },
         "||shown|enabled|1|", "TVLNLabel"},
        {"BACKIMAGE", "TVLNImage", [picFolder](QWidget *w) { w->setProperty("PicPath", picFolder); },
         "||shown|enabled|2|", "TVLNLabel"},
        {"FIRSTIMAGE", "TVLNImage",
         [picFolder](QWidget *w) {
             w->setProperty("PicPath", picFolder);
             w->setProperty("FileIndex", 2);
         },
         "||shown|enabled|0|", "TVLNLabel"},
        {"CUT", "TVLNEdit", editWith("hello"), "llo[]||shown|enabled|0|", "TVLNLabel"},
        {"CLOSE", nullptr, none, "||hidden|enabled|0|", "TVLNLabel"},
        {"RELEASE", nullptr, none, "||hidden|enabled|0|", "TVLNLabel"},
        {"GOBACK", "TVLNBrowser", none, "Target||shown|enabled|0|GOBACK", "TVLNLabel"},
        {"GOFORWORD", "TVLNBrowser", none, "Target||shown|enabled|0|GOFORWORD", "TVLNLabel"},
        {"SHOWMODAL", nullptr, none, "||shown|enabled|0|", "TVLNLabel"},
        {"NOSUCHMETHOD", "TVLNLabel", none, "Target||shown|enabled|0|", nullptr},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.call);
        // Each row gets a fresh form (Form1, Form2, …), so the names Target and Wrong never clash
        // across rows.
        QWidget *f = form(QStringLiteral("Form%1").arg(++n));
        // Rows with no class act on the form itself, found by its own name in the script.
        QWidget *right = row.rightClass ? object(f, QLatin1String(row.rightClass), QStringLiteral("Target")) : f;
        // Only classes that publish Caption get one; the plain form widget has none, so its state
        // begins with an empty text.
        if (right->metaObject()->indexOfProperty("Caption") >= 0)
            right->setProperty("Caption", QStringLiteral("Target"));
        row.prepare(right);
        QWidget *wrong = row.wrongClass ? object(f, QLatin1String(row.wrongClass), QStringLiteral("Wrong"), QRect(10, 60, 100, 30))
                                        : nullptr;
        const QString wrongBefore = wrong ? stateOf(wrong) : QString();
        host.modal.clear();
        const QString method = QString::fromUtf8(row.call);
        // The same method text is applied to the right control and to Wrong. The row passes only
        // with no recorded error and with Wrong's state unchanged.
        run(QStringLiteral("$R = #FIND_OBJECT('%1')\n$R.%2\n$W = #FIND_OBJECT('%3.Wrong')\n$W.%2")
                .arg(row.rightClass ? f->objectName() + QStringLiteral(".Target") : f->objectName(), method,
                     f->objectName()));
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
        EXPECT_EQ(stateOf(right), row.expected);
        if (wrong) {
            EXPECT_EQ(stateOf(wrong), wrongBefore);
        }
        // SHOWMODAL goes through the host's runModal, which records the form's name and returns at
        // once because answerModal is unset.
        if (method == QLatin1String("SHOWMODAL")) {
            EXPECT_EQ(host.modal, QStringList{f->objectName()});
        }
    }
}

TEST_F(MethodsTest, ZOrderAlignmentAndEditingOperations)
{
    QWidget *f = form(QStringLiteral("Main"));
    QWidget *first = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("First"));
    QWidget *second = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("Second"));
    run(QStringLiteral("FIRST.BRINGTOFRONT"));
    // BRINGTOFRONT moves the label to the end of the form's child list, the place Qt paints last
    // and so on top.
    EXPECT_EQ(f->children().indexOf(first), f->children().size() - 1);
    run(QStringLiteral("FIRST.SENDTOBACK"));
    EXPECT_LT(f->children().indexOf(first), f->children().indexOf(second));

    // Now and later: a repaint paints at once, an invalidate when the loop comes round.
    int paints = 0;
    struct PaintCounter : QObject {
        int &count;
        explicit PaintCounter(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Only Paint events are counted; returning false lets every event still reach the
            // label.
            count += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter(paints);
    // Paints still pending from showing the form are handled before the filter goes in, so they
    // are not counted.
    QCoreApplication::processEvents();
    first->installEventFilter(&counter);
    run(QStringLiteral("FIRST.REPAINT"));
    // REPAINT paints within the run, so the count is already 1 when run() returns.
    EXPECT_EQ(paints, 1);
    run(QStringLiteral("FIRST.INVALIDATE"));
    // INVALIDATE only schedules a paint, so the count stays at 1 until the event loop turns.
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(waitUntil([&paints] { return paints == 2; }, "the invalidated form's paint"));

    // The form needs a layout for DISABLEALIGN and ENABLEALIGN to switch.
    auto *layout = new QVBoxLayout(f);
    run(QStringLiteral("MAIN.DISABLEALIGN"));
    EXPECT_FALSE(layout->isEnabled());
    run(QStringLiteral("MAIN.ENABLEALIGN"));
    EXPECT_TRUE(layout->isEnabled());

    auto *edit = object<QLineEdit>(f, QStringLiteral("TVLNEdit"), QStringLiteral("Edit1"));
    edit->setText(QStringLiteral("hello"));
    // Selecting "hell" means COPY and then CUT put "hell" on the clipboard and leave "o". Two
    // pastes at the cursor then give "hell"+"hell"+"o", which is "hellhello", and UNDO takes back
    // the second paste to leave "hello".
    edit->setSelection(0, 4);
    run(QStringLiteral("EDIT1.COPY\nEDIT1.CUT"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hell"));
    EXPECT_EQ(edit->text(), QStringLiteral("o"));
    run(QStringLiteral("EDIT1.PASTE\nEDIT1.PASTE"));
    EXPECT_EQ(edit->text(), QStringLiteral("hellhello"));
    run(QStringLiteral("EDIT1.UNDO"));
    EXPECT_EQ(edit->text(), QStringLiteral("hello"));
    run(QStringLiteral("EDIT1.CLEARUNDO"));
    EXPECT_FALSE(edit->isUndoAvailable());
    EXPECT_EQ(edit->text(), QStringLiteral("hello"));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
}

TEST_F(MethodsTest, TimeAndDateGoToTheTextInTheUsersShortFormats)
{
    QWidget *f = form(QStringLiteral("Main"));
    QWidget *label = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    auto *edit = object<QLineEdit>(f, QStringLiteral("TVLNEdit"), QStringLiteral("Edit1"));
    // The times before and after the run bracket SETTIME; the caption may match either one if the
    // minute changes during the run.
    const QDateTime before = QDateTime::currentDateTime();
    run(QStringLiteral("LABEL1.SETTIME\nEDIT1.SETDATETIME"));
    const QDateTime after = QDateTime::currentDateTime();
    const QString caption = label->property("Caption").toString();
    EXPECT_TRUE(caption == QLocale().toString(before.time(), QLocale::ShortFormat)
                || caption == QLocale().toString(after.time(), QLocale::ShortFormat))
        << caption.toStdString();
    EXPECT_TRUE(edit->text() == QLocale().toString(before, QLocale::ShortFormat)
                || edit->text() == QLocale().toString(after, QLocale::ShortFormat))
        << edit->text().toStdString();
}

TEST_F(MethodsTest, JumpStaysInsideTheParentAndUsesZeroWhereThereIsNoRoom)
{
    // The form is 200 by 100. JUMP places Small, 50 by 20, with x below 150 and y below 80. Wide,
    // 300 pixels across, has no room, so its x is 0; y stays below 80 for both.
    QWidget *f = form(QStringLiteral("Main"), QSize(200, 100));
    QWidget *small = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("Small"), QRect(0, 0, 50, 20));
    QWidget *wide = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("Wide"), QRect(30, 30, 300, 20));
    // Jumps are random, so fifty runs are made; each run must keep both labels inside the form.
    for (int i = 0; i < 50; ++i) {
        run(QStringLiteral("SMALL.JUMP\nWIDE.JUMP"));
        ASSERT_GE(small->x(), 0);
        ASSERT_LT(small->x(), 150);
        ASSERT_GE(small->y(), 0);
        ASSERT_LT(small->y(), 80);
        ASSERT_EQ(wide->x(), 0);   // wider than its parent
        ASSERT_LT(wide->y(), 80);
    }
}

TEST_F(MethodsTest, FilesAreReadAsWindows1251AndWrittenFromEditsListsAndMemos)
{
    ASSERT_TRUE(temp.isValid());
    QWidget *f = form(QStringLiteral("Main"));
    auto *edit = object<QLineEdit>(f, QStringLiteral("TVLNEdit"), QStringLiteral("Edit1"));
    auto *list = object<QListWidget>(f, QStringLiteral("TVLNList"), QStringLiteral("List1"));
    auto *memo = object<QTextEdit>(f, QStringLiteral("TVLNMemo"), QStringLiteral("Memo1"));
    QDir(temp.path()).mkdir(QStringLiteral("sub"));
    // The input is written as Windows-1251 bytes, so reading it back as "Привет, мир" shows
    // LOADFROMFILE decodes that code page.
    writeFileAtomically(temp.filePath(QStringLiteral("sub/in.txt")), toCp1251(QStringLiteral("Привет, мир")));
    list->setProperty("Items", QStringList{QStringLiteral("один"), QStringLiteral("two")});
    memo->setPlainText(QStringLiteral("строка\nline"));
    // Operations with arguments are called on variables; paths with "\" are accepted.
    const QString dir = QString(temp.path()).replace(u'/', u'\\');
    const QString variables = QStringLiteral("$E = #FIND_OBJECT('Edit1')\n$L = #FIND_OBJECT('List1')\n$M = #FIND_OBJECT('Memo1')\n");
    run(variables
        + QStringLiteral("$E.LOADFROMFILE(\"%1\\sub\\in.txt\")\n$E.SAVETOFILE(\"%1\\edit.txt\")\n"
                         "$L.SAVETOFILE(\"%1\\list.txt\")\n$M.SAVETOFILE(\"%1\\memo.txt\")\n"
                         "$M.LOADFROMFILE(\"%1\\sub\\in.txt\")\n$L.LOADFROMFILE(\"%1\\sub\\in.txt\")")
              .arg(dir));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
    EXPECT_EQ(edit->text(), QStringLiteral("Привет, мир"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Привет, мир"));
    // After loading, the list still holds its two items.
    EXPECT_EQ(list->count(), 2);   // a list box loads nothing
    EXPECT_EQ(readFileBytes(temp.filePath(QStringLiteral("edit.txt"))), toCp1251(QStringLiteral("Привет, мир")));
    // Saved lines of lists and memos each end in CR LF, the last one included, and are written as
    // Windows-1251.
    EXPECT_EQ(readFileBytes(temp.filePath(QStringLiteral("list.txt"))), toCp1251(QStringLiteral("один\r\ntwo\r\n")));
    EXPECT_EQ(readFileBytes(temp.filePath(QStringLiteral("memo.txt"))), toCp1251(QStringLiteral("строка\r\nline\r\n")));

    edit->clear();
    // This run makes two errors: loading a missing file, and INSERT at 9 into a two-item list.
    // Saving an empty edit creates no file and adds no error.
    run(variables
        + QStringLiteral("$E.SAVETOFILE(\"%1\\empty.txt\")\n$E.LOADFROMFILE(\"%1\\missing.txt\")\n$L.INSERT(9, \"x\")").arg(dir));
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("empty.txt"))));   // nothing for an empty text
    QWidget *label = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    label->setProperty("Caption", QStringLiteral("words"));
    run(QStringLiteral("$C = #FIND_OBJECT('Label1')\n$C.SAVETOFILE(\"%1\\label.txt\")").arg(dir));
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("label.txt"))));   // a label saves nothing
    // Saving from a label adds no third error, so exactly these two are recorded.
    ASSERT_EQ(host.errors.size(), 2);
    EXPECT_TRUE(host.errors.at(0).contains(QStringLiteral("missing.txt"))) << host.errors.at(0).toStdString();
    EXPECT_EQ(host.errors.at(1), QStringLiteral("List index out of bounds (9)"));
}

TEST_F(MethodsTest, AControlFreedByItsOwnScriptGoesWhenTheScriptReturns)
{
    QWidget *f = form(QStringLiteral("Main"));
    // QPointers become null when the widgets are deleted, which is how deletion is observed.
    QPointer<QWidget> button = object(f, QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    QPointer<QWidget> other = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("Other"));
    controls().BindEventScript(other, QStringLiteral("message('other destroyed')"), QStringLiteral("ONDESTROY"));
    controls().BindEventScript(button, QStringLiteral("message('button destroyed')"), QStringLiteral("ONDESTROY"));
    // OTHER.FREE deletes Other at once, since no script of Other is running. $THIS.DESTROY on the
    // running button hides it and runs its ONDESTROY at once. After that, $THIS and $ME both count
    // as unassigned, and each use adds an error. Because errors are answered with Ignore, the
    // script goes on to its last line.
    controls().BindEventScript(button,
                               QStringLiteral("$ME = $THIS\nOTHER.FREE\nmessage(#OBJ_EXISTS(OTHER))\n$THIS.DESTROY\n"
                                              "message($THIS.CAPTION)\nmessage(#OBJ_EXISTS(BUTTON1))\n$ME.CAPTION = 'x'\n"
                                              "message('still running')"),
                               QStringLiteral("ONCLICK"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(other.isNull());   // not running: gone at once
    ASSERT_FALSE(button.isNull());
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("other destroyed"), QStringLiteral("FALSE"),
                                          QStringLiteral("button destroyed"), QStringLiteral("FALSE"),
                                          QStringLiteral("still running")}));
    EXPECT_EQ(host.errors, (QStringList{QStringLiteral("$THIS.CAPTION - this object is not assigned!"),
                                        QStringLiteral("$ME - this object is not assigned!")}));
    // The button's deletion waits for deferred deletes; once they run, the form has no components
    // left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button.isNull());
    EXPECT_TRUE(controls().components(f).isEmpty());
}

TEST_F(MethodsTest, AFormClosedOrReleasedByItsOwnScriptGoesAfterIt)
{
    QWidget *main = form(QStringLiteral("Main"));
    QPointer<QWidget> dialog = form(QStringLiteral("Dialog"));
    QWidget *close = object(dialog, QStringLiteral("TVLNButton"), QStringLiteral("CloseIt"));
    QWidget *release = object(dialog, QStringLiteral("TVLNButton"), QStringLiteral("ReleaseIt"), QRect(10, 50, 100, 30));
    controls().BindEventScript(close, QStringLiteral("DIALOG.CLOSE\nmessage(DIALOG.VISIBLE)"), QStringLiteral("ONCLICK"));
    controls().BindEventScript(release, QStringLiteral("DIALOG.RELEASE\nmessage(#OBJ_EXISTS(DIALOG))"), QStringLiteral("ONCLICK"));
    // CLOSE inside the click script leaves the dialog visible until the script ends; the hide
    // happens when events are next processed.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("TRUE")});   // still shown while the script runs
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isHidden());

    dialog->show();
    // RELEASE removes the form from the host's list at once, so it is no longer found by name, but
    // the widget is deleted only with the deferred deletes.
    QTest::mouseClick(release, Qt::LeftButton);
    EXPECT_EQ(host.messages.last(), QStringLiteral("FALSE"));   // the freed form is found no more
    EXPECT_EQ(controls().FindFormByName(QStringLiteral("Dialog")), nullptr);
    ASSERT_FALSE(dialog.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(controls().forms(), QList<QWidget *>{main});
}

// One second of silence as a WAV file (8 kHz, 8-bit mono).
QByteArray silentWave()
{
    // 8000 bytes at 0x80, the mid level of unsigned 8-bit PCM, make one second of silence at 8000
    // samples per second.
    QByteArray data(8000, char(0x80));
    QByteArray wave("RIFF");
    // Both writers append their value little-endian, one byte at a time, as RIFF requires.
    const auto u32 = [&wave](quint32 v) { for (int i = 0; i < 4; ++i) wave.append(char((v >> (8 * i)) & 0xFF)); };
    const auto u16 = [&wave](quint16 v) { wave.append(char(v & 0xFF)).append(char(v >> 8)); };
    // The RIFF size excludes the first 8 bytes: 44 header bytes plus 8000 data bytes, minus 8, is
    // 36 + 8000.
    u32(36 + quint32(data.size()));
    wave.append("WAVEfmt ");
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(8000);   // samples per second
    u32(8000);   // bytes per second
    // One byte per sample frame for one channel of 8-bit samples.
    u16(1);
    // Bits per sample.
    u16(8);
    wave.append("data");
    u32(quint32(data.size()));
    return wave + data;
}

TEST_F(MethodsTest, TheVideosPublishedMethodsDriveItsPlayerAndStopAndClearStillServeTheOthers)
{
    ASSERT_TRUE(temp.isValid());
    writeFileAtomically(temp.filePath(QStringLiteral("clip.wav")), silentWave());
    QWidget *f = form(QStringLiteral("Main"));
    auto *video = object<TVLNVideo>(f, QStringLiteral("TVLNVideo"), QStringLiteral("Video_1"), QRect(10, 10, 160, 120));
    ASSERT_NE(video, nullptr);
    video->setProperty("ResFile", temp.filePath(QStringLiteral("clip.wav")));
    // Active is off so loading does not start playback; the player is then awaited until the clip
    // has loaded.
    video->setProperty("Active", false);
    ASSERT_TRUE(waitUntil([video] { return video->player()->mediaStatus() == QMediaPlayer::LoadedMedia; }, "the clip to load"));

    // PLAY turns Active on and gives the video a surface; STOP removes the surface but keeps the
    // source.
    run(QStringLiteral("MAIN.VIDEO_1.PLAY"));
    EXPECT_TRUE(video->property("Active").toBool());
    EXPECT_NE(video->videoSurface(), nullptr);
    EXPECT_EQ(video->player()->playbackState(), QMediaPlayer::PlayingState);
    run(QStringLiteral("MAIN.VIDEO_1.PAUSE"));
    EXPECT_EQ(video->player()->playbackState(), QMediaPlayer::PausedState);
    run(QStringLiteral("MAIN.VIDEO_1.STOP"));
    EXPECT_EQ(video->player()->playbackState(), QMediaPlayer::StoppedState);
    EXPECT_EQ(video->videoSurface(), nullptr);
    EXPECT_FALSE(video->player()->source().isEmpty());
    // CLEAR right after PLAY empties the player's source and removes the surface, while ResFile
    // keeps the path.
    run(QStringLiteral("MAIN.VIDEO_1.PLAY\nMAIN.VIDEO_1.CLEAR"));
    EXPECT_TRUE(video->player()->source().isEmpty());
    EXPECT_EQ(video->videoSurface(), nullptr);
    // The path stays stored.
    EXPECT_EQ(video->property("ResFile").toString(), temp.filePath(QStringLiteral("clip.wav")));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();

    // CLEAR still empties an edit, STOP still reaches a browser.
    auto *edit = object<QLineEdit>(f, QStringLiteral("TVLNEdit"), QStringLiteral("Edit1"), QRect(10, 140, 100, 24));
    edit->setText(QStringLiteral("text"));
    QWidget *browser = object(f, QStringLiteral("TVLNBrowser"), QStringLiteral("Web1"), QRect(200, 10, 100, 100));
    // The video's CLEAR and STOP must not take over the other classes: the edit is emptied, and
    // the browser records STOP in its Operations property.
    run(QStringLiteral("MAIN.EDIT1.CLEAR\nMAIN.WEB1.STOP"));
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(browser->property("Operations").toStringList(), QStringList{QStringLiteral("STOP")});
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
}

} // namespace
} // namespace vrl::script::test

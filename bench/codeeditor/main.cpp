// The code editor in one run, offscreen:
//   (a) opening a 20,000-line script (the text loaded and every line highlighted) against
//       the same text in a plain QPlainTextEdit, ratio at most 3; a keystroke in line 10,000
//       re-highlighting in under 5 ms.
//   (b) the event editor's ShowEditor of 1,000 lines against a 60-section catalogue against
//       filling the same list with the same lines without matching, ratio at most 4; and
//       10,000 lines within 12 times the time of 1,000.
// Exit 0 when every target holds.
#include "common/editorservices.h"
#include "platform/files.h"
#include "scripteditors/actioncatalogue.h"
#include "scripteditors/codeeditor.h"
#include "scripteditors/easyeditor.h"
#include "scripteditors/scripttextedit.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>

namespace {

// The main window as far as the editor needs it: an empty surface.
class NoServices : public vrl::EditorServices {
public:
    void SetActionNull() override {}
    void SetAction() override {}
    void BringSurfaceToFront() override {}
    QList<QObject *> SurfaceUserObjects() override { return {}; }
    QObject *FindSurfaceComponent(const QString &) override { return nullptr; }
    void SetProp() override {}
    QString PickObject() override { return {}; }
    void ShowUserActions() override {}
    void SaveSurfaceObjects() override {}
    QStringList ProjectFormNames() override { return {}; }
    int SelectedFormIndex() override { return -1; }
    void SplashStatus(const QString &) override {}
    QObject *SelectedSurfaceObject() override { return nullptr; }
    QList<QIcon> ResourceIcons() override { return {}; }
    QMenu *ResourcePopup() override { return nullptr; }
    std::optional<QString> PickPicture() override { return std::nullopt; }
    QString PickValue() override { return {}; }
    QString PickProperty() override { return {}; }
    void ShowHelp(const QString &) override {}
};

// Every kind of stretch the highlighter knows, repeated to the wanted length.
const char *const block[] = {
    "/* block %1: shows the time",
    "   and counts the clicks */",
    "If ($count%1 > 10)",
    "{",
    "  $text = \"Now \" . $TIME$ . ' clicks'   // the message",
    "  Message($text, mtInfo)",
    "  CopyFile(\"C:\\a%1.txt\",\"D:\\b.txt\",tcStream)",
    "}",
    "else",
    "  $count%1 = $count%1 + 1",
    "while ($i < 5) { $i = $i + 1 }",
    "Button_1.Caption = \"Caption %1\"",
};

QStringList makeScript(int lineCount)
{
    QStringList lines;
    lines.reserve(lineCount);
    const int blockSize = int(std::size(block));
    for (int i = 0; lines.size() < lineCount; ++i)
        lines << QString::fromLatin1(block[i % blockSize]).replace(QLatin1String("%1"), QString::number(i / blockSize));
    return lines;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A catalogue of 60 sections of the kinds Actions.ini holds: calls, object methods, property
// and variable assignments, comments and bare commands.
QString makeCatalogue()
{
    QString text;
    const auto section = [&text](const QString &name, const QString &mask, const QString &form, const QString &cap,
                                 const QString &sub) {
        text += QStringLiteral("[%1]\r\nMask=%2\r\nForm=%3\r\nCap=%4\r\nSub=%5\r\n\r\n").arg(name, mask, form, cap, sub);
    };
    section(QStringLiteral("SetVar"), QStringLiteral("^\\$[^=]*="), QStringLiteral("f_SetVar"),
            QStringLiteral("Переменная $pr1$"), QStringLiteral("= $pr2$"));
    section(QStringLiteral("SetProp"), QStringLiteral("^[^$=(/][^=(]*\\.[^=(]*="), QStringLiteral("f_SetProp"),
            QStringLiteral("Свойство $pr1$"), QStringLiteral("= $pr2$"));
    for (int i = 0; i < 6; ++i)
        section(QStringLiteral("Prop%1").arg(i), QStringLiteral("^[^$=(/][^=(]*\\.PROP%1=").arg(i),
                QStringLiteral("f_Prop%1").arg(i), QStringLiteral("Свойство %1 $obj$").arg(i), QStringLiteral("$pr2$"));
    for (int i = 0; i < 40; ++i)
        section(QStringLiteral("Call%1").arg(i), QStringLiteral("^CALL%1\\(").arg(i), QStringLiteral("f_Call%1").arg(i),
                QStringLiteral("Команда %1 $pr1$").arg(i), QStringLiteral("$pr2$ -> $pr3$"));
    for (int i = 0; i < 10; ++i)
        section(QStringLiteral("Method%1").arg(i), QStringLiteral("^[^$=(/][^=(]*\\.METHOD%1$").arg(i),
                QStringLiteral("OBJ"), QStringLiteral("Метод %1").arg(i), QStringLiteral("$obj$"));
    section(QStringLiteral("Comment"), QStringLiteral("^//"), QStringLiteral("f_Comment"), QStringLiteral("Комментарий"),
            QStringLiteral("$params$"));
    section(QStringLiteral("Close"), QStringLiteral("^CLOSE$"), QString(), QStringLiteral("Закрыть"), QStringLiteral("$params$"));
    return text;
}

// Event-script lines of every kind, most of them matched, some by no section.
QStringList makeEventScript(int lineCount)
{
    QStringList lines;
    lines.reserve(lineCount);
    for (int i = 0; lines.size() < lineCount; ++i) {
        switch (i % 8) {
        case 0: lines << QStringLiteral("Call%1(`C:\\a%2.txt`,`D:\\b.txt`,tcStream)").arg(i % 40).arg(i); break;
        case 1: lines << QStringLiteral("Image_%1.Method%2").arg(i).arg(i % 10); break;
        case 2: lines << QStringLiteral("$count%1=$count%1+1").arg(i); break;
        case 3: lines << QStringLiteral("Button_%1.Prop%2=`text %1`").arg(i).arg(i % 6); break;
        case 4: lines << QStringLiteral("// step %1").arg(i); break;
        case 5: lines << QStringLiteral("Call%1(Label_%2,5)").arg(39 - i % 40).arg(i); break;
        case 6: lines << QStringLiteral("Unknown%1(1,2)").arg(i); break;
        default: lines << QStringLiteral("Close"); break;
        }
    }
    return lines;
}

// Best of three: ShowEditor of the lines, and the same list filled with them unmatched.
std::pair<double, double> timeShowEditor(vrl::TEasyEditor &editor, const QStringList &script)
{
    double ours = 1e300, peer = 1e300;
    for (int run = 0; run < 3; ++run) {
        QStringList lines = script;
        QElapsedTimer timer;
        timer.start();
        editor.ShowEditor(lines, false);
        QApplication::processEvents();
        ours = std::min(ours, msSince(timer));

        timer.restart();
        editor.L->clear();
        QList<QTreeWidgetItem *> items;
        items.reserve(script.size());
        for (const QString &line : script)
            items << new QTreeWidgetItem(QStringList{line, line});
        editor.L->addTopLevelItems(items);
        QApplication::processEvents();
        peer = std::min(peer, msSince(timer));
    }
    return {ours, peer};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kLines = 20000;
    QStringList script = makeScript(kLines);
    const QString text = script.join(u'\n');

    NoServices services;
    vrl::TCodEdit editor(&services);
    QPlainTextEdit plain;
    plain.resize(editor.size());
    editor.show();
    plain.show();
    QApplication::processEvents();

    // (a) Opening: best of three. The code editor reads its list when it is shown.
    double ours = 1e300, peer = 1e300;
    for (int run = 0; run < 3; ++run) {
        editor.hide();
        editor.Code = &script;
        QElapsedTimer timer;
        timer.start();
        editor.show();
        QApplication::processEvents();
        ours = std::min(ours, msSince(timer));

        plain.clear();
        timer.restart();
        plain.setPlainText(text);
        QApplication::processEvents();
        peer = std::min(peer, msSince(timer));
    }
    const QTextBlock last = editor.SynEdit1->document()->lastBlock();
    if (editor.SynEdit1->blockCount() != kLines || last.layout()->formats().isEmpty()) {
        std::printf("the script was not loaded and highlighted to its last line\n");
        return 1;
    }
    const double ratio = ours / peer;

    // A keystroke in line 10,000: the key through the editor, its line highlighted again.
    QTextCursor cursor(editor.SynEdit1->document()->findBlockByNumber(kLines / 2 - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.SynEdit1->setTextCursor(cursor);
    editor.SynEdit1->setFocus();
    constexpr int kKeys = 20;
    double slowest = 0;
    for (int k = 0; k < kKeys; ++k) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor.SynEdit1, k % 2 ? Qt::Key_X : Qt::Key_Space);
        slowest = std::max(slowest, msSince(timer));
    }

    std::printf("open %d lines, code editor:    %8.2f ms\n", kLines, ours);
    std::printf("open %d lines, QPlainTextEdit: %8.2f ms\n", kLines, peer);
    std::printf("ratio code editor / QPlainTextEdit: %6.2f (limit 3)\n", ratio);
    std::printf("keystroke in line %d, slowest of %d: %6.3f ms (limit 5)\n", kLines / 2, kKeys, slowest);

    // (b) The event editor on a 60-section catalogue.
    QTemporaryDir dir;
    const QString catalogueFile = dir.filePath(QStringLiteral("Actions.ini"));
    vrl::writeFileAtomically(catalogueFile, vrl::toCp1251(makeCatalogue()));
    const vrl::ActionCatalogue catalogue = vrl::ActionCatalogue::load(catalogueFile);
    if (catalogue.sections().size() != 60 || !catalogue.errors().isEmpty()) {
        std::printf("the catalogue has %d sections, %d broken\n", int(catalogue.sections().size()),
                    int(catalogue.errors().size()));
        return 1;
    }
    vrl::TEasyEditor easy(&services, catalogue);
    easy.show();
    QApplication::processEvents();
    // Every line but the unknown ones (one in eight) has its section.
    QStringList events = makeEventScript(1000);
    easy.ShowEditor(events, false);
    int unmatched = 0;
    for (int i = 0; i < easy.L->topLevelItemCount(); ++i)
        unmatched += easy.L->topLevelItem(i)->text(0) == QLatin1String("Line: ");
    if (easy.L->topLevelItemCount() != 1000 || unmatched != 125) {
        std::printf("ShowEditor gave %d rows, %d unmatched\n", easy.L->topLevelItemCount(), unmatched);
        return 1;
    }
    const auto [show1k, fill1k] = timeShowEditor(easy, makeEventScript(1000));
    const auto [show10k, fill10k] = timeShowEditor(easy, makeEventScript(10000));
    const double showRatio = show1k / fill1k;
    const double growth = show10k / show1k;
    std::printf("ShowEditor 1,000 lines:              %8.2f ms\n", show1k);
    std::printf("the same list without matching:      %8.2f ms\n", fill1k);
    std::printf("ratio ShowEditor / plain fill:       %6.2f (limit 4)\n", showRatio);
    std::printf("ShowEditor 10,000 lines:             %8.2f ms (plain fill %.2f ms)\n", show10k, fill10k);
    std::printf("10,000 lines / 1,000 lines:          %6.2f (limit 12)\n", growth);
    return ratio <= 3.0 && slowest < 5.0 && showRatio <= 4.0 && growth <= 12.0 ? 0 : 1;
}

// The code editor in one run, offscreen:
//   (a) opening a 20,000-line script (the text loaded and every line highlighted) against
//       the same text in a plain QPlainTextEdit, ratio at most 3; a keystroke in line 10,000
//       re-highlighting in under 5 ms.
//   (b) the event editor's ShowEditor against filling its list without matching joins here
//       once the event editor exists.
// Exit 0 when every target holds.
#include "common/editorservices.h"
#include "scripteditors/codeeditor.h"
#include "scripteditors/scripttextedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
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
    QString PickPicture() override { return {}; }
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
    // (b) ShowEditor: added with the event editor.
    return ratio <= 3.0 && slowest < 5.0 ? 0 : 1;
}

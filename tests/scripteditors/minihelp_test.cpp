// The help window of the action dialogs: its layout and resize rule, and a page that tries to
// run a script and fetch from the network.
#include "scripteditors/minihelp.h"

#include "editors_fixture.h"
#include "waits.h"
#include "platform/desktop.h"
#include "text/cp1251.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Clicks the middle of the first place where the text shows.
void clickText(HelpBrowser *browser, const QString &text)
{
    QTextCursor found = browser->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor middle(browser->document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    const QPoint at = browser->cursorRect(middle).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

// The window is checked at its built size, then resized, and the browser's geometry is expected to
// follow the two formulas below at both sizes.
TEST(MiniHelp, WindowKeepsItsBrowserBesideThePanelWhenResized)
{
    Td_MiniHelp help;
    test::showWindow(&help);
    EXPECT_EQ(help.objectName(), QStringLiteral("d_MiniHelp"));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Описание..."));
    EXPECT_EQ(help.size(), QSize(402, 337));
    EXPECT_EQ(help.Label1->text(), QStringLiteral("Справка по командам:"));
    EXPECT_EQ(help.b_Close->text(), QStringLiteral("Закрыть"));
    EXPECT_EQ(help.Panel1->height(), 33);
    // WB: at (8, 40); width = window width - 4 x 8 + 7, height = window height - 33 - 6 x 8.
    EXPECT_EQ(help.WB->geometry(), QRect(8, 40, 377, 256));
    help.resize(600, 500);
    QApplication::processEvents();
    // Traced at 600 x 500: width 600 - 32 + 7 = 575 and height 500 - 33 - 48 = 419, with the
    // top-left corner staying at (8, 40).
    EXPECT_EQ(help.WB->geometry(), QRect(8, 40, 575, 419));
    // QRect::right() is x + width - 1, so the button's right edge ends 8 pixels in from the
    // window's right edge: 600 - 8 - 1 = 591.
    EXPECT_EQ(help.b_Close->geometry().right(), 600 - 8 - 1);
    QTest::mouseClick(help.b_Close, Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());
}

TEST(MiniHelp, PageWithAScriptAndRemoteResourcesShowsItsTextRunsAndFetchesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTcpServer server;
    // A local server on a free port stands in for the remote host, so any request the page's
    // script, stylesheet or image makes would show up as a connection.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    // The lambda captures the counter by reference and is called once for each accepted
    // connection.
    QObject::connect(&server, &QTcpServer::newConnection, [&] { ++connections; });
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    // The page names this image by a relative file name, so it can only be found next to the page.
    QImage local(16, 16, QImage::Format_RGB32);
    local.fill(Qt::green);
    local.save(dir.filePath(QStringLiteral("local.png")));
    write(dir.filePath(QStringLiteral("other.html")), "<html><body><p>Other page</p></body></html>");
    // A package's page in Windows-1251 that names no character set.
    write(dir.filePath(QStringLiteral("f_Copy.html")),
          toCp1251(QStringLiteral("<html><head><script>document.write('INJECTED'); fetch('%1js');</script>"
                                  "<link rel=\"stylesheet\" href=\"%1style.css\"></head>"
                                  "<body onload=\"alert('x')\"><p>Копирует файлы и папки.</p>"
                                  "<img src=\"%1remote.png\"><img src=\"local.png\">"
                                  "<p><a href=\"https://example.org/more\">Далее</a> "
                                  "<a href=\"other.html\">Другая</a></p></body></html>")
                       .arg(remote)));

    QStringList opened;
    // The hook records each address that would go to the desktop's browser and reports success, so
    // no real browser is started.
    desktopOpenHook = [&](const QString &target) {
        opened << target;
        return true;
    };
    Td_MiniHelp help;
    test::showWindow(&help);
    help.Navigate(dir.path() + QStringLiteral("//f_Copy.html"));
    // Navigate fills the browser later, so the test polls until some text is there before it reads
    // anything.
    test::waitUntil([&] { return !help.WB->toPlainText().isEmpty(); }, "the page to show");
    const QString text = help.WB->toPlainText();
    // The page declares no character set, so the Cyrillic paragraph only matches if the file was
    // read as Windows-1251.
    EXPECT_TRUE(text.contains(QStringLiteral("Копирует файлы и папки."))) << text.toStdString();
    // Neither the script's output nor its source may appear in the page's text.
    EXPECT_FALSE(text.contains(QStringLiteral("INJECTED")));
    EXPECT_FALSE(text.contains(QStringLiteral("document.write")));
    EXPECT_EQ(connections, 0);
    EXPECT_TRUE(opened.isEmpty());
    // The page's own picture is there, the remote one is not.
    EXPECT_TRUE(help.WB->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("local.png"))).isValid());
    // Asking the browser for the remote image must give nothing, whether or not it was ever asked
    // for.
    EXPECT_FALSE(help.WB->loadResource(QTextDocument::ImageResource, QUrl(remote + QStringLiteral("remote.png"))).isValid());
    test::saveScreenshot(&help, QStringLiteral("d_MiniHelp.png"), QStringLiteral("actions"));

    // A web link goes to the desktop's browser on a click only; a page of the package opens here.
    clickText(help.WB, QStringLiteral("Далее"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/more")});
    // Clicking the web link must not navigate the browser away from the package's page.
    EXPECT_TRUE(help.WB->source().fileName() == QLatin1String("f_Copy.html"));
    clickText(help.WB, QStringLiteral("Другая"));
    EXPECT_EQ(help.WB->source().fileName(), QStringLiteral("other.html"));
    EXPECT_TRUE(help.WB->toPlainText().contains(QStringLiteral("Other page")));
    // The count is still one because the link to the package's own page opened inside the browser
    // and did not go through the hook.
    EXPECT_EQ(opened.size(), 1);
    // The event loop is run a while longer so that any delayed request would reach the server
    // before the count is checked.
    test::runEventsFor(50);
    EXPECT_EQ(connections, 0);
    // The hook is global, so it is cleared so that later tests do not use it.
    desktopOpenHook = nullptr;
}

} // namespace

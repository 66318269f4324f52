/*
 * Shows command help pages in a dialog whose browser loads resources only from this machine.
 * HelpBrowser resolves every resource and clicked link against the current page. HTML bytes that
 * carry no byte-order mark or charset declaration are decoded by pageText, and a click either
 * opens another local .html page in place or hands the target to openWithDesktop. Td_MiniHelp
 * recomputes its panel, button and browser geometry on every resize, and Navigate cleans up the
 * path before setting the browser's source.
 */
#include "scripteditors/minihelp.h"

#include "platform/desktop.h"
#include "text/cp1251.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStringDecoder>
#include <QTextDocument>

namespace vrl {

namespace {

constexpr int kPanelHeight = 33;
constexpr int kBrowserLeft = 8;

bool isLocal(const QUrl &url)
{
    // A URL without a scheme but with a path counts as local, such as a relative name like
    // "pic.png".
    return url.isLocalFile() || (url.scheme().isEmpty() && !url.path().isEmpty());
}

// A page that names no character set is Windows-1251 unless it is valid UTF-8.
QVariant pageText(const QByteArray &bytes)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*="), QRegularExpression::CaseInsensitiveOption);
    // When there is a byte-order mark, or a charset declaration in the first 1024 bytes, the raw
    // bytes are returned so that QTextBrowser decodes the page itself.
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
        || charset.match(QString::fromLatin1(bytes.left(1024))).hasMatch())
        return bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Bytes that fail UTF-8 decoding are read as Windows-1251 instead.
    return utf8.hasError() ? fromCp1251(bytes) : text;
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Links are never followed automatically; every click goes through followLink.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Relative names are resolved against the page; only what lies on this machine loads.
    const QUrl resolved = source().isValid() ? source().resolved(name) : name;
    if (!isLocal(resolved))
        return {};
    const QVariant loaded = QTextBrowser::loadResource(type, resolved);
    // Only HTML pages are re-decoded here; pictures and style sheets are passed through unchanged.
    if (type == QTextDocument::HtmlResource && loaded.typeId() == QMetaType::QByteArray)
        return pageText(loaded.toByteArray());
    return loaded;
}

void HelpBrowser::followLink(const QUrl &url)
{
    const QUrl resolved = source().isValid() ? source().resolved(url) : url;
    // Only local files ending in ".html" (in any case) stay in the browser; ".htm" and web
    // addresses go to the desktop.
    if (resolved.isLocalFile() && resolved.fileName().endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) {
        setSource(resolved);
        return;
    }
    openWithDesktop(resolved.isLocalFile() ? resolved.toLocalFile() : resolved.toString());
}

Td_MiniHelp::Td_MiniHelp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_MiniHelp"));
    setWindowTitle(QStringLiteral("Описание..."));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Справка по командам:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 9, 200, 16);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    b_Close = new QPushButton(QStringLiteral("Закрыть"), Panel1);
    b_Close->setObjectName(QStringLiteral("b_Close"));
    b_Close->setAutoDefault(false);
    WB = new HelpBrowser(this);
    WB->setObjectName(QStringLiteral("WB"));
    WB->move(kBrowserLeft, 40);
    connect(b_Close, &QPushButton::clicked, this, &QDialog::close);
    resize(402, 337);
}

void Td_MiniHelp::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Panel1->setGeometry(0, 0, width(), kPanelHeight);
    b_Close->setGeometry(width() - 8 - 89, 4, 89, 25);
    const int left = WB->x();
    // With left = 8, the browser becomes width − 25 by height − 81. For the initial 402 × 337,
    // that is 377 × 256.
    WB->resize(width() - 4 * left + 7, height() - kPanelHeight - 6 * left);
}

void Td_MiniHelp::Navigate(const QString &pageFile)
{
    // Any run of two or more slashes or backslashes becomes one "/", so "a//b" turns into "a/b".
    static const QRegularExpression doubled(QStringLiteral("[\\\\/]{2,}"));
    QString path = pageFile;
    path.replace(doubled, QStringLiteral("/"));
    WB->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace vrl

/*
 * Implements the memo, whose text lives only in the QTextEdit document. Lines, Text and the
 * caption all read it block by block. Files and streamed state both go through loadContent, which
 * tries rich text first and falls back to Windows-1251 plain text. The object stream always stores
 * the content as rich text.
 */
#include "objects/vlnmemo.h"

#include <QFileInfo>
#include <QTextBlock>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/rtf.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

namespace vrl {

QString collapseBackslashes(QString path)
{
    // The loop is needed because one replace pass turns three backslashes into two. Repeating
    // until no pair remains leaves one.
    while (path.contains(QLatin1String("\\\\")))
        path.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return path;
}

QString objectFilePath(const QString &path)
{
    return fromStoredPath(path);
}

TVLNMemo::TVLNMemo(QWidget *parent)
    : QTextEdit(parent), DesignObject(this)
{
    setGeometry(20, 20, 185, 89);
    setAcceptRichText(true);
    putColor(clWindow);
    putFont(QFont(QStringLiteral("Verdana"), 10));
    putScrollBars(vcl::ssNone);
    setPlainText(QStringLiteral(" "));
}

void TVLNMemo::putScrollBars(vcl::TScrollStyle v)
{
    m_scrollBars = v;
    // ssBoth turns on both bars. Each bar is otherwise always off, never shown only when needed.
    const bool h = v == vcl::ssHorizontal || v == vcl::ssBoth;
    const bool vert = v == vcl::ssVertical || v == vcl::ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TVLNMemo::fontChanged()
{
    document()->setDefaultFont(font());
}

QStringList TVLNMemo::getLines() const
{
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void TVLNMemo::putLines(const QStringList &lines)
{
    setPlainText(lines.join(u'\n'));
}

QString TVLNMemo::getText() const
{
    return joinLines(getLines());
}

void TVLNMemo::putText(const QString &text)
{
    // splitLines normalises the incoming line breaks, which are then rejoined with the newline
    // that the document splits blocks on.
    setPlainText(splitLines(text).join(u'\n'));
}

void TVLNMemo::putFileName(const QString &path)
{
    const QString collapsed = collapseBackslashes(path);
    const QString local = objectFilePath(collapsed);
    if (collapsed.isEmpty() || !QFileInfo(local).isFile())
        return;   // neither the text nor the stored path changes
    loadContent(readFileBytes(local));
    // The collapsed stored form is kept rather than the local path, so FileName reads back as it
    // was given.
    m_resFile = collapsed;
}

void TVLNMemo::loadContent(const QByteArray &data)
{
    if (rtf::isRtf(data)) {
        try {
            setRichText(data);
            return;
        } catch (const EReadError &) {
            // broken rich text is shown as it is, like any plain text
        }
    }
    // Data that is not rich text, and rich text that failed to parse, both end up here.
    setPlainText(fromCp1251(data));
}

QByteArray TVLNMemo::richText() const
{
    return rtf::write(rtf::fromTextDocument(*document()));
}

void TVLNMemo::setRichText(const QByteArray &data)
{
    const rtf::Document doc = rtf::read(data);
    rtf::toTextDocument(doc, *document());
}

void TVLNMemo::saveRichText(const QString &path) const
{
    writeFileAtomically(path, richText());
}

void TVLNMemo::writeExtraState(QDataStream &out) const
{
    out << richText();
}

void TVLNMemo::readExtraState(QDataStream &in)
{
    QByteArray data;
    in >> data;
    // A truncated or corrupt stream leaves the current content in place.
    if (in.status() == QDataStream::Ok)
        loadContent(data);
}

} // namespace vrl

/*
 * Implements the shared text, file, picture and control helpers, many as thin wrappers over
 * platform and text routines. The text helpers rest on copyText, which reproduces 1-based Copy,
 * and replaceText, a case-insensitive replace-all used whole or on the unquoted stretches of a
 * text. Pictures pass loadPicture, PictureToBitmap, PictureWithAutoTransparency and PictureToIcon
 * in that order. The Windows folder is a value held here, read and written only through
 * GetWindowsDir and SetWindowsDir.
 */
#include "common/sytax.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/pictures.h"
#include "platform/shellfiles.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaProperty>
#include <QObject>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace vrl {

namespace {

// The class library's Copy: 1-based, a start below 1 shortens the count, out of range gives "".
QString copyText(const QString &s, qsizetype index, qsizetype count)
{
    // A start below 1 eats into the count: index −1, count 5 becomes index 1, count 3.
    if (index < 1) {
        count += index - 1;
        index = 1;
    }
    if (count <= 0 || index > s.size())
        return QString();
    return s.mid(index - 1, count);
}

// StringReplace with every occurrence and without regard to case.
QString replaceText(const QString &text, const QString &find, const QString &repl)
{
    if (find.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = indexOfText(find, text, from);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += repl;
        // The search resumes after the match, so matches never overlap and inserted text is never
        // searched again.
        from = at + find.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

// Empty until SetWindowsDir is called.
QString windowsDirSetting;

} // namespace

QString TailAfterPrefix(const QString &Text, int Start, int N)
{
    // Start 1, N 3 on "abcdef": copyText(text, 4, 4) gives "def".
    return copyText(Text, qsizetype(Start) + N, Text.size() + Start - N);
}

QString TextBeforeMatch(const QString &Text, const QString &Sub)
{
    // p is 0 when Sub is missing or empty, so the count is 0 or negative and the result empty;
    // "key=value" with "=" gives p 4, count 3, "key".
    const qsizetype p = Sub.isEmpty() ? 0 : Text.indexOf(Sub) + 1;
    return copyText(Text, 1, p - Sub.size());
}

QString TextAfter(const QString &Text, const QString &Delim)
{
    const qsizetype p = Delim.isEmpty() ? 0 : Text.indexOf(Delim) + 1;
    // A missing Delim gives p 0 and the copy starts at 1, the whole text; "a=b" with "=" starts at
    // 3, giving "b".
    return copyText(Text, p + 1, Text.size());
}

int PosBeforeLast(const QString &Delim, const QString &Text)
{
    // Handled first because an empty reversed search would match at 0 and give Length − 1.
    if (Delim.isEmpty())
        return int(Text.size());
    QString reversedText = Text;
    std::reverse(reversedText.begin(), reversedText.end());
    QString reversedDelim = Delim;
    std::reverse(reversedDelim.begin(), reversedDelim.end());
    // "abc.def.g" with ".": the reversed search finds index 1, so 9 − 2 = 7, the length of
    // "abc.def"; no match gives −1 + 1 = 0 and the full length.
    return int(Text.size() - (reversedText.indexOf(reversedDelim) + 1));
}

int64_t FloatTextToInt(const QString &Text)
{
    std::optional<double> value = tryStrToFloat(Text);
    const QString point = QLocale::system().decimalPoint();
    // The separator is swapped for "." only after the plain parse fails, when the locale's
    // separator is not "." and the text has no "."; "3,7" under a comma locale becomes "3.7".
    if (!value && point != QLatin1String(".") && !Text.contains(u'.'))
        value = tryStrToFloat(QString(Text).replace(point, QLatin1String(".")));
    if (!value)
        throw EConvertError(invalidFloatMessage(Text));
    // Truncated before the range test, so "-7.9" gives −7; the bounds are ±2^63, the upper one
    // exclusive because 2^63 itself does not fit in 64 bits.
    const double t = std::trunc(*value);
    if (!std::isfinite(t) || t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    return static_cast<int64_t>(t);
}

QString ReplaceOutsideQuotes(const QString &Text, const QString &Find, const QString &Repl)
{
    QString result;
    QString chunk;
    bool inQuotes = false;
    QChar quote;   // none at the start
    for (const QChar c : Text) {
        // Only a quote seen outside quotes opens one, so a ' inside "..." is plain text and only
        // the same character closes.
        if (!inQuotes && (c == u'"' || c == u'\''))
            quote = c;
        if (c == quote && !quote.isNull()) {
            inQuotes = !inQuotes;
            chunk += c;
            // At an opening quote the chunk is the outside text plus the quote and is replaced; at
            // a closing one it is the quoted text and is kept as is.
            result += inQuotes ? replaceText(chunk, Find, Repl) : chunk;
            chunk.clear();
        } else {
            chunk += c;
        }
    }
    // The rest is outside text, or the inside of an unclosed quote, and is replaced either way.
    if (!chunk.isEmpty())
        result += replaceText(chunk, Find, Repl);
    return result;
}

QString ReplaceAllText(const QString &Text, const QString &Find, const QString &Repl)
{
    return replaceText(Text, Find, Repl);
}

int IndexOfString(const QString &Text, const QStringList &Values)
{
    for (qsizetype i = 0; i < Values.size(); ++i)
        if (sameText(Values.at(i), Text))
            return int(i);
    return -1;
}

int IndexOfTextInList(const QString &Text, const QStringList &List)
{
    return IndexOfString(Text, List);
}

void CopyFileForceDirs(const QString &Source, const QString &Dest)
{
    QFile in(Source);
    // The source is opened before any folder is made.
    openForReading(in);
    QString dest = Dest;
    // Collapsing repeats until none is left, so a run of any length ends as one separator.
    while (dest.contains(QLatin1String("\\\\")))
        dest.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    while (dest.contains(QLatin1String("//")))
        dest.replace(QLatin1String("//"), QLatin1String("/"));
    // mkpath creates every missing level of the destination's folder.
    QDir().mkpath(QFileInfo(dest).absolutePath());
    SafeFileWriter out(dest);
    out.copyFrom(in, Source);
    out.commit();
}

bool ShellCopy(const QString &From, const QString &To, QStringList *Written)
{
    return shellCopy(From, To, Written);
}

namespace {

void collectInterleaved(const QString &folder, const QString &relative, bool full, QStringList &out,
                        QStringList *deadLinks, QStringList *linkedFolders)
{
    for (const QString &name : sortedEntries(folder, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QString path = joinPath(folder, name);
        const QFileInfo info(path);
        const QString rel = relative.isEmpty() ? name : relative + u'/' + name;
        // isDir follows links, so a link to a folder lands here and is reported, never entered,
        // which keeps link loops from recursing.
        if (info.isDir()) {
            if (!info.isSymLink())
                collectInterleaved(path, rel, full, out, deadLinks, linkedFolders);
            else if (linkedFolders)
                *linkedFolders << (full ? path : rel);
        } else if (info.exists()) {
            out << (full ? path : rel);
        } else if (info.isSymLink() && deadLinks) {
            *deadLinks << (full ? path : rel);
        }
    }
}

} // namespace

QStringList ListFilesRecursive(const QString &Folder, bool FullPaths, QStringList *DeadLinks, QStringList *LinkedFolders)
{
    QStringList out;
    // An empty or non-folder path gives an empty list.
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return out;
    // The trailing slash is dropped so joinPath does not double it, and relative starts empty so
    // first-level names carry no leading "/".
    collectInterleaved(withoutTrailingSlash(Folder), QString(), FullPaths, out, DeadLinks, LinkedFolders);
    return out;
}

QStringList FindFilesByMask(const QString &Mask)
{
    QStringList names;
    for (const QString &path : entriesMatching(Mask, QDir::Files))
        names << path.mid(path.lastIndexOf(u'/') + 1);
    return names;
}

QString GetWindowsDir()
{
    return windowsDirSetting;
}

void SetWindowsDir(const QString &Folder)
{
    windowsDirSetting = Folder;
}

QString GetTempDir()
{
    return withTrailingSlash(QDir::tempPath());
}

QImage LoadPictureAsBitmap(const QString &FileName)
{
    return PictureToBitmap(loadPicture(FileName));
}

QImage PictureToBitmap(const QImage &Picture)
{
    // A null picture stays null instead of being converted.
    if (Picture.isNull())
        return QImage();
    return Picture.convertToFormat(QImage::Format_ARGB32);
}

QImage PictureWithAutoTransparency(const QImage &Picture)
{
    QImage image = PictureToBitmap(Picture);
    // The alpha test is on the source, because the converted copy always has an alpha format.
    if (!image.isNull() && !Picture.hasAlphaChannel()) {
        // The key colour is read after conversion, so it compares in the same ARGB32 form as the
        // pixels below.
        const QRgb transparent = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            // Pixels are compared as raw ARGB32 words per scan line; matches become 0, fully
            // transparent.
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == transparent)
                    line[x] = 0;
        }
    }
    return image;
}

QIcon PictureToIcon(const QImage &Picture)
{
    const QImage image = PictureWithAutoTransparency(Picture);
    // A null picture gives an empty icon.
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

void SetPropOnTaggedComponents(QObject *Owner, int Tag, const QString &PropName, const QVariant &Value)
{
    if (!Owner)
        return;
    // findChildren searches every descendant, not only direct children.
    const QList<QObject *> children = Owner->findChildren<QObject *>();
    for (QObject *object : children) {
        const QVariant tag = object->property("Tag");
        // A Tag that does not convert to an integer reads as 0 and so matches Tag 0.
        if (!tag.isValid() || tag.toInt() != Tag)
            continue;
        const QMetaObject *meta = object->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty prop = meta->property(i);
            // The first property whose name matches in any case ends the search, even when it is
            // read-only and nothing is written.
            if (sameText(QLatin1String(prop.name()), PropName)) {
                if (prop.isWritable())
                    prop.write(object, Value);
                break;
            }
        }
    }
}

} // namespace vrl

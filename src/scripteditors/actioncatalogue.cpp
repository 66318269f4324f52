#include "scripteditors/actioncatalogue.h"

#include "common/runstate.h"
#include "common/sytax.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/pictures.h"
#include "script/fields.h"
#include "script/quotescan.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QFileInfo>
#include <QPainter>

#include <utility>

namespace vrl {

// --- SplitScriptLines ------------------------------------------------------------------------

void SplitScriptLines(QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QStringList pieces;
    script::QuoteScan scan;   // one scan for the whole text: a quote may span lines
    for (const QString &line : std::as_const(lines)) {
        QString piece;
        bool comment = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (!comment && scan.outside(c)) {
                if (c == u';') {
                    pieces << piece;
                    piece.clear();
                    continue;
                }
                // Quotes inside a comment open nothing.
                comment = c == u'/' && i + 1 < line.size() && line.at(i + 1) == u'/';
            }
            piece += c;
        }
        pieces << piece;
    }
    lines.clear();
    for (const QString &piece : std::as_const(pieces)) {
        const QString command = trim(piece);
        if (!command.isEmpty())
            lines << command;
    }
}

// --- folders ---------------------------------------------------------------------------------

CatalogueFolders CatalogueFolders::current()
{
    return {ProgramDir, ProjectDir};
}

namespace {

const QString kProgDir = QStringLiteral("$prog_dir$");
const QString kProject = QStringLiteral("$project$");
const QString kRes = QStringLiteral("$res$");
const QString kRes16 = QStringLiteral("$res16$");
const QString kRes32 = QStringLiteral("$res32$");

QString resourceDir(const CatalogueFolders &folders, const QString &sub = QString())
{
    return withTrailingSlash(joinPath(folders.programDir, QStringLiteral("Resource"), sub));
}

// The folder placeholders of Pic16 and Pic32, in their order.
QString replaceFolderPlaceholders(QString path, const CatalogueFolders &folders, Qt::CaseSensitivity cs)
{
    const std::pair<const QString &, QString> table[] = {
        {kProgDir, folders.programDir},
        {kProject, folders.projectDir},
        {kRes, resourceDir(folders)},
        {kRes16, resourceDir(folders, QStringLiteral("16"))},
        {kRes32, resourceDir(folders, QStringLiteral("32"))},
    };
    for (const auto &[placeholder, folder] : table)
        path.replace(placeholder, folder, cs);
    // A folder ends with "/"; a path written after it may start with a separator of its own.
    return fromStoredPath(path).replace(QStringLiteral("//"), QStringLiteral("/"));
}

// The text up to, not including, its last "." (the whole text without one).
QString beforeLastDot(const QString &text)
{
    return text.left(PosBeforeLast(QStringLiteral("."), text));
}

// Each placeholder replaced once, in one pass: a value that holds a placeholder's text is
// never replaced again.
QString fillPlaceholders(const QString &text, const QList<std::pair<QString, QString>> &values)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text.at(i) == u'$') {
            for (const auto &[placeholder, value] : values)
                if (QStringView(text).mid(i).startsWith(placeholder)) {
                    out += value;
                    i += placeholder.size();
                    replaced = true;
                    break;
                }
        }
        if (!replaced)
            out += text.at(i++);
    }
    return out;
}

// The placeholders of Cap and Sub for one line, by the line's shape.
QList<std::pair<QString, QString>> lineParameters(const QString &line)
{
    QList<std::pair<QString, QString>> values;
    QString callText = line;   // the parameter text of a call line, else the whole line
    if (!line.startsWith(QLatin1String("//"))) {
        const int eq = script::PosOutsideQuotes(line, QStringLiteral("="));
        if (eq > 0) {
            const QString target = line.left(eq - 1);
            values.append({QStringLiteral("$pr1$"), target});
            values.append({QStringLiteral("$pr2$"), line.mid(eq)});
            values.append({QStringLiteral("$obj$"), beforeLastDot(target)});
        } else if (script::PosOutsideQuotes(line, QStringLiteral("(")) > 0) {
            callText = script::GetInBr(line);
            if (!callText.isEmpty()) {
                const QStringList fields = script::SplitParams(callText, u',');
                // Placeholders exist for nine parameters; later fields fill none.
                for (qsizetype n = 0; n < fields.size() && n < 9; ++n)
                    values.append({QStringLiteral("$pr%1$").arg(n + 1), fields.at(n)});
            }
        }
    }
    // A comment is text, not an object path: it is shown whole ("a.txt" stays "a.txt").
    const QString cut = line.startsWith(QLatin1String("//")) ? line : beforeLastDot(callText);
    // An assignment's own "$obj$" came first and is kept (it is found first).
    values.append({QStringLiteral("$obj$"), cut});
    values.append({QStringLiteral("$params$"), cut});
    return values;
}

// --- literal ends of a mask ---------------------------------------------------------------------
// Most masks begin with "^" and a command name (^COPYFILE\() or end with a method name and "$"
// (\.NEXTIMAGE$). A line that does not start or end with that text cannot match, which is
// told without running the expression. Only plain cases are read; anything else gives "".

bool isPatternMeta(QChar c)
{
    return QStringView(u"\\^$.|?*+()[]{}").contains(c);
}

// Alternation, inline options and quoting change what the ends mean.
bool endsReadable(const QString &pattern)
{
    return !pattern.contains(u'|') && !pattern.contains(QLatin1String("(?")) && !pattern.contains(QLatin1String("\\Q"));
}

// "^COPYFILE\(" gives "COPYFILE(", "^IF *\(" gives "IF".
QString anchoredHead(const QString &pattern)
{
    if (!pattern.startsWith(u'^') || !endsReadable(pattern))
        return {};
    QString head;
    qsizetype i = 1;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        qsizetype length = 1;
        if (c == u'\\') {
            if (i + 1 >= pattern.size() || pattern.at(i + 1).isLetterOrNumber())
                break;
            length = 2;
        } else if (isPatternMeta(c)) {
            break;
        }
        // A character that may repeat or be missing ends the text; one that repeats ("A+")
        // is there at least once.
        const QChar next = i + length < pattern.size() ? pattern.at(i + length) : QChar();
        if (next == u'?' || next == u'*' || next == u'{')
            break;
        head += pattern.at(i + length - 1);
        if (next == u'+')
            break;
        i += length;
    }
    return head;
}

// Backslashes right before position `at`.
qsizetype backslashesBefore(const QString &pattern, qsizetype at)
{
    qsizetype n = 0;
    while (at - n - 1 >= 0 && pattern.at(at - n - 1) == u'\\')
        ++n;
    return n;
}

// "\.NEXTIMAGE$" gives ".NEXTIMAGE".
QString anchoredTail(const QString &pattern)
{
    const qsizetype dollar = pattern.size() - 1;
    if (!pattern.endsWith(u'$') || backslashesBefore(pattern, dollar) % 2 == 1 || !endsReadable(pattern))
        return {};
    QString tail;
    qsizetype i = dollar - 1;
    while (i >= 0) {
        const QChar c = pattern.at(i);
        if (backslashesBefore(pattern, i) % 2 == 1) {
            if (c.isLetterOrNumber())
                break;
            tail.prepend(c);
            i -= 2;
        } else {
            // A quantifier, a closing bracket or any other sign ends the plain text.
            if (isPatternMeta(c))
                break;
            tail.prepend(c);
            --i;
        }
    }
    return tail;
}

// Whether the upper-cased line can match a section with these ends. "$" also matches before
// a final line feed.
bool endsFit(const CatalogueSection &s, const QString &upper)
{
    if (!s.head.isEmpty() && !upper.startsWith(s.head))
        return false;
    if (!s.tail.isEmpty() && !upper.endsWith(s.tail)
        && !(upper.endsWith(u'\n') && QStringView(upper).chopped(1).endsWith(s.tail)))
        return false;
    return true;
}

QString sectionError(const QString &section, const QString &reason)
{
    return QStringLiteral("Actions.ini [%1]: %2").arg(section, reason);
}

} // namespace

// --- catalogue -------------------------------------------------------------------------------

ActionCatalogue ActionCatalogue::load(const QString &path)
{
    ActionCatalogue catalogue;
    const IniFile ini(path);
    const QStringList names = ini.readSections();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        CatalogueSection s;
        s.name = name;
        s.position = int(i);
        const auto key = [&](const char *k) { return ini.readString(name, QLatin1String(k), QString()); };
        s.mask = key("Mask");
        s.index = ini.readInteger(name, QStringLiteral("Index"), -1);
        s.form = key("Form");
        s.cap = key("Cap");
        s.sub = key("Sub");
        s.pic16 = key("Pic16");
        s.pic32 = key("Pic32");
        if (s.mask.isEmpty()) {
            catalogue.m_errors << sectionError(name, QStringLiteral("Mask is empty"));
        } else {
            const QString pattern = upperCase(s.mask);
            s.pattern = QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
            s.usable = s.pattern.isValid();
            if (s.usable) {
                s.pattern.optimize();
                s.head = anchoredHead(pattern);
                s.tail = anchoredTail(pattern);
            }
            else
                catalogue.m_errors << sectionError(name, QStringLiteral("invalid Mask \"%1\" (%2)").arg(s.mask, s.pattern.errorString()));
        }
        catalogue.m_sections.append(std::move(s));
    }
    return catalogue;
}

CatalogueRow ActionCatalogue::match(const QString &line, const CatalogueFolders &folders) const
{
    CatalogueRow row;
    const QString upper = upperCase(line);
    for (qsizetype i = m_sections.size() - 1; i >= 0; --i) {
        const CatalogueSection &s = m_sections.at(i);
        // A match that runs into the engine's limits counts as none.
        if (!s.usable || !endsFit(s, upper) || !s.pattern.match(upper).hasMatch())
            continue;
        const auto values = lineParameters(line);
        row.found = true;
        row.icon = s.iconIndex();
        row.form = s.form;
        row.caption = fillPlaceholders(s.cap, values);
        row.detail = fillPlaceholders(s.sub, values);
        row.pic16 = s.pic16.isEmpty() ? QString() : replaceFolderPlaceholders(s.pic16, folders, Qt::CaseSensitive);
        row.pic32 = s.pic32.isEmpty() ? QString() : replaceFolderPlaceholders(s.pic32, folders, Qt::CaseSensitive);
        break;
    }
    return row;
}

QString ActionCatalogue::commandLine(const QString &line)
{
    return line.endsWith(u';') ? line.chopped(1) : line;
}

CatalogueRow ActionCatalogue::row(const QString &line, const CatalogueFolders &folders) const
{
    const QString command = commandLine(line);
    if (command.isEmpty())
        return {};
    CatalogueRow row = match(command, folders);
    if (!row.found) {
        row.caption = QStringLiteral("Line: ");
        row.detail = command;
        row.form = QStringLiteral("f_LineCode");
    }
    return row;
}

QString catalogueFilePath(const QString &programDir, const QString &languageName)
{
    return resolveCaseInsensitive(programDir, QStringLiteral("Language/") + languageName + QStringLiteral("/Actions.ini"));
}

namespace {

// One object for the program's life: the event editor holds a reference to it.
ActionCatalogue &runCatalogue()
{
    static ActionCatalogue catalogue;
    return catalogue;
}

} // namespace

const ActionCatalogue &LoadRunCatalogue()
{
    runCatalogue() = ActionCatalogue::load(catalogueFilePath(ProgramDir, LanguageName));
    return runCatalogue();
}

const ActionCatalogue &RunCatalogue()
{
    return runCatalogue();
}

// --- icons -----------------------------------------------------------------------------------

namespace {

// An existing file of that path, its names matched without regard to case.
QString existingFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString found = QFileInfo(path).isAbsolute() ? resolveCaseInsensitive(QStringLiteral("/"), path) : path;
    return QFileInfo(found).isFile() ? found : QString();
}

// The candidates in the order they are tried.
QStringList iconCandidates(const CatalogueSection &section, int size, const CatalogueFolders &folders)
{
    const QString sizeText = QString::number(size);
    const QString written = size == 16 ? section.pic16 : section.pic32;
    const QString path = written.isEmpty()
                             ? joinPath(resourceDir(folders, sizeText), section.form + sizeText + QStringLiteral(".bmp"))
                             : replaceFolderPlaceholders(written, folders, Qt::CaseInsensitive);
    QString shortName = path;
    const qsizetype at = shortName.indexOf(sizeText + QStringLiteral(".bmp"));
    if (at >= 0)
        shortName.replace(at, sizeText.size() + 4, QStringLiteral(".bmp"));
    return {path, shortName, joinPath(folders.programDir, QStringLiteral("Temples/Def") + sizeText + QStringLiteral(".bmp"))};
}

QImage readIcon(const QString &file)
{
    try {
        return PictureWithAutoTransparency(loadPicture(file));
    } catch (const Exception &) {
        return {};
    }
}

QImage fitted(const QImage &picture, int size)
{
    if (picture.size() == QSize(size, size))
        return picture;
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    if (!picture.isNull()) {
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, size, size), picture);
    }
    return icon;
}

} // namespace

QString catalogueIconFile(const CatalogueSection &section, int size, const CatalogueFolders &folders)
{
    for (const QString &candidate : iconCandidates(section, size, folders))
        if (const QString file = existingFile(candidate); !file.isEmpty())
            return file;
    return {};
}

QImage LoadCatalogueIcon(const CatalogueSection &section, int size, const CatalogueFolders &folders)
{
    QImage picture;
    for (const QString &candidate : iconCandidates(section, size, folders)) {
        if (const QString file = existingFile(candidate); !file.isEmpty())
            picture = readIcon(file);
        if (!picture.isNull())
            break;
    }
    return fitted(picture, size);
}

QList<QImage> LoadCatalogueIcons(const ActionCatalogue &catalogue, int size, const CatalogueFolders &folders)
{
    QList<QImage> icons;
    icons.reserve(catalogue.sections().size());
    for (const CatalogueSection &section : catalogue.sections())
        icons.append(LoadCatalogueIcon(section, size, folders));
    return icons;
}

} // namespace vrl

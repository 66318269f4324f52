// vrltool make-language [--check] [--program-dir DIR] TABLE LANGUAGEDIR: makes a language
// folder from the default language and a translation table (languagetable.h). The designer's
// windows are made offscreen in the default language, as ui-texts shows them; each registered
// window gets <name>.lng with the translation of every text in Cyrillic letters (a list is
// written whole, as the translation replaces it whole); components and windows with Tag 1989
// are left out. The catalogue, definitions, property lists and tips of the default language
// folder (*.ini, *.vrl4, *.lst) are copied with their Cyrillic values translated. The .lng
// files and Tips.lst are written in the code page of LANGUAGEDIR's Lng.cfg, the INI files in
// Windows-1251, as the designer reads them; CR LF line ends.
// Every text without a translation is listed ("missing" TAB place TAB component TAB property
// TAB text) and nothing is written; rows the table no longer needs are listed as "unused".
// --check writes nothing and lists the files that differ from what would be written.
#include "designer/designerwindows.h"
#include "designer/dialogs/componenttexts.h"
#include "designer/dialogs/languagedialog.h"
#include "designer/dialogs/translation.h"
#include "designer/published.h"
#include "designer/shell/startup.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"
#include "text/charsets.h"
#include "text/strings.h"
#include "tools/command.h"
#include "tools/designersession.h"
#include "tools/languagetable.h"
#include "tools/readingstartup.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

using namespace vrl::tool;

// The default language: the windows' own texts.
const QString kSourceLanguage = QStringLiteral("Russian (RU)");
const QString kFormSection = QStringLiteral("form");
constexpr char kWindows1251[] = "windows-1251";

class LanguageMaker {
public:
    LanguageMaker(TranslationTable &table, int charSet) : m_table(table), m_charSet(charSet) {}

    void addWindow(QWidget *window);
    void addDataFile(const QString &relative, const QByteArray &source);

    QMap<QString, QByteArray> files;   // relative path -> bytes
    QStringList missing;
    QStringList errors;
    QStringList unreachable;

private:
    QString translated(const QString &place, const QString &component, const QString &property, const QString &text);
    void addComponent(vrl::TVirtualIniFile &store, const QString &window, QObject *component);
    void listUnreachable(QWidget *window);
    void store(const QString &relative, const QString &text, const char *codePage);

    TranslationTable &m_table;
    int m_charSet;
};

QString LanguageMaker::translated(const QString &place, const QString &component, const QString &property,
                                  const QString &text)
{
    if (!hasCyrillic(text))
        return text;
    if (const std::optional<QString> t = m_table.translate(place, component, text))
        return *t;
    missing << QStringList{QStringLiteral("missing"), place, component, property, escapeControl(text)}.join(u'\t');
    return text;
}

// A line break written as the class library writes it, CR LF: the store reads that back as
// one CR (the designer shows it as a line break); a lone LF would read back as "~#10".
QString storedLineBreaks(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

void LanguageMaker::addComponent(vrl::TVirtualIniFile &store, const QString &window, QObject *component)
{
    const QString name = component->objectName();
    vrl::ComponentTexts texts(component);
    const bool caption = texts.hasCaption() && hasCyrillic(texts.caption());
    const bool hint = texts.hasHint() && hasCyrillic(texts.hint());
    const bool text = texts.hasText() && hasCyrillic(texts.text());
    const QStringList list = texts.listKind() == vrl::ComponentTexts::ListKind::None ? QStringList() : texts.list();
    const bool listed = std::any_of(list.cbegin(), list.cend(), [](const QString &e) { return hasCyrillic(e); });
    if (!caption && !hint && !text && !listed)
        return;   // no section: the component keeps its texts and its list
    if (store.readSections().contains(name, Qt::CaseInsensitive)) {
        errors << QStringLiteral("%1: two components named %2 need translating; rename one").arg(window, name);
        return;
    }
    store.addSection(name);
    if (hint)
        store.writeString(name, QStringLiteral("h"),
                          storedLineBreaks(translated(window, name, QStringLiteral("Hint"), texts.hint())));
    if (caption)
        store.writeString(name, QStringLiteral("c"),
                          storedLineBreaks(translated(window, name, QStringLiteral("Caption"), texts.caption())));
    if (text)
        store.writeString(name, QStringLiteral("t"),
                          storedLineBreaks(translated(window, name, QStringLiteral("Text"), texts.text())));
    // The section replaces the whole list: every entry is written, translated or not.
    const QString kind = texts.listKind() == vrl::ComponentTexts::ListKind::Items ? QStringLiteral("Items")
                                                                                  : QStringLiteral("Lines");
    for (qsizetype i = 0; i < list.size(); ++i)
        store.writeString(name, QStringLiteral("i%1").arg(i + 1),
                          translated(window, name, kind + QStringLiteral("[%1]").arg(i), list[i]));
}

// Texts in Cyrillic letters on objects without a name: no language file reaches them, unless
// they are a part showing its named field's own text (the edit of an edit-with-button).
void LanguageMaker::listUnreachable(QWidget *window)
{
    for (QObject *o : vrl::WindowObjects(window)) {
        if (!o->objectName().isEmpty() || vrl::componentTag(o) == vrl::kNotTranslatedTag)
            continue;
        const QString parent = o->parent() ? o->parent()->objectName() : QString();
        const QStringList parentTexts = o->parent() ? vrl::ComponentTexts(o->parent()).all() : QStringList();
        for (const QString &t : vrl::ComponentTexts(o).all())
            if (hasCyrillic(t) && !(parent.size() && parentTexts.contains(t)))
                unreachable << QStringList{QStringLiteral("unreachable"), window->objectName(),
                                           QLatin1String(o->metaObject()->className()) + QStringLiteral(" in ") + parent,
                                           escapeControl(t)}
                                   .join(u'\t');
    }
}

void LanguageMaker::addWindow(QWidget *window)
{
    const QString name = window->objectName();
    if (name.isEmpty() || vrl::componentTag(window) == vrl::kNotTranslatedTag)
        return;
    vrl::TVirtualIniFile lng;
    if (hasCyrillic(window->windowTitle()))
        lng.writeString(kFormSection, QStringLiteral("c"),
                        storedLineBreaks(translated(name, QString(), QStringLiteral("Caption"), window->windowTitle())));
    if (hasCyrillic(window->toolTip()))
        lng.writeString(kFormSection, QStringLiteral("h"),
                        storedLineBreaks(translated(name, QString(), QStringLiteral("Hint"), window->toolTip())));
    lng.writeInteger(kFormSection, QStringLiteral("CHR_SET"), m_charSet);
    for (QObject *component : vrl::WindowComponents(window))
        if (vrl::componentTag(component) != vrl::kNotTranslatedTag)
            addComponent(lng, name, component);
    listUnreachable(window);
    QStringList lines;
    lng.getLines(lines);
    store(name + QStringLiteral(".lng"), vrl::joinLines(lines), vrl::codePageOfCharSet(m_charSet).toLatin1().constData());
}

// Line by line: the values of key=value lines (place the file, component the section), other
// lines whole.
void LanguageMaker::addDataFile(const QString &relative, const QByteArray &source)
{
    const bool plainLines = relative.endsWith(QLatin1String(".lst"), Qt::CaseInsensitive);
    QStringList lines = vrl::splitLines(plainLines ? vrl::decodeCharSetText(source, vrl::kDefaultCharSet)
                                                   : vrl::decodeCharSetText(source, vrl::kRussianCharSet));
    QString section;
    for (QString &line : lines) {
        const QString trimmed = line.trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (!plainLines && trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
            section = trimmed.mid(1, trimmed.size() - 2);
        if (!plainLines && eq > 0 && !trimmed.startsWith(u';'))
            line = line.left(eq + 1) + translated(relative, section, line.left(eq).trimmed(), line.mid(eq + 1));
        else
            line = translated(relative, section, QString(), line);
    }
    const QByteArray codePage = plainLines ? vrl::codePageOfCharSet(m_charSet).toLatin1() : QByteArray(kWindows1251);
    store(relative, vrl::joinLines(lines), codePage.constData());
}

void LanguageMaker::store(const QString &relative, const QString &text, const char *codePage)
{
    QStringEncoder encoder(codePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.isValid() || encoder.hasError())
        errors << QStringLiteral("%1: not every character can be written in %2").arg(relative, QLatin1String(codePage));
    files.insert(relative, bytes);
}

// The default language's files that hold texts, relative to its folder.
// The kinds of data file copied with their values translated.
QStringList dataKinds()
{
    return {QStringLiteral("*.ini"), QStringLiteral("*.vrl4"), QStringLiteral("*.lst")};
}

// Every kind of file this command writes into a language folder.
QStringList madeKinds()
{
    return QStringList{QStringLiteral("*.lng")} + dataKinds();
}

QStringList dataFiles(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, dataKinds(), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return vrl::compareText(a, b) < 0; });
    return out;
}

// Files of the kinds made here that the language folder holds but nothing makes any more.
QStringList extraFiles(const QString &languageDir, const QMap<QString, QByteArray> &made)
{
    QStringList out;
    for (const QString &f : QDir(languageDir).entryList({QStringLiteral("*.lng")}, QDir::Files))
        if (!made.contains(f))
            out << f;
    for (const QString &f : dataFiles(languageDir))
        if (!made.contains(f))
            out << f;
    return out;
}

QString prefixed(const QString &message)
{
    return QStringLiteral("vrltool make-language: ") + message + u'\n';
}

bool loadTable(const QString &file, TranslationTable &table)
{
    QString error;
    try {
        if (table.load(vrl::readFileBytes(file), &error))
            return true;
        writeErr(prefixed(file + QStringLiteral(": ") + error));
    } catch (const std::exception &e) {
        writeErr(prefixed(QString::fromUtf8(e.what())));
    }
    return false;
}

// The windows as start-up makes them in the default language, then the default language's
// data files.
bool translateDefaultLanguage(const QString &programDir, LanguageMaker &maker)
{
    QTemporaryDir scratch;
    const ReadingStart started =
        scratch.isValid() ? startReadingDesigner(programDir, scratch.path(), kSourceLanguage) : ReadingStart::NoScratch;
    if (started == ReadingStart::NoScratch)
        writeErr(prefixed(QStringLiteral("cannot prepare a scratch folder")));
    if (started != ReadingStart::Running)
        return false;
    for (QWidget *window : vrl::DesignerWindows())
        maker.addWindow(window);
    vrl::shutdownForms();

    const QString sourceDir = vrl::resolveCaseInsensitive(programDir, QStringLiteral("Language/") + kSourceLanguage);
    for (const QString &relative : dataFiles(sourceDir)) {
        try {
            maker.addDataFile(relative, vrl::readFileBytes(vrl::joinPath(sourceDir, relative)));
        } catch (const std::exception &e) {
            maker.errors << QString::fromUtf8(e.what());
        }
    }
    return true;
}

// False when something is missing or cannot be written.
bool report(const LanguageMaker &maker, const TranslationTable &table)
{
    for (const QString &line : maker.unreachable)
        writeErr(line + u'\n');
    for (const QString &row : table.unusedRows())
        writeErr(QStringLiteral("unused\t") + row + u'\n');
    for (const QString &line : maker.missing)
        writeOut((line + u'\n').toUtf8());
    for (const QString &e : maker.errors)
        writeErr(prefixed(e));
    if (maker.missing.isEmpty() && maker.errors.isEmpty())
        return true;
    writeErr(prefixed(QStringLiteral("%1 texts without a translation; nothing written").arg(maker.missing.size())));
    return false;
}

int checkFolder(const QString &languageDir, const QMap<QString, QByteArray> &files, const QStringList &extra)
{
    int differing = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = vrl::joinPath(languageDir, it.key());
        bool same = false;
        try {
            same = QFileInfo(path).isFile() && vrl::readFileBytes(path) == it.value();
        } catch (const std::exception &) {
        }
        if (!same) {
            writeOut((QStringLiteral("stale\t") + it.key() + u'\n').toUtf8());
            ++differing;
        }
    }
    for (const QString &f : extra)
        writeOut((QStringLiteral("extra\t") + f + u'\n').toUtf8());
    return differing == 0 && extra.isEmpty() ? 0 : 1;
}

int writeFolder(const QString &languageDir, const QMap<QString, QByteArray> &files, const QStringList &extra)
{
    try {
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString path = vrl::joinPath(languageDir, it.key());
            QDir().mkpath(QFileInfo(path).absolutePath());
            vrl::writeFileAtomically(path, it.value());
        }
    } catch (const std::exception &e) {
        writeErr(prefixed(QString::fromUtf8(e.what())));
        return 1;
    }
    // What the table no longer makes: files of the kinds this command writes, and only those.
    const vrl::Why made = vrl::Why::ownName(QStringLiteral("файл языка, который делает эта команда"), madeKinds());
    for (const QString &f : extra)
        if (const vrl::GateResult gone = vrl::gate::removeFile(vrl::joinPath(languageDir, f), made); !gone)
            writeErr(prefixed(gone.message) + u'\n');
    writeOut(QStringLiteral("%1 files written\n").arg(files.size()).toUtf8());
    return 0;
}

int makeLanguage(const QStringList &args)
{
    const auto parsed = parseToolArguments(args, {QStringLiteral("--program-dir")}, {QStringLiteral("--check")});
    if (!parsed || parsed->positional.size() != 2) {
        writeErr(QStringLiteral("usage: vrltool make-language [--check] [--program-dir DIR] TABLE LANGUAGEDIR\n"));
        return 2;
    }
    const QString languageDir = QDir(parsed->positional[1]).absolutePath();
    TranslationTable table;
    if (!loadTable(parsed->positional[0], table))
        return 1;
    if (!QFileInfo(languageDir).isDir()) {
        writeErr(prefixed(QStringLiteral("no language folder ") + parsed->positional[1]));
        return 1;
    }
    // The language's own settings decide the code page of its texts.
    const int charSetIndex = vrl::IniFile(vrl::resolveCaseInsensitive(languageDir, QStringLiteral("Lng.cfg")))
                                 .readInteger(QStringLiteral("MAIN"), QStringLiteral("CharSet"), 4);
    LanguageMaker maker(table, vrl::CharSetFromIndex(charSetIndex));
    if (!translateDefaultLanguage(programDirOf(*parsed), maker) || !report(maker, table))
        return 1;
    const QStringList extra = extraFiles(languageDir, maker.files);
    return parsed->flags.contains(QStringLiteral("--check")) ? checkFolder(languageDir, maker.files, extra)
                                                             : writeFolder(languageDir, maker.files, extra);
}

} // namespace

VRL_TOOL_COMMAND("make-language",
                 "[--check] [--program-dir DIR] TABLE LANGUAGEDIR  (a language folder from the default language "
                 "and a translation table)",
                 vrl::tool::AppKind::Gui, makeLanguage)

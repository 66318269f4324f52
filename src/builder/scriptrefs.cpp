#include "builder/scriptrefs.h"

#include "builder/resourcenames.h"
#include "common/sytax.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/safepath.h"
#include "projectfiles/formfile.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

namespace vrl {

namespace {

// How the compiler reads each character of a script's text: a quote opens where none is open
// and no backslash stands before it, and the same quote closes it so; outside quotes "[]"
// makes the rest of its line raw and "//" a comment.
enum class Kind : unsigned char { Code, Quoted, Raw, Comment };

std::vector<Kind> kindsOf(const QString &text)
{
    std::vector<Kind> kinds(size_t(text.size()), Kind::Code);
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool escaped = i > 0 && text.at(i - 1) == u'\\';
        if (!quote.isNull()) {
            kinds[size_t(i)] = Kind::Quoted;
            if (c == quote && !escaped)
                quote = QChar();
            continue;
        }
        if ((c == u'"' || c == u'\'' || c == u'`') && !escaped) {
            quote = c;
            kinds[size_t(i)] = Kind::Quoted;
            continue;
        }
        const bool raw = c == u'[' && i + 1 < text.size() && text.at(i + 1) == u']';
        const bool comment = c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'/';
        if (raw || comment) {
            for (; i < text.size() && text.at(i) != u'\n'; ++i)
                kinds[size_t(i)] = raw ? Kind::Raw : Kind::Comment;
            --i;
        }
    }
    return kinds;
}

bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

// A name may begin at i: nothing of a longer word, a variable, a call's "#", a path or an
// object marker stands before it.
bool nameBeginsAt(const QString &text, qsizetype i)
{
    if (!isNameStart(text.at(i)))
        return false;
    if (i == 0)
        return true;
    const QChar before = text.at(i - 1);
    return !isNameChar(before) && !before.isLetterOrNumber() && !QStringView(u"$#.\\@~%&:").contains(before);
}

qsizetype nameEnd(const QString &text, qsizetype i)
{
    while (i < text.size() && isNameChar(text.at(i)))
        ++i;
    return i;
}

bool allOf(const std::vector<Kind> &kinds, qsizetype from, qsizetype to, Kind kind)
{
    for (qsizetype i = from; i < to; ++i)
        if (kinds[size_t(i)] != kind)
            return false;
    return true;
}

qsizetype skipBlanks(const QString &text, qsizetype i)
{
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    return i;
}

bool isFormCommand(const QString &name)
{
    static const QSet<QString> commands{"LOADFORM", "LOAD_FORM", "LOADMENU", "LOAD_MENU", "SHOWFORM", "SHOW_FORM",
                                        "SHOWMENU", "SHOW_MENU", "HIDEFORM", "HIDE_FORM", "HIDEMENU", "HIDE_MENU"};
    return commands.contains(upperCaseAscii(name));
}

// A form command's first argument when it is a name written out: where the name stands.
// A quoted one holds nothing the built program would put in (no "$", "%", "[", "\", call).
std::optional<FormNameUse> formArgument(const QString &text, const std::vector<Kind> &kinds, qsizetype open)
{
    qsizetype i = skipBlanks(text, open + 1);
    if (i >= text.size())
        return std::nullopt;
    const QChar first = text.at(i);
    qsizetype from = i, to = i;
    if (first == u'"' || first == u'\'' || first == u'`') {
        const qsizetype close = text.indexOf(first, i + 1);
        if (close < 0)
            return std::nullopt;
        from = skipBlanks(text, i + 1);
        to = close;
        while (to > from && text.at(to - 1) == u' ')
            --to;
        i = close + 1;
    } else {
        if (!isNameStart(first) || kinds[size_t(i)] != Kind::Code)
            return std::nullopt;
        to = nameEnd(text, i);
        i = to;
    }
    if (from >= to || !isNameStart(text.at(from)) || nameEnd(text, from) != to)
        return std::nullopt;
    i = skipBlanks(text, i);
    if (i >= text.size() || (text.at(i) != u',' && text.at(i) != u')') || kinds[size_t(i)] != Kind::Code)
        return std::nullopt;
    return FormNameUse{from, to - from};
}

// Everything a text names in the ways above: form commands' arguments and object paths in
// code, with the path's names.
struct Found {
    bool command = false;
    FormNameUse use;            // the argument, or the path's first element
    QStringList elements;       // a path's names
};

QList<Found> findAll(const QString &text)
{
    const std::vector<Kind> kinds = kindsOf(text);
    QList<Found> found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (kinds[size_t(i)] != Kind::Code || !nameBeginsAt(text, i))
            continue;
        const qsizetype end = nameEnd(text, i);
        const QString name = text.mid(i, end - i);
        const qsizetype after = skipBlanks(text, end);
        if (isFormCommand(name) && after < text.size() && text.at(after) == u'(' && kinds[size_t(after)] == Kind::Code) {
            if (const auto argument = formArgument(text, kinds, after))
                found.append({true, *argument, {text.mid(argument->at, argument->length)}});
        } else if (end + 1 < text.size() && text.at(end) == u'.' && isNameStart(text.at(end + 1))) {
            Found path{false, {i, end - i}, {name}};
            qsizetype at = end;
            while (at + 1 < text.size() && text.at(at) == u'.' && isNameStart(text.at(at + 1))) {
                const qsizetype next = nameEnd(text, at + 1);
                if (!allOf(kinds, at, next, Kind::Code))
                    break;
                path.elements.append(text.mid(at + 1, next - at - 1));
                at = next;
            }
            if (path.elements.size() > 1)
                found.append(path);
            i = at - 1;
            continue;
        }
        i = end - 1;
    }
    return found;
}

QString joined(const QStringList &lines)
{
    return lines.join(u'\n');
}

QString quotedName(const QString &name)
{
    return u'"' + name + u'"';
}

// The names of a form's objects and its event lists, read from its design copy.
struct FormObjects {
    QSet<QString> objects;   // upper-cased
    QList<ProjectScript> scripts;
    QList<std::pair<QString, QString>> resFiles;   // object, ResFile (not an address)
};

FormObjects readForm(const QString &projectDir, const QString &form)
{
    FormObjects read;
    if (!isPlainName(form + formfile::kDesignExt))
        return read;
    TVirtualIniFile store;
    try {
        const QString file = resolveCaseInsensitive(projectDir, form + formfile::kDesignExt);
        if (!QFileInfo(file).isFile())
            return read;
        store.loadFromFile(file);
    } catch (const Exception &) {
        return read;   // the build's own steps say what is wrong with it
    }
    for (int i = 1, count = formfile::objectCount(store); i <= count; ++i) {
        const QString section = formfile::objectSection(i);
        const QString name = store.readString(section, formfile::key::Name, QString());
        if (name.isEmpty())
            continue;
        read.objects.insert(upperCaseAscii(name));
        for (const formfile::EventList &e : formfile::kEventLists) {
            const QStringList lines = ReadIniList(store, section, QString(e.prefix));
            if (!lines.isEmpty())
                read.scripts.append({form, name, QString(e.property), QString(), lines});
        }
        const QString stored = store.readString(section, formfile::key::ResFile, QString());
        if (stored.isEmpty())
            continue;
        // A browser's page may be an address; only a relative path is a file of Res.
        if (store.readString(section, formfile::key::Type, QString()) == QLatin1String("web") && !isSafeRelativePath(stored))
            continue;
        read.resFiles.append({name, stored});
    }
    return read;
}

} // namespace

QList<FormNameUse> FormNameUses(const QString &text, const QString &form)
{
    QList<FormNameUse> uses;
    if (form.isEmpty())
        return uses;
    for (const Found &f : findAll(text))
        if (sameText(f.elements.constFirst(), form))
            uses.append(f.use);
    return uses;
}

QStringList RenameFormInLines(const QStringList &lines, const QString &oldName, const QString &newName)
{
    QString text = joined(lines);
    const QList<FormNameUse> uses = FormNameUses(text, oldName);
    if (uses.isEmpty())
        return lines;
    for (auto it = uses.crbegin(); it != uses.crend(); ++it)
        text.replace(it->at, it->length, newName);
    QStringList renamed = text.split(u'\n');
    // A list that had no lines has none afterwards either.
    return lines.isEmpty() ? lines : renamed;
}

QList<ScriptReference> ScriptReferences(const QString &text)
{
    QList<ScriptReference> refs;
    for (const Found &f : findAll(text))
        refs.append({f.command ? ScriptReference::Kind::OpensForm : ScriptReference::Kind::Path, f.elements});
    return refs;
}

QString ProjectScript::shownName() const
{
    if (form.isEmpty())
        return file;
    return form + u'.' + object + QStringLiteral(" (") + event + u')';
}

QStringList StoredResFiles(const QString &projectDir)
{
    const QString res = resolveCaseInsensitive(projectDir, QStringLiteral("Res"));
    QStringList files;
    if (!QFileInfo(res).isDir())
        return files;
    for (const QString &path : ListFilesRecursive(res, false))
        files.append(toStoredPath(path));
    return files;
}

namespace {

// After the forms' event lists in `scripts`: the scripts of the Package folder, then the Res
// files that these include (through their includes too).
void addScriptFiles(const QString &projectDir, QList<ProjectScript> &scripts)
{
    const auto readScript = [](const QString &file, const QString &shown) -> std::optional<ProjectScript> {
        try {
            if (!QFileInfo(file).isFile() || QFileInfo(file).isSymLink())
                return std::nullopt;
            return ProjectScript{QString(), QString(), QString(), shown, splitLines(fromCp1251(readFileBytes(file)))};
        } catch (const Exception &) {
            return std::nullopt;
        }
    };
    const QString package = resolveCaseInsensitive(projectDir, QStringLiteral("Package"));
    if (QFileInfo(package).isDir())
        for (const QString &path : ListFilesRecursive(package, false))
            if (path.endsWith(QLatin1String(".vlnsc")))
                if (auto script = readScript(joinPath(package, path), QStringLiteral("Package\\") + toStoredPath(path)))
                    scripts.append(*script);

    // The Res files that these scripts include, and the files those include.
    const QStringList resFiles = StoredResFiles(projectDir);
    if (resFiles.isEmpty())
        return;
    const QString res = resolveCaseInsensitive(projectDir, QStringLiteral("Res"));
    const ResourceNames names(resFiles);
    std::vector<bool> taken(size_t(resFiles.size()), false);
    for (qsizetype next = 0; next < scripts.size(); ++next) {
        for (const qsizetype index : names.includedBy(joined(scripts.at(next).lines))) {
            if (taken[size_t(index)])
                continue;
            taken[size_t(index)] = true;
            const QString stored = resFiles.at(index);
            if (auto script = readScript(joinPath(res, fromStoredPath(stored)), QStringLiteral("Res\\") + stored))
                scripts.append(*script);
        }
    }
}

} // namespace

QList<ProjectScript> ProjectScripts(const QString &projectDir, const QStringList &forms)
{
    QList<ProjectScript> scripts;
    for (const QString &form : forms)
        scripts += readForm(projectDir, form).scripts;
    addScriptFiles(projectDir, scripts);
    return scripts;
}

QList<ProjectScript> ScriptsNamingForm(const QList<ProjectScript> &scripts, const QString &form)
{
    QList<ProjectScript> naming;
    for (const ProjectScript &script : scripts)
        if (!FormNameUses(joined(script.lines), form).isEmpty())
            naming.append(script);
    return naming;
}

ReferenceProblems CheckProjectReferences(const QString &projectDir, const QStringList &forms, const QStringList &resFiles)
{
    ReferenceProblems problems;
    QHash<QString, FormObjects> byForm;   // upper-cased form name
    QSet<QString> anyObject;
    QList<ProjectScript> scripts;   // as ProjectScripts gives them, each form read once
    for (const QString &form : forms) {
        FormObjects read = readForm(projectDir, form);
        anyObject.unite(read.objects);
        scripts += read.scripts;
        byForm.insert(upperCaseAscii(form), std::move(read));
    }
    addScriptFiles(projectDir, scripts);
    QSet<QString> present;
    for (const QString &path : resFiles)
        present.insert(resourceKey(path));

    for (const ProjectScript &script : scripts) {
        const QSet<QString> own = script.form.isEmpty() ? QSet<QString>() : byForm.value(upperCaseAscii(script.form)).objects;
        QSet<QString> told;
        const auto tell = [&](const QString &message) {
            if (!told.contains(message)) {
                told.insert(message);
                problems.scripts.append(QStringLiteral("Сценарий %1 %2").arg(quotedName(script.shownName()), message));
            }
        };
        for (const ScriptReference &ref : ScriptReferences(joined(script.lines))) {
            const QString first = ref.elements.constFirst();
            const auto form = byForm.constFind(upperCaseAscii(first));
            if (ref.kind == ScriptReference::Kind::OpensForm) {
                if (form == byForm.cend())
                    tell(QStringLiteral("открывает форму %1, которой нет в проекте.").arg(quotedName(first)));
                continue;
            }
            if (form != byForm.cend()) {
                // Form.Object.Member: the form must have that object (Form.Member is the form's own).
                if (ref.elements.size() > 2 && !form->objects.contains(upperCaseAscii(ref.elements.at(1))))
                    tell(QStringLiteral("обращается к объекту %1 формы %2, которого в ней нет.")
                             .arg(quotedName(ref.elements.at(1)), quotedName(first)));
                continue;
            }
            // Object.Member of the form the script runs on; a path of three names or more whose
            // first is no form and no object of the project addresses what is not there.
            if (ref.elements.size() > 2 && !own.contains(upperCaseAscii(first)) && !anyObject.contains(upperCaseAscii(first)))
                tell(QStringLiteral("обращается к %1: такой формы или объекта в проекте нет.")
                         .arg(quotedName(ref.elements.mid(0, 2).join(u'.'))));
        }
    }

    for (const QString &form : forms) {
        for (const auto &[object, stored] : byForm.value(upperCaseAscii(form)).resFiles)
            if (!present.contains(resourceKey(stored)))
                problems.resFiles.append(QStringLiteral("У объекта %1 формы %2 нет файла %3 в папке Res.")
                                             .arg(quotedName(object), quotedName(form), quotedName(stored)));
    }
    return problems;
}

} // namespace vrl

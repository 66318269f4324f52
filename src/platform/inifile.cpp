/*
 * Keeps a parsed copy of an INI file: the lines before the first section, then the sections, each
 * with its lines. Every line keeps its raw text, so a line that is not changed is written back
 * exactly as it was read. Every public call first runs refresh(), which compares a fresh FileStamp
 * with the one from the last load or save and parses the file again only when they differ. Every
 * change goes through change(). It refreshes, refuses to write when the last load failed, applies
 * an edit lambda, saves atomically, and puts the old copy back if saving throws.
 */
#include "platform/inifile.h"

#include "platform/files.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vrl {

namespace {

// A line break inside a name or value would start new lines (and could forge keys or whole
// sections) when the file is read again, so it is written as a blank.
QString oneLine(const QString &text)
{
    QString s = text;
    for (QChar &c : s)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

// Strips one matching pair of double or single quotes: "'abc'" gives abc. A single quote character
// on its own, or mixed quotes such as "a', stays as it is.
QString unquote(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// A name is dropped when sameText matches it to one already in the list, so the list keeps the
// first spelling in file order.
void appendUnique(QStringList &names, const QString &name)
{
    for (const QString &n : std::as_const(names))
        if (sameText(n, name))
            return;
    names << name;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    // m_stamp starts as the stamp of a missing file, so a file that does not exist is not loaded
    // and the copy stays empty.
    refresh();
}

QString IniFile::fileName() const
{
    return m_path;
}

void IniFile::refresh() const
{
    const FileStamp now = FileStamp::of(m_path);
    // Equal stamps mean the file has not changed since the last load or save, so the parsed copy
    // is kept. A file that is deleted later gives a different stamp, and load() then empties the
    // copy.
    if (now == m_stamp)
        return;
    m_stamp = now;
    load();
}

void IniFile::load() const
{
    m_preamble.clear();
    m_sections.clear();
    m_loadError.clear();
    // A missing file leaves an empty copy and no error, so the first write creates the file.
    if (!m_stamp.exists)
        return;
    QByteArray bytes;
    try {
        bytes = readFileBytes(m_path);
    } catch (const Exception &e) {
        m_loadError = e.message();
        return;
    }
    const QStringList lines = splitLines(fromCp1251(bytes));
    for (const QString &raw : lines) {
        const QString t = trim(raw);
        // Any line whose trimmed text starts with "[" opens a section, even without a closing
        // bracket: "[Main" gives the name Main, and any text after "]" is ignored. The raw header
        // line is kept so it is written back as it was.
        if (t.startsWith(u'[')) {
            Section s;
            s.header = raw;
            const qsizetype close = t.indexOf(u']');
            s.name = trim(close < 0 ? t.mid(1) : t.mid(1, close - 1));
            s.nameFold = upperCase(s.name);
            m_sections.append(s);
            continue;
        }
        Line line;
        line.raw = raw;
        const qsizetype eq = t.indexOf(u'=');
        // Comments starting with ";" and lines without "=" are kept only as raw text. For "  Size
        // = 10 " the key is "Size" and the value is "10".
        if (!t.startsWith(u';') && eq >= 0) {
            line.isKey = true;
            line.key = trim(t.left(eq));
            line.keyFold = upperCase(line.key);
            line.value = trim(t.mid(eq + 1));
        }
        (m_sections.isEmpty() ? m_preamble : m_sections.last().lines).append(line);
    }
}

void IniFile::checkWritable() const
{
    if (!m_loadError.isEmpty())
        throw EFOpenError(m_loadError);   // never overwrite a file we could not read
}

void IniFile::save()
{
    QStringList out;
    for (const Line &l : std::as_const(m_preamble))
        out << l.raw;
    for (const Section &s : std::as_const(m_sections)) {
        out << s.header;
        for (const Line &l : s.lines)
            out << l.raw;
    }
    // When there are no lines at all, the text written is empty.
    writeFileAtomically(m_path, toCp1251(out.isEmpty() ? QString() : joinLines(out)));
    // The stamp is taken again after the write, so the next refresh does not parse this object's
    // own write again.
    m_stamp = FileStamp::of(m_path);
}

template <typename Change>
void IniFile::change(Change &&fn)
{
    refresh();
    checkWritable();
    // These copies let a failed save restore the object as it was. A lambda that returns false
    // changed nothing, so nothing is written.
    const auto preamble = m_preamble;
    const auto sections = m_sections;
    if (!fn())
        return;
    try {
        save();
    } catch (...) {
        m_preamble = preamble;
        m_sections = sections;
        throw;
    }
}

const IniFile::Line *IniFile::findKey(const QString &section, const QString &key) const
{
    const QString sectionFold = upperCase(section);
    const QString keyFold = upperCase(key);
    for (const Section &s : std::as_const(m_sections)) {
        if (s.nameFold != sectionFold)
            continue;
        for (const Line &l : s.lines)
            if (l.isKey && l.keyFold == keyFold)
                return &l;
    }
    return nullptr;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    refresh();
    const Line *l = findKey(section, key);
    return l ? unquote(l->value) : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    QString text = readString(section, key, QString());
    // The hex prefix is rewritten with "$" before strToIntDef sees it: "0x1F" becomes "$1F". Text
    // of two characters or fewer is left as it is.
    if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X'))
        text = u'$' + text.mid(2);
    return strToIntDef(text, def);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any nonzero integer reads as true. The default goes in as 1 or 0, so a missing key gives
    // back the same truth value.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Line breaks become blanks before the edit. The key is trimmed. The value keeps its spaces in
    // the raw line but is trimmed in the parsed field.
    const QString name = trim(oneLine(key));
    const QString text = oneLine(value);
    change([&] {
        Line line;
        line.raw = name + u'=' + text;
        line.isKey = true;
        line.key = name;
        line.keyFold = upperCase(name);
        line.value = trim(text);
        Section *target = nullptr;
        // The first section with this name is where a new key goes. Every section with the name is
        // searched for the key, so a key in a repeated section is changed where it stands.
        for (Section &s : m_sections) {
            if (!sameText(s.name, section))
                continue;
            if (!target)
                target = &s;
            for (Line &l : s.lines)
                if (l.isKey && sameText(l.key, name)) {
                    line.raw = l.key + u'=' + text;   // keeps the spelling the file has
                    line.key = l.key;
                    line.keyFold = l.keyFold;
                    l = line;
                    return true;
                }
        }
        // With no matching section, a new one is appended with the header "[name]".
        if (!target) {
            Section s;
            s.name = trim(oneLine(section));
            s.nameFold = upperCase(s.name);
            s.header = u'[' + s.name + u']';
            m_sections.append(s);
            target = &m_sections.last();
        }
        // New keys go after the last key of the section, in front of trailing blanks/comments.
        qsizetype at = 0;
        // at stays 0 when the section has no keys, so the new key then becomes its first line.
        for (qsizetype i = 0; i < target->lines.size(); ++i)
            if (target->lines.at(i).isKey)
                at = i + 1;
        target->lines.insert(at, line);
        return true;
    });
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::readSections() const
{
    refresh();
    QStringList names;
    for (const Section &s : std::as_const(m_sections))
        appendUnique(names, s.name);
    return names;
}

QStringList IniFile::readSection(const QString &section) const
{
    refresh();
    QStringList keys;
    for (const Section &s : std::as_const(m_sections)) {
        if (!sameText(s.name, section))
            continue;
        for (const Line &l : s.lines)
            if (l.isKey)
                appendUnique(keys, l.key);
    }
    return keys;
}

bool IniFile::sectionExists(const QString &section) const
{
    refresh();
    for (const Section &s : std::as_const(m_sections))
        if (sameText(s.name, section))
            return true;
    return false;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    refresh();
    return findKey(section, key) != nullptr;
}

void IniFile::eraseSection(const QString &section)
{
    // Removes every section with that name. The file is written only when at least one section was
    // removed.
    change([&] { return m_sections.removeIf([&](const Section &s) { return sameText(s.name, section); }) > 0; });
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    change([&] {
        qsizetype removed = 0;
        // Removes every matching key, repeats included, from every section with that name.
        for (Section &s : m_sections)
            if (sameText(s.name, section))
                removed += s.lines.removeIf([&](const Line &l) { return l.isKey && sameText(l.key, key); });
        return removed > 0;
    });
}

void IniFile::updateFile()
{
    refresh();
    checkWritable();
    // A missing file is not created while the copy is empty. A file that exists is written again
    // even when it is empty.
    if (m_stamp.exists || !m_sections.isEmpty() || !m_preamble.isEmpty())
        save();
}

} // namespace vrl

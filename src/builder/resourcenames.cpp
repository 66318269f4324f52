#include "builder/resourcenames.h"

#include "platform/paths.h"
#include "text/casefold.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace vrl {

namespace {

// What may stand beside a name written inside a text: quotes, brackets, path and statement
// separators, commas and blanks.
bool boundsName(QChar c)
{
    static const QString bounds = QStringLiteral("\"'`()[]{}<>\\/,;=");
    return c.unicode() <= 32 || bounds.contains(c);
}

// A text or a path as names are compared: any case, either separator.
QString foldedPath(const QString &text)
{
    return upperCase(text).replace(u'/', u'\\');
}

// The part after the last "\".
QString lastElement(const QString &folded)
{
    return folded.mid(folded.lastIndexOf(u'\\') + 1);
}

struct ViewHash {
    using is_transparent = void;
    size_t operator()(QStringView text) const { return qHash(text); }
};

struct ViewEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a == b; }
};

} // namespace

struct ResourceNames::Index {
    struct Name {
        QString text;            // folded
        qsizetype wordEnd = 0;   // where its last word ends: its length less the bounds at its end
        bool plain = false;      // a text read holds it as a whole name
        bool folder = false;     // ... and there it ends its path
        std::vector<qsizetype> files;   // the paths whose path or file name it is
        std::vector<qsizetype> held;    // the paths in a folder whose path or name it is
    };
    std::vector<Name> names;
    // The names a text read has marked since the last forget().
    std::vector<int> marked;
    QHash<QString, int> idOf;
    // Names by their last word; names without a word are looked for as they stand.
    std::unordered_map<QString, std::vector<int>, ViewHash, ViewEqual> byLastWord;
    std::vector<int> wordless;
    // Per path: its path and file name, then the paths and names of the folders that hold it.
    std::vector<std::vector<int>> fileNames, folderNames;

    int add(const QString &text)
    {
        if (text.isEmpty())
            return -1;
        if (const auto it = idOf.constFind(text); it != idOf.cend())
            return *it;
        const int id = int(names.size());
        Name name;
        name.text = text;
        name.wordEnd = text.size();
        while (name.wordEnd > 0 && boundsName(text.at(name.wordEnd - 1)))
            --name.wordEnd;
        qsizetype wordStart = name.wordEnd;
        while (wordStart > 0 && !boundsName(text.at(wordStart - 1)))
            --wordStart;
        if (name.wordEnd > 0)
            byLastWord[text.mid(wordStart, name.wordEnd - wordStart)].push_back(id);
        else
            wordless.push_back(id);
        names.push_back(std::move(name));
        idOf.insert(text, id);
        return id;
    }

    // Calls found(id, endsPath) for every whole-name occurrence of a name in text[from, to).
    // A name may begin at `from` and at the places in `starts` (sorted), whatever stands before
    // them.
    template <typename Found>
    void scan(QStringView text, qsizetype from, qsizetype to, const std::vector<qsizetype> &starts,
              const Found &found) const
    {
        const auto mayBegin = [&](qsizetype at) {
            return at == from || (at > from && boundsName(text.at(at - 1)))
                || std::binary_search(starts.begin(), starts.end(), at);
        };
        // The name whose last word ends at wordEnd in the text, if it stands there.
        const auto check = [&](int id, qsizetype wordEnd) {
            const Name &name = names[size_t(id)];
            const qsizetype at = wordEnd - name.wordEnd;
            const qsizetype end = at + name.text.size();
            if (at < from || end > to || (end < to && !boundsName(text.at(end))) || !mayBegin(at)
                || text.mid(at, name.text.size()) != name.text)
                return;
            found(id, !(end + 1 < to && text.at(end) == u'\\' && !boundsName(text.at(end + 1))));
        };
        const auto lookUp = [&](qsizetype start, qsizetype end) {
            const auto it = byLastWord.find(text.mid(start, end - start));
            if (it != byLastWord.end())
                for (const int id : it->second)
                    check(id, end);
        };
        for (qsizetype i = from; i < to;) {
            if (boundsName(text.at(i))) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < to && !boundsName(text.at(i)))
                ++i;
            lookUp(start, i);
            for (auto s = std::upper_bound(starts.begin(), starts.end(), start); s != starts.end() && *s < i; ++s)
                lookUp(*s, i);
        }
        for (const int id : wordless) {
            const QString &name = names[size_t(id)].text;
            for (qsizetype at = text.indexOf(name, from); at >= 0 && at < to; at = text.indexOf(name, at + 1))
                check(id, at);
        }
    }
};

ResourceNames::ResourceNames(const QStringList &paths) : m(std::make_unique<Index>())
{
    m->fileNames.resize(size_t(paths.size()));
    m->folderNames.resize(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString folded = foldedPath(paths.at(i));
        for (const QString &file : {folded, lastElement(folded)}) {
            const int id = m->add(file);
            if (id < 0)
                continue;
            m->fileNames[size_t(i)].push_back(id);
            std::vector<qsizetype> &owners = m->names[size_t(id)].files;
            if (owners.empty() || owners.back() != i)
                owners.push_back(i);
        }
        for (qsizetype at = folded.indexOf(u'\\'); at > 0; at = folded.indexOf(u'\\', at + 1)) {
            const QString folder = folded.left(at);
            for (const QString &name : {folder, lastElement(folder)})
                if (const int id = m->add(name); id >= 0) {
                    m->folderNames[size_t(i)].push_back(id);
                    std::vector<qsizetype> &held = m->names[size_t(id)].held;
                    if (held.empty() || held.back() != i)
                        held.push_back(i);
                }
        }
    }
}

ResourceNames::~ResourceNames() = default;

void ResourceNames::read(const QString &text)
{
    const QString folded = foldedPath(text);
    m->scan(folded, 0, folded.size(), {}, [this](int id, bool endsPath) {
        Index::Name &name = m->names[size_t(id)];
        if (!name.plain)
            m->marked.push_back(id);
        name.plain = true;
        name.folder = name.folder || endsPath;
    });
}

void ResourceNames::forget()
{
    for (const int id : m->marked) {
        m->names[size_t(id)].plain = false;
        m->names[size_t(id)].folder = false;
    }
    m->marked.clear();
}

bool ResourceNames::named(qsizetype index, bool folders) const
{
    for (const int id : m->fileNames[size_t(index)])
        if (m->names[size_t(id)].plain)
            return true;
    if (folders)
        for (const int id : m->folderNames[size_t(index)])
            if (m->names[size_t(id)].folder)
                return true;
    return false;
}

void ResourceNames::forEachNamed(const std::function<void(qsizetype)> &found) const
{
    for (const int id : m->marked) {
        const Index::Name &name = m->names[size_t(id)];
        for (const qsizetype path : name.files)
            found(path);
        if (name.folder)
            for (const qsizetype path : name.held)
                found(path);
    }
}

QList<qsizetype> ResourceNames::includedBy(const QString &text) const
{
    static const QString keyword = QStringLiteral("INCLUDE");
    const QString folded = foldedPath(text);
    // One stretch per line from its first keyword to its end; a later keyword of the line
    // begins a name too.
    std::vector<std::pair<qsizetype, qsizetype>> stretches;
    std::vector<qsizetype> starts;
    for (qsizetype at = folded.indexOf(keyword); at >= 0; at = folded.indexOf(keyword, at + 1)) {
        if (at > 0 && (folded.at(at - 1).isLetterOrNumber() || QStringView(u"_$#").contains(folded.at(at - 1))))
            continue;
        const qsizetype start = at + keyword.size();
        if (!stretches.empty() && at < stretches.back().second) {
            starts.push_back(start);
            continue;
        }
        const qsizetype end = folded.indexOf(u'\n', start);
        stretches.emplace_back(start, end < 0 ? folded.size() : end);
    }
    std::vector<int> found;
    for (const auto &[from, to] : stretches)
        m->scan(folded, from, to, starts, [&found](int id, bool) { found.push_back(id); });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    QList<qsizetype> paths;
    for (const int id : found)
        for (const qsizetype path : m->names[size_t(id)].files)
            paths.append(path);
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

QString resourceKey(const QString &stored)
{
    QString path = toStoredPath(stored);
    while (path.contains(QLatin1String("\\\\")))
        path.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    return upperCaseAscii(path);
}

} // namespace vrl

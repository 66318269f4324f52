#include "builder/resourceuse.h"

#include "builder/resourcenames.h"
#include "common/sytax.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/inibox.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/foldedindex.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace vrl {

namespace {

// The part after the last folder separator of either kind.
QString fileNamePart(const QString &path)
{
    const qsizetype at = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(at + 1);
}

// The regular files below a folder (links to folders not entered, links that lead nowhere and
// what is no regular file left out), relative, with "\" between elements.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    if (!QFileInfo(folder).isDir())
        return files;
    for (const QString &path : ListFilesRecursive(folder, false))
        if (QFileInfo(joinPath(folder, path)).isFile())
            files.append(toStoredPath(path));
    return files;
}

QStringList valuesOfFile(const QString &file)
{
    TVirtualIniFile store;
    if (QFileInfo(file).isFile())
        store.loadFromFile(file);
    return ResourceUse::valuesOf(store);
}

// The text of a script file read for the names it holds; "" when it is a link or cannot be read
// (the build's attaching step reports a file it cannot read).
QString scriptText(const QString &file)
{
    if (QFileInfo(file).isSymLink())
        return {};
    try {
        return fromCp1251(readFileBytes(file));
    } catch (const Exception &) {
        return {};
    }
}

// The project's AlwaysToAdd entries, found in any case.
class AlwaysToAdd {
public:
    explicit AlwaysToAdd(const QStringList &entries)
    {
        for (const QString &entry : entries)
            m_entries.append(toStoredPath(entry));
        for (int i = 0; i < m_entries.size(); ++i)
            m_index.add(FoldedIndex::hashOf(m_entries.at(i)), i, textAt());
    }
    bool holds(const QString &path) const
    {
        const QString stored = toStoredPath(path);
        return m_index.find(stored, FoldedIndex::hashOf(stored), textAt()) >= 0;
    }

private:
    struct TextAt {
        const QStringList *entries;
        const QString &operator()(int i) const { return entries->at(i); }
    };
    TextAt textAt() const { return {&m_entries}; }

    QStringList m_entries;
    FoldedIndex m_index;
};

} // namespace

struct ResourceUse::Source {
    ResourcePlace place;
    QStringList texts;
    // The texts are values: one whose last element is a file's name names that file.
    bool values = true;
};

// Reads sources, and the Res scripts they include, each text once.
class ResourceUse::Reader {
public:
    Reader(const QStringList &paths, const QString &resDir)
        : names(paths), m_paths(paths), m_resDir(resDir), m_included(size_t(paths.size()), false)
    {
        for (qsizetype i = 0; i < paths.size(); ++i)
            m_byLastElement[fileNamePart(paths.at(i))].append(i);
    }

    // Reads each source in turn, then the scripts they include, and calls done(place) after
    // each; `names` and `lastElements` then hold what was read so far.
    template <typename Done>
    void run(std::vector<Source> queue, const Done &done)
    {
        for (size_t next = 0; next < queue.size(); ++next) {
            const Source source = std::move(queue[next]);
            for (const QString &text : source.texts) {
                if (source.values)
                    lastElements.insert(fileNamePart(text));
                names.read(text);
                for (const qsizetype i : names.includedBy(text)) {
                    if (m_included[size_t(i)])
                        continue;
                    m_included[size_t(i)] = true;
                    const QString &script = m_paths.at(i);
                    queue.push_back({{ResourcePlace::Kind::Script, script},
                                     {scriptText(joinPath(m_resDir, fromStoredPath(script)))}, false});
                }
            }
            done(source.place);
        }
    }

    // Calls found(i) for each path whose file what was read names (a path may come more than
    // once); the work grows with what was named.
    template <typename Found>
    void forEachNamed(const Found &found) const
    {
        for (const QString &element : lastElements)
            if (const auto it = m_byLastElement.constFind(element); it != m_byLastElement.cend())
                for (const qsizetype i : *it)
                    found(i);
        names.forEachNamed(found);
    }

    // Forgets what was read (the next texts are asked about on their own).
    void forget()
    {
        lastElements.clear();
        names.forget();
    }

    ResourceNames names;
    QSet<QString> lastElements;

private:
    const QStringList &m_paths;
    QString m_resDir;
    std::vector<bool> m_included;
    // The paths by their last element (exact case), gathered once.
    QHash<QString, QList<qsizetype>> m_byLastElement;
};

ResourceUse::ResourceUse(const QString &projectDir, const QStringList &formNames)
    : m_projectDir(projectDir), m_forms(formNames)
{
}

void ResourceUse::setFormValues(const QString &form, const QStringList &values)
{
    m_formValues.emplace_back(form, values);
}

void ResourceUse::setFormStores(const TIniBox *stores)
{
    m_formStores = stores;
}

void ResourceUse::setSettingsValues(const QStringList &values)
{
    m_settingsValues = values;
    m_settingsGiven = true;
}

void ResourceUse::setAlwaysToAdd(const QStringList &entries)
{
    m_always = entries;
}

void ResourceUse::addValues(const ResourcePlace &place, const QStringList &values)
{
    m_added.emplace_back(place, values);
}

QStringList ResourceUse::valuesOf(const TVirtualIniFile &store)
{
    QStringList values;
    for (const QString &section : store.readSections())
        for (const QString &key : store.readSection(section))
            values.append(store.readString(section, key, QString()));
    return values;
}

std::vector<ResourceUse::Source> ResourceUse::sources() const
{
    using Kind = ResourcePlace::Kind;
    std::vector<Source> list;
    for (const QString &form : m_forms) {
        if (!isPlainName(form + QStringLiteral(".vnf")))
            continue;
        const auto given = std::find_if(m_formValues.cbegin(), m_formValues.cend(),
                                        [&form](const auto &entry) { return sameText(entry.first, form); });
        const TVirtualIniFile *store = m_formStores ? m_formStores->find(form) : nullptr;
        list.push_back({{Kind::Form, form},
                        given != m_formValues.cend() ? given->second
                        : store                      ? valuesOf(*store)
                                : valuesOfFile(resolveCaseInsensitive(m_projectDir, form + QStringLiteral(".vnf"))),
                        true});
    }
    list.push_back({{Kind::Settings, {}},
                    m_settingsGiven ? m_settingsValues
                                    : valuesOfFile(resolveCaseInsensitive(m_projectDir, QStringLiteral("Temp/Project.cfg"))),
                    true});
    for (const auto &[place, values] : m_added)
        list.push_back({place, values, true});
    const QString packageDir = resolveCaseInsensitive(m_projectDir, QStringLiteral("Package"));
    for (const QString &path : filesBelow(packageDir))
        if (path.endsWith(QStringLiteral(".vlnsc"), Qt::CaseInsensitive))
            list.push_back({{Kind::Package, path}, {scriptText(joinPath(packageDir, fromStoredPath(path)))}, false});
    return list;
}

std::vector<bool> ResourceUse::used(const QStringList &paths) const
{
    Reader reader(paths, resolveCaseInsensitive(m_projectDir, QStringLiteral("Res")));
    reader.run(sources(), [](const ResourcePlace &) {});
    std::vector<bool> result(size_t(paths.size()), false);
    reader.forEachNamed([&result](qsizetype i) { result[size_t(i)] = true; });
    const AlwaysToAdd always(m_always);
    for (qsizetype i = 0; i < paths.size(); ++i)
        result[size_t(i)] = result[size_t(i)] || always.holds(paths.at(i));
    return result;
}

std::vector<QList<ResourcePlace>> ResourceUse::places(const QStringList &paths) const
{
    if (paths.isEmpty())
        return {};
    const QString resDir = resolveCaseInsensitive(m_projectDir, QStringLiteral("Res"));
    // An included script may be any file of Res.
    QStringList all;
    for (const QString &path : paths)
        all.append(toStoredPath(path));
    const QSet<QString> asked(all.cbegin(), all.cend());
    for (const QString &file : filesBelow(resDir))
        if (!asked.contains(file))
            all.append(file);

    std::vector<QList<ResourcePlace>> result(size_t(all.size()));
    Reader reader(all, resDir);
    // Each place once per file: the number of the source that last named it.
    std::vector<int> namedBy(size_t(all.size()), -1);
    int source = 0;
    reader.run(sources(), [&](const ResourcePlace &place) {
        reader.forEachNamed([&](qsizetype i) {
            if (namedBy[size_t(i)] == source)
                return;
            namedBy[size_t(i)] = source;
            result[size_t(i)].append(place);
        });
        reader.forget();
        ++source;
    });
    const AlwaysToAdd always(m_always);
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (always.holds(all.at(i)))
            result[size_t(i)].append({ResourcePlace::Kind::AlwaysToAdd, {}});
    result.resize(size_t(paths.size()));
    return result;
}

} // namespace vrl

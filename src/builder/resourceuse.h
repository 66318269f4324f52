#pragma once
// Whether a project still uses a file of its Res folder, and where: the one rule by which the
// build's unused-resource filter keeps files, and which everything that removes a file of Res
// on its own asks first. A file (its stored path, relative to Res) is used when
//  - a value of Temp/Project.cfg or of a form's design file (.vnf) has the file's name as its
//    last element (exact case), or
//  - a text names it, or a folder that holds it, as a whole name (ResourceNames): every value
//    of those files, the scripts of the project's Package folder, the Res scripts that these
//    texts include (through their own includes too) and the values a caller adds, or
//  - the project's AlwaysToAdd list holds it (any case).
// The forms are those of the project's list, read from their files; a caller may give a form's
// values (the form on the design surface, unsaved) and the settings in place of their files,
// and the stores in which the designer keeps the forms, so that no form is read from disk.
// Each text is read once and the files' names are gathered once, so an answer grows with the
// texts plus the files, not with their product.
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace vrl {

class TIniBox;
class TVirtualIniFile;

// Where a file is used.
struct ResourcePlace {
    enum class Kind {
        Form,          // a form of the list; name: the form
        Settings,      // Temp/Project.cfg
        Package,       // a script of the Package folder; name: its path relative to Package
        Script,        // a Res script that something includes; name: its path relative to Res
        AlwaysToAdd,   // the project's list of files the build always carries
        Other,         // values a caller added; name: what the caller calls them
    };
    Kind kind = Kind::Other;
    QString name;
    bool operator==(const ResourcePlace &) const = default;
};

class ResourceUse {
public:
    // The project in `projectDir` (ending with "/") with the forms of its list, in list order.
    ResourceUse(const QString &projectDir, const QStringList &formNames);

    // Values that stand for a form of the list instead of its design file.
    void setFormValues(const QString &form, const QStringList &values);
    // The forms' design files as the designer holds them (one store per form, found by name in
    // any case): a form found there is read from its store instead of its file. Values given by
    // setFormValues still come first.
    void setFormStores(const TIniBox *stores);
    // Values that stand for Temp/Project.cfg.
    void setSettingsValues(const QStringList &values);
    void setAlwaysToAdd(const QStringList &entries);
    // More values that use files, read as a form's are; `place` names them.
    void addValues(const ResourcePlace &place, const QStringList &values);

    // Whether each of `paths` (relative to Res, "\" between elements) is used; includes are
    // followed among `paths`. Each text is read once. Form and settings files that cannot be
    // read raise.
    std::vector<bool> used(const QStringList &paths) const;
    // Where each of `paths` is used (nothing: unused); includes are followed among `paths` and
    // the files of Res. Raises as `used` does.
    std::vector<QList<ResourcePlace>> places(const QStringList &paths) const;

    // Every value of every key of a store.
    static QStringList valuesOf(const TVirtualIniFile &store);

private:
    struct Source;
    class Reader;
    std::vector<Source> sources() const;
    bool always(const QString &path) const;

    QString m_projectDir;
    QStringList m_forms;
    const TIniBox *m_formStores = nullptr;
    std::vector<std::pair<QString, QStringList>> m_formValues;
    std::vector<std::pair<ResourcePlace, QStringList>> m_added;
    QStringList m_settingsValues;
    bool m_settingsGiven = false;
    QStringList m_always;
};

} // namespace vrl

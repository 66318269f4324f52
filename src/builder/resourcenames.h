#pragma once
// What the texts of a project name of its Res folder, for the unused-resource filter. A text
// names a file by its path or its file name, and a folder that holds it by the folder's path or
// name, in any case and with "/" or "\" between elements, each as a whole name: beside it stands
// a quote, a bracket, a path or statement separator, a comma, "=", a blank or the end of the
// text. A folder must also end the path it stands in: Photos\2020 names the folder 2020, not all
// of Photos. The names of all files are gathered once; each text is then read in one pass.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vrl {

class ResourceNames {
public:
    // The stored paths of the Res files, relative to Res ("\" between elements).
    explicit ResourceNames(const QStringList &paths);
    ~ResourceNames();
    ResourceNames(const ResourceNames &) = delete;
    ResourceNames &operator=(const ResourceNames &) = delete;

    // Notes every name the text holds.
    void read(const QString &text);
    // Forgets what the texts read so far named (the next texts are asked about on their own).
    void forget();
    // Whether a text read so far names the file of paths[index] by its path or its name, or,
    // with `folders`, a folder that holds it.
    bool named(qsizetype index, bool folders = true) const;
    // Calls found(index) for every path that named(index) holds for, from the names the texts
    // marked (a path may come more than once): the work grows with what was named, not with
    // the number of paths.
    void forEachNamed(const std::function<void(qsizetype)> &found) const;

    // The indices of the paths whose files the text includes: what follows INCLUDE or
    // INCLUDE_ONCE (any case; not right after a letter, a digit, "_", "$" or "#") to the end
    // of its line names them, by their path or their file name.
    QList<qsizetype> includedBy(const QString &text) const;

private:
    struct Index;
    std::unique_ptr<Index> m;
};

// A stored resource path as the built program looks its record up: "\" between elements, none
// doubled or leading, only a..z raised.
QString resourceKey(const QString &stored);

} // namespace vrl

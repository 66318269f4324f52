#pragma once
// What deleting objects gives up, kept until the form is saved or left, so that "Вернуть" brings
// the objects back as they were: each object's sections of the two form stores with its place
// among the form's objects, and the project's files that went with it, which stay in Res until
// the save.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vrl {

class TVirtualIniFile;

class DeletedObjects {
public:
    // One deleted object: its place among the form's objects when it went (0 for the first) and
    // its sections of the design and the build store, as raw lines.
    struct Object {
        int place = 0;
        QStringList design, build;
    };

    // One delete command's objects, taken from the stores before any of them went.
    void Keep(std::vector<Object> objects);
    // A file to remove at the save, unless `stillNamed` then says that something names it again.
    void DeleteLater(const QString &path, std::function<bool()> stillNamed = {});
    bool IsEmpty() const { return m_batches.empty() && m_files.empty(); }

    // Puts the kept objects back into the form's stores where they were, the later deletes
    // undone first; an object whose name another one took meanwhile gets a free name of its
    // kind. The stacking list becomes `zOrder` (the surface's record of stacking commands) for
    // the objects the stores then hold. The files stay; nothing is kept any more. Returns the
    // names of the objects put back.
    QStringList PutBack(TVirtualIniFile &design, TVirtualIniFile &build, const QStringList &zOrder);
    // The form was saved without them: the files go (those nothing names again) and nothing is
    // kept any more.
    void Commit();
    // The form was left without a save: nothing is kept any more and the files stay.
    void Forget();

private:
    struct PendingFile {
        QString path;
        std::function<bool()> stillNamed;
    };
    std::vector<std::vector<Object>> m_batches;
    std::vector<PendingFile> m_files;
};

} // namespace vrl

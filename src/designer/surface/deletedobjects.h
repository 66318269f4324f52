#pragma once
// What deleting objects gives up, kept until the form is saved or left, so that "Вернуть" brings
// the objects back as they were: each object's sections of the two form stores with its place
// among the form's objects, and the project's files that went with it, which stay in Res until
// the form is written, and after that too while the project still uses them.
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

    // The surface shows `form` from now on: what was kept goes, and the files stay. While a
    // form that was not loaded whole (`whole` false) is shown, deletes keep nothing and queue
    // no file: its files still hold every object, and saves of it change nothing.
    void ShowForm(const QString &form, bool whole);
    // The form the kept objects and queued files belong to ("" before any form was shown).
    QString Form() const { return m_form; }
    // Whether the form shown was loaded whole: deletes on it keep their objects and files.
    bool Whole() const { return m_whole; }
    // The shown form took a new name.
    void FormRenamed(const QString &name) { m_form = name; }

    // One delete command's objects, taken from the stores before any of them went.
    void Keep(std::vector<Object> objects);
    // Why a file may go at the save: the user agreed to it in a question that listed it, or it
    // is a copy that the designer itself made for the object (its sound copies).
    enum class Reason { UserAgreed, OwnCopy };
    // A file of the Res folder `resDir` (`relativePath` relative to it) to remove at the save,
    // unless the project uses it then.
    void DeleteLater(const QString &resDir, const QString &relativePath, Reason reason = Reason::UserAgreed);
    bool IsEmpty() const { return m_batches.empty() && m_files.empty(); }

    // Puts the kept objects back into the form's stores where they were, the later deletes
    // undone first; an object whose name another one took meanwhile gets a free name of its
    // kind. The stacking list becomes `zOrder` (the surface's record of stacking commands) for
    // the objects the stores then hold. The files stay; nothing is kept any more. Returns the
    // names of the objects put back.
    QStringList PutBack(TVirtualIniFile &design, TVirtualIniFile &build, const QStringList &zOrder);
    // The form was written without them: the files go, but those that `used` (given their
    // paths relative to Res, answering for each) says the project still uses stay, and so does
    // a file reached through a link (Res itself, a folder in it or the file); nothing is kept
    // any more.
    void Commit(const std::function<std::vector<bool>(const QStringList &relativePaths)> &used);
    // The form was left without a save: nothing is kept any more and the files stay.
    void Forget();

private:
    struct PendingFile {
        QString resDir, relativePath;
        Reason reason = Reason::UserAgreed;
    };
    std::vector<std::vector<Object>> m_batches;
    std::vector<PendingFile> m_files;
    QString m_form;
    bool m_whole = true;
};

} // namespace vrl

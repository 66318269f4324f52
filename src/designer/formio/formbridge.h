#pragma once
// Moving a form between the design surface and the two form-file stores, and the stores to
// and from the form files: the designer's one way to the form-file writer and reader. What
// the writer and reader ask of the windows passes through the adapter the bridge is given
// (the shell's MainFormIo in the running designer).
#include "designer/formio/formio.h"
#include "projectfiles/virtualinifile.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace vrl {

class TForm2;

class FormBridge {
public:
    // The adapter lives as long as the bridge (the main window's MainFormIo, or a record).
    explicit FormBridge(RecordFormIoAdapter &io) : m_io(io) {}

    // TForm6.SaveINI: the surface into both stores as the form `formName` ("DEF" = the current
    // form); `filter` names the objects to write ("null" = all). Also rewrites Project.vlnpr
    // and, once the build settings exist, Temp/Project.cfg.
    void SaveINI(TForm2 *surface, const QString &formName, bool writeMain, bool writeObjects, const QString &filter);
    // TForm2.LoadForm: frees the user objects on the surface and creates the form's objects
    // from its design copy, with the form's settings. A load that breaks off (a malformed
    // value) leaves the objects made so far and reaches the caller; until the form is loaded
    // whole, saves of it change nothing, so the rest of its objects stay in its store and files.
    void LoadForm(TForm2 *surface, const QString &formName);
    // Saving the current form: the surface into both stores ("DEF", main section and every
    // object), then the form's two files written from them. False, with nothing written, for
    // a form that was not loaded whole.
    bool SaveCurrentForm(TForm2 *surface);
    // Before objects of the current form are deleted: every object into both stores, then the
    // sections of those objects kept on the surface (TForm2::Deleted) for "Вернуть". Nothing is
    // kept for a form that was not loaded whole: its stores still hold every object.
    void KeepDeleted(TForm2 *surface, const QList<QWidget *> &objects);
    // "Вернуть" after deletes: the kept objects back into the current form's stores; false when
    // none were kept.
    bool PutBackDeleted(TForm2 *surface);
    // Whether "Вернуть" would change the current form: objects deleted since the last save are
    // kept, the surface differs from the form's design copy, or the form was not loaded whole.
    bool CanRevert(TForm2 *surface);
    // The form whose last load broke off ("" when none).
    QString BrokenForm() const { return m_brokenForm; }
    // Writes the form's two stores as ProjectDir + name + ".vnf" / ".vnb". Names that are not
    // plain file names are refused (EFCreateError). When the form is the one whose deleted
    // objects the surface keeps, they are given up: the form is written without them, and
    // their files go unless an object of any form names them.
    void WriteFormFiles(TForm2 *surface, const QString &formName);
    // Reads the form's two files from the folder into the stores (EFOpenError; EReadError
    // naming the file when the design file is no form).
    static void ReadFormFiles(const QString &formName, const QString &folder);

    // A project moving from `oldDir` to `newDir`: the files of every form of the list whose
    // stores hold paths in the old folder, as they read once those paths name the same files in
    // the new one (the file's name in the old folder, and its bytes); the stores stay as they are.
    QList<QPair<QString, QByteArray>> MovedFormFiles(const QString &oldDir, const QString &newDir);
    // The project has moved: the paths of the shown form's objects and of every form's stores
    // that lie in `oldDir` name the same files in `newDir` (MoveSurfacePaths, MoveStorePaths).
    void FollowProjectMove(TForm2 *surface, const QString &oldDir, const QString &newDir);

    RecordFormIoAdapter &io() { return m_io; }

private:
    QString resolve(const QString &formName);
    // After a whole load of `name`: the copy of what the load gave.
    void rememberLoaded(TForm2 *surface, const QString &name);

    RecordFormIoAdapter &m_io;
    QString m_brokenForm;
    // The shown form's design copy as the bridge last left it, and beside it the same copy as
    // the writer writes what loading it gave, kept in step by every save: a file of another
    // version or hand loads into the same form but reads otherwise, and "Вернуть" brings back
    // only what a load changes. `form` is empty when nothing is kept.
    struct LoadedCopy {
        QString form;
        FormSections store;
        TVirtualIniFile written;
    };
    LoadedCopy m_loaded;
};

} // namespace vrl

#pragma once
// Forms and objects as the scripts of a project name them. A script names a form in two ways
// that the built program reads: as the first argument of a form command (LoadForm(`Video`),
// ShowForm, HideForm and their other spellings), and as the first element of an object path in
// its code (Video.Video_1.Play, Video.Visible). Both are whole names: text in quotes other than
// a form command's argument, raw text ([]), comments, variables ($Video.x), a longer word
// (MyVideo.x, Video_1.x) and a later element of a path (Obj.Video.x) are not.
//
// A renamed form's name is carried into the scripts that name it, and the build names each
// script that opens or addresses a form or object the project lacks, and each object whose
// file is missing from Res.
#include <QList>
#include <QString>
#include <QStringList>

namespace vrl {

// A stretch of a script's text (lines joined by "\n") that names a form.
struct FormNameUse {
    qsizetype at = 0;
    qsizetype length = 0;
};
// Where the text names the form `form` (without regard to case), in text order.
QList<FormNameUse> FormNameUses(const QString &text, const QString &form);
// The lines with every use of `oldName` replaced by `newName`; other text stays as it is, and
// so does the number of lines.
QStringList RenameFormInLines(const QStringList &lines, const QString &oldName, const QString &newName);

// What a script refers to.
struct ScriptReference {
    enum class Kind {
        OpensForm,   // a form command with a name written out (quoted or bare)
        Path,        // an object path in code: two or more elements
    };
    Kind kind = Kind::Path;
    QStringList elements;   // OpensForm: the form's name; Path: the path's names as written
};
QList<ScriptReference> ScriptReferences(const QString &text);

// One event list of an object of a form, or a script file of the project.
struct ProjectScript {
    QString form;     // "" for a script file
    QString object;   // "" for a script file
    QString event;    // the event list's property (CodeList, ...)
    QString file;     // a script file: its path relative to the project folder ("\" between)
    QStringList lines;

    // "MainForm.Button_1 (CodeList)" or the file's path.
    QString shownName() const;
};

// The scripts of a project folder: every event list of the design copies (.vnf) of the forms
// of `forms`, in list order, then the scripts of the Package folder (*.vlnsc) and the Res files
// that these include (through their includes too). Files that cannot be read are left out.
QList<ProjectScript> ProjectScripts(const QString &projectDir, const QStringList &forms);

// The scripts among `scripts` that name the form.
QList<ProjectScript> ScriptsNamingForm(const QList<ProjectScript> &scripts, const QString &form);

// Each script of the project that opens a form the project lacks, or addresses an object path
// whose form or object the project lacks, one message per reference; then each object of a
// form whose ResFile names no file of `resFiles` (the stored Res paths, relative to Res).
struct ReferenceProblems {
    QStringList scripts;
    QStringList resFiles;
    bool empty() const { return scripts.isEmpty() && resFiles.isEmpty(); }
    QStringList all() const { return scripts + resFiles; }
};
ReferenceProblems CheckProjectReferences(const QString &projectDir, const QStringList &forms, const QStringList &resFiles);

// The Res files of the project as the build lists them (stored paths, relative to Res).
QStringList StoredResFiles(const QString &projectDir);

} // namespace vrl

#pragma once
// Environment folders: folders of the user's machine that a project's scripts name as %Word%.
// Each is copied into the project under the data folder (default "Data"), and the build
// rewrites the names into paths below the built program's folder. The list is kept in the
// project's Temp/VarPath.ini.
//
// The data folder may hold the user's own files (a packed project opened beside the user's
// "Documents"), so nothing here takes what a copy did not make: each copy is made whole beside
// the old one and only then takes its place, a source that is gone or cannot be read leaves
// the old copy as it is, and other files of the data folder go only when the user agrees to a
// question that lists them. Every remove and move goes through the file gate.
#include <QString>
#include <QStringList>

#include <functional>

namespace vrl::script {
enum class TextKind : unsigned char;
}

namespace vrl {

struct EnvironmentFolders {
    QStringList names;                          // EnvFolderNames: "%" + word + "%"
    QStringList paths;                          // EnvFolderPaths: source folders, ending in a separator
    QString dataFolderName = QStringLiteral("Data");   // DataFolderName

    int count() const { return int(names.size()); }
    void clear() { names.clear(); paths.clear(); }
};

// The lists of the open project (the environment-folders dialog's); the build pre-pass reads them.
EnvironmentFolders &ProjectEnvironmentFolders();

// The last element of a folder path (either separator; a trailing one ignored).
QString lastPathElement(const QString &path);
// The folder path with a separator at its end ("\" kept when the path uses it).
QString withFolderSeparator(const QString &path);
// ProjectDir + "Temp/VarPath.ini".
QString varPathFile(const QString &projectDir);

// The path of entry `index`'s copy as the build writes it where a script names the folder and
// the compiler reads `kind`, `next` being the character after the name: "[]$Prog_Dir$\" + data
// folder + "\" + the copy's name + "\", written so that the running program reads that path and
// the text around it stays as it was. In double and single quotes the text is literal: the
// middle backslash is doubled, a quote of the text's own kind is joined in from the other kind
// of quotes, and the last backslash is left off when the text's own quote follows (it would keep
// the text open). In code and raw text the variables are put in at run time: "(", ")", "[" and
// "]" are escaped and so is a "$" that begins a word (read then in capitals, the same folder on
// Windows). In back quotes the same, with "[]" between the last backslash and a closing quote;
// a name that back quotes cannot hold as written (a back quote, a "$" beginning a word, a
// hexadecimal number) is joined in from a text in double quotes.
QString envFolderPathInScript(const EnvironmentFolders &folders, int index, script::TextKind kind, QChar next);
// Where the copy of a source folder lives: ProjectDir + data folder + "/" + its last element.
QString envCopyFolder(const QString &projectDir, const QString &dataFolderName, const QString &sourcePath);

// Whether a name in a project folder is one of the project's own entries (the form files
// *.vnf and *.vnb, Project.vlnpr, Menu.exe, Autorun.inf, the folders Res, Temp and Package),
// without regard to case: a Windows machine takes "res" for "Res".
bool isProjectOwnEntryName(const QString &name);
// Why `name` cannot be the data folder (no plain folder name, one of the project's own
// entries, a name only this system writes), saying that "Data" is used instead; "" when it can.
QString dataFolderRefusal(const QString &name);
// The data folder name to use for what the user typed ("Data" when it is refused).
QString checkedDataFolderName(const QString &typed);

// Reads the VarPath file when it exists: names and paths replace the lists, the data folder
// name is taken from [main] path ("Data" when missing). Entries whose word or folder is no
// plain name are skipped, a refused data folder name becomes "Data"; each case adds a message.
// False when there is no file (the lists stay as they are).
bool readVarPath(const QString &projectDir, EnvironmentFolders &folders, QStringList *messages = nullptr);
// Writes the file with the data folder name given (and takes it as the data folder name);
// with no entries the file is deleted instead. Nothing without a project folder.
void writeVarPath(const QString &projectDir, EnvironmentFolders &folders, const QString &dataFolderName);

// Asked, with the question's whole text, before files go that the user may not have agreed to
// lose; true when they may.
using EnvQuestion = std::function<bool(const QString &text)>;

// Makes the copy of entry `index` afresh under the folders' data folder: the new copy is made
// beside the old one and takes its place only once it is whole. "" when done; otherwise what
// happened, in the user's words, and the old copy is as it was: the source is missing, cannot
// be read or would not fit into its copy (it holds the data folder), the copy's place holds a
// source of the list or something that is no folder, or the old copy holds files that the new
// one would not give back (a folder of the user's of that name) and `askLoss` does not agree.
QString copyEnvironmentFolder(const QString &projectDir, const EnvironmentFolders &folders, int index,
                              const EnvQuestion &askLoss = {});

enum class EnvEditResult { Done, NoSourceFolder, Duplicate, BadName, NoSelection, NoProject, NotCopied };

// The dialog's commands; without a project folder they do nothing. dataFolderEdit is the data
// folder name as the user typed it; a refused name is replaced by "Data". Add and change touch
// only the copy folder of their entry, and change the list only when the copy is made
// (NotCopied with the reason in `messages` otherwise); delete removes the entry and its copy,
// unless the copy holds a source of the list (then kept, with a message). A copy folder holding
// files that its source does not have is replaced or removed only when `askLoss` agrees.
EnvEditResult addEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders,
                                   const QString &dataFolderEdit, const QString &word, const QString &sourceFolder,
                                   QStringList *messages = nullptr, const EnvQuestion &askLoss = {});
EnvEditResult changeEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders, int index,
                                      const QString &dataFolderEdit, const QString &word, const QString &sourceFolder,
                                      QStringList *messages = nullptr, const EnvQuestion &askLoss = {});
EnvEditResult deleteEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders, int index,
                                      QStringList *messages = nullptr, const EnvQuestion &askLoss = {});

// Asked with the entries of the data folder that no copy of the list made (full paths, in
// listing order); true when the user agrees that they go.
using EnvExtraQuestion = std::function<bool(const QString &dataFolder, const QStringList &extra)>;

// "Копировать все!": every entry copied afresh (copyEnvironmentFolder; the messages of those
// that were not go to `messages`). The data folder's other entries stay, unless `askExtra`
// agrees to their removal; entries that hold a source of the list and the system's own
// staging folders are never among them.
void copyAllEnvironmentFolders(const QString &projectDir, EnvironmentFolders &folders, const QString &dataFolderEdit,
                               const EnvExtraQuestion &askExtra = {}, QStringList *messages = nullptr,
                               const EnvQuestion &askLoss = {});

// The question before a copy folder goes that holds files its source does not have: the folder,
// the source as the list names it, the files (relative paths; the first 20), ending in
// kEnvExtraQuestionEnd.
QString envLossQuestionText(const QString &copy, const QString &sourceLabel, const QStringList &lost);

// The question of copyAllEnvironmentFolders in words: the data folder and the entries listed,
// ending in kEnvExtraQuestionEnd.
QString envExtraQuestionText(const QString &dataFolder, const QStringList &extra);
inline constexpr char16_t kEnvExtraQuestionEnd[] = u"Удалить их? Если нет, они останутся в папке.";

} // namespace vrl

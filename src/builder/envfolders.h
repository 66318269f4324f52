#pragma once
// Environment folders: folders of the user's machine that a project's scripts name as %Word%.
// Each is copied into the project under the data folder (default "Data"), and the build
// rewrites the names into paths below the built program's folder. The list is kept in the
// project's Temp/VarPath.ini.
#include <QString>
#include <QStringList>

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
// Where the copy of a source folder lives: ProjectDir + data folder + "/" + its last element.
QString envCopyFolder(const QString &projectDir, const QString &dataFolderName, const QString &sourcePath);

// Reads the VarPath file when it exists: names and paths replace the lists, the data folder
// name is taken from [main] path ("Data" when missing). Entries whose word or folder is no
// plain name are skipped, a bad data folder name becomes "Data"; each case adds a message.
// False when there is no file (the lists stay as they are).
bool readVarPath(const QString &projectDir, EnvironmentFolders &folders, QStringList *messages = nullptr);
// Writes the file with the data folder name given (and takes it as the data folder name);
// with no entries the file is deleted instead. Nothing without a project folder.
void writeVarPath(const QString &projectDir, EnvironmentFolders &folders, const QString &dataFolderName);

// The copy folder made afresh with the source folder's content.
void copyEnvironmentFolder(const QString &sourcePath, const QString &copyFolder);

enum class EnvEditResult { Done, NoSourceFolder, Duplicate, BadName, NoSelection, NoProject };

// The dialog's commands; without a project folder they do nothing. dataFolderEdit is the data folder name as the user typed it; a name
// that is no plain name is replaced by "Data".
EnvEditResult addEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders,
                                   const QString &dataFolderEdit, const QString &word, const QString &sourceFolder);
EnvEditResult changeEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders, int index,
                                      const QString &dataFolderEdit, const QString &word, const QString &sourceFolder);
EnvEditResult deleteEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders, int index);
void copyAllEnvironmentFolders(const QString &projectDir, EnvironmentFolders &folders, const QString &dataFolderEdit);

// The data folder name to use for what the user typed ("Data" unless it is a plain name).
QString checkedDataFolderName(const QString &typed);

} // namespace vrl

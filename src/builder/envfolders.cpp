#include "builder/envfolders.h"

#include "platform/paths.h"
#include "platform/shellfiles.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vrl {

namespace {

const QString kDefaultDataFolder = QStringLiteral("Data");

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// "%Word%" with a plain word.
bool isValidEnvName(const QString &name)
{
    return name.size() > 2 && name.startsWith(u'%') && name.endsWith(u'%')
        && isPlainName(name.mid(1, name.size() - 2));
}

bool isValidSourceFolder(const QString &path)
{
    return isPlainName(lastPathElement(path));
}

int indexOfName(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i)
        if (sameText(names.at(i), name))
            return i;
    return -1;
}

} // namespace

EnvironmentFolders &ProjectEnvironmentFolders()
{
    static EnvironmentFolders folders;
    return folders;
}

QString lastPathElement(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && isSeparator(path.at(end - 1)))
        --end;
    qsizetype start = end;
    while (start > 0 && !isSeparator(path.at(start - 1)))
        --start;
    return path.mid(start, end - start);
}

QString withFolderSeparator(const QString &path)
{
    if (path.isEmpty() || isSeparator(path.back()))
        return path;
    return path + (path.contains(u'\\') && !path.contains(u'/') ? u'\\' : u'/');
}

QString varPathFile(const QString &projectDir)
{
    return joinPath(projectDir, QStringLiteral("Temp/VarPath.ini"));
}

QString envCopyFolder(const QString &projectDir, const QString &dataFolderName, const QString &sourcePath)
{
    return joinPath(projectDir, dataFolderName, lastPathElement(sourcePath));
}

QString checkedDataFolderName(const QString &typed)
{
    return isPlainName(typed) ? typed : kDefaultDataFolder;
}

bool readVarPath(const QString &projectDir, EnvironmentFolders &folders, QStringList *messages)
{
    const QString file = resolveCaseInsensitive(projectDir, QStringLiteral("Temp/VarPath.ini"));
    if (!QFileInfo(file).isFile())
        return false;
    TVirtualIniFile ini;
    ini.loadFromFile(file);
    const QStringList names = ReadIniList(ini, QStringLiteral("VName"), QString());
    const QStringList paths = ReadIniList(ini, QStringLiteral("VPath"), QString());
    folders.clear();
    for (int i = 0; i < names.size() && i < paths.size(); ++i) {
        if (!isValidEnvName(names.at(i)) || !isValidSourceFolder(paths.at(i))) {
            if (messages)
                messages->append(QStringLiteral("Environment folder %1 (%2) skipped: the name must be one folder name.")
                                     .arg(names.at(i), paths.at(i)));
            continue;
        }
        folders.names.append(names.at(i));
        folders.paths.append(paths.at(i));
    }
    const QString data = ini.readString(QStringLiteral("main"), QStringLiteral("path"), kDefaultDataFolder);
    folders.dataFolderName = checkedDataFolderName(data);
    if (folders.dataFolderName != data && messages)
        messages->append(QStringLiteral("Data folder \"%1\" is no folder name; \"Data\" is used.").arg(data));
    return true;
}

void writeVarPath(const QString &projectDir, EnvironmentFolders &folders, const QString &dataFolderName)
{
    if (projectDir.isEmpty())
        return;
    const QString file = varPathFile(projectDir);
    const QString data = checkedDataFolderName(dataFolderName);
    if (folders.count() == 0) {
        QFile::remove(resolveCaseInsensitive(projectDir, QStringLiteral("Temp/VarPath.ini")));
        return;
    }
    TVirtualIniFile ini;
    ini.writeString(QStringLiteral("main"), QStringLiteral("path"), data);
    WriteIniList(ini, QStringLiteral("VName"), QString(), folders.names);
    WriteIniList(ini, QStringLiteral("VPath"), QString(), folders.paths);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ini.saveToFile(file);
    folders.dataFolderName = data;
}

void copyEnvironmentFolder(const QString &sourcePath, const QString &copyFolder)
{
    if (QFileInfo(copyFolder).isDir())
        deleteFolderTree(copyFolder);
    QDir().mkpath(copyFolder);
    shellCopy(joinPath(fromStoredPath(sourcePath), QStringLiteral("*.*")), withTrailingSlash(copyFolder));
}

EnvEditResult addEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders,
                                   const QString &dataFolderEdit, const QString &word, const QString &sourceFolder)
{
    if (projectDir.isEmpty())
        return EnvEditResult::NoProject;
    if (!QFileInfo(sourceFolder).isDir())
        return EnvEditResult::NoSourceFolder;
    const QString name = u'%' + word + u'%';
    if (!isValidEnvName(name) || !isValidSourceFolder(sourceFolder))
        return EnvEditResult::BadName;
    if (indexOfName(folders.names, name) >= 0)
        return EnvEditResult::Duplicate;
    const QString path = withFolderSeparator(sourceFolder);
    folders.names.append(name);
    folders.paths.append(path);
    copyEnvironmentFolder(path, envCopyFolder(projectDir, folders.dataFolderName, path));
    writeVarPath(projectDir, folders, dataFolderEdit);
    return EnvEditResult::Done;
}

EnvEditResult changeEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders, int index,
                                      const QString &dataFolderEdit, const QString &word, const QString &sourceFolder)
{
    if (projectDir.isEmpty())
        return EnvEditResult::NoProject;
    if (index < 0 || index >= folders.count())
        return EnvEditResult::NoSelection;
    const QString name = u'%' + word + u'%';
    if (!isValidEnvName(name) || !isValidSourceFolder(sourceFolder))
        return EnvEditResult::BadName;
    folders.dataFolderName = checkedDataFolderName(dataFolderEdit);
    const QString oldCopy = envCopyFolder(projectDir, folders.dataFolderName, folders.paths.at(index));
    if (QFileInfo(oldCopy).isDir())
        deleteFolderTree(oldCopy);
    const QString path = withFolderSeparator(sourceFolder);
    folders.paths[index] = path;
    folders.names[index] = name;
    copyEnvironmentFolder(path, envCopyFolder(projectDir, folders.dataFolderName, path));
    writeVarPath(projectDir, folders, dataFolderEdit);
    return EnvEditResult::Done;
}

EnvEditResult deleteEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders, int index)
{
    if (projectDir.isEmpty())
        return EnvEditResult::NoProject;
    if (index < 0 || index >= folders.count())
        return EnvEditResult::NoSelection;
    const QString copy = envCopyFolder(projectDir, folders.dataFolderName, folders.paths.at(index));
    if (QFileInfo(copy).isDir())
        deleteFolderTree(copy);
    folders.names.removeAt(index);
    folders.paths.removeAt(index);
    return EnvEditResult::Done;
}

void copyAllEnvironmentFolders(const QString &projectDir, EnvironmentFolders &folders, const QString &dataFolderEdit)
{
    if (projectDir.isEmpty())
        return;
    folders.dataFolderName = checkedDataFolderName(dataFolderEdit);
    const QString data = joinPath(projectDir, folders.dataFolderName);
    if (QFileInfo(data).isDir())
        deleteFolderTree(data);
    QDir().mkpath(data);
    for (const QString &path : std::as_const(folders.paths))
        copyEnvironmentFolder(path, envCopyFolder(projectDir, folders.dataFolderName, path));
}

} // namespace vrl

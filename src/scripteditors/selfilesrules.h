#pragma once
// What the path and value picker (SelFiles) puts into its result field, as pure functions.
// Paths relative to the project are written with "\", as the built program reads them.
#include <QList>
#include <QString>

namespace vrl {

// Every doubled separator ("\\" or "//") collapsed to one.
QString CollapseDoubledSeparators(const QString &path);

// "Мои файлы": the item's full path less its first n characters, n being the length of the
// project folder (ending with its separator) minus 1, so that a file of the project gives "\"
// and its path inside the project. Paths outside the project lose as many characters.
QString MyFilesResult(const QString &projectDir, const QString &path);

// "Ресурсы": "$ResDir$\" and the node's path less the length of <ProjectDir>Res and its
// separator (a picture of the folder Sprites gives "$ResDir$\Sprites\" and its name). The
// project folder and the path are taken with doubled separators collapsed.
QString ResourceResult(const QString &projectDir, const QString &path);

// "Константы", the colour: a named colour's text ("clRed") as it is, any other "0x" and the
// text without its first "$00" ("$00FF8000" gives "0xFF8000").
QString ColourResult(const QString &colourText);

// The folder-constant menu of "Выбор ...": captions and the values they put. A folder comes
// with a "\" after it, so that the file name typed next is a word of its own and the folder's
// path is put in ($Prog_Dir$\slides.ini; $Prog_Dir$slides.ini would stay as written).
struct FolderConstant {
    const char *caption;
    const char *value;
};
const QList<FolderConstant> &FolderConstants();
// The value of a caption; "" for none.
QString FolderConstantValue(const QString &caption);

} // namespace vrl

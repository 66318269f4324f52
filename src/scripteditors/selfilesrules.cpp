/*
 * Computes the texts the path and value picker puts into its result field: separator collapsing,
 * paths relative to the project or its resource folder, colour values, and a folder constant's
 * value looked up by its menu caption. Each function stands alone without state; ResourceResult
 * measures its inputs after CollapseDoubledSeparators, MyFilesResult measures them as given.
 */
#include "scripteditors/selfilesrules.h"

#include "platform/paths.h"

#include <QRegularExpression>

namespace vrl {

QString CollapseDoubledSeparators(const QString &path)
{
    // The backreference makes a run repeat one and the same separator, so a run of "\" or of "/"
    // shrinks to one, while a mixed pair such as "\/" is left as it is; static, so the pattern is
    // compiled once.
    static const QRegularExpression doubled(QStringLiteral("(\\\\|/)\\1+"));
    QString collapsed = path;
    collapsed.replace(doubled, QStringLiteral("\\1"));
    return collapsed;
}

QString MyFilesResult(const QString &projectDir, const QString &path)
{
    // Worked example: "C:/P" with its slash is "C:/P/", length 5, so n = 4 and "C:/P/img/a.png"
    // keeps "/img/a.png" before toStoredPath; qMax holds n at 0 should the slash-ended folder be
    // empty.
    const qsizetype n = withTrailingSlash(projectDir).size() - 1;
    return toStoredPath(path.mid(qMax<qsizetype>(n, 0)));
}

QString ResourceResult(const QString &projectDir, const QString &path)
{
    // The cut length counts "Res/" after the project folder, so "C:/P//Res/Sprites/a.png"
    // collapses to "C:/P/Res/Sprites/a.png" and keeps "Sprites/a.png".
    const qsizetype n = (withTrailingSlash(CollapseDoubledSeparators(projectDir)) + QStringLiteral("Res/")).size();
    return QStringLiteral("$ResDir$\\") + toStoredPath(CollapseDoubledSeparators(path).mid(n));
}

QString ColourResult(const QString &colourText)
{
    // "cl" anywhere in the text, not only at its start, counts as a named colour.
    if (colourText.contains(QLatin1String("cl")))
        return colourText;
    QString text = colourText;
    const qsizetype at = text.indexOf(QLatin1String("$00"));
    if (at >= 0)
        text.remove(at, 3);
    return QStringLiteral("0x") + text;
}

const QList<FolderConstant> &FolderConstants()
{
    static const QList<FolderConstant> constants = {
        {"Папка программы", "$Prog_Dir$\\"},
        {"Папка Windows", "$Windows$\\"},
        {"Папка TEMP", "$Temp$\\"},
        {"Рабочий стол", "$Desktop$\\"},
        {"Папка шрифтов", "$Fonts$\\"},
        {"Папка \"ПУСК\"", "$StartUp$\\"},
        {"Имя диска", "$CD_ROM$\\"},
        {"Имя компьютера", "$ComputerName$"},
        {"Имя пользователя", "$UserName$"},
    };
    return constants;
}

QString FolderConstantValue(const QString &caption)
{
    // Captions compare exactly, case included; an unknown caption falls through to the empty
    // result.
    for (const FolderConstant &c : FolderConstants())
        if (QString::fromUtf8(c.caption) == caption)
            return QString::fromUtf8(c.value);
    return {};
}

} // namespace vrl

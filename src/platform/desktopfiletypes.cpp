/*
 * Produces the per-user desktop entry and the shared-mime-info package that tie the two project
 * extensions to the designer, and writes them under the XDG data folder. Both texts are built in
 * full from the program path before any write. Each file is compared with what is on disk and is
 * rewritten atomically only when it differs. A cache tool runs only for a file that was written,
 * and the result says whether anything changed.
 */
#include "platform/desktopfiletypes.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vrl {

namespace {

// A value of the desktop entry's string type: backslashes doubled, line breaks escaped.
QString entryString(QString value)
{
    // Backslashes go first, so the backslashes that the other escapes add are not doubled again.
    value.replace(u'\\', QLatin1String("\\\\"));
    value.replace(u'\n', QLatin1String("\\n"));
    value.replace(u'\r', QLatin1String("\\r"));
    value.replace(u'\t', QLatin1String("\\t"));
    return value;
}

// One argument of Exec in double quotes: ", `, $ and \ escaped by a backslash, a literal %
// doubled; the whole then written as a string value.
QString execArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        // Inside the double quotes of Exec, these four characters need a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        // % introduces field codes such as %f in Exec, so a literal % is doubled.
        quoted += c == u'%' ? QStringLiteral("%%") : QString(c);
    }
    // The quoted argument is itself a string value, so its backslashes are doubled again: the
    // argument a"b becomes a\"b and then "a\\"b".
    return entryString(u'"' + quoted + u'"');
}

// Writes the text unless the file already holds it; true when written.
bool writeWhenChanged(const QString &file, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QFile existing(file);
    // A missing or unreadable file counts as changed.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return false;
    // Closed before the atomic write replaces the file.
    existing.close();
    // Creates applications or mime/packages on the first run.
    QDir().mkpath(QFileInfo(file).absolutePath());
    writeFileAtomically(file, bytes);
    return true;
}

// Runs a cache tool of the desktop when it is installed; its outcome does not matter.
void refreshCache(const char *tool, const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProgram(program);
    process.setArguments({folder});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // Waits up to 2 seconds for the start and 5 seconds for the end; a tool still running after
    // that is killed.
    if (process.waitForStarted(2000) && !process.waitForFinished(5000))
        process.kill();
}

} // namespace

QString desktopEntryText(const QString &programFile)
{
    // The path is made absolute and cleaned, so the entry names the program the same way from any
    // working folder; Path gets the program's folder.
    const QString program = QDir::cleanPath(QFileInfo(programFile).absoluteFilePath());
    const QString folder = QFileInfo(program).absolutePath();
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vorlane VRL\n"
                          "Exec=%1 %f\n"
                          "TryExec=%2\n"
                          "Path=%3\n"
                          "MimeType=%4;%5;\n"
                          "Categories=Development;\n"
                          "Terminal=false\n")
        .arg(execArgument(program), entryString(program), entryString(folder),
             QLatin1String(kPackedProjectMimeType), QLatin1String(kProjectListMimeType));
}

QString mimePackageText()
{
    // The designer takes exactly these extensions from its command line, so the globs match
    // their case.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>VLN File</comment>\n"
                          "    <glob pattern=\"*.vln\" case-sensitive=\"true\"/>\n"
                          "  </mime-type>\n"
                          "  <mime-type type=\"%2\">\n"
                          "    <comment>VLN Project File</comment>\n"
                          "    <glob pattern=\"*.vlnpr\" case-sensitive=\"true\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QLatin1String(kPackedProjectMimeType), QLatin1String(kProjectListMimeType));
}

bool registerDesktopFileTypes(const QString &programFile, const QString &dataHome)
{
    // An empty dataHome means the system's writable generic data location; when that is unknown,
    // nothing is written.
    const QString data = dataHome.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                            : dataHome;
    if (data.isEmpty())
        return false;
    const QString applications = joinPath(data, QStringLiteral("applications"));
    const QString mime = joinPath(data, QStringLiteral("mime"));
    const bool entryWritten =
        writeWhenChanged(joinPath(applications, QLatin1String(kDesktopEntryName)), desktopEntryText(programFile));
    const bool mimeWritten =
        writeWhenChanged(joinPath(mime, QStringLiteral("packages/") + QLatin1String(kMimePackageName)), mimePackageText());
    // Each cache is refreshed only for its own folder and only after its own file changed, so a
    // repeat call for the same program runs no tool.
    if (mimeWritten)
        refreshCache("update-mime-database", mime);
    if (entryWritten)
        refreshCache("update-desktop-database", applications);
    return entryWritten || mimeWritten;
}

} // namespace vrl

// vrltool mail-escape: EscapeMailText of standard input (UTF-8), one line.
// vrltool mail-report --name N --email E --type T --rating R --text-file F: the report
// dialog's send without its window: the validation message on standard error (exit 1), else
// the "mailto:" text it hands to the desktop, one line. F is UTF-8; its line breaks become CR
// LF as in the dialog's memo, and a line break at its very end is not part of the text. The
// folders in the report are those of the assembled program folder.
#include "designer/designerstate.h"
#include "designer/dialogs/bugreport.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "text/exceptions.h"
#include "tools/command.h"

#include <QDir>
#include <QFile>
#include <QMap>

#ifndef VRL_DIST_DIR
#define VRL_DIST_DIR ""
#endif
#ifndef VRL_VERSION_TEXT
#define VRL_VERSION_TEXT ""
#endif

namespace {

using namespace vrl::tool;

int mailEscape(const QStringList &args)
{
    if (!args.isEmpty()) {
        writeErr(QStringLiteral("usage: vrltool mail-escape  (standard input escaped)\n"));
        return 2;
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    writeOut((vrl::EscapeMailText(QString::fromUtf8(in.readAll())) + u'\n').toUtf8());
    return 0;
}

QString memoText(const QByteArray &utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

int mailReport(const QStringList &args)
{
    const QString usage = QStringLiteral(
        "usage: vrltool mail-report --name N --email E --type T --rating R --text-file F\n");
    QMap<QString, QString> options;
    for (int i = 0; i < args.size(); i += 2) {
        const QString key = args[i];
        if (i + 1 >= args.size() || options.contains(key)
            || !QStringList{"--name", "--email", "--type", "--rating", "--text-file"}.contains(key)) {
            writeErr(usage);
            return 2;
        }
        options.insert(key, args[i + 1]);
    }
    if (options.size() != 5) {
        writeErr(usage);
        return 2;
    }
    vrl::BugReportFields fields;
    fields.name = options.value(QStringLiteral("--name"));
    fields.email = options.value(QStringLiteral("--email"));
    fields.type = options.value(QStringLiteral("--type"));
    fields.rating = options.value(QStringLiteral("--rating"));
    try {
        fields.text = memoText(vrl::readFileBytes(options.value(QStringLiteral("--text-file"))));
    } catch (const vrl::Exception &e) {
        writeErr(e.message() + u'\n');
        return 1;
    }
    const vrl::BugReportProblem problem = vrl::ValidateBugReport(fields);
    if (problem != vrl::BugReportProblem::None) {
        writeErr(vrl::BugReportProblemText(problem) + u'\n');
        return 1;
    }
    vrl::ProgramVersion = QStringLiteral(VRL_VERSION_TEXT);
    vrl::ProgramDir = vrl::withTrailingSlash(QDir(QStringLiteral(VRL_DIST_DIR)).absolutePath());
    vrl::ProjectDir = vrl::withTrailingSlash(vrl::joinPath(vrl::ProgramDir, QStringLiteral("Project")));
    vrl::RuntimeModulePath = vrl::IniFile(vrl::resolveCaseInsensitive(vrl::ProgramDir, QLatin1String(vrl::kConfigIni)))
                                 .readString(QStringLiteral("main"), QStringLiteral("modul"),
                                             vrl::joinPath(vrl::ProgramDir, QStringLiteral("Run.dll")));
    writeOut((vrl::BugReportMailto(fields, vrl::ReadSystemDescription(), QDateTime::currentDateTime()) + u'\n').toUtf8());
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("mail-escape", " (standard input, UTF-8, escaped for a mail body)", vrl::tool::AppKind::Core, mailEscape)
VRL_TOOL_COMMAND("mail-report", "--name N --email E --type T --rating R --text-file F  (the report's mailto text)",
                 vrl::tool::AppKind::Core, mailReport)

/*
 * Supplies the base script host's answers about the platform (program and special folders, user,
 * process, thread, locale date and time) mostly through Qt, and no-op defaults for engine hooks,
 * object lookup and control access. Two hosts build on it: the console host prints script errors
 * and messages, and the recording host keeps them in lists, replays queued error answers and
 * returns fixed platform values while counting how often they are asked for.
 */
#include "script/scripthost.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vrl::script {

namespace {

// Takes the first location Qt lists, with its trailing slash removed; empty when Qt lists none.
QString firstLocation(QStandardPaths::StandardLocation location)
{
    const QStringList all = QStandardPaths::standardLocations(location);
    return all.isEmpty() ? QString() : withoutTrailingSlash(all.first());
}

QStringList processArguments()
{
    // Without an application object, Linux reads the NUL-separated /proc/self/cmdline and skips
    // empty pieces; other systems then get an empty list.
    if (QCoreApplication::instance())
        return QCoreApplication::arguments();
    QStringList args;
#ifdef Q_OS_LINUX
    QFile f(QStringLiteral("/proc/self/cmdline"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &a : f.readAll().split('\0'))
            if (!a.isEmpty())
                args.append(QString::fromLocal8Bit(a));
#endif
    return args;
}

} // namespace

QString ScriptHost::programPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
    // Without an application object, the running executable is found through the /proc/self/exe
    // link.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
#else
    return {};
#endif
}

QString ScriptHost::resourceFolder()
{
    const QString program = programPath();
    // Cuts after the last separator of either kind: "/opt/app/bin/vrl" gives "/opt/app/bin/Res".
    // With no separator both searches return -1, so the cut is at 0 and the result is just "Res".
    return program.left(qMax(program.lastIndexOf(u'/'), program.lastIndexOf(u'\\')) + 1) + QStringLiteral("Res");
}

// The shell's special folders, as far as this machine has them.
QString ScriptHost::specialFolder(int csidl)
{
    const QString config = firstLocation(QStandardPaths::GenericConfigLocation);
    const QString data = firstLocation(QStandardPaths::GenericDataLocation);
    switch (csidl) {
    case 0:
    case 16:
        return firstLocation(QStandardPaths::DesktopLocation);
    case 2:
    case 11:
        // Checking for an empty location first keeps an unknown data folder from turning into a
        // bare "/applications".
        return data.isEmpty() ? QString() : data + QStringLiteral("/applications");
    case 5:
        return firstLocation(QStandardPaths::DocumentsLocation);
    case 7:
        return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
    case 20:
        return firstLocation(QStandardPaths::FontsLocation);
    case 22:
    case 23:
#ifdef Q_OS_UNIX
        return QStringLiteral("/usr/share/applications");
#else
        return {};
#endif
    case 24:
#ifdef Q_OS_UNIX
        return QStringLiteral("/etc/xdg/autostart");
#else
        return {};
#endif
    case 26:
        return config;
    case 32:
        return firstLocation(QStandardPaths::GenericCacheLocation);
    default:
        return {};   // virtual folders and those this system does not have
    }
}

QString ScriptHost::windowsFolder()
{
#ifdef Q_OS_WIN
    // Taken from the SystemRoot variable; every other system gets an empty string.
    return withoutTrailingSlash(qEnvironmentVariable("SystemRoot"));
#else
    return {};
#endif
}

QString ScriptHost::tempFolder()
{
    // Unlike the other folder queries, this one always ends with a slash.
    return withTrailingSlash(QDir::tempPath());
}

QString ScriptHost::userName()
{
    // Falls back from USER to USERNAME, then on Unix to the password entry of the real user id;
    // empty if all three fail.
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
#ifdef Q_OS_UNIX
    if (name.isEmpty())
        if (const passwd *pw = getpwuid(getuid()))
            name = QString::fromLocal8Bit(pw->pw_name);
#endif
    return name;
}

QString ScriptHost::computerName()
{
    return QSysInfo::machineHostName();
}

QStringList ScriptHost::commandLineArguments()
{
    return processArguments();
}

QString ScriptHost::commandLine()
{
    QStringList parts;
    for (const QString &a : processArguments())
        parts.append(a.contains(u' ') ? u'"' + a + u'"' : a);
    return parts.join(u' ');
}

QString ScriptHost::currentFolder()
{
    return QDir::currentPath();
}

uint32_t ScriptHost::processId()
{
    return uint32_t(QCoreApplication::applicationPid());
}

uint32_t ScriptHost::threadId()
{
#ifdef Q_OS_LINUX
    // On Linux this is the kernel's thread id; elsewhere Qt's thread handle is cast to 32 bits.
    return uint32_t(syscall(SYS_gettid));
#else
    return uint32_t(quintptr(QThread::currentThreadId()));
#endif
}

int ScriptHost::lowestKeyDown()
{
    // Always 0.
    return 0;
}

QString ScriptHost::dateText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString ScriptHost::timeText()
{
    // The long time format without the time zone that Qt's long format adds.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Removes every 't' from the pattern, so "HH:mm:ss t" becomes "HH:mm:ss " and trimmed() then
    // drops the space.
    format.remove(u't');
    return QLocale::system().toString(QTime::currentTime(), format.trimmed());
}

int ScriptHost::systemLanguageId()
{
    // Each listed language maps to the number shown; any other language gives 1033.
    switch (QLocale::system().language()) {
    case QLocale::Russian: return 1049;
    case QLocale::Ukrainian: return 1058;
    case QLocale::German: return 1031;
    case QLocale::French: return 1036;
    default: return 1033;
    }
}

int ScriptHost::consoleCodePage()
{
#ifdef Q_OS_WIN
    return 866;
#else
    return 65001;   // UTF-8 terminals
#endif
}

void ScriptHost::engineStarted(ScriptEngine &) {}

void ScriptHost::engineStopped(ScriptEngine &) {}

QString ScriptHost::objectPathValue(const QString &)
{
    // A marker that scripts get when no path value exists.
    return QStringLiteral("%%none%%");
}

QObject *ScriptHost::findObjectByPath(const QString &, QString &property)
{
    property.clear();
    return nullptr;
}

QObject *ScriptHost::findComponentByPath(const QString &path)
{
    QString property;
    // The ".x" suffix is taken as the property name, so the whole given path names the object; the
    // property that comes back is ignored.
    return findObjectByPath(path + QStringLiteral(".x"), property);
}

QString ScriptHost::getControlProperty(QObject *, const QString &)
{
    return {};
}

void ScriptHost::setControlProperty(QObject *, const QString &, const QString &) {}

void ScriptHost::runControlMethod(QObject *, const QString &) {}

QObject *ScriptHost::createComponent(const QString &, QObject *)
{
    return nullptr;
}

// ---- console ----

ErrorChoice ConsoleScriptHost::askScriptError(const QString &text)
{
    // Errors go to stderr and are always answered with Ignore.
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return ErrorChoice::Ignore;
}

void ConsoleScriptHost::showMessage(const QString &text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    // Flushed at once so each message is visible as soon as it is shown.
    std::fflush(stdout);
}

// ---- recording ----

ErrorChoice RecordingScriptHost::askScriptError(const QString &text)
{
    // Every error is kept. Queued answers are handed out in order, and Ignore is returned once the
    // queue is empty.
    errors.append(text);
    if (answers.empty())
        return ErrorChoice::Ignore;
    const ErrorChoice c = answers.front();
    answers.pop_front();
    return c;
}

void RecordingScriptHost::showMessage(const QString &text)
{
    messages.append(text);
}

QString RecordingScriptHost::specialFolder(int csidl)
{
    // Each overridden query counts itself in platformQueries. For csidl 5 this returns
    // "/home/tester/folder5".
    ++platformQueries;
    return QStringLiteral("/home/tester/folder") + QString::number(csidl);
}

QString RecordingScriptHost::programPath()
{
    ++platformQueries;
    return programPathValue;
}

QString RecordingScriptHost::userName()
{
    ++platformQueries;
    return QStringLiteral("tester");
}

QString RecordingScriptHost::computerName()
{
    ++platformQueries;
    return QStringLiteral("testbox");
}

QString RecordingScriptHost::tempFolder()
{
    ++platformQueries;
    return QStringLiteral("/tmp/");
}

} // namespace vrl::script

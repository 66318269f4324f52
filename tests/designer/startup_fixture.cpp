/*
 * Gives each test a temporary program folder and a designer started in it, with hooks answering
 * message boxes and modal windows in place of a user. SetUp points the registry file and
 * XDG_DATA_HOME into the folder and installs both hooks; TearDown shuts the forms, removes the
 * hooks and restores the environment. A test writes its files, registers answers (answerModal,
 * answers, fileAnswers) before the action that opens a window, calls start, and ends with
 * closeWith. folderContent snapshots a folder tree so that states before and after can be
 * compared.
 */
#include "startup_fixture.h"

#include "common/modalhook.h"
#include "common/runstate.h"
#include "designer/designerstate.h"
#include "designer/dialogs/errordialog.h"
#include "designer/messages.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer/shell/startup.h"
#include "designer_fixture.h"
#include "platform/pe/runtimemodule.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>

namespace vrl::test {

void ProgramFolderTest::SetUp()
{
    // Everything after this writes into the temporary folder, so its creation must have succeeded.
    ASSERT_TRUE(dir.isValid());
    programFile = path(QStringLiteral("Vorlane VRL"));
    registryFile = path(QStringLiteral("registry.json"));
    qputenv("VRL_REGISTRY_FILE", registryFile.toUtf8());
    // The desktop's file types are written per user: here into the test's folder.
    m_dataHome = qgetenv("XDG_DATA_HOME");
    m_hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg-data")).toUtf8());
    // Every message box is recorded, then answered by the entry for its caption in answers, or
    // else by the default answer.
    messageBoxHook = [this](const QString &caption, const QString &text, QMessageBox::StandardButtons) {
        messages << text;
        return answers.value(caption, answer);
    };
    modalHook = [this](QDialog &dialog) {
        // With no entry for its name, the file dialog is neither given a file nor accepted here.
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            fileDialogs << dialog.objectName();
            const QString file = fileAnswers.value(dialog.objectName());
            if (file.isEmpty())
                return;
            files->selectFile(file);
            dialog.accept();   // checks the name as a click on its button does
            return;
        }
        // The error dialog's text also goes into messages, so a test's check of messages covers
        // errors shown that way.
        modalWindows << dialog.objectName();
        if (auto *error = qobject_cast<Td_Excaption *>(&dialog))
            messages << error->Exc_Lab->text();
        // The answer stays in modalAnswers, so a second window with the same name gets the same
        // answer.
        if (const auto act = modalAnswers.value(dialog.objectName()))
            act(dialog);
    };
}

void ProgramFolderTest::TearDown()
{
    // Forms are shut while the hooks are still set, so any box or window opened during the closing
    // is still answered.
    shutdownForms();
    messageBoxHook = nullptr;
    modalHook = nullptr;
    ApplicationExceptionHandler = nullptr;
    qunsetenv("VRL_REGISTRY_FILE");
    if (m_hadDataHome)
        qputenv("XDG_DATA_HOME", m_dataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

void ProgramFolderTest::answerModal(const QString &name, std::function<void(QDialog &)> act)
{
    // A later call for the same name replaces the earlier answer.
    modalAnswers[name] = std::move(act);
}

QString ProgramFolderTest::path(const QString &relative) const
{
    return dir.filePath(relative);
}

void ProgramFolderTest::addRuntimeModule(const QString &fileName, const QString &version)
{
    QFile f(path(fileName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file's bytes are produced by pe::makeRuntimeModule for the given version.
    f.write(pe::makeRuntimeModule(version));
}

void ProgramFolderTest::writeLines(const QString &relative, const QStringList &lines)
{
    // Parent folders are created, so nested relative paths need no preparation.
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile f(path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(toCp1251(joinLines(lines)));
}

QByteArray ProgramFolderTest::read(const QString &relative) const
{
    QFile f(path(relative));
    // A missing or unreadable file reads as an empty array, which cannot be told apart from an
    // empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QMap<QString, QByteArray> folderContent(const QString &folder)
{
    QMap<QString, QByteArray> content;
    const QDir base(folder);
    // Hidden and system entries are included so that nothing escapes the comparison.
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo entry = walk.nextFileInfo();
        const QString name = base.relativeFilePath(entry.filePath());
        // Links are tested first, so a link to a folder is recorded by its target and not entered
        // as a folder.
        if (entry.isSymLink()) {
            content.insert(name, '@' + entry.symLinkTarget().toUtf8());
        } else if (entry.isDir()) {
            content.insert(name + u'/', {});
        } else {
            QFile file(entry.filePath());
            // An unreadable file still appears in the map, with a marker value instead of its
            // bytes.
            content.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
        }
    }
    return content;
}

bool ProgramFolderTest::exists(const QString &relative) const
{
    return QFileInfo::exists(path(relative));
}

void ProgramFolderTest::writeQuietConfig(const QStringList &extraMainKeys)
{
    writeLines(QStringLiteral("config.ini"),
               QStringList{QStringLiteral("[main]"), QStringLiteral("temples=0"), QStringLiteral("tips=0"),
                           QStringLiteral("state=0"), QStringLiteral("w=1000"), QStringLiteral("h=640")}
                   + extraMainKeys);
}

bool ProgramFolderTest::start(const QStringList &arguments)
{
    // A second start in one test: the first run's windows go first, as its process would.
    if (Form1)
        shutdownForms();
    // Only the Running result counts. The main window is shown and pending events are handled, so
    // a test starts on a window that is already laid out.
    const bool running = runStartup(programFile, arguments) == StartupResult::Running;
    if (running) {
        showWindow(Form1);
        QApplication::processEvents();
    }
    return running;
}

bool ProgramFolderTest::closeWith(QMessageBox::StandardButton a)
{
    answer = a;
    // close() returns false when the closing was refused; processEvents lets deferred work of the
    // close run before the result is returned.
    const bool closed = Form1->close();
    QApplication::processEvents();
    return closed;
}

} // namespace vrl::test

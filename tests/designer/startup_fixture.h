#pragma once
// A temporary program folder in which the designer's start-up runs, with the message boxes
// answered and recorded.
#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vrl::test {

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &relative) const;
    void addRuntimeModule(const QString &fileName = QStringLiteral("run.dll"),
                          const QString &version = QStringLiteral("3.7.1.22"));
    // Writes a file as Windows-1251 lines ending with CR LF.
    void writeLines(const QString &relative, const QStringList &lines);
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;
    // The start options off, so that nothing modal comes between start-up and the tests.
    void writeQuietConfig(const QStringList &extraMainKeys = {});
    // Runs start-up; true when the designer is running.
    bool start(const QStringList &arguments = {});
    // Closes the main window answering the exit question; true when it closed.
    bool closeWith(QMessageBox::StandardButton answer);

    QTemporaryDir dir;
    QString programFile;
    QString registryFile;
    // Texts of the message boxes answered and of the errors the error dialog showed.
    QStringList messages;
    // Object names of the modal windows opened (file dialogs apart); each is closed at once
    // (rejected) unless the test answers it with answerModal.
    QStringList modalWindows;
    QMessageBox::StandardButton answer = QMessageBox::No;
    // Message boxes of these captions get their own answer instead of `answer`.
    QMap<QString, QMessageBox::StandardButton> answers;
    // File dialogs are answered with the entry of their component name ("Save", "Open2", ...;
    // none cancels), and their names recorded.
    QMap<QString, QString> fileAnswers;
    QStringList fileDialogs;
    // The modal window of that component name is answered by `act` once it is shown; left
    // open, it is cancelled.
    void answerModal(const QString &name, std::function<void(QDialog &)> act);
    QMap<QString, std::function<void(QDialog &)>> modalAnswers;

private:
    // The user's data folder as the test found it, given back at its end.
    QByteArray m_dataHome;
    bool m_hadDataHome = false;
};

// Everything below a folder by relative path ("/" separators): a file with its bytes, a folder
// with "/" after its name, a link as "@" and where it leads. What a replacement that failed must
// leave as it was, staging folders included.
QMap<QString, QByteArray> folderContent(const QString &folder);

// The lines of a design copy with the buttons First and Third around a label "Broken" whose
// font is no font: a load of it breaks off at that label.
inline QStringList formThatBreaksOffAtItsSecondObject()
{
    const auto button = [](int n, const char *name) {
        return QStringList{QStringLiteral("[obj_%1]").arg(n), QStringLiteral("Name=\"%1\"").arg(QLatin1String(name)),
                           QStringLiteral("Left=\"8\""), QStringLiteral("Top=\"%1\"").arg(n * 40),
                           QStringLiteral("Width=\"90\""), QStringLiteral("Height=\"25\""), QStringLiteral("Type=\"btn\""),
                           QStringLiteral("Caption=\"%1\"").arg(QLatin1String(name))};
    };
    return QStringList{QStringLiteral("[main]"), QStringLiteral("obj_count=\"3\"")} + button(1, "First")
        + QStringList{QStringLiteral("[obj_2]"), QStringLiteral("Name=\"Broken\""), QStringLiteral("Type=\"lab\""),
                      QStringLiteral("Font=\"Arial,big,0\"")}
        + button(3, "Third");
}

} // namespace vrl::test

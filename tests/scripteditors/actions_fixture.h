#pragma once
// The action-dialog tests: an application that catches the exceptions of event handlers as the
// designer's does, a temporary program folder in the run state, the fake EditorServices, and
// dialogs composed of the control kinds the action dialogs use.
#include "common/modalhook.h"
#include "common/runstate.h"
#include "scripteditors/actionform.h"

#include "editorservices_fixture.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

namespace vrl::test {

// The messages of exceptions that reached the application object (EAbort not counted).
QStringList &caughtErrors();
void ensureGuardedApplication();

// One control of a composed dialog: kind "field", "list" (drop-down list), "combo"
// (editable), "listbox", "memo", "check" or "edit"; items separated by "|".
struct ControlSpec {
    const char *kind;
    const char *name;
    const char *items = "";
};
// A base dialog with the controls under a group box, in this order.
std::unique_ptr<TTActionForm> composeDialog(const QString &formName, std::initializer_list<ControlSpec> controls);

class ActionDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &relative) const;
    void writeFile(const QString &relative, const QByteArray &bytes);
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;
    // Shows the dialog with the line and runs its first activation.
    void open(TTActionForm &dialog, const QString &line);

    QTemporaryDir dir;
    FakeEditorServices services;

private:
    QString m_programDir, m_projectDir, m_language;
    bool m_magicQuotes = true;
    ActionEditorOptionsRecord m_options;
};

} // namespace vrl::test

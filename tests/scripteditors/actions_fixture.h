#pragma once
// The action-dialog tests: a temporary program folder in the run state, the fake
// EditorServices, and dialogs composed of the control kinds the action dialogs use.
#include "common/modalhook.h"
#include "common/runstate.h"
#include "scripteditors/actionform.h"

#include "editors_fixture.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

#include <ostream>

// Readable strings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace vrl::test {

// One control of a composed dialog: kind "field", "list" (drop-down list), "combo"
// (editable), "listbox", "memo", "check" or "edit"; items separated by "|".
struct ControlSpec {
    const char *kind;
    const char *name;
    const char *items = "";
};
// A base dialog with the controls under a group box, in this order.
std::unique_ptr<TTActionForm> composeDialog(const QString &formName, std::initializer_list<ControlSpec> controls);

// Sets an input control as a user does: typed text (line breaks as Enter in a memo), a list
// item clicked, a check box clicked when it differs, a drop-down item chosen by its text.
void setAsUser(QWidget *control, const QString &value);
// The window as a person sees it: its caption above its client area; saved under
// build/screenshots/actions/<name>.png.
QImage saveDialogScreenshot(QWidget &window, const QString &name);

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

#pragma once
// The event editor on the shipped catalogue and icons, in a temporary program folder (the
// language, resource and template folders linked in), with test dialogs registered under the
// action dialogs' names and every modal window answered: a dialog with a reply is confirmed
// with that line, any other one cancelled.
#include "scripteditors/actionform.h"
#include "scripteditors/easyeditor.h"

#include "actions_fixture.h"
#include "editors_fixture.h"

#include <QEvent>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vrl::test {

class EasyEditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A dialog of that form name in the registry for this test.
    TTActionForm &addDialog(const QString &formName);
    // The fixed action dialogs of the designer, all of them.
    void addFixedDialogs();
    // The editor filled from these lines (ShowEditor without showing).
    void fill(QStringList lines);
    // Selects exactly these rows (the first becomes current).
    void select(const QList<int> &rows);
    QTreeWidgetItem *row(int index) const;
    // The centre of a row in the list's viewport.
    QPoint rowCentre(int index) const;
    QToolButton *button(const char *name) const;
    QAction *menuItem(const char *name) const;
    // A mouse event straight to the widget (offscreen has no real pointer).
    static void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                          Qt::KeyboardModifiers modifiers = {});
    // A double click as the window system delivers it: press, release, press, double click,
    // release.
    static void doubleClick(QWidget *widget, QPoint pos);
    // Every row shows the catalogue's caption, detail and icon for its line ("Line: " and the
    // line for one the catalogue gives no row).
    void expectRowsShowLines() const;
    QStringList lines() const { return editor->EditorLines; }

    QTemporaryDir dir;
    FakeEditorServices services;
    ActionCatalogue catalogue;
    std::unique_ptr<TEasyEditor> editor;
    // Dialog name -> the line its OK gives; dialogs not named here are cancelled.
    QMap<QString, QString> replies;
    // "f_Name: CommandText" of every dialog shown, in order.
    QStringList asked;
    // When set, answers every action dialog in place of `replies`.
    std::function<void(TTActionForm &)> inDialog;
    // What the user does in the editor itself when it is shown modally.
    std::function<void()> inEditor;
    // Another window than an action dialog or the editor (the code editor).
    std::function<void(QDialog &)> inOtherWindow;
    // The texts of the message boxes shown, each answered with OK.
    QStringList messages;

private:
    void answer(QDialog &dialog);

    std::vector<std::unique_ptr<TTActionForm>> m_dialogs;
    QString m_programDir, m_projectDir;
};

} // namespace vrl::test

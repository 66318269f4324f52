/*
 * Prepares each easy-editor test: it points the global ProgramDir and ProjectDir at a temporary
 * folder linked to the shipped data, loads the action catalogue and builds the editor over it.
 * Every modal dialog and message box is routed through hooks to answer(), which runs inEditor for
 * the editor itself. For action forms it records the request in asked and replies through inDialog
 * or the replies map; any other window goes to inOtherWindow. Helpers fill and select rows, send
 * synthetic mouse events, and check each row against the catalogue. TearDown removes the hooks
 * before destroying the editor and then restores the globals.
 */
#include "easyeditor_fixture.h"

#include "common/messages.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "scripteditors/fixedactions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>

namespace vrl::test {

void EasyEditorTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // The globals are saved so TearDown can restore them.
    m_programDir = ProgramDir;
    m_projectDir = ProjectDir;
    ProgramDir = dir.path() + u'/';
    ProjectDir = ProgramDir + QStringLiteral("Project/");
    // The shipped catalogue and pictures; whatever dialogs write stays in the temporary folder.
    for (const char *folder : {"Language", "Resource", "Temples"})
        ASSERT_TRUE(QFile::link(QStringLiteral(VRL_TEST_DATA_DIR "/../../data/") + QLatin1String(folder),
                                dir.filePath(QLatin1String(folder))));
    // The catalogue must be loaded and non-empty before the editor is built, since the editor is
    // constructed over it.
    catalogue = ActionCatalogue::load(catalogueFilePath(ProgramDir, LanguageName));
    ASSERT_FALSE(catalogue.sections().isEmpty());
    editor = std::make_unique<TEasyEditor>(&services, catalogue);
    // Each test starts with no recorded errors and an empty clipboard.
    caughtErrors().clear();
    QApplication::clipboard()->clear();
    // Both hooks capture this, so TearDown clears them before anything is destroyed.
    modalHook = [this](QDialog &dialog) { answer(dialog); };
    messageBoxHook = [this](const QString &, const QString &text, QMessageBox::StandardButtons) {
        messages << text;
        return QMessageBox::Ok;
    };
}

void EasyEditorTest::TearDown()
{
    modalHook = nullptr;
    messageBoxHook = nullptr;
    editor.reset();
    m_dialogs.clear();
    ProgramDir = m_programDir;
    ProjectDir = m_projectDir;
}

void EasyEditorTest::answer(QDialog &dialog)
{
    // When the editor itself runs modally, inEditor acts as the test body while it is open.
    if (&dialog == editor.get()) {
        if (inEditor)
            inEditor();
        return;
    }
    auto *action = qobject_cast<TTActionForm *>(&dialog);
    if (!action) {
        if (inOtherWindow)
            inOtherWindow(dialog);
        return;
    }
    // The request is recorded with the command text the form was opened with, before any reply
    // changes it.
    asked << action->objectName() + QStringLiteral(": ") + action->CommandText;
    if (inDialog) {
        inDialog(*action);
        return;
    }
    // Replies are keyed by the form's objectName. A form with no reply is rejected, as if
    // cancelled.
    if (replies.contains(action->objectName())) {
        action->CommandText = replies.value(action->objectName());
        action->accept();
    } else {
        action->reject();
    }
}

TTActionForm &EasyEditorTest::addDialog(const QString &formName)
{
    // Dialogs stay owned by m_dialogs until TearDown, so the returned reference stays usable
    // across the test.
    m_dialogs.push_back(std::make_unique<TTActionForm>(formName));
    return *m_dialogs.back();
}

void EasyEditorTest::addFixedDialogs()
{
    for (const QString &name : FixedActionFormNames())
        m_dialogs.emplace_back(CreateFixedActionForm(name));
}

void EasyEditorTest::fill(QStringList lines)
{
    editor->ShowEditor(lines, false);
}

void EasyEditorTest::select(const QList<int> &rows)
{
    // Setting the current item with NoUpdate keeps the selection just made.
    editor->L->clearSelection();
    for (int r : rows)
        row(r)->setSelected(true);
    if (!rows.isEmpty())
        editor->L->setCurrentItem(row(rows.constFirst()), 0, QItemSelectionModel::NoUpdate);
}

QTreeWidgetItem *EasyEditorTest::row(int index) const
{
    return editor->L->topLevelItem(index);
}

QPoint EasyEditorTest::rowCentre(int index) const
{
    return editor->L->visualItemRect(row(index)).center();
}

QToolButton *EasyEditorTest::button(const char *name) const
{
    return editor->Button(QLatin1String(name));
}

QAction *EasyEditorTest::menuItem(const char *name) const
{
    return editor->findChild<QAction *>(QLatin1String(name));
}

void EasyEditorTest::sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                               Qt::KeyboardModifiers modifiers)
{
    // Press, double-click and a move with a button report that button as held, while a release
    // reports none held. A move event itself always names no button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                                          || (type == QEvent::MouseMove && button != Qt::NoButton)
                                      ? Qt::MouseButtons(button)
                                      : Qt::NoButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

void EasyEditorTest::doubleClick(QWidget *widget, QPoint pos)
{
    // Replays the event order Qt produces for a real double click: the second press comes before
    // the double-click event.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        sendMouse(widget, type, pos);
}

void EasyEditorTest::expectRowsShowLines() const
{
    ASSERT_EQ(editor->L->topLevelItemCount(), editor->EditorLines.size());
    for (int i = 0; i < editor->EditorLines.size(); ++i) {
        const QString &line = editor->EditorLines.at(i);
        SCOPED_TRACE(line.toStdString());
        // A line the catalogue does not know is expected to show the caption "Line: " with the raw
        // line as detail.
        CatalogueRow expected = catalogue.row(line, CatalogueFolders::current());
        if (expected.caption.isEmpty()) {
            expected.caption = QStringLiteral("Line: ");
            expected.detail = line;
        }
        EXPECT_EQ(row(i)->text(0), expected.caption);
        EXPECT_EQ(row(i)->text(1), expected.detail);
        // Icons are compared by cache key when the catalogue index falls inside PicList32;
        // otherwise the row must have no icon.
        if (expected.icon >= 0 && expected.icon < editor->PicList32.size()) {
            EXPECT_EQ(row(i)->icon(0).cacheKey(), editor->PicList32.at(expected.icon).cacheKey());
        } else {
            EXPECT_TRUE(row(i)->icon(0).isNull());
        }
    }
}

} // namespace vrl::test

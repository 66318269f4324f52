/*
 * Builds the script source editor: toolbar buttons, a ScriptTextEdit with a highlighter and a
 * completion pop-up, Apply/OK/Cancel, and a context menu with the same commands. Each showing
 * loads *Code into the edit and rebuilds the completion entries from the surface's user objects.
 * When the pop-up opens on a word, CPExecute swaps in the properties of that object, or the fixed
 * Font and string-list sets. Apply first checks for runaway quotes, then writes the text to *Code
 * and, for the event editor's own list, hands it to the split callback. Activation and
 * deactivation switch the services' shortcuts off and on in pairs, tracked by m_shortcutsOff, and
 * files are read and written in CP1251.
 */
#include "scripteditors/codeeditor.h"

#include "common/editorservices.h"
#include "common/lazyicon.h"
#include "common/runstate.h"
#include "common/messages.h"
#include "platform/colors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "script/preprocessor.h"
#include "scripteditors/completionpopup.h"
#include "scripteditors/scripthighlighter.h"
#include "scripteditors/scripttextedit.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

namespace vrl {

namespace {

constexpr TColor kFormColor = 0xF3F3F1;

// The icon is wrapped in lazyIcon with a callable that asks the application style for the standard
// glyph.
QToolButton *glyphButton(QWidget *parent, const char *name, QStyle::StandardPixmap glyph, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFixedSize(25, 25);
    button->setIcon(lazyIcon([glyph] { return QApplication::style()->standardIcon(glyph); }));
    button->setToolTip(hint);
    return button;
}

// Not auto-default, so a focused button of these does not become the dialog's default for Enter.
QPushButton *dialogButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setFixedSize(97, 26);
    return button;
}

QFileDialog *fileDialog(QWidget *parent, const char *name, FileDialogKind kind)
{
    // The only filter offered is all files.
    QFileDialog *dialog = newFileDialog(parent, kind, name, {QStringLiteral("All files (*)")});
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The code editor asks before it replaces a file.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}

// The warning of quoted texts that run on past their line, naming the lines (from 1) on which
// they begin.
QString runawayQuoteWarning(const QList<int> &lines)
{
    QStringList numbers;
    for (int line : lines)
        numbers << QString::number(line);
    // The plural follows the count: lines {5} give "строки 5", and lines {3, 7} give "строк 3, 7".
    return QStringLiteral("Текст в кавычках не закрыт до конца %1 %2: следующие строки войдут в этот текст.\n\n"
                          "Кавычка сразу после обратной косой черты текст не закрывает. Путь к папке в конце "
                          "текста пишите с [] после черты: `C:\\Docs\\[]`, или без последней черты.\n\n"
                          "Применить так?")
        .arg(lines.size() == 1 ? QStringLiteral("строки") : QStringLiteral("строк"), numbers.join(QStringLiteral(", ")));
}

} // namespace

// Code starts on the editor's own list, so showEvent always has a list to read even if no caller
// has set one.
TCodEdit::TCodEdit(EditorServices *services, QWidget *parent)
    : QDialog(parent), Code(&m_ownCode), m_services(services)
{
    setObjectName(QStringLiteral("CodEdit"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(605, 445);
    setMinimumSize(497, 384);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(kFormColor));
    setPalette(pal);
    setAutoFillBackground(true);

    // buildLayout must come first: buildMenu uses SynEdit1, which buildLayout creates.
    buildLayout();
    buildMenu();
}

TCodEdit::~TCodEdit() = default;

void TCodEdit::buildLayout()
{
    SpeedButton6 = glyphButton(this, "SpeedButton6", QStyle::SP_FileIcon, QStringLiteral("Очистить"));
    SpeedButton7 = glyphButton(this, "SpeedButton7", QStyle::SP_DialogOpenButton, QStringLiteral("Открыть"));
    SpeedButton5 = glyphButton(this, "SpeedButton5", QStyle::SP_DialogSaveButton, QStringLiteral("Сохранить"));
    connect(SpeedButton6, &QToolButton::clicked, this, &TCodEdit::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TCodEdit::SpeedButton7Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TCodEdit::SpeedButton5Click);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont labelFont(QStringLiteral("Courier New"));
    labelFont.setStyleHint(QFont::TypeWriter);
    labelFont.setBold(true);
    Label1->setFont(labelFont);

    SynEdit1 = new ScriptTextEdit(this);
    SynGeneralSyn1 = new ScriptHighlighter(this);
    // The highlighter works on the edit's own document, so every change to the text is coloured as
    // it is typed.
    SynGeneralSyn1->setDocument(SynEdit1->document());
    CP = new CompletionPopup(SynEdit1);
    // The pop-up asks CPExecute with the word it opens on, and the answer decides whether it goes
    // on.
    CP->onExecute = [this](const QString &word) { return CPExecute(word); };

    b_Cancel = dialogButton(this, "b_Cancel", QStringLiteral("Отмена"));
    b_Ok = dialogButton(this, "b_Ok", QStringLiteral("OK"));
    QFont bold = b_Ok->font();
    bold.setBold(true);
    b_Ok->setFont(bold);
    b_Apply = dialogButton(this, "b_Apply", QStringLiteral("Применить"));
    connect(b_Cancel, &QPushButton::clicked, this, &TCodEdit::b_CancelClick);
    connect(b_Ok, &QPushButton::clicked, this, &TCodEdit::b_OkClick);
    connect(b_Apply, &QPushButton::clicked, this, &TCodEdit::b_ApplyClick);

    // The top row has the three glyph buttons on the left and the version label on the right. The
    // edit gets stretch factor 1 and so takes all spare height, and the buttons sit bottom right
    // in the order Apply, OK, Cancel.
    auto *top = new QHBoxLayout;
    top->setSpacing(2);
    top->addWidget(SpeedButton6);
    top->addWidget(SpeedButton7);
    top->addWidget(SpeedButton5);
    top->addStretch();
    top->addWidget(Label1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(b_Apply);
    bottom->addWidget(b_Ok);
    bottom->addWidget(b_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addLayout(top);
    layout->addWidget(SynEdit1, 1);
    layout->addLayout(bottom);
}

void TCodEdit::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Names each menu entry and connects it with this as the context. The handler may be a member
    // pointer or a lambda, because connect accepts both.
    const auto item = [this](const char *name, const QString &caption, auto handler) {
        QAction *action = PopupMenu1->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };
    // Clear, Open and Save run the same handlers as the toolbar buttons.
    item("N1", QStringLiteral("Очистить"), &TCodEdit::SpeedButton6Click);
    PopupMenu1->addSeparator();
    item("N2", QStringLiteral("Вырезать"), [this] { SynEdit1->cut(); });
    item("N3", QStringLiteral("Копировать"), [this] { SynEdit1->copy(); });
    item("N4", QStringLiteral("Вставить"), [this] { SynEdit1->paste(); });
    item("N5", QStringLiteral("Отменить"), [this] { SynEdit1->undo(); });
    PopupMenu1->addSeparator();
    item("N6", QStringLiteral("Открыть"), &TCodEdit::SpeedButton7Click);
    item("N7", QStringLiteral("Сохранить"), &TCodEdit::SpeedButton5Click);
    // The custom policy replaces the edit's own menu. The position arrives in viewport
    // coordinates, so it is mapped through the viewport.
    SynEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SynEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(SynEdit1->viewport()->mapToGlobal(pos)); });
}

// The editorLines pointer is only compared with Code in b_ApplyClick and is never dereferenced
// here.
void TCodEdit::setEventEditor(QStringList *editorLines, std::function<void(QStringList &lines)> showEditor)
{
    m_eventEditorLines = editorLines;
    m_showEditor = std::move(showEditor);
}

// --- activation ----------------------------------------------------------------------------------

bool TCodEdit::event(QEvent *event)
{
    // Both events still reach QDialog after the shortcut switch.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    else if (event->type() == QEvent::WindowDeactivate)
        FormDeactivate();
    return QDialog::event(event);
}

void TCodEdit::showEvent(QShowEvent *event)
{
    // Once per showing: the caller's list is read here and nowhere else.
    if (!Code)
        Code = &m_ownCode;
    setWindowTitle(QStringLiteral("VLNScript v") + ScriptVersion);
    Label1->setText(QStringLiteral("VLN Script ") + ScriptVersion);
    SynEdit1->setLines(*Code);
    // With no object the entries are rebuilt from the surface's user objects, so objects added
    // since the last showing are offered.
    GenFastList(nullptr);
    QDialog::showEvent(event);
}

void TCodEdit::hideEvent(QHideEvent *event)
{
    // The pop-up is closed so it does not outlive the hidden editor.
    CP->cancel();
    // Closing while active may come without a deactivation.
    FormDeactivate();
    QDialog::hideEvent(event);
}

void TCodEdit::FormActivate()
{
    // The flag pairs the calls: SetActionNull runs once per activation and SetAction once per
    // deactivation. A repeated activation, or the extra deactivation from hideEvent, therefore
    // calls neither twice.
    if (!m_shortcutsOff) {
        m_shortcutsOff = true;
        m_services->SetActionNull();
    }
}

void TCodEdit::FormDeactivate()
{
    if (m_shortcutsOff) {
        m_shortcutsOff = false;
        m_services->SetAction();
    }
}

// --- completion ----------------------------------------------------------------------------------

QString TCodEdit::compListPath() const
{
    return resolveCaseInsensitive(ProgramDir, QStringLiteral("Temples/CompList.lst"));
}

void TCodEdit::setCompletion(const QList<PublishedProperty> *properties)
{
    // The popup's list is replaced wholesale. Given properties, they come first; given null, the
    // names of the surface's user objects come first. CompList.lst entries always follow.
    QList<CompletionItem> entries;
    if (properties) {
        entries = propertyItems(*properties);
    } else {
        QStringList names;
        // Null entries of the object list are skipped.
        for (QObject *object : m_services->SurfaceUserObjects())
            if (object)
                names << object->objectName();
        entries = objectItems(names);
    }
    entries += loadCompList(compListPath());
    CP->setEntries(entries);
}

void TCodEdit::GenFastList(QObject *object)
{
    if (!object) {
        setCompletion(nullptr);
        return;
    }
    // The list lives only for this call; setCompletion copies what it needs into entries before
    // returning.
    const QList<PublishedProperty> properties = publishedProperties(object);
    setCompletion(&properties);
}

bool TCodEdit::CPExecute(const QString &word)
{
    // Numbers, quoted texts and comments end the pop-up: for example "42" or "\"abc" return false.
    if (completionCancelled(word))
        return false;
    QList<PublishedProperty> properties;
    if (sameText(word, QStringLiteral("Font"))) {
        properties = fontProperties();
    } else if (sameText(word, QStringLiteral("Lines")) || sameText(word, QStringLiteral("Items"))) {
        // Lines and Items publish nothing, so only the CompList.lst entries remain.
        properties = stringListProperties();
    } else {
        // Any other word is looked up as a surface component. When the lookup yields no object,
        // GenFastList falls back to the object names.
        GenFastList(m_services->FindSurfaceComponent(word));
        return true;
    }
    setCompletion(&properties);
    return true;
}

// --- buttons -------------------------------------------------------------------------------------

bool TCodEdit::QuotedTextsEndOnTheirLines()
{
    // The numbers count lines from 1.
    const QList<int> runaway = script::RunawayQuoteLines(SynEdit1->lines());
    if (runaway.isEmpty())
        return true;
    // No is the default button, so Enter at the warning keeps the user in the text.
    if (messageBox(this, QStringLiteral("Проверка скрипта"), runawayQuoteWarning(runaway),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, QMessageBox::No)
        == QMessageBox::Yes)
        return true;
    // Back to the text, on the line named first.
    QTextCursor cursor(SynEdit1->document()->findBlockByNumber(runaway.first() - 1));
    SynEdit1->setTextCursor(cursor);
    SynEdit1->setFocus();
    return false;
}

bool TCodEdit::b_ApplyClick()
{
    // A refused check leaves *Code and the event editor untouched.
    if (!QuotedTextsEndOnTheirLines())
        return false;
    QStringList lines = SynEdit1->lines();
    // A single blank line counts as no text: "   " clears the edit and gives *Code an empty list,
    // not one blank entry.
    if (lines.size() == 1 && trim(lines.constFirst()).isEmpty()) {
        SynEdit1->clear();
        lines.clear();
    }
    *Code = lines;
    // Only the event editor's own list is split into commands; any other caller's text (a
    // file of the resource editor) stays as typed.
    if (Code == m_eventEditorLines && m_showEditor) {
        // showEditor splits the local copy in place, and the edit then shows the split result.
        // *Code already holds the unsplit lines.
        m_showEditor(lines);
        SynEdit1->setLines(lines);
    }
    return true;
}

void TCodEdit::b_OkClick()
{
    // OK is Apply followed by closing; when Apply is refused the window stays open on the text.
    if (!b_ApplyClick())
        return;
    hide();
    // After hiding, the design surface comes to the front and SetProp runs. done then ends any
    // exec loop with Accepted.
    m_services->BringSurfaceToFront();
    m_services->SetProp();
    done(QDialog::Accepted);
}

void TCodEdit::b_CancelClick()
{
    // Cancel leaves *Code untouched; the typed text is dropped at the next showing, which reloads
    // from Code.
    hide();
    m_services->BringSurfaceToFront();
    done(QDialog::Rejected);
}

void TCodEdit::SpeedButton6Click()
{
    // Cleared as an edit of its own, so that undo brings the text back.
    SynEdit1->selectAll();
    SynEdit1->textCursor().removeSelectedText();
}

void TCodEdit::SpeedButton7Click()
{
    // Created on the first click and kept for later ones.
    if (!ShowOpen)
        ShowOpen = fileDialog(this, "ShowOpen", FileDialogKind::Open);
    const QString file = runFileDialog(*ShowOpen);
    // An empty name means the dialog was cancelled, and the text stays. Otherwise the whole text
    // is replaced by the file's bytes decoded as CP1251 and split into lines.
    if (!file.isEmpty())
        SynEdit1->setLines(splitLines(fromCp1251(readFileBytes(file))));
}

void TCodEdit::SpeedButton5Click()
{
    if (!ShowSave)
        ShowSave = fileDialog(this, "ShowSave", FileDialogKind::Save);
    const QString file = runFileDialog(*ShowSave);
    // The lines are joined, encoded as CP1251 and written through writeFileAtomically.
    if (!file.isEmpty())
        writeFileAtomically(file, toCp1251(joinLines(SynEdit1->lines())));
}

} // namespace vrl

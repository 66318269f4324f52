/*
 * Builds a user-defined action from form fields and converts it to and from an ActionDefinition,
 * saved as a .vrl4 file with an icon bitmap and a script file named after the form beside it. Each
 * component the action's dialog will hold is created as a real control, parented to the builder
 * and parked off-screen. Composed and ListBox1 are kept parallel, so row n shows Composed[n].
 * m_editing is the control the user picked in the list, and only that control receives edits from
 * the property fields. m_filling is raised while code fills fields, so the change handlers do not
 * push those values back into a control.
 */
#include "scripteditors/actionbuilder.h"

#include "common/klveditbtn.h"
#include "common/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "scripteditors/actionline.h"
#include "scripteditors/advactions.h"
#include "scripteditors/scripttextedit.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace vrl {

namespace {

// Shared by the save and load dialogs; the first entry offers only .vrl4 files.
const QString kDefinitionFilter = QStringLiteral("VRL4 Actions (*.vrl4);;All (*)");
// The composed controls live off-screen, children of the builder.
constexpr int kOffScreen = -2000;

// The object name is set only when one is given, so caption-only labels stay unnamed.
QLabel *label(QWidget *parent, const QString &text, const QRect &geometry, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    return l;
}

// Returns the same pointer with its own type, so a widget can be created, named, placed and stored
// in one expression.
template <typename T> T *named(T *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// An edit with its caption label before it.
QLineEdit *edit(QWidget *page, const char *name, const char *labelName, const QString &caption, int top,
                const QString &text = {})
{
    // The caption sits 3 pixels lower than the 22-pixel edit so its text lines up; the edit runs
    // from x 160 to 524 inside the page.
    label(page, caption, QRect(8, top + 3, 150, 16), labelName);
    return named(new QLineEdit(text, page), name, QRect(160, top, 364, 22));
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *b = named(new QPushButton(caption, parent), name, geometry);
    // Turns off auto-default, which QDialog gives push buttons, so Enter in an edit does not click
    // whichever button last had focus.
    b->setAutoDefault(false);
    return b;
}

// The lines of a memo.
QStringList memoLines(const QPlainTextEdit *memo)
{
    // Splitting an empty string would give one empty item, so an empty memo gives no lines; "a\nb"
    // gives "a" and "b".
    return memo->toPlainText().isEmpty() ? QStringList() : memo->toPlainText().split(u'\n');
}

// A file beside the definition: <Form><suffix> in the definition's folder.
QString besideDefinition(const QString &definition, const QString &form, const QString &suffix)
{
    // For example, /x/act.vrl4 with form "MyForm" and suffix "32.bmp" looks for MyForm32.bmp in
    // /x.
    return resolveCaseInsensitive(QFileInfo(definition).absolutePath(), form + suffix);
}

QString title()
{
    return QGuiApplication::applicationDisplayName();
}

} // namespace

Td_ActionBuilder::Td_ActionBuilder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_ActionBuilder"));
    setWindowTitle(QStringLiteral("Конструктор дополнительных действий v 0.1"));
    // Children are placed at fixed pixel rectangles, so the dialog keeps one size.
    setFixedSize(560, 420);

    // Each page is created without a parent; addTab reparents it to the tab widget.
    PageControl1 = named(new QTabWidget(this), "PageControl1", QRect(8, 8, 544, 360));

    auto *about = new QWidget;
    about->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(about, QStringLiteral("Описание"));
    Edit7 = edit(about, "Edit7", "Label1", QStringLiteral("Имя действия:"), 8);
    label(about, QStringLiteral("Категория:"), QRect(8, 37, 150, 16), "Label2");
    ComboBox1 = named(new QComboBox(about), "ComboBox1", QRect(160, 34, 364, 22));
    // Editable, so the user can type a new category as well as pick one of the installed ones.
    ComboBox1->setEditable(true);
    Edit1 = edit(about, "Edit1", "Label3", QStringLiteral("Автор:"), 60);
    // The version and year defaults appear only in a new dialog; "Очистить" empties them.
    Edit2 = edit(about, "Edit2", "Label4", QStringLiteral("Версия:"), 86, QStringLiteral("1.0.0.0"));
    Edit3 = edit(about, "Edit3", "Label5", QStringLiteral("Год:"), 112, QStringLiteral("2008"));
    Edit11 = edit(about, "Edit11", "Label6", QStringLiteral("Подзаголовок:"), 138);
    label(about, QStringLiteral("Описание:"), QRect(8, 167, 150, 16), "Label7");
    Memo1 = named(new QPlainTextEdit(about), "Memo1", QRect(160, 164, 364, 82));
    // These are the placeholders that fillPlaceholders in the catalogue code replaces with the
    // parameters of a matched script line.
    label(about, QStringLiteral("$pr1$ .. $pr9$ - параметры функции"), QRect(8, 256, 452, 16), "Label13");
    label(about, QStringLiteral("$obj$ - имя объекта"), QRect(8, 274, 452, 16), "Label14");
    label(about, QStringLiteral("$params$ - все параметры"), QRect(8, 292, 452, 16), "Label15");

    auto *function = new QWidget;
    function->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(function, QStringLiteral("Функциональность"));
    Edit4 = edit(function, "Edit4", "Label8", QStringLiteral("Название формы:"), 8);
    Edit5 = edit(function, "Edit5", "Label9", QStringLiteral("Заголовок:"), 34);
    Edit6 = edit(function, "Edit6", "Label10", QStringLiteral("Подсказка:"), 60);
    Edit8 = edit(function, "Edit8", "Label11", QStringLiteral("Маска:"), 86);
    label(function, QStringLiteral("Строка скрипта для добавления:"), QRect(8, 118, 452, 16), "Label12");
    Edit9 = named(new QLineEdit(function), "Edit9", QRect(8, 136, 516, 22));
    label(function, QStringLiteral("Иконка (32 x 32):"), QRect(8, 178, 150, 16), "Label16");
    // A framed 36×36 label shows the 32×32 icon centred.
    Image1 = named(new QLabel(function), "Image1", QRect(160, 170, 36, 36));
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setAlignment(Qt::AlignCenter);
    BitBtn3 = button(function, "BitBtn3", QStringLiteral("Открыть .."), QRect(206, 176, 97, 24));

    auto *parts = new QWidget;
    parts->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(parts, QStringLiteral("Компоненты"));
    label(parts, QStringLiteral("Компоненты:"), QRect(8, 8, 150, 16), "Label17");
    ListBox1 = named(new QListWidget(parts), "ListBox1", QRect(8, 26, 200, 260));
    label(parts, QStringLiteral("Имя:"), QRect(220, 11, 80, 16), "Label18");
    Edit10 = named(new QLineEdit(QStringLiteral("pr1_"), parts), "Edit10", QRect(300, 8, 224, 22));
    label(parts, QStringLiteral("Тип:"), QRect(220, 37, 80, 16), "Label19");
    ComboBox2 = named(new QComboBox(parts), "ComboBox2", QRect(300, 34, 224, 22));
    // These type names are passed to MakeActionControl, and showControl finds the row again by
    // ActionControlType.
    ComboBox2->addItems({QStringLiteral("TLabel"), QStringLiteral("TKLVEditBtn"), QStringLiteral("TComboBox"),
                         QStringLiteral("TCheckBox")});
    // applyFields reads CheckBox1 only for TComboBox (text style) and CheckBox2 only for the other
    // types (checked state).
    CheckBox1 = named(new QCheckBox(QStringLiteral("Текстовый стиль"), parts), "CheckBox1", QRect(220, 62, 304, 20));
    CheckBox2 = named(new QCheckBox(QStringLiteral("Галочка"), parts), "CheckBox2", QRect(220, 84, 304, 20));
    label(parts, QStringLiteral("Текст (пункты списка по строкам):"), QRect(220, 110, 304, 16), "Label20");
    Memo2 = named(new QPlainTextEdit(parts), "Memo2", QRect(220, 128, 304, 158));
    BitBtn1 = button(parts, "BitBtn1", QStringLiteral("+ Добавить"), QRect(8, 294, 110, 26));
    BitBtn2 = button(parts, "BitBtn2", QStringLiteral("-"), QRect(122, 294, 86, 26));

    auto *script = new QWidget;
    script->setObjectName(QStringLiteral("TabSheet4"));
    PageControl1->addTab(script, QStringLiteral("Дополнительный скрипт"));
    SynEdit1 = named(new ScriptTextEdit(script), "SynEdit1", QRect(8, 8, 520, 312));

    BitBtn4 = button(this, "BitBtn4", QStringLiteral("Очистить"), QRect(8, 382, 90, 28));
    BitBtn5 = button(this, "BitBtn5", QStringLiteral("Сохранить"), QRect(102, 382, 90, 28));
    BitBtn6 = button(this, "BitBtn6", QStringLiteral("Загрузить"), QRect(196, 382, 90, 28));
    Button1 = button(this, "Button1", QStringLiteral("OK"), QRect(370, 382, 88, 28));
    Button2 = button(this, "Button2", QStringLiteral("Отмена"), QRect(464, 382, 88, 28));

    connect(BitBtn1, &QPushButton::clicked, this, &Td_ActionBuilder::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Td_ActionBuilder::BitBtn2Click);
    // currentRowChanged is also emitted when code changes the row, so ListBox1Click checks
    // m_filling.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &Td_ActionBuilder::ListBox1Click);
    // textChanged also fires on setText, so Edit10Change checks m_filling.
    connect(Edit10, &QLineEdit::textChanged, this, &Td_ActionBuilder::Edit10Change);
    // clicked comes only from user action, not from setChecked, so CheckBox1MouseUp needs no
    // m_filling check. CheckBox2 and Memo2 have no handler, so their values reach an edited
    // control the next time applyFields runs.
    connect(CheckBox1, &QCheckBox::clicked, this, &Td_ActionBuilder::CheckBox1MouseUp);
    connect(BitBtn3, &QPushButton::clicked, this, &Td_ActionBuilder::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Td_ActionBuilder::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Td_ActionBuilder::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &Td_ActionBuilder::BitBtn6Click);
    // OK only closes the dialog; writing happens through "Сохранить".
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void Td_ActionBuilder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Categories are refreshed each time the dialog is shown.
    FormActivate();
}

void Td_ActionBuilder::FormActivate()
{
    // With no actions dialog there are no categories to copy, and the combo stays as it is.
    if (!d_AdvActions)
        return;
    // The categories of the installed actions; a category typed here stays.
    const QString typed = ComboBox1->currentText();
    ComboBox1->clear();
    for (int i = 0; i < d_AdvActions->ComboBox1->count(); ++i)
        ComboBox1->addItem(d_AdvActions->ComboBox1->itemText(i));
    ComboBox1->setEditText(typed);
}

// --- components ------------------------------------------------------------------------------

QWidget *Td_ActionBuilder::makeControl(const QString &type)
{
    // A null result for an unknown type is passed on, and callers skip it.
    QWidget *control = MakeActionControl(type, this);
    if (control)
        control->move(kOffScreen, 0);
    return control;
}

void Td_ActionBuilder::applyFields(QWidget *control)
{
    // Both name checks run before anything changes, so a rejected name leaves the control as it
    // was. An empty name skips both checks, so several controls may be unnamed.
    const QString name = Edit10->text();
    // As the class library's name setter: an identifier (or nothing), unique among them.
    if (!name.isEmpty() && !IsFormIdentifier(name))
        throw EComponentError(invalidComponentNameMessage(name));
    // The comparison ignores case and skips the control itself and deleted entries: renaming "Pr1"
    // to "PR1" is allowed, but naming a second control "pr1" throws.
    for (const QPointer<QWidget> &other : std::as_const(Composed))
        if (other && other != control && !name.isEmpty() && other->objectName().compare(name, Qt::CaseInsensitive) == 0)
            throw EComponentError(duplicateComponentNameMessage(name));
    control->setObjectName(name);
    // The current component is read first, so the fields of the branch not taken keep their
    // earlier values.
    ActionComponent c = ActionComponentOf(control);
    if (c.type == QLatin1String("TComboBox")) {
        // For a combo box the memo holds one item per line.
        c.items = memoLines(Memo2);
        c.textStyle = CheckBox1->isChecked();
    } else {
        c.text = Memo2->toPlainText();
        c.checked = CheckBox2->isChecked();
    }
    SetActionControl(control, c);
}

void Td_ActionBuilder::showControl(QWidget *control)
{
    // The guard restores the previous m_filling value on every exit, including the early return
    // for null.
    const QScopedValueRollback guard(m_filling, true);
    // The check boxes are cleared first, so a null control leaves them unchecked; the other fields
    // keep their text.
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    if (!control)
        return;
    // An unknown type gives findText −1, which leaves the combo with no current item.
    ComboBox2->setCurrentIndex(ComboBox2->findText(ActionControlType(control)));
    Edit10->setText(control->objectName());
    const ActionComponent c = ActionComponentOf(control);
    // Items "a" and "b" show as "a\nb", which applyFields splits again with memoLines.
    Memo2->setPlainText(c.type == QLatin1String("TComboBox") ? c.items.join(u'\n') : c.text);
    CheckBox2->setChecked(c.checked);
    CheckBox1->setChecked(c.textStyle);
}

void Td_ActionBuilder::addComposed(QWidget *control, const QString &listName)
{
    // The control is appended before the list row is added, so both lists grow together and their
    // indices match.
    Composed << control;
    {
        // Without the guard, setCurrentRow would reach ListBox1Click and make the new control the
        // edited one.
        const QScopedValueRollback guard(m_filling, true);
        ListBox1->addItem(listName);
        ListBox1->setCurrentRow(ListBox1->count() - 1);
    }
    // Shown, but the fields go on describing the next control until a row is picked.
    showControl(control);
    // Cleared after showing, so typing the next name does not rename the control just added.
    m_editing.clear();
}

QWidget *Td_ActionBuilder::selectedControl() const
{
    const int row = ListBox1->currentRow();
    // The bounds check covers row −1; data() is null when the control was already deleted.
    return row >= 0 && row < Composed.size() ? Composed.at(row).data() : nullptr;
}

QWidget *Td_ActionBuilder::EditedControl() const
{
    // Null unless the picked control still exists and is still the selected row.
    return m_editing && m_editing == selectedControl() ? m_editing.data() : nullptr;
}

void Td_ActionBuilder::clearComposed()
{
    // Entries whose control is already gone hold null, and deleting null does nothing.
    for (const QPointer<QWidget> &control : std::as_const(Composed))
        delete control.data();
    Composed.clear();
    // ListBox1->clear() emits currentRowChanged(−1); the guard keeps ListBox1Click from running.
    const QScopedValueRollback guard(m_filling, true);
    ListBox1->clear();
}

void Td_ActionBuilder::BitBtn1Click()
{
    const QString name = Edit10->text();
    // This check compares list texts with exact case; applyFields then rejects a name that differs
    // only in case.
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (ListBox1->item(i)->text() == name) {
            messageBox(this, title(), QStringLiteral("Компонент с таким именем уже существует!"));
            return;
        }
    }
    QWidget *control = makeControl(ComboBox2->currentText());
    if (!control)
        return;
    // If applyFields throws, the new control is deleted before the rethrow, so nothing is left
    // off-screen or listed.
    try {
        applyFields(control);
    } catch (...) {
        delete control;
        throw;
    }
    // The list row shows the typed name, which may be empty.
    addComposed(control, name);
}

void Td_ActionBuilder::BitBtn2Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= Composed.size())
        return;
    // takeItem moves the current row; the guard keeps that from changing m_editing.
    const QScopedValueRollback guard(m_filling, true);
    // Composed and the list lose the same row, so they stay parallel; deleting the control nulls
    // m_editing if it pointed there.
    delete Composed.takeAt(row).data();
    delete ListBox1->takeItem(row);
}

void Td_ActionBuilder::ListBox1Click()
{
    if (m_filling)
        return;
    // Picking a row makes that control the one the fields edit.
    m_editing = selectedControl();
    showControl(m_editing);
}

void Td_ActionBuilder::Edit10Change()
{
    if (m_filling)
        return;
    if (QWidget *control = EditedControl())
        applyFields(control);
}

void Td_ActionBuilder::CheckBox1MouseUp()
{
    if (QWidget *control = EditedControl())
        applyFields(control);
}

// --- icon ------------------------------------------------------------------------------------

void Td_ActionBuilder::setIcon(const QImage &icon)
{
    Icon = icon;
    // Icon keeps the full picture for saving; only the preview is scaled, so a 64×48 picture shows
    // as 32×24.
    Image1->setPixmap(icon.isNull() ? QPixmap() : QPixmap::fromImage(icon.scaled(32, 32, Qt::KeepAspectRatio)));
}

void Td_ActionBuilder::BitBtn3Click()
{
    const QString file = fileDialog(this, FileDialogKind::Open, QStringLiteral("OpenPictureDialog1"), {}, {},
                                    QStringLiteral("Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.ico);;All (*)"));
    if (file.isEmpty())
        return;
    // A reader is used so that the reason for a failure can be shown.
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        // On failure the current icon stays.
        messageBox(this, title(), reader.errorString(), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    setIcon(picture);
}

// --- the definition --------------------------------------------------------------------------

ActionDefinition Td_ActionBuilder::Definition() const
{
    ActionDefinition d;
    d.name = Edit7->text();
    d.description = Memo1->toPlainText();
    d.hint = Edit11->text();
    // The caption is the description text, and the hint comes from the subtitle field.
    d.cap = d.description;
    d.author = Edit1->text();
    d.version = Edit2->text();
    d.year = Edit3->text();
    d.tema = ComboBox1->currentText();
    d.form = Edit4->text();
    d.regCap = Edit5->text();
    d.regSub = Edit6->text();
    d.regMask = Edit8->text();
    // pic32 and width have no field; they are carried over from the last loaded definition.
    d.pic32 = m_pic32;
    d.addStr = Edit9->text();
    d.width = m_width;
    // Deleted controls are skipped, so compCount counts only live ones.
    for (const QPointer<QWidget> &control : Composed)
        if (control)
            d.components << ActionComponentOf(control);
    d.compCount = int(d.components.size());
    return d;
}

void Td_ActionBuilder::SetDefinition(const ActionDefinition &d)
{
    // One guard covers the whole fill, including the rows that addComposed adds.
    const QScopedValueRollback guard(m_filling, true);
    Edit7->setText(d.name);
    Memo1->setPlainText(d.description);
    Edit11->setText(d.hint);
    Edit1->setText(d.author);
    Edit2->setText(d.version);
    Edit3->setText(d.year);
    // setEditText keeps the category even when it is not among the items.
    ComboBox1->setEditText(d.tema);
    Edit4->setText(d.form);
    Edit5->setText(d.regCap);
    Edit6->setText(d.regSub);
    Edit8->setText(d.regMask);
    Edit9->setText(d.addStr);
    m_pic32 = d.pic32;
    m_width = d.width;
    clearComposed();
    for (const ActionComponent &c : d.components) {
        QWidget *control = makeControl(c.type);
        // Components of an unknown type are dropped without notice.
        if (!control)
            continue;
        // The name is set directly, without applyFields, so loaded names are not checked.
        control->setObjectName(c.name);
        SetActionControl(control, c);
        addComposed(control, c.name);
    }
}

QString Td_ActionBuilder::SaveTo(const QString &chosen)
{
    QString file = chosen;
    // The suffix check ignores case: "a.VRL4" stays as is, "a.txt" becomes "a.txt.vrl4" and "a"
    // becomes "a.vrl4".
    if (QFileInfo(file).suffix().compare(QLatin1String("vrl4"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".vrl4");
    const ActionDefinition d = Definition();
    // The side files are named after the form; a name that is no identifier names none.
    if (!d.form.isEmpty() && !IsFormIdentifier(d.form))
        throw EComponentError(invalidComponentNameMessage(d.form));
    writeFileAtomically(file, ActionDefinitionText(d));
    if (d.form.isEmpty())
        return file;
    if (!Icon.isNull()) {
        QBuffer bitmap;
        bitmap.open(QIODevice::WriteOnly);
        // The image goes to a 24-bit BMP in memory, so any alpha channel is lost; with form
        // "MyForm" the file is MyForm32.bmp.
        Icon.convertToFormat(QImage::Format_RGB888).save(&bitmap, "BMP");
        writeFileAtomically(besideDefinition(file, d.form, QStringLiteral("32.bmp")), bitmap.data());
    }
    const QStringList script = SynEdit1->lines();
    // A script that is empty after trimming writes no file, and an older .vlnsc beside it is left
    // in place. Text is stored as CP1251.
    if (!trim(joinLines(script)).isEmpty())
        writeFileAtomically(besideDefinition(file, d.form, QStringLiteral(".vlnsc")), toCp1251(joinLines(script)));
    // The path actually written, with any added suffix.
    return file;
}

void Td_ActionBuilder::LoadFrom(const QString &file)
{
    // If reading throws, the builder is still unchanged, because nothing is set before this.
    const ActionDefinition d = ReadActionDefinition(file);
    SetDefinition(d);
    // The icon and script are reset before the side files are read, so a definition without them
    // does not keep the previous ones.
    setIcon({});
    SynEdit1->clear();
    // An empty or invalid form name points to no side files.
    if (!IsFormIdentifier(d.form))
        return;
    const QString icon = besideDefinition(file, d.form, QStringLiteral("32.bmp"));
    // An unreadable file gives a null QImage, which leaves the preview empty.
    if (QFileInfo(icon).isFile())
        setIcon(QImage(icon));
    const QString script = besideDefinition(file, d.form, QStringLiteral(".vlnsc"));
    if (QFileInfo(script).isFile())
        SynEdit1->setLines(splitLines(fromCp1251(readFileBytes(script))));
}

// --- buttons ---------------------------------------------------------------------------------

void Td_ActionBuilder::BitBtn4Click()
{
    // Emptied outside the guard because ComboBox1 has no handler; the categories come back on the
    // next show, through FormActivate.
    ComboBox1->clear();
    ComboBox1->setEditText({});
    {
        const QScopedValueRollback guard(m_filling, true);
        // The guard keeps Edit10's clearing from renaming an edited control.
        for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11})
            e->clear();
        for (QPlainTextEdit *memo : {Memo1, Memo2, static_cast<QPlainTextEdit *>(SynEdit1)})
            memo->clear();
        CheckBox1->setChecked(false);
        CheckBox2->setChecked(false);
    }
    // Deleting the controls also nulls m_editing through its QPointer.
    clearComposed();
    setIcon({});
    // The carried-over keys are dropped so the next save does not reuse them.
    m_pic32.clear();
    m_width.reset();
}

void Td_ActionBuilder::BitBtn5Click()
{
    const QString file =
        fileDialog(this, FileDialogKind::Save, QStringLiteral("SaveDialog1"), {}, {}, kDefinitionFilter);
    if (!file.isEmpty())
        SaveTo(file);
}

void Td_ActionBuilder::BitBtn6Click()
{
    const QString file =
        fileDialog(this, FileDialogKind::Open, QStringLiteral("OpenDialog1"), {}, {}, kDefinitionFilter);
    if (!file.isEmpty())
        LoadFrom(file);
}

} // namespace vrl

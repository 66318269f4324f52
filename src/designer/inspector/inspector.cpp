/*
 * Builds the property inspector and moves values both ways between its controls and the design
 * objects. The constructor builds one scroll panel per class table into a stacked widget, then the
 * events page and the form settings panel, and only then wires each recorded control to a handler
 * chosen by its kind. A user edit passes through handle, which drops it while m_refreshing is set,
 * and then into ApplyInspectorValue and SetProperty, which write the property named by the control
 * onto each selected surface component. SetProp goes the other way: it brings the current object's
 * panel forward and fills the controls while m_refreshing is set, so the signals those fills raise
 * push nothing back. m_controls, m_byName and m_byProperty are filled only while building and are
 * the shared lookups for wiring, event filtering and filling.
 */
#include "designer/inspector/inspector.h"

#include "common/anyform.h"
#include "common/klvcolordialogbtn.h"
#include "common/klveditcolor.h"
#include "common/klveditfiles.h"
#include "common/klvedittext.h"
#include "common/klvtextdialog.h"
#include "common/klvtextdialogfrm.h"
#include "common/updown.h"
#include "common/wholenumbervalidator.h"
#include "designer/designerservices.h"
#include "designer/designerstate.h"
#include "designer/formio/formbridge.h"
#include "designer/guarded.h"
#include "designer/inspector/formsettingspanel.h"
#include "designer/published.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "objects/jvshape.h"
#include "objects/objectregistry.h"
#include "platform/paths.h"
#include "text/casefold.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vrl {

using inspector::Control;
using inspector::Kind;

namespace {

// Keeps what follows the last '/' or '\\', whichever comes later. For "Res\\pics/a.png" the cut is
// at '/' and the result is "a.png". With no separator both searches give -1, cut + 1 is 0 and the
// whole string comes back; an empty path gives an empty result.
QString fileNamePart(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// Flat auto-raise tool button with its object name, caption and tooltip set in one call.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// Linear search in which the first entry matching by sameText wins. The -1 it returns for no match
// makes setCurrentIndex leave the combo box with no current item.
int indexOfEntry(const QComboBox *choice, const QString &text)
{
    for (int i = 0; i < choice->count(); ++i)
        if (sameText(choice->itemText(i), text))
            return i;
    return -1;
}

} // namespace

// The log line is written before the assignment, so it still appears when the assignment fails.
void SetObjectPropertyLogged(QObject *object, const QString &property, const QVariant &value)
{
    LogLine(QStringLiteral("Set property - ") + property + u'=' + variantText(value) + QStringLiteral(" of ")
            + object->objectName() + QStringLiteral(" is ") + designObjectClassName(object));
    assignPublishedProperty(object, property, value);
}

// --- building ---------------------------------------------------------------------------------

Inspector::Inspector(DesignerServices &main, QTabWidget *pages, QWidget *formPanel) : m_main(main)
{
    // Both pages are built before any wiring, so the loop below also reaches the hand-cursor
    // control that lives on the events page.
    buildPropertiesPage(pages);
    buildEventsPage(pages);
    m_formPanel = std::make_unique<FormSettingsPanel>(main, formPanel);
    for (const Bound &bound : std::as_const(m_controls))
        wire(bound);
}

Inspector::~Inspector() = default;

void Inspector::buildPropertiesPage(QTabWidget *pages)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QStringLiteral("sTabSheet1"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_classPanels = new QStackedWidget(page);
    m_classPanels->setObjectName(QStringLiteral("PropertyPanels"));
    // m_panels keeps the same order as the stacked widget. SetProp finds a panel by its object
    // name, which is the table's panel name.
    for (const inspector::Panel &panel : inspector::panels()) {
        QWidget *made = buildClassPanel(panel, m_classPanels);
        m_classPanels->addWidget(made);
        m_panels << made;
    }
    column->addWidget(m_classPanels, 1);
    pages->addTab(page, QStringLiteral("Свойства"));
}

QWidget *Inspector::buildClassPanel(const inspector::Panel &panel, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(QLatin1String(panel.name));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *form = new QFormLayout(content);
    form->setContentsMargins(4, 4, 4, 4);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(3);

    // Maps each number edit's name to its row layout, so an up-down whose associate names that
    // edit is placed beside it. The edit must come before the up-down in panel.controls for this
    // lookup, and the m_byName lookup below, to find it.
    QHash<QString, QHBoxLayout *> numberRows;
    for (const Control &row : panel.controls) {
        QWidget *widget = makeControl(row, content);
        const QString name = QLatin1String(row.name);
        const Bound bound{widget, &row};
        m_controls << bound;
        m_byName.insert(name, widget);
        // Up-downs are left out of the property index, so no refresh ever fills them. They show
        // the number of the edit they are associated with.
        if (row.kind != Kind::UpDown)
            m_byProperty[upperCase(inspector::propertyOfControl(name))] << bound;
        auto *label = new QLabel(QString::fromUtf8(row.caption), content);
        label->setObjectName(name + QStringLiteral("Label"));
        switch (row.kind) {
        case Kind::CheckBox:
            // A check box shows its own caption, so the label made above is dropped and the box
            // takes a full row.
            delete label;
            form->addRow(widget);
            break;
        case Kind::NumberEdit: {
            auto *line = new QHBoxLayout;
            line->setSpacing(0);
            line->addWidget(widget, 1);
            numberRows.insert(name, line);
            form->addRow(label, line);
            break;
        }
        case Kind::UpDown: {
            delete label;
            auto *upDown = static_cast<TUpDown *>(widget);
            const QString associate = QLatin1String(row.associate);
            // qobject_cast gives nullptr when the associate is not a QLineEdit or has not been
            // built yet.
            upDown->putAssociate(qobject_cast<QLineEdit *>(m_byName.value(associate)));
            if (QHBoxLayout *line = numberRows.value(associate))
                line->addWidget(upDown);
            break;
        }
        default:
            form->addRow(label, widget);
            break;
        }
    }
    // The video buttons go below every table control and appear only on the TVLNVideo panel.
    if (QLatin1String(panel.className) == QLatin1String("TVLNVideo"))
        addVideoButtons(content);
    area->setWidget(content);
    return area;
}

QWidget *Inspector::makeControl(const Control &row, QWidget *parent)
{
    QWidget *widget = nullptr;
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
    case Kind::CheckBox:
        widget = new QCheckBox(caption, parent);
        break;
    case Kind::NumberEdit: {
        auto *edit = new QLineEdit(parent);
        // The validator parents itself to the edit, so it is destroyed along with the edit.
        edit->setValidator(new WholeNumberValidator(edit));
        widget = edit;
        break;
    }
    case Kind::UpDown: {
        auto *upDown = new TUpDown(parent);
        upDown->putMin(row.min);
        upDown->putMax(row.max);
        widget = upDown;
        break;
    }
    case Kind::Choice:
    case Kind::IndexChoice: {
        auto *choice = new QComboBox(parent);
        // The width is based on about four characters, so long entries do not widen the whole form
        // column.
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(4);
        for (const char *entry : row.entries)
            choice->addItem(QString::fromUtf8(entry));
        widget = choice;
        break;
    }
    case Kind::TextField:
        widget = new TKLVEditText(parent);
        break;
    case Kind::FileField:
    case Kind::UrlField:
        widget = new TKLVEditFiles(parent);
        break;
    case Kind::PictureField: {
        // The window's resource binding gives its button the picture viewer.
        auto *field = new TKLVEditFiles(parent);
        field->putReadOnly(true);
        widget = field;
        break;
    }
    case Kind::ColorField:
        widget = new TKLVEditColor(parent);
        break;
    case Kind::ColorSwatch: {
        auto *swatch = new TKLVColorDialogBtn(parent);
        swatch->setMinimumWidth(60);
        widget = swatch;
        break;
    }
    }
    // Every field derived from TKLVEditBtn gets "..." on its button, whichever of the kinds above
    // it was built as.
    if (auto *field = qobject_cast<TKLVEditBtn *>(widget))
        field->putCaption(QStringLiteral("..."));
    // The object name is the table's control name; propertyOfControl later derives the served
    // property from it.
    widget->setObjectName(QLatin1String(row.name));
    return widget;
}

void Inspector::addVideoButtons(QWidget *panel)
{
    auto *row = new QHBoxLayout;
    const struct {
        const char *name, *caption, *method;
    } buttons[] = {{"VideoPlay", "Пуск", "Play"}, {"VideoStop", "Стоп", "Stop"}, {"VideoPause", "Пауза", "Pause"}};
    for (const auto &b : buttons) {
        QToolButton *button = toolButton(panel, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.caption));
        const char *method = b.method;
        // method points at a string literal, which has static storage, so the pointer captured by
        // the lambda stays valid for as long as the button exists.
        connect(button, &QToolButton::clicked, this, [this, method] { handle([&] { videoCommand(method); }); });
        row->addWidget(button);
    }
    row->addStretch(1);
    // The static_cast relies on the content layout being the QFormLayout that buildClassPanel set
    // up before calling this.
    static_cast<QFormLayout *>(panel->layout())->addRow(row);
}

void Inspector::buildEventsPage(QTabWidget *pages)
{
    m_eventsPage = new QWidget(pages);
    m_eventsPage->setObjectName(QStringLiteral("sTabSheet2"));
    auto *column = new QVBoxLayout(m_eventsPage);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);

    // The hand-cursor control is recorded in all three lookups just like a class panel control, so
    // wire, SetProp and FillInspectorControls treat it the same way.
    const Control &hand = inspector::handCursorControl();
    QWidget *handBox = makeControl(hand, m_eventsPage);
    m_controls << Bound{handBox, &hand};
    m_byName.insert(QLatin1String(hand.name), handBox);
    m_byProperty[upperCase(inspector::propertyOfControl(QLatin1String(hand.name)))] << Bound{handBox, &hand};
    column->addWidget(handBox);

    // The panels are kept in the refresh's order and shown with the click first.
    const std::span<const inspector::EventPanel> events = inspector::eventPanels();
    for (const inspector::EventPanel &event : events) {
        auto *panel = new QWidget(m_eventsPage);
        panel->setObjectName(QLatin1String(event.panel));
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *edit = new QLineEdit(QString::fromUtf8(event.label), panel);
        edit->setObjectName(QLatin1String(event.edit));
        edit->setReadOnly(true);
        // The filter catches double clicks on this read-only edit, which open the same editor as
        // the button beside it.
        edit->installEventFilter(this);
        auto *button = new QToolButton(panel);
        button->setObjectName(QLatin1String(event.button));
        button->setText(QStringLiteral("..."));
        row->addWidget(edit, 1);
        row->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, button] { handle([&] { EventClick(button); }); });
        m_eventPanels << panel;
    }
    // Reversed only in the layout. m_eventPanels[i] still belongs to eventPanels()[i], which
    // refreshEventPanels relies on. With three panels A, B and C the column shows C, B, A.
    for (qsizetype i = m_eventPanels.size() - 1; i >= 0; --i)
        column->addWidget(m_eventPanels[i]);
    column->addStretch(1);
    pages->addTab(m_eventsPage, QStringLiteral("События"));
}

void Inspector::wire(const Bound &bound)
{
    QWidget *w = bound.widget;
    switch (bound.row->kind) {
    case Kind::CheckBox: {
        auto *box = static_cast<QCheckBox *>(w);
        connect(box, &QCheckBox::clicked, this, [this, box] { handle([&] { SetCheckProp(box); }); });
        break;
    }
    case Kind::NumberEdit:
        // A number edit has no signal connection. Its key, mouse and focus events are handled in
        // eventFilter.
        w->installEventFilter(this);
        break;
    case Kind::UpDown: {
        auto *upDown = static_cast<TUpDown *>(w);
        // The shadow flag decides which signal pushes the value: click for shadow pairs, mouse
        // release for the rest. Both handlers end by pushing getPosition.
        if (bound.row->shadow)
            connect(upDown, &TUpDown::clicked, this, [this, upDown] { handle([&] { SetUpDownProp(upDown); }); });
        else
            connect(upDown, &TUpDown::mouseReleased, this, [this, upDown] { handle([&] { SetUpDwProp(upDown); }); });
        break;
    }
    case Kind::Choice: {
        auto *choice = static_cast<QComboBox *>(w);
        // activated is emitted only for a choice the user makes, never for the setCurrentIndex
        // done in fill.
        connect(choice, &QComboBox::activated, this, [this, choice] { handle([&] { SetUserProp(choice); }); });
        break;
    }
    case Kind::IndexChoice: {
        auto *choice = static_cast<QComboBox *>(w);
        // An index choice pushes its position in the list, where a plain choice pushes its text.
        connect(choice, &QComboBox::activated, this, [this, choice] { handle([&] { edt_FilterChange(choice); }); });
        break;
    }
    case Kind::TextField: {
        auto *field = static_cast<TKLVEditText *>(w);
        connect(field, &TKLVEditText::textSelected, this,
                [this, field](const QString &text) { handle([&] { SetEditBtnProp(field, text); }); });
        break;
    }
    case Kind::FileField:
    case Kind::PictureField:
    case Kind::UrlField: {
        auto *field = static_cast<TKLVEditFiles *>(w);
        // The menu offers the open project's resource folder, also before the window's
        // first binding of its resource fields.
        connect(field, &TKLVEditBtn::buttonClicked, this, [field] {
            // The path is recomputed on each click, so a project opened since the field was built
            // is the one offered.
            field->ResPath = withTrailingSlash(joinPath(ProjectDir, QStringLiteral("Res")));
        });
        connect(field, &TKLVEditFiles::fileSelected, this,
                [this, field](const QString &path) { handle([&] { img_ResFileSelect(field, path); }); });
        // URL fields also push their text on each key release, in addition to a chosen file.
        if (bound.row->kind == Kind::UrlField)
            connect(field, &TKLVEditBtn::keyUp, this, [this, field] { handle([&] { web_UrlKeyUp(field); }); });
        break;
    }
    case Kind::ColorField: {
        auto *field = static_cast<TKLVEditColor *>(w);
        connect(field, &TKLVEditColor::colorSelected, this,
                [this, field](TColor color) { handle([&] { SetEditColorProp(field, color); }); });
        break;
    }
    case Kind::ColorSwatch: {
        auto *swatch = static_cast<TKLVColorDialogBtn *>(w);
        connect(swatch, &TKLVColorDialogBtn::colorSelected, this,
                [this, swatch](TColor color) { handle([&] { SetColorProp(swatch, color); }); });
        break;
    }
    }
}

void Inspector::FillShapeLists()
{
    // A combo box missing from m_byName is skipped without an error.
    const auto fillList = [this](const char *name, void (*list)(QStringList &, int)) {
        auto *choice = qobject_cast<QComboBox *>(control(QLatin1String(name)));
        if (!choice)
            return;
        QStringList names;
        list(names, -1);
        // Clearing and refilling move the current index. With the guard set, any handler reached
        // during the refill returns at once.
        const QScopedValueRollback guard(m_refreshing, true);
        choice->clear();
        choice->addItems(names);
    };
    fillList("shp_Shape", ListShapeNames);
    fillList("shp_FillDirection", ListFillDirectionNames);
}

QWidget *Inspector::control(const QString &name) const
{
    return m_byName.value(name);
}

// A linear scan over m_controls. Widgets not built from a table row, such as the event edits, give
// nullptr, which eventFilter uses to tell them apart.
const Control *Inspector::controlRow(const QWidget *widget) const
{
    for (const Bound &bound : m_controls)
        if (bound.widget == widget)
            return bound.row;
    return nullptr;
}

// --- pushing ----------------------------------------------------------------------------------

void Inspector::handle(const std::function<void()> &work)
{
    if (m_refreshing)
        return;
    runUserInput(m_main.MainWindow(), work);
}

void Inspector::ApplyInspectorValue(QWidget *control, const QVariant &value)
{
    // The widget's object name decides the property, so a renamed control would push to a
    // different property.
    SetProperty(inspector::propertyOfControl(control->objectName()), value);
}

void Inspector::SetProperty(const QString &name, const QVariant &value)
{
    TForm2 *surface = m_main.surface();
    // With no design surface open, nothing is set and nothing is repainted.
    if (!surface)
        return;
    const QStringList names = m_main.SelectedObjectNames();
    // The surface's components by name, the first of a name winning as its lookup does.
    QHash<QString, QObject *> byName;
    // Keys are upper-cased on both sides, so selected names match regardless of case. Components
    // with empty names are never added and so are never set.
    byName.reserve(surface->ComponentCount());
    for (int i = 0; i < surface->ComponentCount(); ++i)
        if (QObject *c = surface->Components(i); c && !c->objectName().isEmpty()) {
            const QString key = upperCase(c->objectName());
            if (!byName.contains(key))
                byName.insert(key, c);
        }
    // The destructor repaints the surface once after the loop, and also when a setter throws
    // partway through.
    struct Repaint {
        TForm2 *surface;
        ~Repaint() { surface->update(); }
    } repaint{surface};
    const bool color = name == QLatin1String("Color");
    for (const QString &objectName : names) {
        QObject *object = byName.value(upperCase(objectName));
        // A selected name with no matching component is skipped.
        if (!object)
            continue;
        SetObjectPropertyLogged(object, name, value);
        // A list box takes its new colour only when it is shown again.
        if (auto *list = qobject_cast<QListWidget *>(object); color && list && list->isVisible()) {
            list->hide();
            list->show();
        }
    }
}

void Inspector::SetCheckProp(QCheckBox *box)
{
    ApplyInspectorValue(box, box->isChecked());
}

// Text that tryStrToInt rejects is not pushed, for example an empty field or a lone "-" while
// typing; "12" passes. The string itself is pushed, and the conversion is left to the property
// assignment.
void Inspector::pushNumberText(QLineEdit *edit)
{
    const QString text = edit->text();
    if (!tryStrToInt(text))
        return;
    ApplyInspectorValue(edit, text);
}

// SetEditProp, SetEditPropK and SetEditPropP behave the same; they differ only in which event in
// eventFilter calls them.
void Inspector::SetEditProp(QLineEdit *edit)
{
    pushNumberText(edit);
}

void Inspector::SetEditPropK(QLineEdit *edit)
{
    pushNumberText(edit);
}

void Inspector::SetEditPropP(QLineEdit *edit)
{
    pushNumberText(edit);
}

void Inspector::SetUpDownProp(TUpDown *upDown)
{
    ApplyInspectorValue(upDown, upDown->getPosition());
}

void Inspector::SetUpDwProp(TUpDown *upDown)
{
    ApplyInspectorValue(upDown, upDown->getPosition());
}

void Inspector::SetUserProp(QComboBox *choice)
{
    // currentIndex is -1 for an empty list or when nothing is selected, and then nothing is
    // pushed.
    if (choice->currentIndex() >= 0)
        ApplyInspectorValue(choice, choice->currentText());
}

void Inspector::edt_FilterChange(QComboBox *choice)
{
    ApplyInspectorValue(choice, choice->currentIndex());
}

void Inspector::SetEditBtnProp(TKLVEditText *field, const QString &text)
{
    ApplyInspectorValue(field, text);
}

void Inspector::img_ResFileSelect(TKLVEditFiles *field, const QString &path)
{
    ApplyInspectorValue(field, path);
}

void Inspector::web_UrlKeyUp(TKLVEditFiles *field)
{
    ApplyInspectorValue(field, field->getText());
}

void Inspector::SetEditColorProp(TKLVEditColor *field, int color)
{
    ApplyInspectorValue(field, color);
}

void Inspector::SetColorProp(TKLVColorDialogBtn *button, int color)
{
    ApplyInspectorValue(button, color);
}

void Inspector::videoCommand(const char *method)
{
    // The command goes only to a current object whose class is TVLNVideo. invokeMethod returns
    // false, and nothing happens, when the object has no invokable method of that name.
    QWidget *current = m_main.surface() ? m_main.surface()->CurrentObject() : nullptr;
    if (current && designObjectClassName(current) == QLatin1String("TVLNVideo"))
        QMetaObject::invokeMethod(current, method);
}

bool Inspector::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // All other event types pass straight through untouched.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick && type != QEvent::FocusOut)
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // A double click on an event edit, whose parent is one of the event panels, opens the event
    // editor. The event is consumed so the edit does not also handle it.
    if (type == QEvent::MouseButtonDblClick && widget && m_eventPanels.contains(widget->parentWidget())) {
        handle([&] { EventClick(widget); });
        return true;
    }
    const Control *row = controlRow(widget);
    // Only number edits from the tables go further; all other watched widgets pass through.
    if (!row || row->kind != Kind::NumberEdit)
        return QObject::eventFilter(watched, event);
    auto *edit = static_cast<QLineEdit *>(widget);
    if (type == QEvent::KeyPress) {
        // Character keys only, before the edit takes the character.
        if (!static_cast<QKeyEvent *>(event)->text().isEmpty())
            handle([&] { SetEditPropK(edit); });
    } else if (type == QEvent::KeyRelease) {
        // Auto-repeated releases are skipped, so holding a key down pushes once, on the real
        // release.
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            handle([&] { SetEditProp(edit); });
    } else if (type == QEvent::MouseButtonRelease && row->shadow) {
        handle([&] { SetEditPropP(edit); });
    } else if (type == QEvent::FocusOut) {
        // What is typed reaches the object as it goes; leaving the field shows what it took
        // (a number beyond the object's bounds is kept at the bound).
        TForm2 *surface = m_main.surface();
        // With no current object there is nothing to read back, and the field keeps what was
        // typed.
        if (QWidget *current = surface ? surface->CurrentObject() : nullptr)
            handle([&] { FillInspectorControls(current, inspector::propertyOfControl(edit->objectName())); });
    }
    // The filter never consumes number-edit events, so the edit still handles every key and click
    // itself.
    return QObject::eventFilter(watched, event);
}

// --- refreshing -------------------------------------------------------------------------------

void Inspector::SetProp()
{
    TForm2 *surface = m_main.surface();
    QWidget *current = surface ? surface->CurrentObject() : nullptr;
    if (!current) {
        // With nothing selected, the form's own settings are shown instead of a class panel.
        m_main.ShowRightPanel(RightPanel::FormSettings);
        return;
    }
    const QString className = designObjectClassName(current);
    LogLine(QStringLiteral("Set Property ") + current->objectName() + QStringLiteral(" is ") + className);
    // The class name picks the panel: TVLNVideo looks for "p_TVLNVideo". When no panel matches,
    // the right panel is not switched and the stacked widget keeps its previous page.
    const QString panelName = QStringLiteral("p_") + className;
    for (QWidget *panel : std::as_const(m_panels))
        if (panel->objectName() == panelName) {
            m_main.ShowRightPanel(RightPanel::Inspector);
            m_classPanels->setCurrentWidget(panel);
        }
    refreshEventPanels(current);
    // The guard holds for every fill below and is restored when SetProp returns.
    const QScopedValueRollback guard(m_refreshing, true);
    for (const char *property : inspector::refreshedProperties(className))
        FillInspectorControls(current, QLatin1String(property));
}

void Inspector::refreshEventPanels(QObject *current)
{
    const std::span<const inspector::EventPanel> events = inspector::eventPanels();
    // Index i of m_eventPanels matches events[i] because buildEventsPage appended them in this
    // same order.
    for (size_t i = 0; i < events.size(); ++i) {
        QWidget *panel = m_eventPanels[qsizetype(i)];
        const QStringList *lines = scriptListByName(current, events[i].property);
        // An object without this script list gets a disabled panel. A list with lines makes the
        // edit bold and an empty list makes it normal.
        panel->setEnabled(lines != nullptr);
        if (!lines)
            continue;
        auto *edit = panel->findChild<QLineEdit *>(QLatin1String(events[i].edit));
        QFont font = edit->font();
        font.setBold(!lines->isEmpty());
        edit->setFont(font);
    }
}

void Inspector::FillInspectorControls(QObject *object, const QString &property)
{
    const QVariant value = readPublishedValue(object, property);
    // An invalid value, for example a property the object does not publish, leaves the controls as
    // they are.
    if (!value.isValid())
        return;
    // QScopedValueRollback restores the previous value, so a call from inside SetProp leaves
    // m_refreshing set until SetProp ends.
    const QScopedValueRollback guard(m_refreshing, true);
    for (const Bound &bound : m_byProperty.value(upperCase(property)))
        fill(bound, value);
}

void Inspector::fill(const Bound &bound, const QVariant &value)
{
    QWidget *w = bound.widget;
    const QString text = variantText(value);
    switch (bound.row->kind) {
    case Kind::CheckBox:
        static_cast<QCheckBox *>(w)->setChecked(value.toBool());
        break;
    case Kind::Choice:
    case Kind::IndexChoice: {
        auto *choice = static_cast<QComboBox *>(w);
        // Numeric text is taken as the index itself, so "2" selects the third entry. Other text is
        // searched by entry, and text with no match clears the selection.
        const std::optional<int32_t> number = tryStrToInt(text);
        choice->setCurrentIndex(number ? *number : indexOfEntry(choice, text));
        break;
    }
    case Kind::NumberEdit:
        static_cast<QLineEdit *>(w)->setText(text);
        break;
    case Kind::TextField:
        SetEditTextEscaped(static_cast<TKLVEditText *>(w), text);
        break;
    case Kind::FileField:
        // What choosing the file would have shown: its name.
        static_cast<TKLVEditFiles *>(w)->putText(fileNamePart(text));
        break;
    case Kind::PictureField:
        // What the window's caption tick shows, without waiting for it.
        ShowResourceCaption(static_cast<TKLVEditFiles *>(w), text);
        break;
    case Kind::UrlField:
        static_cast<TKLVEditFiles *>(w)->putText(text);
        break;
    case Kind::ColorField:
        static_cast<TKLVEditColor *>(w)->putValue(value.toInt());
        break;
    case Kind::ColorSwatch:
        static_cast<TKLVColorDialogBtn *>(w)->putValue(value.toInt());
        break;
    case Kind::UpDown:
        break;
    }
}

// --- events -----------------------------------------------------------------------------------

void Inspector::EventClick(QWidget *control)
{
    TForm2 *surface = m_main.surface();
    QWidget *current = surface ? surface->CurrentObject() : nullptr;
    if (!current || !control->parentWidget())
        return;
    // The event name is the panel's object name without its first two characters. This works for
    // the button and for the double-clicked edit, since the event panel is the parent of both.
    const QString event = control->parentWidget()->objectName().mid(2);
    // An object that has no list for this event gets no editor, but SelectComboObject is not
    // reached either.
    QStringList *lines = scriptListByName(current, publishedPropertyName(current, event).toLatin1().constData());
    if (!lines)
        return;
    const QString caption = QStringLiteral("VLNScript ") + ScriptVersion + QStringLiteral(": ") + event
                            + QStringLiteral(" - \"") + current->objectName() + u'"';
    // A cancelled editor returns nullopt: nothing is written or saved, and only the object combo
    // is reselected.
    if (const std::optional<QStringList> result = runEventEditor(caption, *lines)) {
        // Every name ends with a comma, so the filter names the last object as well.
        QString filter;
        // Selected objects that lack the list, or cannot be found, are skipped for the copy but
        // still appear in the filter, for example "Button1,Label2,".
        for (const QString &name : m_main.SelectedObjectNames()) {
            QObject *object = surface->FindComponent(name);
            const QByteArray property = publishedPropertyName(object, event).toLatin1();
            if (QStringList *list = object ? scriptListByName(object, property.constData()) : nullptr)
                *list = *result;
            filter += name + u',';
        }
        // The INI save comes first, then the form files are written, and SetProp then refreshes
        // the bold state of the event edits.
        m_main.forms().SaveINI(surface, QStringLiteral("DEF"), false, true, filter);
        m_main.forms().WriteFormFiles(surface, m_main.CurrentFormName());
        m_main.SetProp();
    }
    m_main.SelectComboObject();
}

std::optional<QStringList> Inspector::runEventEditor(const QString &caption, QStringList &lines)
{
    // An editor hook set on the main services takes priority over the built-in text dialog.
    if (const EventEditorHook editor = m_main.CurrentEventEditor())
        return editor(caption, lines);
    // Until the event editor exists the script is edited as text.
    if (!m_scriptDialog)
        m_scriptDialog = new TKLVTextDialog(this);
    m_scriptDialog->form()->setWindowTitle(caption);
    // Lines are joined with CRLF for editing and split back afterwards. The list passed in is only
    // read here; EventClick does the writing.
    m_scriptDialog->putTextNormal(lines.join(QStringLiteral("\r\n")));
    if (!m_scriptDialog->Execute())
        return std::nullopt;
    return splitLines(m_scriptDialog->getTextNormal());
}

} // namespace vrl

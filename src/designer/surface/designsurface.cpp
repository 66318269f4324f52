/*
 * Runs the design surface: an ordered component list, grips for selecting, moving and sizing
 * objects, a rubber band, an in-place caption editor and a context menu. TForm2 first adds its own
 * components (tagged kOwnComponentTag), then collects each later child control through ChildAdded
 * and drops it on ChildRemoved. Three structures stay in step for this: the component list, a key
 * list and a place index. Every effect outside the surface goes through SurfaceServices, and
 * NoServices stands in when none are given. Selection state is shared through the globals in
 * designglobals.h; SelectedObjectIndex is an index into the component list. The free font
 * functions change the fonts of components found by name.
 */
#include "designer/surface/designsurface.h"

#include "designer/published.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/objectnames.h"
#include "objects/designobject.h"
#include "platform/paths.h"
#include "text/casefold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>

namespace vrl {

namespace {


// The action is owned by the menu, and its object name is set so that it can be found by name; an
// empty shortcut means none.
QAction *menuItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {})
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

QAction *menuSeparator(QMenu *menu, const char *name)
{
    // Separators are named too, so that lookups by name see them.
    QAction *action = menu->addSeparator();
    action->setObjectName(QLatin1String(name));
    return action;
}

// Until the main window gives its services, the surface works on its own and reports nothing;
// with no project to ask, every file counts as used.
class NoServices : public SurfaceServices {
public:
    void LogLine(const QString &) override {}
    void SetProperty(const QString &, const QVariant &) override {}
    // Each path gets one entry with a single default place, so every list is non-empty and
    // CommitDeleted treats every file as used.
    std::vector<QList<ResourcePlace>> ResourcePlaces(const QStringList &relativePaths) override
    {
        return std::vector<QList<ResourcePlace>>(size_t(relativePaths.size()), {ResourcePlace{}});
    }
};

SurfaceServices *servicesOrNone(SurfaceServices *services)
{
    // One static instance serves every surface that has no services.
    static NoServices none;
    return services ? services : &none;
}

} // namespace

// The band is normalised first, so dragging up or left works; for example, left 10, width -6
// becomes left 4, width 6. The object is picked when a band corner lies strictly inside it, or
// when its centre or the middle of an edge lies strictly inside the band. For example, object
// (0,0,20,20) and band (15,15,10,10) are picked through the corner (15,15). A point exactly on a
// border counts as neither.
bool bandPicks(const QRect &object, BandRect band)
{
    if (band.width < 0) {
        band.left += band.width;
        band.width = -band.width;
    }
    if (band.height < 0) {
        band.top += band.height;
        band.height = -band.height;
    }
    const int sL = band.left, sT = band.top, sR = band.left + band.width, sB = band.top + band.height;
    const int L = object.x(), T = object.y(), R = L + object.width(), B = T + object.height();
    const int Cx = L + object.width() / 2, Cy = T + object.height() / 2;
    const auto inObject = [&](int x, int y) { return L < x && x < R && T < y && y < B; };
    const auto inBand = [&](int x, int y) { return sL < x && x < sR && sT < y && y < sB; };
    return inObject(sL, sT) || inObject(sR, sT) || inObject(sR, sB) || inObject(sL, sB) || inBand(Cx, Cy)
        || inBand(L, Cy) || inBand(R, Cy) || inBand(Cx, T) || inBand(Cx, B);
}

// --- TSelShape --------------------------------------------------------------------------------

TSelShape::TSelShape(QWidget *parent) : QWidget(parent)
{
    // Mouse events pass through the band to the surface below, which does the tracking.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    resize(0, 0);
}

void TSelShape::setBand(BandRect band)
{
    m_band = band;
    // The geometry is normalised for display, but m_band keeps the signed values that bandPicks
    // normalises itself.
    setGeometry(QRect(band.left, band.top, band.width, band.height).normalized());
    update();
}

void TSelShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by one keeps the right and bottom dotted lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- TForm2 -----------------------------------------------------------------------------------

TForm2::TForm2(SurfaceServices *services, QWidget *parent) : QWidget(parent), m_services(servicesOrNone(services))
{
    // m_services is never null after the initializer, so no call through it needs a check.
    setObjectName(QStringLiteral("Form2"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);

    // Own components, in this order (Tag 13; the form file counts user objects after them).
    const auto ownComponent = [this](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        object->setProperty("Tag", kOwnComponentTag);
        appendComponent(object);
        return object;
    };
    // LAB is appended first and so takes index 0, which SelectedObjectIndex uses to mean that no
    // object is current.
    LAB = ownComponent(new QLabel(this), "LAB");
    LAB->hide();
    Sel = ownComponent(new TSelShape(this), "___Sel");
    Txt = ownComponent(new QLineEdit(this), "___txt");
    Txt->setFrame(false);
    Txt->hide();
    // Enter writes the editor's text into the current object's Caption, then hides and empties the
    // editor and restores the object shortcuts.
    connect(Txt, &QLineEdit::returnPressed, this, [this] {
        if (QWidget *current = CurrentObject())
            setPublishedProperty(current, QStringLiteral("Caption"), Txt->text());
        Txt->hide();
        Txt->clear();
        SetAction();
    });
    Timer1 = ownComponent(new QTimer(this), "Timer1");
    // The 1 ms timer keeps the grid size and the folder status current; Timer1Timer updates the
    // status line only when the text changes.
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Pop = ownComponent(new QMenu(this), "Pop");
    MenuItem3 = menuItem(Pop, "MenuItem3", QStringLiteral("Удалить"), QKeySequence(Qt::Key_Delete));
    MenuItem2 = menuItem(Pop, "MenuItem2", QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
    N7 = menuItem(Pop, "N7", QStringLiteral("Вырезать"), QKeySequence(Qt::CTRL | Qt::Key_X));
    N6 = menuItem(Pop, "N6", QStringLiteral("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
    N8 = menuSeparator(Pop, "N8");
    MenuItem1 = menuItem(Pop, "MenuItem1", QStringLiteral("Текст"), QKeySequence(Qt::Key_F2));
    MenuItem4 = menuItem(Pop, "MenuItem4", QStringLiteral("Шрифт"));
    MenuItem6 = menuItem(Pop, "MenuItem6", QStringLiteral("Звук"));
    N1 = menuItem(Pop, "N1", QStringLiteral("Выравнивание"));
    MenuItem7 = menuSeparator(Pop, "MenuItem7");
    MenuItem8 = menuItem(Pop, "MenuItem8", QStringLiteral("На передний план"));
    MenuItem9 = menuItem(Pop, "MenuItem9", QStringLiteral("На задний план"));
    N9 = menuSeparator(Pop, "N9");
    N4 = menuItem(Pop, "N4", QStringLiteral("Фиксировать перемещение"));
    N4->setCheckable(true);
    N2 = menuItem(Pop, "N2", QStringLiteral("Видимость"));
    N2->setCheckable(true);
    runn = menuItem(Pop, "runn", QStringLiteral("ЗАПУСК"), QKeySequence(Qt::Key_F9));
    CTRLZ1 = menuItem(Pop, "CTRLZ1", QStringLiteral("CTRL-Z"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    SelectAll1 = menuItem(Pop, "SelectAll1", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A));
    // These three items stay in the menu with their shortcuts but are not shown.
    for (QAction *hidden : {runn, CTRLZ1, SelectAll1})
        hidden->setVisible(false);
    connect(Pop, &QMenu::aboutToShow, this, &TForm2::PopPopup);
    connect(MenuItem3, &QAction::triggered, this, &TForm2::MenuItem3Click);
    connect(MenuItem2, &QAction::triggered, this, &TForm2::MenuItem2Click);
    connect(N7, &QAction::triggered, this, &TForm2::N7Click);
    connect(N6, &QAction::triggered, this, &TForm2::N6Click);
    connect(MenuItem1, &QAction::triggered, this, &TForm2::MenuItem1Click);
    connect(MenuItem4, &QAction::triggered, this, &TForm2::MenuItem4Click);
    connect(MenuItem6, &QAction::triggered, this, &TForm2::MenuItem6Click);
    connect(N1, &QAction::triggered, this, &TForm2::N1Click);
    connect(MenuItem8, &QAction::triggered, this, &TForm2::MenuItem8Click);
    connect(MenuItem9, &QAction::triggered, this, &TForm2::MenuItem9Click);
    connect(N4, &QAction::triggered, this, &TForm2::N4Click);
    connect(N2, &QAction::triggered, this, &TForm2::N2Click);

    SizeCtrl1 = ownComponent(new TSizeCtrl(this), "SizeCtrl1");
    SizeCtrl1->setMoveOnly(false);
    SizeCtrl1->setBtnColor(clBlack);
    SizeCtrl1->setBtnColorDisabled(clGray);
    // 8 matches the default of DesignGridSize until the timer copies the chosen value.
    SizeCtrl1->setGridSize(8);
    SizeCtrl1->setMultiTargetResize(true);
    SizeCtrl1->setPopupMenu(Pop);
    SizeCtrl1->OnMouseDown = [this](TSizeCtrl *, QWidget *target, QPoint targetPt, bool &handled) {
        SizeCtrl1MouseDown(target, targetPt, handled);
    };
    SizeCtrl1->OnContextPopup = [this](TSizeCtrl *, QPoint, bool &) { SizeCtrl1ContextPopup(); };
    // Shortcuts are restored only while the caption editor is hidden.
    SizeCtrl1->OnSetCursor = [this](TSizeCtrl *, QWidget *, QPoint, bool &) {
        if (Txt->isHidden())
            SetAction();
    };
    SizeCtrl1->OnDuringSizeMove = [this](TSizeCtrl *, int dx, int dy, TSCState state) {
        SizeCtrl1DuringSizeMove(dx, dy, state);
    };
    SizeCtrl1->OnEndSizeMove = [this](TSizeCtrl *, TSCState) {
        update();
        // Where the move or size left the object, also after the keys, which show nothing on the way.
        ShowObjectStatus();
    };

    // FormCreate.
    MenuStyle = false;
    // The count is taken after all own components have joined. m_collecting becomes true only at
    // the end, so children made in this constructor join only through ownComponent.
    SurfaceOwnComponentCount = ComponentCount();
    move(x(), y() + 20);
    Timer1->start();
    m_collecting = true;
}

TForm2::~TForm2()
{
    // The grips go first: their handlers call back into this form.
    delete SizeCtrl1;
    SizeCtrl1 = nullptr;
    // The three lists are emptied together so that they never disagree.
    m_components.clear();
    m_componentKeys.clear();
    m_componentPlaces.clear();
}

bool TForm2::event(QEvent *e)
{
    // Every control made with this form as its parent joins the component list at the end;
    // windows parented to it (dialogs, menus) and the grips' own widgets do not.
    if (e->type() == QEvent::ChildAdded) {
        // Only a non-window widget that is not a grip internal, and not yet listed, is appended.
        QObject *child = static_cast<QChildEvent *>(e)->child();
        if (m_collecting && child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow()
            && !isDesignInternal(child) && !m_componentPlaces.contains(child))
            appendComponent(child);
    } else if (e->type() == QEvent::ChildRemoved) {
        // The grips' own widgets come and go by the thousand with a large selection: only a
        // listed child is looked for.
        QObject *child = static_cast<QChildEvent *>(e)->child();
        // The place index is told about the removal before both lists lose the entry, so the three
        // stay in step.
        if (const qsizetype at = componentPlace(child); at >= 0) {
            m_componentPlaces.removed(child, at, m_components.size());
            m_components.removeAt(at);
            m_componentKeys.removeAt(at);
        }
    }
    return QWidget::event(e);
}

void TForm2::appendComponent(QObject *component)
{
    m_components.append(component);
    m_componentKeys.append(component);
    // The place recorded is the new last index, the same in both lists.
    m_componentPlaces.appended(component, m_components.size() - 1);
}

qsizetype TForm2::componentPlace(const QObject *component) const
{
    // Returns the component's index through the place index and the key list, or a negative value
    // when it is absent.
    return m_componentPlaces.place(component, m_componentKeys.size(),
                                   [this](qsizetype i) { return m_componentKeys[i]; });
}

QObject *TForm2::Components(int index) const
{
    // An index outside 0..count-1 gives null rather than an error.
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return m_components[index];
}

int TForm2::ComponentIndex(const QObject *component) const
{
    const qsizetype at = component ? componentPlace(component) : -1;
    // The entry at the found place must still hold this very object; otherwise the result is -1.
    return at >= 0 && m_components[at].data() == component ? int(at) : -1;
}

int TForm2::ObjectNumber(const QObject *object) const
{
    // User objects are numbered from 1 in list order, skipping own components and empty entries.
    // For example, after the six own components, Button1 is 1 and Edit1 is 2; 0 means not found.
    int number = 0;
    for (const auto &c : m_components) {
        if (!c || componentTag(c) == kOwnComponentTag)
            continue;
        ++number;
        if (c.data() == object)
            return number;
    }
    return 0;
}

QObject *TForm2::FindComponent(const QString &name) const
{
    // An empty name never matches; otherwise the first component in list order whose name matches
    // under sameText is returned.
    if (name.isEmpty())
        return nullptr;
    for (const auto &c : m_components)
        if (c && sameText(c->objectName(), name))
            return c;
    return nullptr;
}

QWidget *TForm2::CurrentObject() const
{
    // Index 0 or below means none, and own components and non-widgets are never current.
    if (SelectedObjectIndex <= 0)
        return nullptr;
    QObject *c = Components(SelectedObjectIndex);
    if (!c || componentTag(c) == kOwnComponentTag || !c->isWidgetType())
        return nullptr;
    return static_cast<QWidget *>(c);
}

QStringList TForm2::SelectedObjectNames() const
{
    QStringList names;
    // Names follow the grips' target order; null targets are skipped.
    for (int i = 0; i < SizeCtrl1->TargetCount(); ++i)
        if (QWidget *t = SizeCtrl1->Targets(i))
            names << t->objectName();
    return names;
}

// --- published operations ---------------------------------------------------------------------

void TForm2::ClearCTRL()
{
    SelectedObjectIndex = 0;
    SizeCtrl1->DeselectAll();
}

void TForm2::AddControl(QWidget *component)
{
    if (!component)
        return;
    // The grips are activated on the first add.
    if (!SizeCtrl1->Active())
        SizeCtrl1->SetActive(true);
    // An unlisted component gives index -1, which becomes 0 (none).
    SelectedObjectIndex = std::max(0, ComponentIndex(component));
    SizeCtrl1->AddRegistration(component);
    SizeCtrl1->SelectObject(component);
}

void TForm2::AddControls(const QList<QWidget *> &components)
{
    // The ManyGrips guard is held on the grips for the whole loop.
    const TSizeCtrl::ManyGrips many(*SizeCtrl1);
    for (QWidget *component : components)
        AddControl(component);
}

void TForm2::DelControl(QWidget *component)
{
    if (!component)
        return;
    // Only a selected component is deselected and unregistered.
    if (SizeCtrl1->TargetIndex(component) >= 0) {
        SizeCtrl1->DeselectObject(component);
        SizeCtrl1->UnregisterObject(component);
    }
    // A cut keeps the sound: the clipboard entry still names it.
    if (m_cutting)
        return;
    // A plain delete queues the sound copies named by either sound property.
    for (const char *property : {"MusicMove", "MusicDown"})
        if (hasPublishedProperty(component, property))
            deleteSoundCopy(component, property);
}

QString TForm2::soundRelativePath(const QString &value) const
{
    // With no project folder the result is empty, which callers take as "not a resource of this
    // project".
    const QString projectDir = m_services->ProjectDir();
    if (projectDir.isEmpty())
        return {};
    const QString resDir = withTrailingSlash(joinPath(projectDir, QStringLiteral("Res")));
    QString path = fromStoredPath(value.trimmed());
    // An absolute path must start with the Res folder and is cut down to its relative part; for
    // example, with project /p, the value /p/Res/snd/a.wav becomes snd/a.wav.
    if (QDir::isAbsolutePath(path)) {
        // In memory a resource path is a full path inside Res; anything else is not ours.
        if (!startsWithText(path, resDir))
            return {};
        path = path.mid(resDir.size());
    }
    // Any path that isSafeRelativePath rejects gives an empty result.
    if (!isSafeRelativePath(path))
        return {};
    return path;
}

QStringList TForm2::ObjectValues() const
{
    // The window title comes first, then each user object's published texts in component order.
    QStringList values{windowTitle()};
    for (const auto &c : m_components)
        if (c && componentTag(c) != kOwnComponentTag)
            values << publishedTexts(c);
    return values;
}

void TForm2::CommitDeleted()
{
    // A path counts as used when the services find at least one place for it.
    Deleted.Commit([this](const QStringList &relativePaths) {
        std::vector<bool> used;
        for (const QList<ResourcePlace> &places : m_services->ResourcePlaces(relativePaths))
            used.push_back(!places.isEmpty());
        return used;
    });
}

void TForm2::deleteSoundCopy(QWidget *component, const char *property)
{
    // Only the copy that the sound dialog made for this object is the object's own; any other
    // file is the user's. Even that one goes only when the form is saved without the object,
    // and then only when nothing uses it.
    const QString relative = soundRelativePath(component->property(property).toString());
    // The file must be the sound copy that matches this object's name and property; any other file
    // is left alone.
    if (relative.isEmpty() || !isSoundCopyOf(relative, component->objectName(), QLatin1String(property)))
        return;
    // The Res folder is resolved case-insensitively under the project. The file is only queued as
    // the object's own copy, for Commit at the save.
    Deleted.DeleteLater(resolveCaseInsensitive(m_services->ProjectDir(), QStringLiteral("Res")), relative,
                        DeletedObjects::Reason::OwnCopy);
}

void TForm2::ObjectList()
{
    QStringList names;
    for (const auto &c : m_components)
        if (c && componentTag(c) != kOwnComponentTag)
            names << c->objectName();
    // Own components are left out, so the list shows only user objects, in component order.
    m_services->FillObjectList(names);
}

void TForm2::SetAction()
{
    // SetAction and SetActionNull act on the same list: one gives each action its hot key and the
    // other removes it.
    for (const ObjectShortcut &s : m_services->ObjectShortcuts())
        if (s.action)
            s.action->setShortcut(s.hotKey);
}

void TForm2::SetActionNull()
{
    for (const ObjectShortcut &s : m_services->ObjectShortcuts())
        if (s.action)
            s.action->setShortcut(QKeySequence());
}

void TForm2::SetEditTXT()
{
    QWidget *current = CurrentObject();
    // The editor is hidden before its text goes into the Caption.
    if (Txt->isVisible() && current && hasPublishedProperty(current, "Caption")) {
        Txt->hide();
        setPublishedProperty(current, QStringLiteral("Caption"), Txt->text());
        Txt->clear();
        SetAction();
    }
}

void TForm2::RegisterDesignObjects(QWidget *parent, TSizeCtrl *grips)
{
    if (!parent || !grips)
        return;
    // The walk goes into every child, registered or not, so that tagged objects inside containers
    // are found; windows and grip internals are skipped with their subtrees.
    for (QObject *child : parent->children()) {
        if (!child->isWidgetType() || isDesignInternal(child))
            continue;
        auto *w = static_cast<QWidget *>(child);
        if (w->isWindow())
            continue;
        // Only design objects declare a Tag; the inner widgets of composite controls do not.
        if (hasTag(w) && componentTag(w) == 0)
            grips->AddRegistration(w);
        // The recursion runs for each child that passed the checks above, whether or not it was
        // registered.
        RegisterDesignObjects(w, grips);
    }
}

// --- mouse ------------------------------------------------------------------------------------

void TForm2::mousePressEvent(QMouseEvent *event)
{
    // The click comes before the mouse-up, as the class library delivers it.
    m_clickArmed = event->button() == Qt::LeftButton;
    // m_clickArmed is set only for the left button and is cleared on every release.
    const QPoint p = event->position().toPoint();
    FormMouseDown(event->button(), p.x(), p.y());
}

void TForm2::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseMove(p.x(), p.y());
}

void TForm2::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // The click fires before FormMouseUp, and only when the left button is released inside the
    // surface.
    if (m_clickArmed && event->button() == Qt::LeftButton && rect().contains(p))
        FormClick();
    m_clickArmed = false;
    FormMouseUp(p.x(), p.y());
}

void TForm2::FormClick()
{
    m_services->LogLine(QStringLiteral("On click of form2..."));
    // The selection is cleared and the panel shown for a click on empty space.
    SelectedObjectIndex = 0;
    ClearCTRL();
    m_services->Frm_Panel_Show();
}

void TForm2::FormMouseDown(Qt::MouseButton button, int x, int y)
{
    m_services->LogLine(QStringLiteral("Mouse down of form2..."));
    QString filter;
    // The filter lists the selected names with a comma after each, such as "Button1,Edit1,". It is
    // built before ClearCTRL, which empties the selection.
    for (const QString &name : SelectedObjectNames())
        filter += name + u',';
    m_services->SaveObjectsToStores(filter);
    ClearCTRL();
    m_bandActive = true;
    m_bandStart = QPoint(x, y);
    // The band is raised so that it draws above the objects.
    Sel->raise();
    // A right press starts no band; the menu opens at the press point, mapped to screen
    // coordinates.
    if (button == Qt::RightButton) {
        m_bandActive = false;
        SelectedObjectIndex = 0;
        Pop->popup(mapToGlobal(QPoint(x, y)));
    }
}

void TForm2::showBand(int x, int y)
{
    int left = m_bandStart.x(), top = m_bandStart.y();
    int width = x - left, height = y - top;
    // With grid 8, a start of (13,21) and the mouse at (40,50) give left 8, top 16, width 24 and
    // height 24. The remainder follows C++ truncation toward zero, so a negative width of -5 snaps
    // to 0.
    if (!m_services->PointerButtonDown()) {
        // Creation mode: the band snaps to the grid.
        const int g = std::max(1, SizeCtrl1->GridSize());
        left -= left % g;
        top -= top % g;
        width -= width % g;
        height -= height % g;
    }
    Sel->setBand({left, top, width, height});
    Sel->show();
}

void TForm2::FormMouseMove(int x, int y)
{
    // The last mouse position is recorded on every move, band or not.
    SurfaceMousePos = QPoint(x, y);
    if (m_bandActive)
        showBand(x, y);
    unsetCursor();
    if (Txt->isHidden())
        SetAction();
}

void TForm2::FormMouseUp(int x, int y)
{
    // With the pointer tool active a release ends band selection; with a palette class chosen it
    // creates an object at the release point.
    if (m_services->PointerButtonDown()) {
        m_services->LogLine(QStringLiteral("Mouse up of form2..."));
        if (m_bandActive) {
            ClearCTRL();
            const BandRect band = Sel->band();
            QList<QWidget *> picked;
            // Only widgets whose Tag is 0 are tested, against their geometry in surface
            // coordinates.
            for (const auto &c : m_components)
                if (c && c->isWidgetType() && componentTag(c) == 0
                    && bandPicks(static_cast<QWidget *>(c.data())->geometry(), band))
                    picked << static_cast<QWidget *>(c.data());
            AddControls(picked);
        }
    } else {
        m_services->CreateAsObject(x, y);
    }
    // The band is hidden and reset after every release, then the properties are refreshed.
    Sel->hide();
    Sel->setBand({});
    m_bandActive = false;
    update();
    m_services->SetProp();
}

void TForm2::SizeCtrl1MouseDown(QWidget *target, QPoint targetPt, bool &handled)
{
    if (!m_services->PointerButtonDown()) {
        // A palette class is chosen: make the object where the click landed, in the form's
        // coordinates, as on empty form space, instead of selecting anything.
        const QPoint at = target ? target->mapTo(this, targetPt) : targetPt;
        m_services->CreateAsObject(at.x(), at.y());
        handled = true;
        return;
    }
    m_services->LogLine(QStringLiteral("Mouse down event of SizeControls"));
    update();
    if (Txt->isHidden())
        SetAction();
    const int count = SizeCtrl1->TargetCount();
    // The target becomes current and the inspector takes focus only when there are no targets yet
    // or the last target already is the current object.
    if (count > 0 && SizeCtrl1->Targets(count - 1) != CurrentObject())
        return;
    SelectedObjectIndex = std::max(0, ComponentIndex(target));
    m_services->SetProp();
    m_services->FocusInspector();
}

void TForm2::SizeCtrl1ContextPopup()
{
    // A right click that selected the object under it (it was not selected) makes it current,
    // as a left click does, so that the menu offers the object's commands.
    const int count = SizeCtrl1->TargetCount();
    QWidget *current = CurrentObject();
    // When there are no targets, or the current object is still among them, nothing changes.
    if (count == 0 || (current && SizeCtrl1->TargetIndex(current) >= 0))
        return;
    SelectedObjectIndex = std::max(0, ComponentIndex(SizeCtrl1->Targets(count - 1)));
    m_services->SetProp();
}

void TForm2::SizeCtrl1DuringSizeMove(int dx, int dy, TSCState state)
{
    QWidget *o = CurrentObject();
    if (!o)
        return;
    QRect r = o->geometry();
    // A move shifts the rectangle and a size grows it; with geometry (10,10,50,20) and dx 8 while
    // moving, the line shows X: 18.
    if (state == scsMoving)
        r.translate(dx, dy);
    else
        r.setSize(r.size() + QSize(dx, dy));
    showObjectStatus(o, r);
}

void TForm2::ShowObjectStatus()
{
    if (QWidget *o = CurrentObject())
        showObjectStatus(o, o->geometry());
}

void TForm2::showObjectStatus(QWidget *o, const QRect &r)
{
    QString text = QStringLiteral("Name: %1   X: %2   Y: %3   W: %4   H: %5")
                       .arg(o->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    // The visibility and FixMove parts appear only for objects that publish those properties.
    if (hasPublishedProperty(o, "AVisible"))
        text += o->property("AVisible").toBool() ? QStringLiteral("   Visible: Show") : QStringLiteral("   Visible: Hide");
    if (hasPublishedProperty(o, "FixMove"))
        text += QStringLiteral("    FixMove: ") + (o->property("FixMove").toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    m_services->ShowObjectLine(text);
}

// --- timer and painting -----------------------------------------------------------------------

void TForm2::Timer1Timer()
{
    SizeCtrl1->setGridSize(DesignGridSize);
    QString folder = m_services->ProjectDir();
    // Doubled backslashes are collapsed again and again until no pair is left, so any run of them
    // becomes one.
    while (folder.contains(QStringLiteral("\\\\")))
        folder.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    const QString text = u' ' + folder;
    // The status line is updated only when the text changes, so the 1 ms timer does not repeat the
    // same write.
    if (text != m_folderStatus) {
        m_folderStatus = text;
        m_services->ShowStatus(1, text);
    }
}

void TForm2::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    const int step = SizeCtrl1->GridSize();
    // A grid step below 5 draws no dots.
    if (step < 5)
        return;
    QPainter p(this);
    p.setPen(toQColor(clGray));
    // Only the dots of the part being painted: a large form costs what its window shows.
    const QRect area = event->rect() & rect();
    QList<QPoint> dots;
    // The first index is rounded up, so no dot falls left of the area; for area left 13 and step 8
    // the first column is x 16.
    for (int i = (area.left() + step - 1) / step; i <= area.right() / step; ++i)
        for (int j = (area.top() + step - 1) / step; j <= area.bottom() / step; ++j)
            dots.append(QPoint(i * step, j * step));
    p.drawPoints(dots.constData(), int(dots.size()));
}

// --- context menu -----------------------------------------------------------------------------

void TForm2::PopPopup()
{
    QWidget *current = CurrentObject();
    // The check states are reset on each opening, before the current object's values are read.
    N2->setChecked(false);
    N2->setEnabled(true);
    if (hasPublishedProperty(current, "AVisible"))
        N2->setChecked(current->property("AVisible").toBool());
    else
        N2->setEnabled(false);
    if (hasPublishedProperty(current, "FixMove")) {
        N4->setEnabled(true);
        N4->setChecked(current->property("FixMove").toBool());
    } else {
        N4->setEnabled(false);
        N4->setChecked(false);
    }
    // The object items are shown only when an object is current; delete, copy, cut and paste
    // always show.
    const bool objectCurrent = SelectedObjectIndex != 0;
    for (QAction *a : {MenuItem1, MenuItem4, MenuItem6, MenuItem7, MenuItem8, MenuItem9, N9, N4, N2, N1})
        a->setVisible(objectCurrent);
}

void TForm2::MenuItem3Click()
{
    m_services->DeleteObjects();
}

void TForm2::MenuItem4Click()
{
    m_services->FontDialog();
}

void TForm2::MenuItem6Click()
{
    m_services->SoundDialog();
}

void TForm2::MenuItem2Click()
{
    // The copy is marked as not from a cut, so the next paste is offset by the grid step.
    ClipboardFromCut = false;
    m_services->ClipboardCopy(SelectedObjectNames());
}

void TForm2::N7Click()
{
    // m_cutting covers only the delete, so DelControl keeps the sound copies that the clipboard
    // entry still names.
    ClipboardFromCut = true;
    m_services->CopyObjects();
    m_cutting = true;
    m_services->DeleteObjects();
    m_cutting = false;
    m_services->ClipboardSetPasteCounter(-1);
}

void TForm2::N6Click()
{
    PastedObjects.clear();
    // A paste after a cut lands in place (offset 0); after a copy it is offset by the grid step.
    m_services->ClipboardPaste(this, ClipboardFromCut ? 0 : DesignGridSize, PastedObjects);
    m_services->SetObjName(PastedObjects);
    ObjectList();
    // The last pasted object is current: the inspector shows it, whichever form it came from.
    if (!PastedObjects.isEmpty())
        m_services->SetProp();
}

void TForm2::MenuItem1Click()
{
    QWidget *current = CurrentObject();
    if (!current)
        return;
    QString text;
    // The text edited is taken from the first of Caption, Text and ItemsText that the object
    // publishes.
    for (const char *property : {"Caption", "Text", "ItemsText"})
        if (hasPublishedProperty(current, property)) {
            text = current->property(property).toString();
            break;
        }
    if (!m_services->EditText(text))
        return;
    // After the edit, all three properties are set through the services, whichever of them the
    // object has.
    for (const char *property : {"Caption", "Text", "ItemsText"})
        m_services->SetProperty(QLatin1String(property), text);
}

void TForm2::N1Click()
{
    // Anchors are edited for the first selected object only.
    QWidget *first = SizeCtrl1->Targets(0);
    if (!first)
        return;
    QString anchors;
    // The edited list is wrapped in brackets, so "a,b" is stored as "[a,b]".
    if (m_services->EditAnchors(first, anchors))
        m_services->SetProperty(QStringLiteral("Anchors"), QString(u'[' + anchors + u']'));
}

void TForm2::N4Click()
{
    QWidget *current = CurrentObject();
    if (!current)
        return;
    // FixMove is set to the opposite of the current object's value.
    m_services->SetProperty(QStringLiteral("FixMove"), !current->property("FixMove").toBool());
}

void TForm2::N2Click()
{
    // The item shows the state it had when the menu opened; triggering a checkable item has
    // already flipped it.
    const bool shownChecked = !N2->isChecked();
    N2->setChecked(shownChecked);
    // For example, if the menu opened checked, the trigger unchecked it: shownChecked is true, the
    // item is checked again, and AVisible becomes false.
    m_services->SetProperty(QStringLiteral("AVisible"), !shownChecked);
}

void TForm2::MenuItem8Click()
{
    zOrder(true);
}

void TForm2::MenuItem9Click()
{
    zOrder(false);
}

void TForm2::zOrder(bool toFront)
{
    try {
        const QStringList names = SelectedObjectNames();
        // Each selected object is raised or lowered in selection order and recorded in ZOrderList,
        // with an '@' before the name for send-to-back.
        for (const QString &name : names) {
            QObject *c = FindComponent(name);
            if (!c || !c->isWidgetType())
                continue;
            auto *w = static_cast<QWidget *>(c);
            if (toFront) {
                w->raise();
                ZOrderList << name;
            } else {
                w->lower();
                ZOrderList << u'@' + name;
            }
        }
        // The grips are rebuilt from scratch: registrations dropped, the grips turned off and on,
        // and the surface's objects registered again.
        SizeCtrl1->DropRegistrations();
        ClearCTRL();
        SizeCtrl1->SetActive(false);
        SizeCtrl1->SetActive(true);
        RegisterDesignObjects(this, SizeCtrl1);
        QList<QWidget *> reselected;
        // The objects are reselected in reverse, so the first selected name is added last and
        // becomes current.
        for (qsizetype i = names.size() - 1; i >= 0; --i)
            if (QObject *c = FindComponent(names[i]); c && c->isWidgetType())
                reselected << static_cast<QWidget *>(c);
        AddControls(reselected);
        Timer1->start();
    } catch (...) {
        // A failed z-order change leaves the surface as it is.
    }
}

// --- font commands ----------------------------------------------------------------------------

namespace {

const char *fontProperty(const QObject *object)
{
    // "Font" is preferred when an object publishes both spellings.
    if (hasPublishedProperty(object, "Font"))
        return "Font";
    if (hasPublishedProperty(object, "font"))
        return "font";
    return nullptr;
}

template <typename Change>
void changeFonts(const QStringList &names, TForm2 *surface, Change change)
{
    if (!surface)
        return;
    // Names with no font property are skipped.
    for (const QString &name : names) {
        QObject *object = surface->FindComponent(name);
        const char *property = fontProperty(object);
        if (!property)
            continue;
        // The font is read out as a copy, changed, then written back, because changing the copy
        // alone does not reach the object.
        QFont font = object->property(property).value<QFont>();
        change(object, font);
        object->setProperty(property, font);
    }
}

// Point-sized fonts change in points and pixel-sized ones in pixels; for example, 1 pt lowered by
// one stays 1. A font with neither size is left as it is.
void changeSize(QFont &font, int delta)
{
    // Sizes stop at 1.
    if (font.pointSize() > 0)
        font.setPointSize(std::max(1, font.pointSize() + delta));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() + delta));
}

} // namespace

void FontSizeUp(const QStringList &names, TForm2 *surface)
{
    // Each object's font changes from its own size, so a mixed selection keeps its differences.
    changeFonts(names, surface, [](QObject *, QFont &f) { changeSize(f, 1); });
}

void FontSizeDown(const QStringList &names, TForm2 *surface)
{
    changeFonts(names, surface, [](QObject *, QFont &f) { changeSize(f, -1); });
}

void FontToggleItalic(const QStringList &names, TForm2 *surface)
{
    // Each toggle flips every object's own state, so a mixed selection stays mixed.
    changeFonts(names, surface, [](QObject *, QFont &f) { f.setItalic(!f.italic()); });
}

void FontToggleBold(const QStringList &names, TForm2 *surface)
{
    changeFonts(names, surface, [](QObject *, QFont &f) { f.setBold(!f.bold()); });
}

void FontToggleUnderline(const QStringList &names, TForm2 *surface)
{
    changeFonts(names, surface, [](QObject *, QFont &f) { f.setUnderline(!f.underline()); });
}

void FontToggleStrikeOut(const QStringList &names, TForm2 *surface)
{
    changeFonts(names, surface, [](QObject *, QFont &f) { f.setStrikeOut(!f.strikeOut()); });
}

void FontSetColor(const QStringList &names, TForm2 *surface, TColor color)
{
    // A Qt font has no colour: design objects keep it beside the font, other widgets in their
    // text roles.
    changeFonts(names, surface, [color](QObject *object, QFont &) {
        // Design objects take the colour through setFontColor; their font is still written back,
        // unchanged.
        if (DesignObject *design = asDesignObject(object)) {
            design->setFontColor(color);
            return;
        }
        if (!object->isWidgetType())
            return;
        auto *w = static_cast<QWidget *>(object);
        QPalette pal = w->palette();
        // All three text roles get the colour, so window, input and button text all show it.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(role, toQColor(color));
        w->setPalette(pal);
    });
}

} // namespace vrl

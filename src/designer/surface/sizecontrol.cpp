/*
 * Selects, moves and sizes controls on a design form with the mouse and the keyboard. TSizeCtrl
 * keeps the registered controls (those a click may pick) and the targets (the selected ones), each
 * list with a PlaceIndex for its look-ups, and every target owns eight TSizeBtn grips that are
 * children of the form. While it is active, an event filter on each registered control and its
 * children swallows their input, takes away their focus and sets their cursors. A left press is
 * queued and then selects or starts a move, while a press on a grip starts sizing. During the drag
 * the new rectangles, in screen coordinates, are drawn by a FocusOverlay; on release they are
 * fitted to the grid and applied, unless Escape ended the drag.
 */
#include "designer/surface/sizecontrol.h"

#include "objects/objectbounds.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdlib>

namespace vrl {

using namespace cursors;

namespace {

// Grips are squares this many pixels wide; placeGrips centres each on an edge pixel by starting
// two pixels before it.
constexpr int kGripSize = 5;

// The property is what isDesignInternal reads, so RegisteredAt never takes a grip or the overlay
// for a control.
QWidget *makeInternal(QWidget *widget, QWidget *form)
{
    // Flag first, then parent: the form sees the flag when the child arrives.
    widget->setProperty(kDesignInternalProperty, true);
    widget->setParent(form);
    return widget;
}

// A screen rectangle with exclusive right and bottom edges: a 40x30 widget at screen (100,50)
// gives (100,50,140,80).
ScreenRect globalRect(const QWidget *w)
{
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
}

// The area a drag is kept inside: the whole widget in screen coordinates, as globalRect gives it.
ScreenRect clientRect(const QWidget *w)
{
    return globalRect(w);
}

// The frames of the controls being dragged, drawn over the form.
class FocusOverlay : public QWidget {
public:
    // The overlay lies over the whole form, so it must let clicks through to the controls below
    // and leave the form's own painting visible.
    explicit FocusOverlay(TSizeCtrl *owner) : m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    // Frames are drawn one pixel inside their exclusive right and bottom edges. A rectangle
    // flattened to zero width or height during sizing is not drawn.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        for (const QRect &r : m_owner->FocusRects())
            if (r.width() > 0 && r.height() > 0)
                p.drawRect(r.adjusted(0, 0, -1, -1));
    }

private:
    TSizeCtrl *m_owner;
};

} // namespace

// Align may hold a number or a name. A number in the range of TAlign is taken as it is, and a
// numeric string converts too. Otherwise the text is matched, ignoring case, against names[i],
// which becomes TAlign(i), so the array must follow the enum's order from alNone. Anything else,
// and a missing property, gives alNone.
TAlign controlAlign(const QObject *control)
{
    if (!control)
        return alNone;
    const QVariant v = control->property("Align");
    if (!v.isValid())
        return alNone;
    bool isInt = false;
    const int n = v.toInt(&isInt);
    if (isInt && n >= alNone && n <= alCustom)
        return TAlign(n);
    static const char *const names[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
    const QString text = v.toString();
    for (int i = 0; i < 7; ++i)
        if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return TAlign(i);
    return alNone;
}

// Numbers not listed, crDefault among them, give the plain arrow.
Qt::CursorShape cursorShape(int cursorNumber)
{
    switch (cursorNumber) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSize:
    case crSizeAll: return Qt::SizeAllCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

bool isDesignInternal(const QObject *object)
{
    return object && object->property(kDesignInternalProperty).toBool();
}

// --- TSizeBtn ---------------------------------------------------------------------------------

TSizeBtn::TSizeBtn(TTargetObj *target, int index, QWidget *form) : m_target(target), m_index(index)
{
    // The grip is a child of the form, not of its target, so it can stand half outside the target.
    // It stays hidden until showGrips.
    makeInternal(this, form);
    resize(kGripSize, kGripSize);
    hide();
}

void TSizeBtn::setLook(int cursorNumber, TColor color)
{
    m_cursor = cursorNumber;
    m_color = color;
    setCursor(cursorShape(cursorNumber));
    update();
}

void TSizeBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_color));
}

// Grips are not hooked, so a press on one reaches this handler instead of the filter; only the
// left button starts sizing.
void TSizeBtn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_target->owner->startFromGrip(m_target, m_index, event->globalPosition().toPoint());
}

// Moves come here only until beginDrag hands the mouse to the target control; after that, that
// control's filter calls continueDrag.
void TSizeBtn::mouseMoveEvent(QMouseEvent *event)
{
    TSizeCtrl *owner = m_target->owner;
    if (owner->m_state != scsReady)
        owner->continueDrag(event->globalPosition().toPoint());
}

void TSizeBtn::mouseReleaseEvent(QMouseEvent *event)
{
    TSizeCtrl *owner = m_target->owner;
    if (event->button() == Qt::LeftButton && owner->m_state != scsReady)
        owner->endDrag();
}

// --- TTargetObj -------------------------------------------------------------------------------

TTargetObj::TTargetObj(TSizeCtrl *o, QWidget *c) : owner(o), control(c), key(c)
{
    // placeGrips sets grip i clockwise from the left edge: 0 left, 1 top-left, 2 top, 3 top-right,
    // 4 right, 5 bottom-right, 6 bottom, 7 bottom-left.
    for (int i = 0; i < 8; ++i)
        grips[i] = new TSizeBtn(this, i, owner->m_form);
}

// The grips are guarded pointers, so a grip the form has already destroyed comes back null and
// deleting it does nothing.
TTargetObj::~TTargetObj()
{
    for (auto &g : grips)
        delete g.data();
}

// The control may sit inside other controls, so its corner is carried to the form through screen
// coordinates. For a 40x30 control at (10,20) on the form, grip 0 goes to (8,33) and grip 5 to
// (47,47). Raising each grip keeps it above controls added later.
void TTargetObj::placeGrips()
{
    QWidget *form = owner->m_form;
    if (!control || !form)
        return;
    const QPoint tl = form->mapFromGlobal(control->mapToGlobal(QPoint(0, 0)));
    const int w = control->width(), h = control->height();
    for (int i = 0; i < 8; ++i) {
        TSizeBtn *g = grips[i];
        if (!g)
            continue;
        int x = tl.x() - 2, y = tl.y() - 2;
        if (i == 2 || i == 6)
            x += w / 2;
        else if (i == 3 || i == 4 || i == 5)
            x += w - 1;
        if (i == 0 || i == 4)
            y += h / 2;
        else if (i == 5 || i == 6 || i == 7)
            y += h - 1;
        g->move(x, y);
        g->raise();
    }
}

void TTargetObj::showGrips(bool show)
{
    for (auto &g : grips)
        if (g)
            g->setVisible(show);
}

// --- TSizeCtrl --------------------------------------------------------------------------------

// Qt skips that look-up while some widget holds the mouse, so the form holds it for the time
// being, unless another widget already does (a drag). Painting: each grip shown would add its own
// small area to what the window must paint, and Qt's paint of many small areas grows with their
// square; the clear cover shown for the moment marks the whole form at once, so the grips add
// nothing and the form is painted in one pass.
TSizeCtrl::ManyGrips::ManyGrips(TSizeCtrl &owner)
{
    QWidget *form = owner.m_form;
    // Each part is recorded only if this guard took it, so the destructor undoes its own grab and
    // cover and nothing that another caller set up.
    if (!form || !form->isVisible())
        return;
    if (!QWidget::mouseGrabber()) {
        form->grabMouse();
        m_holder = form;
    }
    if (!(owner.m_overlay && owner.m_overlay->isVisible())) {
        owner.showFocusRects(true);
        m_cover = &owner;
    }
}

// The grab is released only while the form still holds it; a drag that took the mouse in the
// meantime keeps it.
TSizeCtrl::ManyGrips::~ManyGrips()
{
    if (m_cover)
        m_cover->showFocusRects(false);
    if (m_holder && QWidget::mouseGrabber() == m_holder)
        m_holder->releaseMouse();
}

// The owner is the form: grips and the overlay become its children and its key presses are
// filtered, so an owner that is not a widget is refused at once.
TSizeCtrl::TSizeCtrl(QObject *owner) : QObject(owner)
{
    auto *form = qobject_cast<QWidget *>(owner);
    if (!form)
        throw EInvalidOperation(QStringLiteral("TSizeCtrl.Create: Owner must be a TWinControl"));
    m_form = form;
}

TSizeCtrl::~TSizeCtrl()
{
    // Set first, because DeselectAll and forgetDestroyed are reached while the targets and grips
    // are torn down below; both check this flag and then skip cursor work and OnTargetChange.
    // DropRegistrations gives each control back its focus policy and cursor before the filters
    // left on the form and on any still-counted widget are removed.
    m_destroying = true;
    if (m_grabbed && QWidget::mouseGrabber() == m_grabbed)
        m_grabbed->releaseMouse();
    DropRegistrations();
    m_targets.clear();
    if (m_form)
        m_form->removeEventFilter(this);
    for (auto it = m_hooks.begin(); it != m_hooks.end(); ++it)
        if (it->widget)
            it->widget->removeEventFilter(this);
    delete m_overlay.data();
}

QWidget *TSizeCtrl::Targets(int index) const
{
    // Indexes out of range give null.
    if (index < 0 || index >= TargetCount())
        return nullptr;
    return m_targets[size_t(index)]->control;
}

int TSizeCtrl::TargetIndex(const QWidget *control) const
{
    // One probe through the PlaceIndex, keyed by the raw pointer stored at selection. Places after
    // a removal are renumbered only when a look-up needs them.
    if (!control)
        return -1;
    return int(m_targetPlaces.place(control, qsizetype(m_targets.size()),
                                    [this](qsizetype i) { return m_targets[size_t(i)]->key; }));
}

QWidget *TSizeCtrl::Registered(int index) const
{
    if (index < 0 || index >= RegisteredCount())
        return nullptr;
    return m_registered[size_t(index)].control;
}

int TSizeCtrl::RegisteredIndex(const QWidget *control) const
{
    if (!control)
        return -1;
    return int(m_registeredPlaces.place(control, qsizetype(m_registered.size()),
                                        [this](qsizetype i) { return m_registered[size_t(i)].key; }));
}

TSizeBtn *TSizeCtrl::Grip(const QWidget *target, int index) const
{
    // All targets have their grips at the same indexes. The result is null when `target` is not
    // selected or the index is outside 0..7.
    const int t = TargetIndex(target);
    if (t < 0 || index < 0 || index > 7)
        return nullptr;
    return m_targets[size_t(t)]->grips[size_t(index)];
}

QList<QRect> TSizeCtrl::FocusRects() const
{
    // Empty outside a drag. Each screen rectangle is shifted to form coordinates, its exclusive
    // edges pulled in by one, and normalized, so a rectangle dragged past its opposite edge still
    // draws. With the form at screen (100,100), (110,120,150,150) becomes the 40x30 QRect at
    // (10,20).
    QList<QRect> rects;
    if (m_state == scsReady || !m_form)
        return rects;
    const QPoint origin = m_form->mapToGlobal(QPoint(0, 0));
    for (const auto &t : m_targets) {
        const ScreenRect &r = t->currentRect;
        rects.append(QRect(QPoint(r.left, r.top) - origin, QPoint(r.right - 1, r.bottom - 1) - origin).normalized());
    }
    return rects;
}

bool TSizeCtrl::visibleUpToForm(const QWidget *control) const
{
    // isHidden is tested rather than isVisible, so a control counts while its form is not yet
    // shown. One hidden widget between the control and its window is enough to refuse it.
    if (!control || control->isWindow())
        return false;
    for (const QWidget *w = control; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden())
            return false;
    return true;
}

void TSizeCtrl::SetActive(bool active)
{
    // The selection is dropped on every switch. Turning on hooks each registered control and
    // filters the form's keys; turning off gives every hooked control back its focus and cursor.
    if (active == m_enabled || !m_form)
        return;
    m_enabled = active;
    DeselectAll();
    for (auto &reg : m_registered) {
        if (active)
            hook(reg);
        else
            unhook(reg);
    }
    if (active)
        m_form->installEventFilter(this);
    else
        m_form->removeEventFilter(this);
}

int TSizeCtrl::AddRegistration(QWidget *control)
{
    // Returns the control's index. A second registration returns the existing index without
    // watching or hooking again, and a control not shown up to its window gives -1. The control is
    // hooked at once only while the controller is active.
    if (!visibleUpToForm(control))
        return -1;
    if (isRegistered(control))
        return RegisteredIndex(control);
    m_registered.push_back(TRegisteredObj{control, control, false});
    m_registeredPlaces.appended(control, RegisteredCount() - 1);
    watch(control);
    if (m_enabled)
        hook(m_registered.back());
    return RegisteredCount() - 1;
}

void TSizeCtrl::UnregisterObject(QWidget *control)
{
    // Deselecting first removes the control's grips and target entry. unhook comes before the
    // erase because the entry holds the hook flag.
    DeselectObject(control);
    if (!isRegistered(control))
        return;
    const auto at = std::find_if(m_registered.begin(), m_registered.end(),
                                 [control](const TRegisteredObj &r) { return r.key == control; });
    unhook(*at);
    m_registeredPlaces.removed(control, at - m_registered.begin(), qsizetype(m_registered.size()));
    m_registered.erase(at);
}

void TSizeCtrl::DropRegistrations()
{
    DeselectAll();
    for (auto &reg : m_registered)
        unhook(reg);
    m_registered.clear();
    m_registeredPlaces.clear();
}

int TSizeCtrl::SelectObject(QWidget *control)
{
    // No selection change is made during a drag or during teardown (-1).
    if (m_destroying || m_state != scsReady)
        return -1;
    // A null control, the form itself, a hidden control or one already selected leaves the
    // selection as it is and returns the control's present index, which is -1 when it is not
    // selected.
    if (!control || !visibleUpToForm(control) || control == m_form || isSelected(control))
        return TargetIndex(control);
    // The count before the push is the new target's index, and it is the return value.
    const int former = TargetCount();
    const bool wasMovable = movable();
    m_targets.push_back(std::make_unique<TTargetObj>(this, control));
    TTargetObj *added = m_targets.back().get();
    m_targetPlaces.appended(control, former);
    added->align = controlAlign(control);
    countAlign(added->align, 1);
    watch(control);
    refreshGripMask(added);
    added->placeGrips();
    added->showGrips(true);
    // Selecting also registers the control, so a click can find it again; it is hooked if the
    // controller is active.
    AddRegistration(control);
    // Nothing on the form keeps the keyboard; keys go to the form and so to the grips.
    if (m_form && m_form->isVisible())
        m_form->setFocus(Qt::OtherFocusReason);
    // Only the new target's cursors change, unless it makes the selection immovable.
    if (wasMovable != movable())
        applyCursorsOfTargets();
    else
        applyCursorsOf(control);
    if (OnTargetChange)
        OnTargetChange(this);
    return former;
}

void TSizeCtrl::eraseTarget(size_t position)
{
    // The counts and the PlaceIndex are updated before the erase, because removed needs the place
    // and the size the list had. Erasing destroys the TTargetObj and its grips.
    countAlign(m_targets[position]->align, -1);
    m_targetPlaces.removed(m_targets[position]->key, qsizetype(position), qsizetype(m_targets.size()));
    m_targets.erase(m_targets.begin() + qsizetype(position));
}

void TSizeCtrl::DeselectObject(QWidget *control)
{
    if (!control || !isSelected(control))
        return;
    const bool wasMovable = movable();
    const auto at = std::find_if(m_targets.begin(), m_targets.end(),
                                 [control](const std::unique_ptr<TTargetObj> &t) { return t->key == control; });
    eraseTarget(size_t(at - m_targets.begin()));
    refreshGripMask(nullptr);
    applyCursorsOf(control);
    if (wasMovable != movable())
        applyCursorsOfTargets();
    if (OnTargetChange)
        OnTargetChange(this);
}

void TSizeCtrl::DeselectAll()
{
    if (m_targets.empty())
        return;
    // The controls are copied into guarded pointers before the targets go, so their cursors can be
    // set afterwards. One destroyed in between comes back null, and applyCursorsOf skips it.
    QList<QPointer<QWidget>> former;
    former.reserve(TargetCount());
    for (const auto &t : m_targets)
        former.append(t->control);
    m_targets.clear();
    m_targetPlaces.clear();
    m_alignCount = {};
    m_alignedTargets = 0;
    if (m_destroying)
        return;
    m_gripMask = gripMaskNow();
    for (const QPointer<QWidget> &control : former)
        applyCursorsOf(control);
    if (OnTargetChange)
        OnTargetChange(this);
}

template <typename T>
void TSizeCtrl::setLookValue(T &field, T value)
{
    // A changed look recomputes which grips may be dragged and how they show it.
    if (field == value)
        return;
    field = value;
    updateGripMask();
}

void TSizeCtrl::setMoveOnly(bool value) { setLookValue(m_moveOnly, value); }
void TSizeCtrl::setBtnColor(TColor value) { setLookValue(m_btnColor, value); }
void TSizeCtrl::setBtnColorDisabled(TColor value) { setLookValue(m_btnColorDisabled, value); }
void TSizeCtrl::setMultiTargetResize(bool value) { setLookValue(m_multiTargetResize, value); }

// m_alignCount is indexed by TAlign; m_alignedTargets counts only targets whose alignment is not
// alNone.
void TSizeCtrl::countAlign(TAlign align, int step)
{
    m_alignCount[size_t(align)] += step;
    if (align != alNone)
        m_alignedTargets += step;
}

unsigned TSizeCtrl::gripMaskNow() const
{
    // Each aligned target leaves only the grip of its free edge; client or custom none.
    if (!m_multiTargetResize && m_targets.size() != 1)
        return 0;
    unsigned mask = 0xFF;
    if (m_alignCount[alTop] > 0)
        mask &= 1u << 6;
    if (m_alignCount[alBottom] > 0)
        mask &= 1u << 2;
    if (m_alignCount[alLeft] > 0)
        mask &= 1u << 4;
    if (m_alignCount[alRight] > 0)
        mask &= 1u << 0;
    if (m_alignCount[alClient] > 0 || m_alignCount[alCustom] > 0)
        mask = 0;
    return mask;
}

void TSizeCtrl::updateGripMask()
{
    // Align is read again from every target, since a control's alignment may have changed since it
    // was selected. Then every grip's look is set again.
    m_alignCount = {};
    m_alignedTargets = 0;
    for (const auto &t : m_targets) {
        t->align = controlAlign(t->control);
        countAlign(t->align, 1);
    }
    m_gripMask = gripMaskNow();
    for (const auto &t : m_targets)
        setGripLooks(*t);
}

void TSizeCtrl::refreshGripMask(TTargetObj *added)
{
    // The looks of every target are redone only when the mask changed; otherwise only the newly
    // added target needs them.
    const unsigned mask = gripMaskNow();
    if (mask != m_gripMask) {
        m_gripMask = mask;
        for (const auto &t : m_targets)
            setGripLooks(*t);
    } else if (added) {
        setGripLooks(*added);
    }
}

void TSizeCtrl::setGripLooks(TTargetObj &target)
{
    // Cursors by grip index: side grips get the matching arrow, corners a diagonal. A grip outside
    // the mask, and every grip when moving only, gets the default cursor and the disabled colour.
    static const int kCursors[8] = {crSizeWE, crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE, crSizeNWSE, crSizeNS, crSizeNESW};
    for (int i = 0; i < 8; ++i) {
        TSizeBtn *g = target.grips[size_t(i)];
        if (!g)
            continue;
        if ((m_gripMask & (1u << i)) && !m_moveOnly)
            g->setLook(kCursors[i], m_btnColor);
        else
            g->setLook(crDefault, m_btnColorDisabled);
    }
}

bool TSizeCtrl::gripEnabledOnFirst(int index) const
{
    if (m_targets.empty())
        return false;
    // The mask is shared by all targets, so the first target's grip stands for all of them.
    const TSizeBtn *g = m_targets.front()->grips[size_t(index)];
    return g && g->dragEnabled();
}

// --- hooking ----------------------------------------------------------------------------------

void TSizeCtrl::watch(QWidget *control)
{
    // One connection per control, however often it is registered, selected or hooked.
    if (m_watched.contains(control))
        return;
    m_watched.insert(control);
    connect(control, &QObject::destroyed, this, [this](QObject *gone) {
        // Both sets lose the widget before forgetDestroyed runs, so unhooking code no longer finds
        // an entry for it.
        m_watched.remove(gone);
        m_hooks.remove(gone);
        forgetDestroyed(gone);
    });
}

void TSizeCtrl::forgetDestroyed(QObject *gone)
{
    // The guards may still hold the pointer while the widget part is being torn down.
    const auto isGone = [gone](const QPointer<QWidget> &p) { return p.isNull() || p.data() == gone; };
    // A drag whose grabbed control dies stops at once, without OnEndSizeMove, and the other
    // targets stay where they were.
    if (isGone(m_grabbed) && m_state != scsReady) {
        m_grabbed = nullptr;
        m_state = scsReady;
        m_escaped = false;
        showFocusRects(false);
    }
    if (isSelected(gone)) {
        const auto at = std::find_if(m_targets.begin(), m_targets.end(),
                                     [gone](const std::unique_ptr<TTargetObj> &t) { return t->key == gone; });
        eraseTarget(size_t(at - m_targets.begin()));
        if (!m_destroying) {
            refreshGripMask(nullptr);
            if (OnTargetChange)
                OnTargetChange(this);
        }
    }
    // The registration is erased without unhook, since the widget is being destroyed and its hook
    // entry was already dropped.
    if (isRegistered(gone)) {
        const auto at = std::find_if(m_registered.begin(), m_registered.end(),
                                     [gone](const TRegisteredObj &r) { return r.key == gone; });
        m_registeredPlaces.removed(gone, at - m_registered.begin(), qsizetype(m_registered.size()));
        m_registered.erase(at);
    }
}

void TSizeCtrl::hook(TRegisteredObj &reg)
{
    // The hooked flag keeps one registration from counting its widgets twice in m_hooks.
    if (reg.hooked || !reg.control)
        return;
    reg.hooked = true;
    hookWidget(reg.control);
    applyCursorsOf(reg.control);
}

void TSizeCtrl::unhook(TRegisteredObj &reg)
{
    if (!reg.hooked)
        return;
    reg.hooked = false;
    if (reg.control)
        unhookWidget(reg.control);
}

void TSizeCtrl::hookWidget(QWidget *widget)
{
    // Hooks are counted because a widget can be reached from several registered controls, for
    // instance a registered control inside another. Its focus policy and cursor are saved only on
    // the first hook and given back on the last unhook.
    HookState &h = m_hooks[widget];
    if (h.widget.isNull())
        h = HookState{}; // an entry left by a widget that lived at this address before
    if (h.count++ == 0) {
        h.widget = widget;
        h.focusPolicy = widget->focusPolicy();
        h.hadCursor = widget->testAttribute(Qt::WA_SetCursor);
        h.cursor = widget->cursor();
        // A click on a designed control must not give it the keyboard.
        widget->setFocusPolicy(Qt::NoFocus);
        if (widget->hasFocus() && m_form)
            m_form->setFocus(Qt::OtherFocusReason);
        widget->installEventFilter(this);
        watch(widget);
    }
    // Every child widget that is not a window is hooked with its parent, so a click on any part of
    // a control reaches the filter.
    for (QObject *child : widget->children())
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            hookWidget(static_cast<QWidget *>(child));
}

void TSizeCtrl::unhookWidget(QWidget *widget)
{
    // Children are unhooked first, each only while it is still counted.
    for (QObject *child : widget->children())
        if (child->isWidgetType() && m_hooks.contains(child))
            unhookWidget(static_cast<QWidget *>(child));
    auto it = m_hooks.find(widget);
    if (it == m_hooks.end())
        return;
    if (--it->count > 0)
        return;
    widget->removeEventFilter(this);
    widget->setFocusPolicy(it->focusPolicy);
    if (it->hadCursor)
        widget->setCursor(it->cursor);
    else
        widget->unsetCursor();
    // A control that publishes its cursor shows the one it holds now.
    const int cursorProperty = widget->metaObject()->indexOfProperty("Cursor");
    if (cursorProperty >= 0) {
        const QMetaProperty p = widget->metaObject()->property(cursorProperty);
        p.write(widget, p.read(widget));
    }
    m_hooks.erase(it);
}

QWidget *TSizeCtrl::registeredOwnerOf(QWidget *widget) const
{
    // Returns the widget itself or its nearest registered ancestor below the form, or null when
    // there is none.
    for (QWidget *w = widget; w && w != m_form; w = w->parentWidget())
        if (isRegistered(w))
            return w;
    return nullptr;
}

void TSizeCtrl::applyCursorsOf(QWidget *owner)
{
    if (!owner)
        return;
    // The hooked widgets below it that no registered control nearer to them owns.
    std::vector<QWidget *> pending{owner};
    while (!pending.empty()) {
        QWidget *w = pending.back();
        pending.pop_back();
        // A registered control further down owns its own subtree and is left to its own call.
        if (w != owner && isRegistered(w))
            continue;
        if (const auto it = m_hooks.constFind(w); it != m_hooks.cend() && it->widget)
            applyCursor(w);
        for (QObject *child : w->children())
            if (child->isWidgetType())
                pending.push_back(static_cast<QWidget *>(child));
    }
}

void TSizeCtrl::applyCursorsOfTargets()
{
    for (const auto &t : m_targets)
        applyCursorsOf(t->control);
}

void TSizeCtrl::applyCursor(QWidget *widget)
{
    // An unselected control shows the hand. A selected one shows the move cursor while movable()
    // holds, and otherwise the cursor it had before it was hooked.
    QWidget *owner = registeredOwnerOf(widget);
    if (!owner)
        return;
    if (!isSelected(owner)) {
        widget->setCursor(cursorShape(crHandPoint));
        return;
    }
    if (movable()) {
        widget->setCursor(cursorShape(crSizeAll));
        return;
    }
    const HookState h = m_hooks.value(widget);
    if (h.hadCursor)
        widget->setCursor(h.cursor);
    else
        widget->unsetCursor();
}

QWidget *TSizeCtrl::RegisteredAt(QPoint globalPos) const
{
    // Walk down the form from the top of each stacking order to the innermost widget.
    std::function<QWidget *(QWidget *)> hit = [&](QWidget *parent) -> QWidget * {
        // Later children lie above earlier ones, so they are tried first. The first child under
        // the point decides: the deepest registered widget inside it wins, an unregistered one
        // gives way to its nearest registered ancestor on the path, and siblings beneath it are
        // not tried. Grips, the overlay, hidden widgets, windows and widgets transparent for the
        // mouse are passed over.
        const QObjectList &kids = parent->children();
        for (qsizetype i = kids.size() - 1; i >= 0; --i) {
            if (!kids[i]->isWidgetType())
                continue;
            auto *c = static_cast<QWidget *>(kids[i]);
            if (c->isWindow() || c->isHidden() || isDesignInternal(c) || c->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const ScreenRect r = globalRect(c);
            if (globalPos.x() < r.left || globalPos.x() >= r.right || globalPos.y() < r.top || globalPos.y() >= r.bottom)
                continue;
            if (QWidget *inner = hit(c))
                return inner;
            return isRegistered(c) ? c : nullptr;
        }
        return nullptr;
    };
    return m_form ? hit(m_form) : nullptr;
}

QWidget *TSizeCtrl::selectedAt(QPoint globalPos) const
{
    // Climbs from the widget under the point to the first selected one, so a click inside a child
    // finds its selected container.
    for (QWidget *w = RegisteredAt(globalPos); w && w != m_form; w = w->parentWidget())
        if (isSelected(w))
            return w;
    return nullptr;
}

// --- mouse ------------------------------------------------------------------------------------

void TSizeCtrl::requestStart(QPoint globalPos, bool shift)
{
    // Only one start waits at a time: a second press before the queued one runs is dropped.
    if (m_pending)
        return;
    // OnMouseDown may claim the press by setting handled; then nothing is selected or dragged.
    if (OnMouseDown) {
        if (QWidget *c = RegisteredAt(globalPos)) {
            bool handled = false;
            OnMouseDown(this, c, c->mapFromGlobal(globalPos), handled);
            if (handled)
                return;
        }
    }
    m_pending = true;
    m_pendingShift = shift;
    // The start is queued so the press handler returns first. The next move or release calls
    // flushStart itself, so the start never comes after the motion that follows it.
    QMetaObject::invokeMethod(this, [this] { flushStart(); }, Qt::QueuedConnection);
}

void TSizeCtrl::flushStart()
{
    if (!m_pending)
        return;
    m_pending = false;
    // Exceptions are logged and swallowed here, since this may run from the event loop.
    try {
        startFromClick(m_pendingShift);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
}

void TSizeCtrl::startFromClick(bool shift)
{
    m_escaped = false;
    // The start point is m_lastPos, the latest mouse position, which a move that flushed the start
    // has already updated.
    m_startPt = m_lastPos;
    QWidget *c = RegisteredAt(m_startPt);
    // A plain click on anything not selected, the empty form included, clears the selection first;
    // with Shift the click adds to it instead.
    if (!isSelected(c) && !shift)
        DeselectAll();
    if (!c)
        return;
    if (!isSelected(c)) {
        SelectObject(c); // the first click only selects
        return;
    }
    // Shift on a selected control removes it from the selection without a drag.
    if (shift) {
        DeselectObject(c);
        return;
    }
    if (m_form && m_form->isVisible())
        m_form->setFocus(Qt::OtherFocusReason);
    // An aligned target cannot move, so any one of them stops the move for all targets.
    for (const auto &t : m_targets)
        if (controlAlign(t->control) != alNone)
            return;
    m_state = scsMoving;
    m_grabbed = c;
    beginDrag();
}

void TSizeCtrl::startFromGrip(TTargetObj *target, int gripIndex, QPoint globalPos)
{
    if (m_state != scsReady)
        return;
    m_lastPos = globalPos;
    m_escaped = false;
    m_startPt = globalPos;
    // Sizing needs the first target's grip at that index to be enabled; a press on a disabled
    // grip, or while moving only, just records the position.
    if (m_moveOnly || !gripEnabledOnFirst(gripIndex) || !target->control)
        return;
    m_state = scsSizing;
    m_grabbed = target->control;
    m_sizingGrip = gripIndex;
    beginDrag();
}

void TSizeCtrl::beginDrag()
{
    // Each target's start rectangle is the base that continueDrag adds its offsets to.
    for (const auto &t : m_targets)
        if (t->control)
            t->startRect = t->currentRect = globalRect(t->control);
    if (OnStartSizeMove)
        OnStartSizeMove(this, m_state);
    // OnStartSizeMove may destroy the grabbed control; the guarded pointer is then null and the
    // drag is called off.
    if (!m_grabbed) {
        m_state = scsReady;
        return;
    }
    QWidget *parent = m_grabbed->parentWidget() ? m_grabbed->parentWidget() : m_form.data();
    const ScreenRect area = clientRect(parent);
    // Moving keeps the mouse inside the parent of the grabbed control. Sizing keeps it inside the
    // target's start rectangle, with the dragged edges opened out to the parent's. For grip 4, the
    // mouse may go from the target's left edge to the parent's right edge, and no higher or lower
    // than the target.
    if (m_state == scsMoving) {
        m_clip = area;
    } else {
        const int t = TargetIndex(m_grabbed);
        m_clip = t >= 0 ? m_targets[size_t(t)]->startRect : globalRect(m_grabbed);
        switch (m_sizingGrip) {
        case 0: m_clip.left = area.left; break;
        case 1: m_clip.left = area.left; m_clip.top = area.top; break;
        case 2: m_clip.top = area.top; break;
        case 3: m_clip.right = area.right; m_clip.top = area.top; break;
        case 4: m_clip.right = area.right; break;
        case 5: m_clip.right = area.right; m_clip.bottom = area.bottom; break;
        case 6: m_clip.bottom = area.bottom; break;
        case 7: m_clip.left = area.left; m_clip.bottom = area.bottom; break;
        }
    }
    for (const auto &t : m_targets)
        t->showGrips(false);
    showFocusRects(true);
    // The grabbed control takes every mouse event until the end; it is filtered even when the
    // grips are off.
    if (!m_hooks.contains(m_grabbed))
        m_grabbed->installEventFilter(this);
    m_grabbed->grabMouse();
}

void TSizeCtrl::continueDrag(QPoint globalPos)
{
    if (m_state == scsReady || !m_grabbed)
        return;
    // The mouse stays inside the clip rectangle (exclusive right and bottom edges).
    const int x = std::clamp(globalPos.x(), m_clip.left, std::max(m_clip.left, m_clip.right - 1));
    const int y = std::clamp(globalPos.y(), m_clip.top, std::max(m_clip.top, m_clip.bottom - 1));
    // Offsets are measured from the start point, not from the last move, so each step recomputes
    // every rectangle from its start.
    int dx = x - m_startPt.x();
    int dy = y - m_startPt.y();
    // Side grips move only one edge, so the other axis is held at zero.
    if (m_state == scsSizing) {
        if (m_sizingGrip == 0 || m_sizingGrip == 4)
            dy = 0;
        if (m_sizingGrip == 2 || m_sizingGrip == 6)
            dx = 0;
    }
    // Offsets are cut toward zero to whole grid steps: with a step of 8, 13 becomes 8 and -13
    // becomes -8.
    const int g = gridStep();
    dx -= dx % g;
    dy -= dy % g;
    // Every target gets the same offsets, applied to the edges the grip moves.
    for (const auto &t : m_targets) {
        ScreenRect r = t->startRect;
        if (m_state == scsMoving) {
            r.left += dx; r.right += dx; r.top += dy; r.bottom += dy;
        } else {
            switch (m_sizingGrip) {
            case 0: r.left += dx; break;
            case 1: r.left += dx; r.top += dy; break;
            case 2: r.top += dy; break;
            case 3: r.right += dx; r.top += dy; break;
            case 4: r.right += dx; break;
            case 5: r.right += dx; r.bottom += dy; break;
            case 6: r.bottom += dy; break;
            case 7: r.left += dx; r.bottom += dy; break;
            }
        }
        t->currentRect = r;
    }
    if (OnDuringSizeMove)
        OnDuringSizeMove(this, dx, dy, m_state);
    if (m_overlay)
        m_overlay->update();
}

void TSizeCtrl::endDrag()
{
    if (m_state == scsReady)
        return;
    // Escape sets m_escaped before calling this, so the rectangles are thrown away and the
    // controls stay where they were.
    showFocusRects(false);
    m_clip = {};
    if (m_grabbed) {
        if (QWidget::mouseGrabber() == m_grabbed)
            m_grabbed->releaseMouse();
        // The filter added for the drag is removed only when the control is not hooked, because a
        // hooked control must keep it.
        if (!m_hooks.contains(m_grabbed))
            m_grabbed->removeEventFilter(this);
    }
    if (!m_escaped) {
        const int g = gridStep();
        for (const auto &t : m_targets) {
            QWidget *c = t->control;
            if (!c)
                continue;
            const QWidget *parent = c->parentWidget();
            // currentRect is in screen coordinates, while the control's geometry is relative to
            // its parent.
            const QPoint origin = parent ? parent->mapToGlobal(QPoint(0, 0)) : QPoint();
            int L = t->currentRect.left - origin.x();
            int T = t->currentRect.top - origin.y();
            int W = std::max(0, t->currentRect.right - t->currentRect.left);
            int H = std::max(0, t->currentRect.bottom - t->currentRect.top);
            // Position and size go to the nearest grid line: with a step of 8, a left of 13
            // becomes 16 and a width of 30 becomes 32.
            if (g > 1) {
                L += g / 2; T += g / 2; W += g / 2; H += g / 2;
                L -= std::abs(L % g);
                T -= std::abs(T % g);
                W -= W % g;
                H -= H % g;
            }
            placeWithinSurface(c, QRect(L, T, W, H));
            t->placeGrips();
            c->update();
        }
    }
    m_escaped = false;
    // The callback gets the kind of drag that ended, with m_grabbed already cleared. scsReady is
    // set only after the grips show again.
    const TSCState state = m_state;
    m_grabbed = nullptr;
    if (OnEndSizeMove)
        OnEndSizeMove(this, state);
    // ManyGrips covers the form while the grips of all targets are shown, and removes the cover
    // afterwards.
    const ManyGrips many(*this);
    for (const auto &t : m_targets)
        t->showGrips(true);
    m_state = scsReady;
}

void TSizeCtrl::showFocusRects(bool show)
{
    if (!m_form)
        return;
    if (show) {
        // The overlay is made on first use and kept. As a design-internal child it is skipped by
        // hit testing, and raising it puts it above every control.
        if (!m_overlay)
            m_overlay = makeInternal(new FocusOverlay(this), m_form);
        m_overlay->setGeometry(m_form->rect());
        m_overlay->show();
        m_overlay->raise();
        m_overlay->update();
    } else if (m_overlay) {
        m_overlay->hide();
    }
}

void TSizeCtrl::contextPopup(QPoint globalPos)
{
    // Without a popup menu, the right click does nothing.
    if (!m_popupMenu)
        return;
    QWidget *c = selectedAt(globalPos);
    if (!c) {
        // A control that is not selected is selected alone first, as the first left click does,
        // and the menu opens for it.
        QWidget *registered = RegisteredAt(globalPos);
        if (!registered)
            return;
        DeselectAll();
        SelectObject(registered);
        if (!isSelected(registered))
            return;
        c = registered;
    }
    // OnContextPopup may take the click by setting handled; otherwise the control is remembered
    // for the menu's commands.
    bool handled = false;
    if (OnContextPopup)
        OnContextPopup(this, c->mapFromGlobal(globalPos), handled);
    if (handled)
        return;
    m_popupComponent = c;
    m_popupMenu->popup(globalPos);
}

// --- keyboard ---------------------------------------------------------------------------------

bool TSizeCtrl::keyDown(int key, Qt::KeyboardModifiers modifiers, bool fromForm)
{
    // OnKeyDown may change its copy of the key, and setting it to 0 consumes the key. The switch
    // below still uses the original key.
    if (OnKeyDown) {
        int k = key;
        OnKeyDown(this, k, modifiers);
        if (k == 0)
            return true;
    }
    // True means handled. Keys that reach the form itself pass on when there is nothing to do,
    // while keys from hooked controls are kept.
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (m_registered.empty())
            return !fromForm;
        // Tab goes on from the first target's place among the registered controls and wraps. With
        // three registered and the first selected, Shift+Tab or Backtab picks the third. With
        // nothing selected, the first registered control is picked.
        const int n = RegisteredCount();
        int next = 0;
        if (!m_targets.empty()) {
            const int i = std::max(0, RegisteredIndex(Targets(0)));
            next = (key == Qt::Key_Backtab || shift) ? (i - 1 + n) % n : (i + 1) % n;
        }
        DeselectAll();
        SelectObject(Registered(next));
        return true;
    }
    case Qt::Key_Escape:
        // Escape first cancels a drag, then steps the selection out to a registered parent, and
        // only with nothing selected is it left to the form.
        if (m_state != scsReady) {
            m_escaped = true;
            endDrag();
        } else if (!m_targets.empty()) {
            QWidget *parent = Targets(0) ? Targets(0)->parentWidget() : nullptr;
            DeselectAll();
            if (parent && isRegistered(parent))
                SelectObject(parent);
        } else if (fromForm) {
            return false;
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        if (fromForm && m_targets.empty())
            return false;
        // a and b are the steps across and down: -1, 0 or 1.
        const int a = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int b = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        if (shift)
            keySize(a, b);
        else
            keyMove(a, b);
        // OnEndSizeMove is told after every arrow key, even when nothing could move.
        if (OnEndSizeMove)
            OnEndSizeMove(this, shift ? scsSizing : scsMoving);
        return true;
    }
    default:
        return !fromForm;
    }
}

namespace {

// The next grid line past `value` in the direction `step` (+1 or -1), `value` itself for 0; a
// step of 1 is one pixel.
int nextGridLine(int value, int step, int g)
{
    if (step == 0)
        return value;
    // With a grid of 8, 13 goes to 16 forward and 8 back, and 16 goes back to 8. -3 goes forward
    // to 0, since the line below it is -8. The remainder is made positive so that negatives find
    // the line below them.
    const int below = value - ((value % g) + g) % g;   // the line at or below, also for negatives
    if (step > 0)
        return below + g;
    return below == value ? value - g : below;
}

} // namespace

void TSizeCtrl::keyMove(int a, int b)
{
    // As with dragging, any aligned target stops the move of all targets.
    for (const auto &t : m_targets)
        if (controlAlign(t->control) != alNone)
            return;
    // The arrows go the way they point: to the next grid line on that side.
    const int g = gridStep();
    changeTargets([&](QWidget *c) { moveWithinSurface(c, {nextGridLine(c->x(), a, g), nextGridLine(c->y(), b, g)}); });
}

template <typename Change>
void TSizeCtrl::changeTargets(Change change)
{
    // Grips follow each changed control at once; a target whose control is gone is skipped.
    for (const auto &t : m_targets)
        if (QWidget *c = t->control) {
            change(c);
            t->placeGrips();
        }
}

void TSizeCtrl::keySize(int a, int b)
{
    if (m_moveOnly || m_targets.empty())
        return;
    // Horizontal sizing needs the left or right grip enabled on the first target; vertical sizing
    // needs the top or bottom one.
    if (a != 0 && !gripEnabledOnFirst(0) && !gripEnabledOnFirst(4))
        return;
    if (b != 0 && !gripEnabledOnFirst(6) && !gripEnabledOnFirst(2))
        return;
    // Right and Down grow to the next grid step, Left and Up shrink to the one before; a size
    // never shrinks below one step, so that the object stays where a click can reach it.
    const int g = gridStep();
    // With a grid of 8, a width of 13 grows to 16 or shrinks to 8. A width of 8 cannot shrink,
    // since 0 is below one step.
    const auto sized = [g](int size, int step) {
        const int next = nextGridLine(size, step, g);
        return next >= g ? next : size;
    };
    changeTargets([&](QWidget *c) { c->resize(clampExtent(sized(c->width(), a)), clampExtent(sized(c->height(), b))); });
}

// --- the filter -------------------------------------------------------------------------------

bool TSizeCtrl::eventFilter(QObject *watched, QEvent *event)
{
    // The form itself, when not also hooked, gives only its key presses, and only while active;
    // its mouse events pass through untouched.
    if (watched == m_form && !m_hooks.contains(watched)) {
        if (event->type() == QEvent::KeyPress && m_enabled) {
            auto *ke = static_cast<QKeyEvent *>(event);
            return keyDown(ke->key(), ke->modifiers(), true);
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A quick second press is a double click to Qt; for the grips it is a press.
        auto *me = static_cast<QMouseEvent *>(event);
        // Every press on a hooked widget is swallowed, so designed controls never react to clicks.
        // The right button opens the menu only outside a drag.
        m_lastPos = me->globalPosition().toPoint();
        if (me->button() == Qt::LeftButton && m_state == scsReady)
            requestStart(m_lastPos, me->modifiers() & Qt::ShiftModifier);
        else if (me->button() == Qt::RightButton && m_state == scsReady)
            contextPopup(m_lastPos);
        return true;
    }
    case QEvent::MouseMove: {
        // A queued start runs before the move is handled, so the drag begins from the press and
        // this move already drags.
        flushStart();
        auto *me = static_cast<QMouseEvent *>(event);
        m_lastPos = me->globalPosition().toPoint();
        if (m_state != scsReady)
            continueDrag(m_lastPos);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // A queued start runs first here too, so a quick click still selects, or starts and ends a
        // drag, in order.
        flushStart();
        auto *me = static_cast<QMouseEvent *>(event);
        m_lastPos = me->globalPosition().toPoint();
        if (me->button() == Qt::LeftButton && m_state != scsReady)
            endDrag();
        return true;
    }
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Keys that reach a hooked control are swallowed whether keyDown handled them or not.
        keyDown(ke->key(), ke->modifiers(), false);
        return true;
    }
    case QEvent::Enter: {
        auto *ee = static_cast<QEnterEvent *>(event);
        const QPoint g = ee->globalPosition().toPoint();
        if (OnSetCursor)
            if (QWidget *c = RegisteredAt(g)) {
                bool handled = false;
                OnSetCursor(this, c, c->mapFromGlobal(g), handled);
            }
        // Enter is only reported to OnSetCursor; its handled flag is not used, and the event goes
        // on.
        return false;
    }
    case QEvent::ChildAdded: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        auto it = m_hooks.find(watched);
        // This applies only to widget children of hooked widgets, and only once for each child.
        if (child->isWidgetType() && it != m_hooks.end() && !m_hooks.contains(child)) {
            // The child is still being built: take its input now, its focus and cursor after.
            const int count = it->count; // the insertion below may move the entries
            HookState &h = m_hooks[child];
            // The child takes its parent's count, so the parent's recursive unhooks bring it to
            // zero together with the parent.
            h.count = count;
            h.widget = static_cast<QWidget *>(child);
            child->installEventFilter(this);
            watch(static_cast<QWidget *>(child));
            QPointer<QWidget> guard = static_cast<QWidget *>(child);
            // Focus policy and cursor are read one event-loop turn later, once the child is built,
            // and only if it is still hooked by then.
            QTimer::singleShot(0, this, [this, guard] {
                if (!guard || !m_hooks.contains(guard.data()))
                    return;
                HookState &s = m_hooks[guard.data()];
                s.focusPolicy = guard->focusPolicy();
                s.hadCursor = guard->testAttribute(Qt::WA_SetCursor);
                s.cursor = guard->cursor();
                guard->setFocusPolicy(Qt::NoFocus);
                applyCursor(guard);
            });
        }
        return false;
    }
    case QEvent::ChildRemoved: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        auto it = m_hooks.find(child);
        if (it != m_hooks.end() && it->widget) {
            // The count is forced to one so that a child leaving a hooked parent is fully
            // unhooked, however many hooks it had.
            it->count = 1;
            unhookWidget(it->widget);
        }
        return false;
    }
    case QEvent::Move:
    case QEvent::Resize:
        // During a drag the grips are hidden and endDrag places them, so grips follow moves and
        // resizes only outside a drag.
        if (m_state == scsReady && isSelected(watched))
            m_targets[size_t(TargetIndex(static_cast<QWidget *>(watched)))]->placeGrips();
        return false;
    // Input that could change a designed control, or open its own menu, is swallowed.
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace vrl

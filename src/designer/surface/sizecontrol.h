#pragma once
// The grips: registered controls on a form become objects that the user selects, moves and
// resizes with the mouse and the keyboard while designing. Registered controls keep their
// classes; while the grips are active their mouse and key input (and that of the child widgets
// composite controls are built from) is taken by the grips, so they never react as at run time.
#include "designer/surface/placeindex.h"
#include "platform/colors.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace vrl {

enum TSCState { scsReady = 0, scsMoving = 1, scsSizing = 2 };

// Alignment of a control as the class library names it (read from an "Align" property when the
// control has one; none otherwise).
enum TAlign { alNone = 0, alTop, alBottom, alLeft, alRight, alClient, alCustom };
TAlign controlAlign(const QObject *control);

// The class library's cursor numbers.
namespace cursors {
constexpr int crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSize = -5,
              crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
              crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
              crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
              crHandPoint = -21, crSizeAll = -22;
} // namespace cursors
Qt::CursorShape cursorShape(int cursorNumber);

// Widgets the designer puts on a form for its own use (grips, drag frames) carry this dynamic
// property, so that the form does not count them among its components.
inline constexpr char kDesignInternalProperty[] = "vrlDesignInternal";
bool isDesignInternal(const QObject *object);

class TSizeCtrl;
struct TTargetObj;

// One grip square of a selected control.
class TSizeBtn : public QWidget {
    Q_OBJECT
public:
    TSizeBtn(TTargetObj *target, int index, QWidget *form);
    int index() const { return m_index; }
    int cursorNumber() const { return m_cursor; }
    TColor color() const { return m_color; }
    // A grip may be dragged exactly when its cursor is not the default one.
    bool dragEnabled() const { return m_cursor != cursors::crDefault; }
    void setLook(int cursorNumber, TColor color);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TTargetObj *m_target;
    int m_index;
    int m_cursor = cursors::crDefault;
    TColor m_color = clGray;
};

// Screen rectangle with exclusive right and bottom edges, as the platform's RECT.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenRect &) const = default;
};

struct TTargetObj {
    TSizeCtrl *owner = nullptr;
    QPointer<QWidget> control;
    const QObject *key = nullptr;   // the control's address, also once it is gone
    TAlign align = alNone;          // as read when the control was selected or the looks changed
    std::array<QPointer<TSizeBtn>, 8> grips;
    ScreenRect startRect, currentRect;
    TTargetObj(TSizeCtrl *owner, QWidget *control);
    ~TTargetObj();
    void placeGrips();
    void showGrips(bool show);
};

struct TRegisteredObj {
    QPointer<QWidget> control;
    const QObject *key = nullptr;   // the control's address, also once it is gone
    bool hooked = false;
};

class TSizeCtrl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool MoveOnly READ MoveOnly WRITE setMoveOnly)
    Q_PROPERTY(int BtnColor READ BtnColor WRITE setBtnColor)
    Q_PROPERTY(int BtnColorDisabled READ BtnColorDisabled WRITE setBtnColorDisabled)
    Q_PROPERTY(int GridSize READ GridSize WRITE setGridSize)
    Q_PROPERTY(bool MultiTargetResize READ MultiTargetResize WRITE setMultiTargetResize)
public:
    // The owner must be a widget (the form the grips work on); EInvalidOperation else.
    explicit TSizeCtrl(QObject *owner);
    ~TSizeCtrl() override;

    bool Active() const { return m_enabled; }
    void SetActive(bool active);

    int AddRegistration(QWidget *control);
    void UnregisterObject(QWidget *control);
    void DropRegistrations();

    int SelectObject(QWidget *control);
    // While one lives, grips appear without Qt looking for the widget under the pointer once per
    // grip (it walks every child of the form each time, so a whole selection would pay the square
    // of the form's size): hold one around selecting or showing many controls at once.
    class ManyGrips {
    public:
        explicit ManyGrips(TSizeCtrl &owner);
        ~ManyGrips();
        ManyGrips(const ManyGrips &) = delete;
        ManyGrips &operator=(const ManyGrips &) = delete;

    private:
        QPointer<QWidget> m_holder;
        QPointer<TSizeCtrl> m_cover;
    };
    void DeselectObject(QWidget *control);
    void DeselectAll();

    int TargetCount() const { return int(m_targets.size()); }
    QWidget *Targets(int index) const;
    int TargetIndex(const QWidget *control) const;
    int RegisteredCount() const { return int(m_registered.size()); }
    QWidget *Registered(int index) const;
    int RegisteredIndex(const QWidget *control) const;

    bool MoveOnly() const { return m_moveOnly; }
    void setMoveOnly(bool value);
    TColor BtnColor() const { return m_btnColor; }
    void setBtnColor(TColor value);
    TColor BtnColorDisabled() const { return m_btnColorDisabled; }
    void setBtnColorDisabled(TColor value);
    // The grid step as set; every move and size uses at least 1.
    int GridSize() const { return m_gridSize; }
    void setGridSize(int value) { m_gridSize = value; }
    bool MultiTargetResize() const { return m_multiTargetResize; }
    void setMultiTargetResize(bool value);
    QMenu *PopupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu *menu) { m_popupMenu = menu; }
    // The selected control the context menu was last opened for.
    QWidget *PopupComponent() const { return m_popupComponent; }

    TSCState State() const { return m_state; }
    QWidget *ParentForm() const { return m_form; }
    // Grip `index` (0..7) of a selected control; nullptr when it is not selected.
    TSizeBtn *Grip(const QWidget *target, int index) const;
    // The focus rectangles being dragged, in form coordinates (empty when not dragging).
    QList<QRect> FocusRects() const;
    // The rectangle the mouse is held in while dragging (screen coordinates, exclusive edges).
    ScreenRect ClipRect() const { return m_clip; }

    // The registered control under a screen point (the innermost one on top); nullptr if none.
    QWidget *RegisteredAt(QPoint globalPos) const;

    // Events.
    std::function<void(TSizeCtrl *, TSCState)> OnStartSizeMove;
    std::function<void(TSizeCtrl *, int dx, int dy, TSCState)> OnDuringSizeMove;
    std::function<void(TSizeCtrl *, TSCState)> OnEndSizeMove;
    std::function<void(TSizeCtrl *)> OnTargetChange;
    // A key set to 0 is consumed.
    std::function<void(TSizeCtrl *, int &key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void(TSizeCtrl *, QWidget *target, QPoint targetPt, bool &handled)> OnMouseDown;
    std::function<void(TSizeCtrl *, QWidget *target, QPoint targetPt, bool &handled)> OnSetCursor;
    std::function<void(TSizeCtrl *, QPoint mousePos, bool &handled)> OnContextPopup;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TSizeBtn;
    friend struct TTargetObj;
    struct HookState {
        QPointer<QWidget> widget;
        int count = 0;
        Qt::FocusPolicy focusPolicy = Qt::NoFocus;
        bool hadCursor = false;
        QCursor cursor;
    };

    template <typename T>
    void setLookValue(T &field, T value);
    int gridStep() const { return m_gridSize < 1 ? 1 : m_gridSize; }
    bool visibleUpToForm(const QWidget *control) const;
    void hook(TRegisteredObj &reg);
    void unhook(TRegisteredObj &reg);
    void hookWidget(QWidget *widget);
    void unhookWidget(QWidget *widget);
    void forgetDestroyed(QObject *gone);
    void watch(QWidget *control);
    // Whether a control is registered / selected: one look-up each.
    bool isRegistered(const QObject *control) const { return m_registeredPlaces.contains(control); }
    bool isSelected(const QObject *control) const { return m_targetPlaces.contains(control); }
    // Selected controls may be moved when none of them is aligned.
    bool movable() const { return m_alignedTargets == 0; }
    unsigned gripMaskNow() const;
    void countAlign(TAlign align, int step);
    void eraseTarget(size_t position);
    // Reads every target's alignment again and gives every grip its look.
    void updateGripMask();
    // After the selection changed: grips of `added` (or of every target when the mask changed).
    void refreshGripMask(TTargetObj *added);
    void setGripLooks(TTargetObj &target);
    // The cursors of the widgets a registered control owns (itself and its inner widgets up to
    // the next registered control).
    void applyCursorsOf(QWidget *owner);
    void applyCursorsOfTargets();
    void applyCursor(QWidget *widget);
    QWidget *registeredOwnerOf(QWidget *widget) const;
    QWidget *selectedAt(QPoint globalPos) const;
    bool gripEnabledOnFirst(int index) const;

    void requestStart(QPoint globalPos, bool shift);
    void flushStart();
    void startFromClick(bool shift);
    void startFromGrip(TTargetObj *target, int gripIndex, QPoint globalPos);
    void beginDrag();
    void continueDrag(QPoint globalPos);
    void endDrag();
    void contextPopup(QPoint globalPos);
    bool keyDown(int key, Qt::KeyboardModifiers modifiers, bool fromForm);
    void keyMove(int a, int b);
    void keySize(int a, int b);
    // Applies a change to every selected control and puts its grips back around it.
    template <typename Change>
    void changeTargets(Change change);
    void showFocusRects(bool show);

    QPointer<QWidget> m_form;
    std::vector<std::unique_ptr<TTargetObj>> m_targets;
    std::vector<TRegisteredObj> m_registered;
    // Control to its place in m_targets / m_registered.
    PlaceIndex m_targetPlaces, m_registeredPlaces;
    // Selected controls by alignment.
    std::array<int, alCustom + 1> m_alignCount{};
    int m_alignedTargets = 0;
    QHash<QObject *, HookState> m_hooks;
    QSet<QObject *> m_watched;
    bool m_enabled = false;
    bool m_destroying = false;
    bool m_moveOnly = false;
    TColor m_btnColor = clNavy;
    TColor m_btnColorDisabled = clGray;
    int m_gridSize = 1;
    bool m_multiTargetResize = true;
    QPointer<QMenu> m_popupMenu;
    QPointer<QWidget> m_popupComponent;
    unsigned m_gripMask = 0xFF;
    TSCState m_state = scsReady;
    QPointer<QWidget> m_grabbed;
    int m_sizingGrip = -1;
    QPoint m_startPt;
    QPoint m_lastPos;
    ScreenRect m_clip;
    bool m_escaped = false;
    bool m_pending = false;
    bool m_pendingShift = false;
    QPointer<QWidget> m_overlay;
};

} // namespace vrl

#pragma once
// What every design object shares: the class library's control-level properties (name, bounds,
// anchors, cursor, Tag) and the common published set (event-script lists, sounds, resource file,
// lock and cursor flags, group, visibility flag and the object's own 100 ms timer).
//
// The classes derive from different Qt widgets, so the shared state lives in the mixin
// DesignObject and each class declares, with the macros below, exactly the published members
// it has. Getters are named get<Property>, setters put<Property>, which never meet Qt's own.
#include <QDataStream>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "objects/objectbounds.h"
#include "objects/vclenums.h"
#include "platform/colors.h"

#define VRL_PROP(Type, Name) Q_PROPERTY(Type Name READ get##Name WRITE put##Name)
// A second name of a value that another property already stores: not streamed twice.
#define VRL_PROP_ALIAS(Type, Name) Q_PROPERTY(Type Name READ get##Name WRITE put##Name STORED false)
#define VRL_PROP_READONLY(Type, Name) Q_PROPERTY(Type Name READ get##Name STORED false)
#define VRL_LIST(Name) VRL_PROP(QStringList, Name)

// The control level of the class library that every design object has.
#define VRL_CONTROL_PROPS                                                                          \
    Q_PROPERTY(QString Name READ getName WRITE putName STORED false)                               \
    VRL_PROP(int, Left) VRL_PROP(int, Top) VRL_PROP(int, Width) VRL_PROP(int, Height)              \
    VRL_PROP(vrl::vcl::TAnchors, Anchors) VRL_PROP(bool, Enabled) VRL_PROP(bool, Visible)          \
    VRL_PROP(int, Cursor) VRL_PROP(int, Tag)

#define VRL_MOUSE_LISTS                                                                            \
    VRL_LIST(CodeMMove) VRL_LIST(CodeMDown) VRL_LIST(CodeMUp) VRL_LIST(CodeMEnter)                 \
    VRL_LIST(CodeMLeave)
// Li Cr St De: click, creation, existence, destruction.
#define VRL_BASIC_LISTS VRL_LIST(CodeList) VRL_LIST(CodeCreate) VRL_LIST(CodeStay) VRL_LIST(CodeDestroy)
#define VRL_SOUNDS VRL_PROP(QString, MusicMove) VRL_PROP(QString, MusicDown)
#define VRL_TIMER Q_PROPERTY(QTimer *Timer READ getTimer WRITE putTimer STORED false)

namespace vrl {

// The event-script lists, in the order the object keeps them.
enum class ScriptEvent {
    CodeList, CodeCreate, CodeStay, CodeDestroy, CodeKey, CodeKeyUp, CodeKeyDown, CodeChange,
    CodeDbClick, CodeMMove, CodeMDown, CodeMUp, CodeMEnter, CodeMLeave
};
constexpr int ScriptEventCount = 14;
const char *scriptEventName(ScriptEvent event);

// The class library's cursor numbers used by objects.
constexpr int crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crHandPoint = -21;
Qt::CursorShape cursorShapeOf(int cursor);

// Items in the order of a sorted list or combo box (case-insensitive, stable).
QStringList sortedItems(QStringList items);

// Rounds to the nearest integer, halves to the even neighbour (the class library's Round).
int roundHalfEven(double value);

#define VRL_LIST_ACCESSORS(Name)                                                                   \
    QStringList get##Name() const { return m_lists[int(ScriptEvent::Name)]; }                      \
    void put##Name(const QStringList &lines) { m_lists[int(ScriptEvent::Name)] = lines; }

class DesignObject {
public:
    explicit DesignObject(QWidget *self);
    virtual ~DesignObject();
    DesignObject(const DesignObject &) = delete;
    DesignObject &operator=(const DesignObject &) = delete;

    QWidget *widget() const { return m_self; }
    // The object's own list; changing it changes the object's script.
    QStringList &scriptList(ScriptEvent event) { return m_lists[int(event)]; }

    // Control level.
    QString getName() const;
    void putName(const QString &name);
    int getLeft() const { return m_self->x(); }
    void putLeft(int v) { m_self->move(clampCoordinate(v), m_self->y()); }
    int getTop() const { return m_self->y(); }
    void putTop(int v) { m_self->move(m_self->x(), clampCoordinate(v)); }
    int getWidth() const { return m_self->width(); }
    void putWidth(int v) { m_self->resize(clampExtent(v), m_self->height()); }
    int getHeight() const { return m_self->height(); }
    void putHeight(int v) { m_self->resize(m_self->width(), clampExtent(v)); }
    vcl::TAnchors getAnchors() const { return m_anchors; }
    void putAnchors(vcl::TAnchors v) { m_anchors = v; }
    bool getEnabled() const { return m_self->isEnabled(); }
    void putEnabled(bool v) { m_self->setEnabled(v); }
    bool getVisible() const { return m_visible; }
    void putVisible(bool v);
    int getCursor() const { return m_cursor; }
    void putCursor(int v);
    int getTag() const { return m_tag; }
    void putTag(int v) { m_tag = v; }

    // Common published set.
    VRL_LIST_ACCESSORS(CodeList)
    VRL_LIST_ACCESSORS(CodeCreate)
    VRL_LIST_ACCESSORS(CodeStay)
    VRL_LIST_ACCESSORS(CodeDestroy)
    VRL_LIST_ACCESSORS(CodeKey)
    VRL_LIST_ACCESSORS(CodeKeyUp)
    VRL_LIST_ACCESSORS(CodeKeyDown)
    VRL_LIST_ACCESSORS(CodeChange)
    VRL_LIST_ACCESSORS(CodeDbClick)
    VRL_LIST_ACCESSORS(CodeMMove)
    VRL_LIST_ACCESSORS(CodeMDown)
    VRL_LIST_ACCESSORS(CodeMUp)
    VRL_LIST_ACCESSORS(CodeMEnter)
    VRL_LIST_ACCESSORS(CodeMLeave)
    QString getMusicMove() const { return m_musicMove; }
    void putMusicMove(const QString &v) { m_musicMove = v; }
    QString getMusicDown() const { return m_musicDown; }
    void putMusicDown(const QString &v) { m_musicDown = v; }
    QString getPicFile() const { return m_picFile; }
    virtual void putPicFile(const QString &v) { m_picFile = v; }
    QString getResFile() const { return m_resFile; }
    virtual void putResFile(const QString &v) { m_resFile = v; }
    bool getHand() const { return m_hand; }
    void putHand(bool v) { m_hand = v; }
    bool getHandCursor() const { return m_handCursor; }
    void putHandCursor(bool v) { m_handCursor = v; }
    bool getFix() const { return m_fix; }
    void putFix(bool v) { m_fix = v; }
    bool getFixMove() const { return m_fixMove; }
    void putFixMove(bool v) { m_fixMove = v; }
    bool getAVisible() const { return m_aVisible; }
    void putAVisible(bool v) { m_aVisible = v; }
    QString getGroup() const { return m_group; }
    void putGroup(const QString &v) { m_group = v; }
    QTimer *getTimer() const { return m_timerRef; }
    void putTimer(QTimer *v) { m_timerRef = v; }

    // Background colour and font with its colour (classes that publish them declare
    // Color and Font; the font colour travels in the form files' font text).
    virtual TColor getColor() const { return m_color; }
    virtual void putColor(TColor v);
    QFont getFont() const { return m_self->font(); }
    void putFont(const QFont &font);
    TColor fontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

    // State beyond the published properties that the object stream carries.
    virtual void writeExtraState(QDataStream &) const {}
    virtual void readExtraState(QDataStream &) {}

protected:
    // The class library sets a caption that equals the old name to the new name.
    virtual bool captionFollowsName() const { return false; }
    virtual QString captionText() const { return {}; }
    virtual void setCaptionText(const QString &) {}
    // Repaints and palette after a colour or font change.
    virtual void colorsChanged();
    virtual void fontChanged() { m_self->update(); }

    QString m_resFile;
    QString m_picFile;

private:
    QWidget *m_self;
    QStringList m_lists[ScriptEventCount];
    QString m_musicMove, m_musicDown, m_group;
    bool m_hand = false, m_handCursor = false, m_fix = false, m_fixMove = false;
    bool m_aVisible = true, m_visible = true;
    int m_cursor = crDefault, m_tag = 0;
    vcl::TAnchors m_anchors = vcl::akLeft | vcl::akTop;
    TColor m_color = clBtnFace, m_fontColor = clWindowText;
    QTimer *m_ownTimer;
    QPointer<QTimer> m_timerRef;
};

// The design object behind a widget, or nullptr.
DesignObject *asDesignObject(QObject *object);
// The object's own script list of that property name ("CodeList"), or nullptr when its class
// does not publish it.
QStringList *scriptListByName(QObject *object, const char *propertyName);

} // namespace vrl

/*
 * Provides the helpers the design objects share, and those setters of the DesignObject mixin that
 * reach into the wrapped widget. The name, cursor, font and colour setters change both the stored
 * value and the widget. A colour change rebuilds the widget's palette through colorsChanged, which
 * subclasses may override.
 */
#include "objects/designobject.h"

#include <QMetaProperty>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/casefold.h"

namespace vrl {

const char *scriptEventName(ScriptEvent event)
{
    // The table is indexed by the ScriptEvent value, so its order must match the enum's
    // declaration order.
    static const char *const names[ScriptEventCount] = {
        "CodeList", "CodeCreate", "CodeStay", "CodeDestroy", "CodeKey", "CodeKeyUp", "CodeKeyDown",
        "CodeChange", "CodeDbClick", "CodeMMove", "CodeMDown", "CodeMUp", "CodeMEnter", "CodeMLeave"};
    return names[int(event)];
}

Qt::CursorShape cursorShapeOf(int cursor)
{
    // Any number without a case here, crArrow among them, gives the arrow.
    switch (cursor) {
    case -1: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11: case -17: return Qt::WaitCursor;
    case -12: case -16: return Qt::DragMoveCursor;
    case -13: case -18: return Qt::ForbiddenCursor;
    case -14: return Qt::SplitHCursor;
    case -15: return Qt::SplitVCursor;
    case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

QStringList sortedItems(QStringList items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const QString &a, const QString &b) { return compareText(a, b) < 0; });
    return items;
}

int roundHalfEven(double value)
{
    // nearbyint follows the default rounding mode, which is to nearest, ties to even. What lies
    // beyond an integer's range becomes its nearest end (NaN 0), never an undefined conversion.
    const double rounded = std::nearbyint(value);
    if (std::isnan(rounded))
        return 0;
    return int(std::clamp(rounded, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

QFont boundedFont(QFont font)
{
    // A font set in pixels reports pointSize -1, so it fails the first test and is capped by its
    // pixel size instead.
    if (font.pointSize() > kMaxFontSize)
        font.setPointSize(kMaxFontSize);
    else if (font.pixelSize() > kMaxFontSize)
        font.setPixelSize(kMaxFontSize);
    return font;
}

DesignObject::DesignObject(QWidget *self)
    : m_self(self)
{
    // Whatever resizes the object (a setter, its own auto size, the grips) stays within bounds.
    self->setMaximumSize(kMaxExtent, kMaxExtent);
    // The widget parents the timer, so it goes with the object. m_timerRef starts at this timer,
    // putTimer may point it elsewhere, and as a QPointer it reads null once its timer is deleted.
    m_ownTimer = new QTimer(self);
    m_ownTimer->setInterval(100);   // no handler: it never fires anything in the designer
    m_timerRef = m_ownTimer;
}

DesignObject::~DesignObject() = default;

QString DesignObject::getName() const
{
    return m_self->objectName();
}

void DesignObject::putName(const QString &name)
{
    const QString old = m_self->objectName();
    // A caption "Button1" follows a rename from Button1 to OK; a caption that differs from the old
    // name stays.
    if (captionFollowsName() && captionText() == old)
        setCaptionText(name);
    m_self->setObjectName(name);
}

void DesignObject::putVisible(bool v)
{
    m_visible = v;
    // A widget without a parent would become a window of its own when shown.
    if (!v)
        m_self->hide();
    else if (m_self->parentWidget())
        m_self->show();
}

void DesignObject::putCursor(int v)
{
    m_cursor = v;
    // crDefault clears the widget's own cursor, so the parent's cursor shows through.
    if (v == crDefault)
        m_self->unsetCursor();
    else
        m_self->setCursor(cursorShapeOf(v));
}

void DesignObject::putColor(TColor v)
{
    m_color = v;
    colorsChanged();
}

void DesignObject::putFont(const QFont &font)
{
    m_self->setFont(boundedFont(font));
    fontChanged();
}

void DesignObject::setFontColor(TColor color)
{
    m_fontColor = color;
    colorsChanged();
}

void DesignObject::colorsChanged()
{
    QPalette pal = m_self->palette();
    const QColor back = toQColor(m_color);
    const QColor text = toQColor(m_fontColor);
    pal.setColor(QPalette::Window, back);
    // The background goes to the window, base and button roles, and the text colour to their three
    // text roles, so either colour holds whichever role the widget's kind paints with.
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Button, back);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    m_self->setPalette(pal);
    m_self->update();
}

DesignObject *asDesignObject(QObject *object)
{
    return dynamic_cast<DesignObject *>(object);
}

QStringList *scriptListByName(QObject *object, const char *propertyName)
{
    DesignObject *d = asDesignObject(object);
    // Both tests are needed: the class must publish the property, and the name must be one of the
    // script lists. The result points into the object's own array and lasts as long as the object.
    if (!d || object->metaObject()->indexOfProperty(propertyName) < 0)
        return nullptr;
    for (int i = 0; i < ScriptEventCount; ++i)
        if (qstrcmp(scriptEventName(ScriptEvent(i)), propertyName) == 0)
            return &d->scriptList(ScriptEvent(i));
    return nullptr;
}

} // namespace vrl

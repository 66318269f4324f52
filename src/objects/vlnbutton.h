/*
 * Declares two design-time buttons, a push button and a speed button, that each hold a caption
 * plus a GlyphButtonLook with glyph, layout and word wrap. Their setters for visible values store
 * the value and call update(), so the next paintEvent draws with it. The speed button keeps Flat
 * in the tool button's own auto-raise state instead of a field.
 */
#pragma once
// TVLNButton (push button) and TVLNBtn (speed button): a caption and an optional glyph that
// ResFile loads from any picture file, placed by Layout.
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "objects/designobject.h"

namespace vrl {

// Glyph and caption of a button, drawn as the class library's buttons place them.
struct GlyphButtonLook {
    // Empty when no glyph is set; the owning button's getGlyph and putGlyph read and replace it
    // whole.
    QPixmap glyph;
    vcl::TButtonLayout layout = vcl::blGlyphLeft;
    bool wordWrap = false;

    // Loads ResFile: a missing file clears the glyph, an unreadable one throws EInvalidGraphic.
    void loadGlyph(const QString &path);
    // The caption and text colour come from the caller, since the look holds no text; pressed lets
    // the drawing differ while the button is down.
    void paint(QWidget *button, const QString &caption, const QColor &textColor, bool pressed) const;
};

// The push button keeps a ModalResult beside the shared look, and its caption takes part in the
// design object's caption handling.
class TVLNButton : public QPushButton, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QString, Caption)
    VRL_PROP(QFont, Font)
    VRL_PROP(vrl::vcl::TButtonLayout, Layout)
    VRL_PROP(bool, WordWrap)
    VRL_PROP(int, ModalResult)
    VRL_PROP(QPixmap, Glyph)
    VRL_BASIC_LISTS VRL_LIST(CodeKey) VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(QString, PicFile)
    VRL_PROP(QString, ResFile)
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNButton(QWidget *parent = nullptr);

    QString getCaption() const { return m_caption; }
    // The caption is drawn by paintEvent rather than by QPushButton's own text, so changing it
    // only needs a repaint.
    void putCaption(const QString &v) { m_caption = v; update(); }
    vcl::TButtonLayout getLayout() const { return m_look.layout; }
    void putLayout(vcl::TButtonLayout v) { m_look.layout = v; update(); }
    bool getWordWrap() const { return m_look.wordWrap; }
    void putWordWrap(bool v) { m_look.wordWrap = v; update(); }
    int getModalResult() const { return m_modalResult; }
    // Stored only; it is not drawn, so no repaint follows.
    void putModalResult(int v) { m_modalResult = v; }
    QPixmap getGlyph() const { return m_look.glyph; }
    void putGlyph(const QPixmap &v) { m_look.glyph = v; update(); }
    void putResFile(const QString &path) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Together with captionText and setCaptionText, this lets the shared design code read and
    // write the caption through putCaption.
    bool captionFollowsName() const override { return true; }
    QString captionText() const override { return m_caption; }
    void setCaptionText(const QString &t) override { putCaption(t); }

private:
    QString m_caption;
    GlyphButtonLook m_look;
    int m_modalResult = 0;
};

// The speed button has no word wrap or modal result; it adds Flat and FixMove.
class TVLNBtn : public QToolButton, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QString, Caption)
    VRL_PROP(QFont, Font)
    VRL_PROP(vrl::vcl::TButtonLayout, Layout)
    VRL_PROP(bool, Flat)
    VRL_PROP(QPixmap, Glyph)
    VRL_BASIC_LISTS VRL_LIST(CodeKey) VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(QString, PicFile)
    VRL_PROP(QString, ResFile)
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix) VRL_PROP(bool, FixMove)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNBtn(QWidget *parent = nullptr);

    QString getCaption() const { return m_caption; }
    void putCaption(const QString &v) { m_caption = v; update(); }
    vcl::TButtonLayout getLayout() const { return m_look.layout; }
    void putLayout(vcl::TButtonLayout v) { m_look.layout = v; update(); }
    // Flat is QToolButton's autoRaise, so the value lives in the base widget and not in a field.
    bool getFlat() const { return autoRaise(); }
    void putFlat(bool v) { setAutoRaise(v); }
    QPixmap getGlyph() const { return m_look.glyph; }
    void putGlyph(const QPixmap &v) { m_look.glyph = v; update(); }
    void putResFile(const QString &path) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    GlyphButtonLook m_look;
};

} // namespace vrl

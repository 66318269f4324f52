#pragma once
// TKLVEditBtn: the compound field of the inspector, the action dialogs and the settings
// dialogs, a one-line edit with a 17-pixel button at its right. The button only reports the
// click here; TKLVEditColor, TKLVEditText and TKLVEditFiles attach their choosers to it.
//
// The control is 130 pixels wide by default and always exactly as high as its edit. Setting
// a property from code never fires a signal; the signals report the user's actions only.
// Properties are Qt properties under their class-library names (Text, Caption, Font, ...),
// so that dialogs can read and set them by name.
#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

#include "platform/colors.h"

class QLineEdit;
class QToolButton;

namespace vrl {

class TKLVEditBtn : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ getText WRITE putText)
    Q_PROPERTY(QString Caption READ getCaption WRITE putCaption)
    Q_PROPERTY(QFont Font READ getFont WRITE putFont)
    Q_PROPERTY(int FontColor READ getFontColor WRITE putFontColor)
    Q_PROPERTY(int Color READ getColor WRITE putColor)
    Q_PROPERTY(bool ReadOnly READ getReadOnly WRITE putReadOnly)
    Q_PROPERTY(bool Enabled READ getEnabled WRITE putEnabled)
    Q_PROPERTY(QCursor Cursor READ getCursor WRITE putCursor)
    Q_PROPERTY(QCursor CursorBtn READ getCursorBtn WRITE putCursorBtn)
    Q_PROPERTY(QPixmap Glyph READ getGlyph WRITE putGlyph)
    Q_PROPERTY(bool Flat READ getFlat WRITE putFlat)

public:
    static constexpr int ButtonWidth = 17;
    static constexpr int DefaultWidth = 130;

    explicit TKLVEditBtn(QWidget *parent = nullptr);

    // The two children, for what the properties do not cover (an event filter on the edit,
    // a validator, a tool tip).
    QLineEdit *edit() const { return m_edit; }
    QToolButton *button() const { return m_button; }

    // The edit's text.
    QString getText() const;
    virtual void putText(const QString &text);
    // The button's caption (forms use "...").
    QString getCaption() const;
    void putCaption(const QString &caption);
    // The edit's font; the control keeps its height to the edit's.
    QFont getFont() const;
    void putFont(const QFont &font);
    // The edit's text colour and background colour (class-library colour values).
    TColor getFontColor() const { return m_fontColor; }
    void putFontColor(TColor color);
    TColor getColor() const { return m_color; }
    void putColor(TColor color);
    bool getReadOnly() const;
    void putReadOnly(bool readOnly);
    // Read from the edit, written to both children.
    bool getEnabled() const;
    void putEnabled(bool enabled);
    // The edit's cursor and the button's (pointing hand by default).
    QCursor getCursor() const;
    void putCursor(const QCursor &cursor);
    QCursor getCursorBtn() const;
    void putCursorBtn(const QCursor &cursor);
    QPixmap getGlyph() const { return m_glyph; }
    void putGlyph(const QPixmap &glyph);
    bool getFlat() const;
    void putFlat(bool flat);

    // Called from a buttonClicked handler: the control's own action (its chooser) does not
    // run this time (the class library's silent abort of the click).
    void abortButtonClick() { m_clickAborted = true; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // OnButtonClick: the user pressed the button (before the chooser opens).
    void buttonClicked();
    // OnKeyPress, OnKeyDown, OnKeyUp of the edit. Keys are Qt::Key codes.
    void keyPressed(QChar key);
    void keyDown(int key, Qt::KeyboardModifiers shift);
    void keyUp(int key, Qt::KeyboardModifiers shift);

protected:
    // The four operations that descendants extend; each override calls this class's first.
    // ButtonClick fires buttonClicked; a descendant stops when clickAborted() is then true.
    virtual void ButtonClick();
    // A key or character set to 0 by an override is swallowed.
    virtual void EditKeyPress(QChar &key);
    virtual void EditKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void EditKeyUp(int &key, Qt::KeyboardModifiers shift);

    bool clickAborted() const { return m_clickAborted; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
    void applyColors();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    QPixmap m_glyph;
    TColor m_color = clWindow;
    TColor m_fontColor = clWindowText;
    bool m_clickAborted = false;
};

} // namespace vrl

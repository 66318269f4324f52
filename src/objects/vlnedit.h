#pragma once
// TVLNEdit: a one-line text edit with thirteen input filters, applied to every typed character
// and again to the whole text by a 100 ms re-filter timer.
#include <QLineEdit>

#include "objects/designobject.h"

namespace vrl {

class TVLNEdit : public QLineEdit, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QFont, Font)
    VRL_PROP(int, Color)
    VRL_PROP(vrl::vcl::TEditCharCase, CharCase)
    VRL_PROP(int, MaxLength)
    VRL_PROP(bool, ReadOnly)
    VRL_PROP(bool, AutoSize)
    VRL_PROP(QString, PasswordChar)
    VRL_PROP(int, Filter)
    VRL_PROP(QString, Text)
    VRL_BASIC_LISTS VRL_LIST(CodeKey) VRL_LIST(CodeDbClick) VRL_LIST(CodeChange) VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNEdit(QWidget *parent = nullptr);
    ~TVLNEdit() override;

    vcl::TEditCharCase getCharCase() const { return m_charCase; }
    void putCharCase(vcl::TEditCharCase v);
    int getMaxLength() const { return maxLength(); }
    void putMaxLength(int v) { setMaxLength(v <= 0 ? 32767 : v); }
    bool getReadOnly() const { return isReadOnly(); }
    void putReadOnly(bool v) { setReadOnly(v); }
    bool getAutoSize() const { return m_autoSize; }
    void putAutoSize(bool v);
    QString getPasswordChar() const { return m_passwordChar; }
    void putPasswordChar(const QString &v);
    // 0..255 as stored; values above 12 filter nothing.
    int getFilter() const { return m_filter; }
    void putFilter(int v) { m_filter = v & 0xFF; }
    QString getText() const { return text(); }
    void putText(const QString &v) { setText(v); }

    // The rule of one typed character; c is the character code (8 Backspace, 13 Enter).
    static bool acceptsTypedChar(int filter, QChar c, const QString &text, int position, QChar separator);
    // The text rebuilt from the characters that the filter keeps.
    static QString refilteredText(int filter, const QString &text, QChar separator);
    // ',' when "2,2" is a number in the current locale, else '.'.
    static QChar decimalSeparator();

    // One run of the re-filter timer.
    void refilter();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool captionFollowsName() const override { return true; }
    QString captionText() const override { return text(); }
    void setCaptionText(const QString &t) override { setText(t); }
    void fontChanged() override;

private:
    void applyCharCase();

    int m_filter = 0;
    bool m_autoSize = true;
    vcl::TEditCharCase m_charCase = vcl::ecNormal;
    QString m_passwordChar;
    QTimer *m_refilterTimer;
    class MaskStyle;
    MaskStyle *m_maskStyle;
};

} // namespace vrl

#pragma once
// TVLNMemo: a rich-text memo whose FileName (also ResFile) loads a rich-text or plain-text file.
#include <QTextEdit>

#include "objects/designobject.h"

namespace vrl {

class TVLNMemo : public QTextEdit, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QFont, Font)
    VRL_PROP(int, Color)
    VRL_PROP(bool, ReadOnly)
    VRL_PROP(bool, WordWrap)
    VRL_PROP(vrl::vcl::TScrollStyle, ScrollBars)
    VRL_PROP(int, MaxLength)
    Q_PROPERTY(QStringList Lines READ getLines WRITE putLines STORED false)
    Q_PROPERTY(QString Text READ getText WRITE putText STORED false)
    VRL_PROP_ALIAS(QString, FileName)
    VRL_PROP(QString, ResFile)
    VRL_LIST(CodeCreate) VRL_LIST(CodeStay) VRL_LIST(CodeDestroy) VRL_LIST(CodeKey)
    VRL_LIST(CodeDbClick) VRL_LIST(CodeChange) VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(QString, PicFile)
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNMemo(QWidget *parent = nullptr);

    bool getReadOnly() const { return isReadOnly(); }
    void putReadOnly(bool v) { setReadOnly(v); }
    bool getWordWrap() const { return lineWrapMode() != NoWrap; }
    void putWordWrap(bool v) { setLineWrapMode(v ? WidgetWidth : NoWrap); }
    vcl::TScrollStyle getScrollBars() const { return m_scrollBars; }
    void putScrollBars(vcl::TScrollStyle v);
    int getMaxLength() const { return m_maxLength; }
    void putMaxLength(int v) { m_maxLength = v; }
    QStringList getLines() const;
    void putLines(const QStringList &lines);
    QString getText() const;
    void putText(const QString &text);
    QString getFileName() const { return m_resFile; }
    void putFileName(const QString &path);
    void putResFile(const QString &path) override { putFileName(path); }

    // The memo's content as rich text, and back (EReadError for broken rich text).
    QByteArray richText() const;
    void setRichText(const QByteArray &data);
    // Rich text is shown formatted, anything else as Windows-1251 plain text.
    void loadContent(const QByteArray &data);
    // Writes the content as a rich-text file (EFCreateError on failure).
    void saveRichText(const QString &path) const;

    void writeExtraState(QDataStream &out) const override;
    void readExtraState(QDataStream &in) override;

protected:
    bool captionFollowsName() const override { return true; }
    QString captionText() const override { return getText(); }
    void setCaptionText(const QString &t) override { putText(t); }
    void fontChanged() override;

private:
    vcl::TScrollStyle m_scrollBars = vcl::ssNone;
    int m_maxLength = 0;
};

// Collapses every doubled backslash to one, repeatedly.
QString collapseBackslashes(QString path);
// A path as the objects store it ("\" or "/") turned into a path of this system.
QString objectFilePath(const QString &path);

} // namespace vrl

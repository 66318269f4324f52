#pragma once
// TVLNBrowser: the designer's labelled placeholder for the web browser of the built program.
#include <QLabel>

#include "objects/designobject.h"

namespace vrl {

class TVLNBrowser : public QLabel, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QString, Caption)
    VRL_PROP(QFont, Font)
    VRL_PROP(int, Color)
    VRL_PROP(QString, Url)
    VRL_PROP(bool, Silent)
    VRL_PROP(QString, ResFile)
    VRL_PROP(QString, MusicDown)
    VRL_PROP(bool, AVisible)
    VRL_PROP(bool, Fix)

public:
    // The placeholder's ground: a dark grey under the white caption.
    static constexpr TColor kPlaceholderColor = 0x505050;

    explicit TVLNBrowser(QWidget *parent = nullptr);

    QString getCaption() const { return text(); }
    void putCaption(const QString &v) { setText(v); }
    QString getUrl() const { return m_url; }
    void putUrl(const QString &v) { m_url = v; }
    bool getSilent() const { return m_silent; }
    void putSilent(bool v) { m_silent = v; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_url;
    bool m_silent = false;
};

} // namespace vrl

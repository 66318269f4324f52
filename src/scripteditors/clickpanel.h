#pragma once
// A raised panel with a centred caption that acts on a click, as the pickers' "$This" and
// "$Self" panels do (pointing-hand cursor).
#include <QLabel>

namespace vrl {

class ClickPanel : public QLabel {
    Q_OBJECT
public:
    ClickPanel(const QString &caption, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace vrl

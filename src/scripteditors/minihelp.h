#pragma once
// Td_MiniHelp (instance d_MiniHelp, "Описание..."): the help window of the action dialogs,
// showing a command's HTML page. Help pages come with action packages, so the browser runs no
// scripts and loads nothing but local files; a link to the web opens in the desktop's browser
// only when the user clicks it.
#include <QDialog>
#include <QPointer>
#include <QTextBrowser>

class QLabel;
class QPushButton;
class QWidget;

namespace vrl {

// WB: QTextBrowser (which has no script engine) limited to local files.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    // Local files (the page's own pictures and style sheets) and nothing else.
    QVariant loadResource(int type, const QUrl &name) override;
    // A click on a link: another local page opens here, anything else on the desktop.
    void followLink(const QUrl &url);
};

class Td_MiniHelp : public QDialog {
    Q_OBJECT
public:
    explicit Td_MiniHelp(QWidget *parent = nullptr);

    // Navigates WB to the page file (doubled separators collapsed).
    void Navigate(const QString &pageFile);

    QWidget *Panel1;       // the top panel, 33 high
    QLabel *Label1;        // "Справка по командам:"
    QPushButton *b_Close;  // "Закрыть"
    HelpBrowser *WB;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// The help window of this run (made at start-up).
inline QPointer<Td_MiniHelp> d_MiniHelp;

} // namespace vrl

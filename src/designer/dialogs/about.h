#pragma once
// TAbout, the about box: the credits scroll upward through the paint box PB, one pixel every
// 30 ms, and start again below it once the last line has left it. Tag 1989: not translated.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace vrl {

// The 14 credit lines; all but the first 29 characters wide.
QStringList AboutCredits();

class TAboutCredits : public QWidget {
    Q_OBJECT
public:
    explicit TAboutCredits(QWidget *parent = nullptr);
    int Offset = 0;
    // Text height of a credit line in the credits' font.
    int lineHeight() const;
    QFont creditsFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget *parent = nullptr);

    void FormCreate();
    void Timer1Timer();
    void Label4Click();   // mail to the support address
    void Label6Click();   // the web site
    // The offset the scrolling starts from and returns to.
    int startOffset() const;

    QLabel *Image1, *Label3, *Label4, *Label5, *Label6;
    TAboutCredits *PB;
    QPushButton *BitBtn1;
    QTimer *Timer1;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

inline QPointer<TAbout> About;

} // namespace vrl

#pragma once
// Td_DayTip, the tip of the day: one line of Language/<LanguageName>/Tips.lst at a time, the
// first chosen at random, then each next one, wrapping at the end. Its check box is the start
// option [main] tips of config.ini.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace vrl {

class Td_DayTip : public QDialog {
    Q_OBJECT
public:
    explicit Td_DayTip(QWidget *parent = nullptr);

    // Handlers.
    void FormCreate();
    void FormActivate();
    void BitBtn2Click();
    void BitBtn1Click();

    QStringList Tips;
    int TipIndex = -1;   // -1 until the first tip of this run

    QLabel *Image1, *Label1, *Label2;   // picture, heading, the tip
    QCheckBox *CheckBox1;               // "Показывать при старте"
    QPushButton *BitBtn1, *BitBtn2;     // OK, next

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showTip();
};

inline QPointer<Td_DayTip> d_DayTip;

} // namespace vrl

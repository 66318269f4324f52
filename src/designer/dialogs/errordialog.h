#pragma once
// Td_Excaption, the error dialog of unhandled exceptions: quit, save and quit, continue, or
// write a report. Quitting ends the process at once, without the orderly exit.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cstdlib>
#include <functional>

namespace vrl {

// Ends the process at once; tests put something else here.
inline std::function<void()> HaltProcess = [] { std::_Exit(0); };

class Td_Excaption : public QDialog {
    Q_OBJECT
public:
    explicit Td_Excaption(QWidget *parent = nullptr);

    // The exception's message, shown modally; while the dialog is open a further error only
    // replaces the message.
    void ShowError(const QString &message);

    // Handlers.
    void BitBtn1Click();   // quit: the crash marker deleted, then the process ends
    void BitBtn2Click();   // save as, and quit once the save was confirmed
    void BitBtn3Click();   // continue
    void BitBtn4Click();   // the report dialog, then back here

    QLabel *Label1, *Exc_Lab, *Label2;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;
};

inline QPointer<Td_Excaption> d_Excaption;

} // namespace vrl

#pragma once
// The keyboard state of the running program as a Windows thread keeps it: which virtual keys
// (mouse buttons included) are down, in Windows' virtual-key codes. It is followed from the Qt
// key and mouse events that reach the program, so it holds what the program itself has seen: a
// key goes down when its press arrives and up when its release arrives (before the release's own
// scripts run, as on Windows); a key released while the program was not active is forgotten
// when it loses activation.
#include <QObject>

#include <bitset>

class QKeyEvent;

namespace vrl::script {

// The Windows virtual-key code of a key event, 0 when the key has none. Keys are taken by what
// they mean (Qt's key); a key Qt cannot name in Latin terms (a letter of another layout) by its
// place on the keyboard, where the platform gives X key codes.
int windowsVirtualKey(const QKeyEvent &event);

class KeyboardState : public QObject {
public:
    // Follows the events of the whole application (when there is one).
    explicit KeyboardState(QObject *parent = nullptr);
    ~KeyboardState() override;

    // The lowest virtual-key code from 1 to 254 that is down, 0 when none.
    int lowestDown() const;
    // Every key and button up, as when the program is left.
    void releaseAll() { m_down.reset(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::bitset<256> m_down;
};

} // namespace vrl::script

/*
 * Keeps one down/up bit per Windows virtual-key code, fed by an application-wide event filter. Key
 * events go through windowsVirtualKey, which tries the number pad, then letters and digits, then
 * function keys, then a fixed table of Qt keys, and last, on non-Darwin Unix platforms, the key's
 * place on the keyboard. Mouse events copy the current button mask into codes 1, 2, 4, 5 and 6.
 * Losing activation clears every bit, and lowestDown reports the lowest set one.
 */
#include "scriptqt/keyboardstate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <iterator>
#include <string>
#include <unordered_map>

namespace vrl::script {

namespace {

// Qt's keys with the Windows virtual key of the same meaning. Letters and digits are the
// same codes in both and need no row.
const std::unordered_map<int, int> &keyTable()
{
    // Built on the first call and shared after that. Several Qt keys share one code where they
    // come from the same key, such as Tab and Backtab, or a punctuation key and its Shift form.
    static const std::unordered_map<int, int> table{
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18}, {Qt::Key_AltGr, 18}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35}, {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38},
        {Qt::Key_Right, 39}, {Qt::Key_Down, 40}, {Qt::Key_Select, 41}, {Qt::Key_Printer, 42},
        {Qt::Key_Execute, 43}, {Qt::Key_Print, 44}, {Qt::Key_SysReq, 44}, {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46}, {Qt::Key_Help, 47}, {Qt::Key_Meta, 91}, {Qt::Key_Super_L, 91},
        {Qt::Key_Super_R, 92}, {Qt::Key_Menu, 93}, {Qt::Key_Sleep, 95}, {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145}, {Qt::Key_Back, 166}, {Qt::Key_Forward, 167}, {Qt::Key_Refresh, 168},
        {Qt::Key_Stop, 169}, {Qt::Key_Search, 170}, {Qt::Key_Favorites, 171}, {Qt::Key_HomePage, 172},
        {Qt::Key_VolumeMute, 173}, {Qt::Key_VolumeDown, 174}, {Qt::Key_VolumeUp, 175},
        {Qt::Key_MediaNext, 176}, {Qt::Key_MediaPrevious, 177}, {Qt::Key_MediaStop, 178},
        {Qt::Key_MediaPlay, 179}, {Qt::Key_MediaPause, 179}, {Qt::Key_MediaTogglePlayPause, 179},
        // The punctuation keys of the US layout, also with Shift held.
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
        {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222},
        // The digits with Shift held.
        {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
    };
    return table;
}

// The number pad: its digits and operators have keys of their own.
int keypadKey(int key)
{
    // Key_0 to Key_9 give 96 to 105 in order: Key_7 on the pad gives 96 + 7 = 103.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: case Qt::Key_Comma: case Qt::Key_Delete: return 110;
    case Qt::Key_Slash: return 111;
    // Zero means the key has no pad code, and windowsVirtualKey goes on to its other rules.
    default: return 0;
    }
}

// X key codes (the kernel's key codes plus 8) of the letter, digit and punctuation keys, with
// the virtual key Windows gives the key at that place.
int keyAtPlace(quint32 xKeyCode)
{
    // Each row gives, left to right, the virtual keys of consecutive X key codes, starting at that
    // row's entry in firstCode.
    static const char rows[][14] = {
        "1234567890\xbd\xbb",   // codes 10..21
        "QWERTYUIOP\xdb\xdd",   // 24..35
        "ASDFGHJKL\xba\xde\xc0", // 38..49
        "\xdcZXCVBNM\xbc\xbe\xbf", // 51..61
    };
    static const quint32 firstCode[] = {10, 24, 38, 51};
    for (size_t row = 0; row < std::size(firstCode); ++row) {
        const size_t length = std::char_traits<char>::length(rows[row]);
        // Example: code 26 falls in the second row (24 up to 24 + 12, exclusive) at index 2, which
        // gives 'E' as 69. Code 22 fits no row and gives 0.
        if (xKeyCode >= firstCode[row] && xKeyCode < firstCode[row] + length)
            return static_cast<unsigned char>(rows[row][xKeyCode - firstCode[row]]);
    }
    return 0;
}

} // namespace

int windowsVirtualKey(const QKeyEvent &event)
{
    const int key = event.key();
    // The pad is tried first because its plus, minus, asterisk, period and slash also appear in
    // keyTable with the main keyboard's codes. Without KeypadModifier, the main codes apply.
    if (event.modifiers().testFlag(Qt::KeypadModifier))
        if (const int pad = keypadKey(key))
            return pad;
    // Qt's letter and digit keys have the values of the uppercase ASCII letters and digits, which
    // are also their virtual keys.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // F1 to F24 are consecutive in both schemes: Key_F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    if (const auto found = keyTable().find(key); found != keyTable().end())
        return found->second;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Reached only for keys that none of the rules above names. Here the native scan code is the X
    // key code. On other platforms such keys give 0.
    return keyAtPlace(event.nativeScanCode());
#else
    return 0;
#endif
}

KeyboardState::KeyboardState(QObject *parent) : QObject(parent)
{
    // The filter is installed only here, so an object made before the application exists never
    // sees events.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

KeyboardState::~KeyboardState()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

int KeyboardState::lowestDown() const
{
    // Codes 0 and 255 are never reported. With the left button (1) and A (65) both down, the
    // result is 1.
    for (int code = 1; code <= 254; ++code)
        if (m_down.test(size_t(code)))
            return code;
    return 0;
}

bool KeyboardState::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key held down repeats its press (and, under X, a release): it stays down.
        if (event->type() == QEvent::KeyRelease && key->isAutoRepeat())
            break;
        // A key with no code (0) leaves the bits as they are. A press sets the bit and a release
        // clears it.
        if (const int code = windowsVirtualKey(*key))
            m_down.set(size_t(code), event->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // The event carries every button that is down after it.
        const Qt::MouseButtons buttons = static_cast<QMouseEvent *>(event)->buttons();
        // Buttons that were released clear their bit as well, because the whole mask is copied on
        // press, release and double-click alike.
        m_down.set(1, buttons.testFlag(Qt::LeftButton));
        m_down.set(2, buttons.testFlag(Qt::RightButton));
        m_down.set(4, buttons.testFlag(Qt::MiddleButton));
        m_down.set(5, buttons.testFlag(Qt::BackButton));
        m_down.set(6, buttons.testFlag(Qt::ForwardButton));
        break;
    }
    // Releases made while another program has focus never arrive, so every bit is cleared rather
    // than left stuck down.
    case QEvent::ApplicationDeactivate:
        releaseAll();
        break;
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive)
            releaseAll();
        break;
    default:
        break;
    }
    // Always false: the filter only watches, so every event still reaches its receiver.
    return false;
}

} // namespace vrl::script

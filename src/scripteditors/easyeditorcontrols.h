#pragma once
// The event editor's buttons and row-menu items in one table: each control's object name
// (the translation key), what it does, where it sits and its hint. The editor builds its
// controls from this table and dispatches every click through it.
#include <QString>

#include <span>

namespace vrl {

enum class EasyAction {
    Dialog,      // the action dialog "f_" + the name after its first "_" (b_CallDlg)
    FixedLine,   // `text` is the line (and the button's help keyword)
    ObjectLine,  // the object picker's name followed by the suffix `text`
    KeyMenu,     // pops up the key menu; a key opens f_OnKeyUp on "OnKeyUp(<key>)"
    ModuleItem,  // the module navigator e_DllModuls; the command or function picked there
    Command,     // an editing command of the list
};

enum class EasyCommand { None, Edit, Delete, Copy, Cut, Paste, Up, Down, CodeEditor, OtherActions, Ok, Cancel };

// Where a control lives.
inline constexpr int kBesideList = -1;   // the strip between the pages and the list, OK, Cancel
inline constexpr int kRowMenu = -2;      // PopupMenu1, the rows' pop-up menu

struct EasyControl {
    const char *name;
    EasyAction action;
    int page;                 // page of PageControl2 (0..5), kBesideList or kRowMenu
    const char *text;         // FixedLine: the line; ObjectLine: the suffix; Dialog: the
                              // CommandText the dialog starts on; Command: the caption
    const char *hint;
    EasyCommand command = EasyCommand::None;
    const char *shortcut = nullptr;   // row menu: the key that also works in the list
};

// Every control of the table in layout order.
std::span<const EasyControl> EasyControls();
// The table's entry of that object name (exact spelling); nullptr when none.
const EasyControl *FindEasyControl(const QString &name);

// Captions of PageControl2's pages, in page order.
std::span<const char *const> EasyPageCaptions();

// The key menu: a key's caption and its hint, the key's constant name that goes into
// "OnKeyUp(...)". `other` items (under "Другие ->") do nothing.
struct EasyKey {
    const char *caption;
    const char *hint;
    bool other = false;
};
std::span<const EasyKey> EasyKeys();

// The dialog a button opens: "f_" followed by the part of its name after the first "_", or
// by the whole name when it has none (b_CopyFile: f_CopyFile, b2_Speed: f_Speed,
// SpeedButton11: f_SpeedButton11).
QString DialogOfButton(const QString &buttonName);

} // namespace vrl

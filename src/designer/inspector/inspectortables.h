#pragma once
// The property inspector as data: one table per class panel (control name, kind, caption,
// choices, up-down range), the fixed choice lists, the properties each class refreshes, the
// twelve event panels and the lists of the form settings panel. The builder makes the
// controls from these tables and the refresh reads the same ones.
//
// A control's name is a prefix, "_" and the property it serves; the prefix only groups the
// controls (lab2_ShadowBlur and txt_ShadowBlur both serve ShadowBlur).
#include <QString>

#include <span>

namespace vrl::inspector {

// How a control takes its value (one handler each).
enum class Kind {
    CheckBox,    // its tick state, on the user's toggle
    NumberEdit,  // its text, when that is a whole number (key press, key up)
    UpDown,      // its position (click for the shadow pair, else mouse up)
    Choice,      // the chosen entry's text (an enumeration value's name)
    IndexChoice, // the chosen entry's index
    TextField,   // the text chosen in the text editor or typed
    FileField,   // the path chosen in the resource menu
    PictureField,// read-only: the picture chosen in the picture viewer; shows its kind
    UrlField,    // a resource field that is also typed into
    ColorField,  // the colour chosen or typed
    ColorSwatch, // the colour chosen in the palette
};

// Where a choice list's entries come from: the table, or the shape painter at start.
enum class Entries { Fixed, ShapeKinds, FillDirections };

struct Control {
    const char *name;
    Kind kind;
    const char *caption; // UTF-8
    std::span<const char *const> entries = {};
    Entries source = Entries::Fixed;
    // Up-downs: the number edit they step and their range.
    const char *associate = nullptr;
    int min = 0, max = 0;
    // The shadow pair: the number edit pushes on mouse up too, the up-down on its click.
    bool shadow = false;
};

struct Panel {
    const char *name;      // "p_" and the class
    const char *className;
    std::span<const Control> controls;
};

// The fourteen class panels in palette order.
std::span<const Panel> panels();
// The check box of the events page.
const Control &handCursorControl();

// The properties refilled when an object of the class becomes current, in order; empty for a
// class without a row.
std::span<const char *const> refreshedProperties(const QString &className);

struct EventPanel {
    const char *panel;    // "e_" and the event
    const char *edit;     // "edt_" and the event
    const char *button;   // "btn_" and the event
    const char *property; // the object's list property
    const char *label;    // what the edit shows (UTF-8)
};
// The twelve event panels in the order the refresh visits them.
std::span<const EventPanel> eventPanels();

// Lists of the form settings panel: window type (ComboBox1), start position (ComboBox2),
// opening animation (ComboBox3).
std::span<const char *const> windowTypes();
std::span<const char *const> startPositions();
std::span<const char *const> openingAnimations();

// The property a control serves: its name after the first "_" (empty without one).
QString propertyOfControl(const QString &controlName);

} // namespace vrl::inspector

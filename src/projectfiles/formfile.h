#pragma once
// The vocabulary of the form files (.vnf design copy, .vnb build copy): sections, keys,
// defaults and the text encodings of values. Both copies have the same sections and keys;
// the runtime module reads the build copy, so every name and encoding here is binding.
#include "platform/colors.h"

#include <QLatin1StringView>
#include <QtCore/qnamespace.h>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vrl {

class TVirtualIniFile;

namespace formfile {

// ---- Files and sections -------------------------------------------------------------------
inline constexpr QLatin1StringView kDesignExt{".vnf"};
inline constexpr QLatin1StringView kBuildExt{".vnb"};

inline constexpr QLatin1StringView kMainSection{"main"};
inline constexpr QLatin1StringView kZOrderSection{"zindex"};
inline constexpr QLatin1StringView kObjectSectionPrefix{"obj_"};
// "obj_" followed by the object's number (1 for the first object).
QString objectSection(int number);

// The number of objects a reader takes from a store: obj_count of main (default 0), but no
// more than the highest obj_ section present, whatever obj_count claims.
int objectCount(const TVirtualIniFile &store);
// Why the bytes of a form file are no form ("" when they are one): a zero byte (no text), or
// no section main (every form file the designer writes has one).
QString formFileFault(const QByteArray &bytes);
// "Файл "<path>" не является файлом формы: <fault>."
QString notAFormMessage(const QString &path, const QString &fault);

// A complete save never writes object sections beyond this number, nor erases any.
inline constexpr int kLastObjectSection = 4999;

// ---- Section main (FormSettings) ----------------------------------------------------------
namespace key {
inline constexpr QLatin1StringView caption{"caption"}, color{"color"}, w{"w"}, h{"h"}, left{"left"},
    top{"top"}, transparent{"transparent"}, transparent_color{"transparent_color"},
    alpha_blend{"alpha_blend"}, ws{"ws"}, fr{"fr"}, ver{"ver"}, animation{"animation"},
    window{"window"}, auto_size{"auto_size"}, auto_scroll{"auto_scroll"}, move{"move"},
    i_sys{"i_sys"}, i_min{"i_min"}, i_max{"i_max"}, err{"err"}, Snap{"Snap"}, SnapValue{"SnapValue"},
    SkinFull{"SkinFull"}, SkinFont{"SkinFont"}, SkinColor{"SkinColor"}, DoubleBuffer{"DoubleBuffer"},
    obj_count{"obj_count"};
} // namespace key

// Start position of the window (key ws).
enum class StartPosition {
    ScreenCenter = 0,   // "Центр"
    Default = 1,        // "Начало"
    TopCenter = 2,
    BottomCenter = 3,
    LeftCenter = 4,
    RightCenter = 5,
    BottomLeft = 6,
    TopLeft = 7,
    BottomRight = 8,
    TopRight = 9,
    Designed = 10,      // "Редакторская": left and top as stored
};

// Window type (key window).
enum class WindowType {
    None = 0,       // "Без ободков"
    Standard = 1,   // "Стандарт"
    Sizeable = 2,   // "Размерный"
    Dialog = 3,     // "Диалоговый"
    ToolWindow = 4, // "Мини-Окно"
};

// Opening animation (key animation).
enum class Animation {
    None = 0,
    FadeIn = 1,
    Unroll = 2,
    FromLeft = 3,
    FromRight = 4,
    FromTop = 5,
    FromBottom = 6,
    FromTopRight = 7,
    FromTopLeft = 8,
    FromBottomRight = 9,
    FromBottomLeft = 10,
};

// "Project from " followed by the maker's web-site name: the caption a form without one gets.
inline constexpr QLatin1StringView kDefaultCaptionPrefix{"Project from "};

// The record of a form's section main, fields named by their keys. The initial values are
// the reader's defaults for missing keys (the caption's is defaultCaption()).
struct FormSettings {
    QString caption;
    TColor color = 15987697;
    int w = 200;
    int h = 200;
    int left = 0;
    int top = 0;
    bool transparent = false;
    TColor transparent_color = 16777215;
    int alpha_blend = 255;
    int ws = int(StartPosition::ScreenCenter);
    bool fr = true; // always written as 1
    QString ver;
    int animation = int(Animation::None);
    int window = int(WindowType::Standard);
    // Written only while the window settings dialog exists (it does for the whole run).
    bool auto_size = false;
    bool auto_scroll = false;
    bool move = false;
    bool i_sys = true;
    bool i_min = true;
    bool i_max = false;
    bool err = false;
    bool Snap = false;
    QString SnapValue = QStringLiteral("10");
    bool SkinFull = true;
    bool SkinFont = false;
    bool SkinColor = true;
    bool DoubleBuffer = true;
    int obj_count = 0;

    static QString defaultCaption(const QString &makerSite) { return kDefaultCaptionPrefix + makerSite; }
};

// Reads section main, each missing key giving the field's default.
FormSettings readFormSettings(const TVirtualIniFile &store, const QString &makerSite);
// Writes the keys of section main in the order of a save, from caption to window and then,
// when withWindowDialog, auto_size to DoubleBuffer. obj_count is not written: the object
// pass writes it. The section is not erased first.
void writeFormSettings(TVirtualIniFile &store, const FormSettings &settings, bool withWindowDialog);

// ---- Object sections: common keys ---------------------------------------------------------
namespace key {
inline constexpr QLatin1StringView Name{"Name"}, Left{"Left"}, Top{"Top"}, Width{"Width"},
    Height{"Height"}, Anchors{"Anchors"}, Type{"Type"}, Visible{"Visible"}, Hand{"Hand"},
    Enabled{"Enabled"}, Cursor{"Cursor"}, mmove{"mmove"}, mdown{"mdown"};

// Class keys (which type writes which, and when: the table of the form-file writer).
inline constexpr QLatin1StringView Caption{"Caption"}, Font{"Font"}, Layout{"Layout"},
    WordWrap{"WordWrap"}, ModalResult{"ModalResult"}, ResFile{"ResFile"}, FixMove{"FixMove"},
    HotFColor{"HotFColor"}, DownFColor{"DownFColor"}, UrlStyle{"UrlStyle"}, BoldStyle{"BoldStyle"},
    AutoSize{"AutoSize"}, Alignment{"Alignment"}, Color{"Color"}, Transparent{"Transparent"},
    Center{"Center"}, Stretch{"Stretch"}, Proportional{"Proportional"}, Mozaic{"Mozaic"}, pic{"pic"},
    HotColorValue{"HotColorValue"}, DownColorValue{"DownColorValue"}, ShadowStyle{"ShadowStyle"},
    ShadowColor{"Shadow.Color"}, ShadowDistance{"Shadow.Distance"}, ShadowBlurCount{"Shadow.BlurCount"},
    BrushColor{"Brush.Color"}, Shape{"Shape"}, PenColor{"Pen.Color"}, PenWidth{"Pen.Width"},
    Gradient{"Gradient"}, GradientColor{"GradientColor"}, FillDirection{"FillDirection"}, Text{"Text"},
    Filter{"Filter"}, ReadOnly{"ReadOnly"}, CharCase{"CharCase"}, ItemIndex{"ItemIndex"},
    Sorted{"Sorted"}, MultiSelect{"MultiSelect"}, DropDownCount{"DropDownCount"},
    TextStyle{"TextStyle"}, AutoCloseUp{"AutoCloseUp"}, Min{"Min"}, Max{"Max"}, Position{"Position"},
    Smooth{"Smooth"}, Orientation{"Orientation"}, DragPosition{"DragPosition"},
    ScrollBars{"ScrollBars"}, TimerEnabled{"TimerEnabled"}, TimerInterval{"TimerInterval"},
    Silent{"Silent"};
} // namespace key

// Numbered lists: the items of list and combo boxes, and the stacking list of zindex.
inline constexpr QLatin1StringView kItemsPrefix{"i"};
inline constexpr QLatin1StringView kZOrderPrefix{"i"};
// A stacking entry "@" + name sends the object to the back; a plain name brings it to the front.
inline constexpr QChar kSendToBackMark{u'@'};

// Read defaults of class keys that are not 0, "" or false.
inline constexpr TColor kDefaultBackColor = 16777215;  // Color of lab, edt, lst, cmb, memo; shp Brush.Color
inline constexpr TColor kNoColor = clNone;             // lab HotColorValue, DownColorValue
inline constexpr int kDefaultItemIndex = -1;
inline constexpr int kDefaultDropDownCount = 8;
inline constexpr int kDefaultMax = 100;
inline constexpr QLatin1StringView kDefaultTimerInterval{"1000"};

// Glyph position of btn and knk (Layout).
enum class GlyphLayout { Left = 0, Right = 1, Top = 2, Bottom = 3 };
// Caption alignment of sknk and lab (Alignment).
enum class Alignment { Left = 0, Right = 1, Center = 2 };
// Vertical text position of lab (Layout).
enum class TextLayout { Top = 0, Center = 1, Bottom = 2 };
// Letter case of edt (CharCase).
enum class CharCase { Normal = 0, Upper = 1, Lower = 2 };
// prg (Orientation).
enum class Orientation { Horizontal = 0, Vertical = 1 };
// memo (ScrollBars).
enum class ScrollBars { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// ---- Type keys and classes ----------------------------------------------------------------
struct TypeClass {
    QLatin1StringView typeKey;
    QLatin1StringView className;
};
inline constexpr std::array<TypeClass, 14> kTypeClasses{{
    {QLatin1StringView("btn"), QLatin1StringView("TVLNButton")},
    {QLatin1StringView("knk"), QLatin1StringView("TVLNBtn")},
    {QLatin1StringView("sknk"), QLatin1StringView("TVLNSkinBtn")},
    {QLatin1StringView("vd"), QLatin1StringView("TVLNVideo")},
    {QLatin1StringView("lab"), QLatin1StringView("TVLNLabel")},
    {QLatin1StringView("pic"), QLatin1StringView("TVLNImage")},
    {QLatin1StringView("shp"), QLatin1StringView("TVLNShape")},
    {QLatin1StringView("edt"), QLatin1StringView("TVLNEdit")},
    {QLatin1StringView("lst"), QLatin1StringView("TVLNList")},
    {QLatin1StringView("cmb"), QLatin1StringView("TVLNCombo")},
    {QLatin1StringView("prg"), QLatin1StringView("TVLNProgress")},
    {QLatin1StringView("memo"), QLatin1StringView("TVLNMemo")},
    {QLatin1StringView("tim"), QLatin1StringView("TVLNTimer")},
    {QLatin1StringView("web"), QLatin1StringView("TVLNBrowser")},
}};
// Type keys of the format that no class of the designer has (a check box; an older label).
inline constexpr QLatin1StringView kCheckBoxTypeKey{"chk"};
inline constexpr QLatin1StringView kOldLabelTypeKey{"lab3d"};

// The class a type key names (type keys are matched exactly, as the reader compares them);
// "" for any other text.
QString classForTypeKey(const QString &typeKey);
// The type key of a class (exact name); "" for a class without one.
QString typeKeyForClass(const QString &className);

// ---- Event lists --------------------------------------------------------------------------
struct EventList {
    QLatin1StringView property;
    QChar prefix;
};
// In the order a save writes them: r, s, d, k, c, h, m, u, o, e, l, b.
inline constexpr std::array<EventList, 12> kEventLists{{
    {QLatin1StringView("CodeList"), u'r'},
    {QLatin1StringView("CodeStay"), u's'},
    {QLatin1StringView("CodeDestroy"), u'd'},
    {QLatin1StringView("CodeKey"), u'k'},
    {QLatin1StringView("CodeCreate"), u'c'},
    {QLatin1StringView("CodeChange"), u'h'},
    {QLatin1StringView("CodeMMove"), u'm'},
    {QLatin1StringView("CodeMUp"), u'u'},
    {QLatin1StringView("CodeMDown"), u'o'},
    {QLatin1StringView("CodeMEnter"), u'e'},
    {QLatin1StringView("CodeMLeave"), u'l'},
    {QLatin1StringView("CodeDbClick"), u'b'},
}};
// The prefix of an event-list property (exact name); a null QChar for any other name.
QChar eventListPrefix(const QString &property);

// ---- Value encodings ----------------------------------------------------------------------
// Colours are stored as the signed decimal text of the 32-bit colour value.
QString colorToText(TColor color);

// A font as stored: face, size in points, colour, styles. Conversion to a QFont belongs to
// the objects.
struct FontRecord {
    QString face = QStringLiteral("Verdana");
    int size = 10;
    TColor color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontRecord &) const = default;
};
// What a missing Font key stands for.
inline constexpr QLatin1StringView kDefaultFont{"Verdana,10,0"};
// "Arial,12,255,b,u": face, size, colour, then ",b" ",i" ",u" ",s" for the styles set.
QString fontToText(const FontRecord &font);
// The face is the text before the first comma, the size the number before the next one, the
// colour the number after it (up to a further comma); each of ",b" ",i" ",u" ",s" found
// after the size sets its style. EConvertError when the size or colour is no integer.
FontRecord textToFont(const QString &text);

// Anchors: the members present, in the order akLeft, akTop, akRight, akBottom, joined by
// commas without brackets.
inline constexpr QLatin1StringView kDefaultAnchors{"akLeft,akTop"};
QString anchorsToText(Qt::Edges anchors);
// Accepts the text with or without brackets and blanks around the names, any case; an empty
// text is the empty set. EConvertError "Invalid property element: <name>" for another name.
Qt::Edges textToAnchors(const QString &text);

// ---- Cursors ------------------------------------------------------------------------------
// The class library's cursor numbers, stored by the key Cursor (0, the default, is not written).
namespace cursor {
inline constexpr int crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                     crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                     crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
                     crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                     crHandPoint = -21, crSizeAll = -22, crSize = -22;
} // namespace cursor
// Qt's shape for a cursor number; numbers without one (user cursors) give the arrow.
Qt::CursorShape cursorShape(int cursorNumber);
// The cursor number of a Qt shape; nullopt for shapes the class library has no number for.
std::optional<int> cursorNumber(Qt::CursorShape shape);

} // namespace formfile
} // namespace vrl

#pragma once
// The two files that describe a whole project: the form list Project.vlnpr and the settings
// file Temp/Project.cfg. The runtime module of a built program reads both, so the sections,
// keys and their order are binding.
#include "platform/colors.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace vrl {

class TVirtualIniFile;

inline constexpr QLatin1StringView kProjectFormListFile{"Project.vlnpr"};
inline constexpr QLatin1StringView kProjectTempFolder{"Temp"};
inline constexpr QLatin1StringView kProjectConfigFile{"Project.cfg"};
inline constexpr QLatin1StringView kProjectResFolder{"Res"};

// The grid step of the design surface in pixels, whatever a settings file says: at least 1 (no
// snapping), at most a step that still leaves a grid on the smallest form, so that a pasted
// copy, moved by one step per paste, stays near what it was copied from.
inline constexpr int kMaxGridSize = 100;
inline int clampGridSize(int v)
{
    return std::clamp(v, 1, kMaxGridSize);
}

// The record of Project.cfg, fields named by section and key; the initial values are the
// defaults a reader uses for missing keys.
struct ProjectSettings {
    struct {
        bool Write = false;      // lock the built program with a password
        bool UseSkin = false;
        QString SkinName;
        int HueOffset = 0;       // degrees, the hue track bar times 10
        bool SkinDialogs = true;
        bool StayOnTop = false;
    } InfoFile;
    struct {
        bool Use = false;
        QString L;
        QString P;               // stored as the runtime module reads it; never logged
    } Security;
    struct {
        bool AutorunINF = false; // key "Autorun.INF"
        bool ShowError = true;
        bool NotAddNoFixResource = true;
        int UpxLevel = 0;        // 0 fast, 1 medium, 2 maximum, 3 super
        bool Upx = false;
        bool MenuStyle = false;
        bool MagicQuites = true; // read, never written
    } Compil;
    struct {
        TColor Color = 14864572;
        bool Show = false;
        bool ShowImage = false;
        bool ImageTransparent = false;
        QString Image;
        bool NoProgress = false;
        int Sleep = 0;           // only the runtime module reads it
        bool ToTray = false;
    } Loading;
    struct {
        int GridSize = 10;       // within 1..kMaxGridSize once read
    } Editor;
    struct {
        int CharSet = 4;
    } CharSet;
    struct {
        bool UserCursor = false;
        QString CursorName;
        bool HandCursor = false;
        QString HandName;
    } Cursors;
    QStringList AlwaysToAdd;
    QStringList Plugins;
};

// What the project settings dialog holds as text: the colour (a colour name or "$" and hex
// digits) and the pause are converted with the class library's rules; EConvertError else.
TColor loadingColorFromText(const QString &text);
int loadingSleepFromText(const QString &text);
// The skin chooser's hue track bar (0-36) and the stored degrees.
inline int hueOffsetFromTrackBar(int position) { return position * 10; }
inline int hueTrackBarFromOffset(int degrees) { return degrees / 10; }

// The character-set list of the settings and language dialogs, in index order (0 to 17).
inline constexpr const char *kCharSetNames[] = {
    "ANSI_CHARSET",     "ARABIC_CHARSET",  "BALTIC_CHARSET",     "CHINESEBIG5_CHARSET", "DEFAULT_CHARSET",
    "EASTEUROPE_CHARSET", "GB2312_CHARSET", "GREEK_CHARSET",     "HANGEUL_CHARSET",     "HEBREW_CHARSET",
    "JOHAB_CHARSET",    "MAC_CHARSET",     "OEM_CHARSET",        "RUSSIAN_CHARSET",     "SHIFTJIS_CHARSET",
    "SYMBOL_CHARSET",   "THAI_CHARSET",    "TURKISH_CHARSET",
};
// The Windows character-set number of a list index (4 gives 1, 13 gives 204); an index
// outside the list gives 0, as index 0 does.
int CharSetIndexToCode(int index);

// The settings as a store, sections and keys in the order of the file.
void fillProjectConfig(TVirtualIniFile &store, const ProjectSettings &settings);
// Every key read with its default.
ProjectSettings readProjectConfig(const TVirtualIniFile &store);
// Reads the file; a missing file gives the defaults (EFOpenError when it exists but cannot
// be read).
ProjectSettings readProjectConfigFile(const QString &path);

// Writes the settings file afresh: logs "Write VLN Config to "<path>"", creates the folder
// and replaces the file atomically, so a failure leaves the old file as it was. EFCreateError
// when the folder or file cannot be made.
void WriteProjectConfig(const QString &path, const ProjectSettings &settings,
                        const std::function<void(const QString &)> &logLine = {});

// Project.vlnpr: one form name per line, each ended by CR LF, Windows-1251, no header.
void writeProjectFormList(const QString &path, const QStringList &formNames);
QStringList readProjectFormList(const QString &path);

} // namespace vrl

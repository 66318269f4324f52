/*
 * Maps ProjectSettings to and from an in-memory INI store, and from there to disk, and reads and
 * writes the plain form list. fillProjectConfig writes every section in a fixed order, so the
 * store's sections and the saved file follow that order. readProjectConfig reads each key back,
 * falling back to the field's initial value. WriteProjectConfig and readProjectConfigFile wrap
 * these two around a file, and CharSetIndexToCode turns a character-set list index into its
 * Windows number.
 */
#include "projectfiles/projectconfig.h"

#include "platform/files.h"
#include "projectfiles/virtualinifile.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

namespace vrl {

namespace {
// Section names shared by the writer and the reader, so both spell each section alike.
const QString sInfoFile = QStringLiteral("InfoFile"), sSecurity = QStringLiteral("Security"),
              sCompil = QStringLiteral("Compil"), sLoading = QStringLiteral("Loading"),
              sEditor = QStringLiteral("Editor"), sCharSet = QStringLiteral("CharSet"),
              sCursors = QStringLiteral("Cursors"), sAlwaysToAdd = QStringLiteral("AlwaysToAdd"),
              sPlugins = QStringLiteral("Plugins");
} // namespace

// Thin wrapper over stringToColor; its conversion errors pass through unchanged.
TColor loadingColorFromText(const QString &text)
{
    return stringToColor(text);
}

int loadingSleepFromText(const QString &text)
{
    return strToInt(text);
}

void fillProjectConfig(TVirtualIniFile &ini, const ProjectSettings &s)
{
    // An empty section name makes writeString use the store's current section, so each
    // setCurrentSection below decides where the following keys land.
    const QString cur; // keys of the current section
    ini.setCurrentSection(sInfoFile);
    ini.writeBool(cur, QStringLiteral("Write"), s.InfoFile.Write);
    ini.writeBool(cur, QStringLiteral("UseSkin"), s.InfoFile.UseSkin);
    ini.writeString(cur, QStringLiteral("SkinName"), s.InfoFile.SkinName);
    ini.writeInteger(cur, QStringLiteral("HueOffset"), s.InfoFile.HueOffset);
    ini.writeBool(cur, QStringLiteral("SkinDialogs"), s.InfoFile.SkinDialogs);
    ini.writeBool(cur, QStringLiteral("StayOnTop"), s.InfoFile.StayOnTop);

    // Security is named on each call instead of through the current section; the current section
    // stays InfoFile, which nothing uses before the switch to Compil.
    ini.writeBool(sSecurity, QStringLiteral("Use"), s.Security.Use);
    ini.writeString(sSecurity, QStringLiteral("L"), s.Security.L);
    ini.writeString(sSecurity, QStringLiteral("P"), s.Security.P);

    ini.setCurrentSection(sCompil);
    // The key keeps its dot, and the reader asks for the same spelling.
    ini.writeBool(cur, QStringLiteral("Autorun.INF"), s.Compil.AutorunINF);
    ini.writeBool(cur, QStringLiteral("ShowError"), s.Compil.ShowError);
    ini.writeBool(cur, QStringLiteral("NotAddNoFixResource"), s.Compil.NotAddNoFixResource);
    ini.writeInteger(cur, QStringLiteral("UpxLevel"), s.Compil.UpxLevel);
    ini.writeBool(cur, QStringLiteral("Upx"), s.Compil.Upx);
    ini.writeBool(cur, QStringLiteral("MenuStyle"), s.Compil.MenuStyle);

    ini.setCurrentSection(sLoading);
    ini.writeInteger(cur, QStringLiteral("Color"), s.Loading.Color);
    ini.writeBool(cur, QStringLiteral("Show"), s.Loading.Show);
    ini.writeBool(cur, QStringLiteral("ShowImage"), s.Loading.ShowImage);
    ini.writeBool(cur, QStringLiteral("ImageTransparent"), s.Loading.ImageTransparent);
    ini.writeString(cur, QStringLiteral("Image"), s.Loading.Image);
    ini.writeBool(cur, QStringLiteral("NoProgress"), s.Loading.NoProgress);
    ini.writeInteger(cur, QStringLiteral("Sleep"), s.Loading.Sleep);
    ini.writeBool(cur, QStringLiteral("ToTray"), s.Loading.ToTray);

    // Editor and CharSet each get a one-key section, created here in this order.
    ini.writeInteger(sEditor, QStringLiteral("GridSize"), s.Editor.GridSize);
    ini.writeInteger(sCharSet, QStringLiteral("CharSet"), s.CharSet.CharSet);

    ini.setCurrentSection(sCursors);
    // Cursor keys are written only when enabled, so with both flags off no cursor key exists and
    // the reader falls back to false and empty names; the flag goes in as the text 1, which
    // readBool reads as true.
    if (s.Cursors.UserCursor) {
        ini.writeString(cur, QStringLiteral("UserCursor"), QStringLiteral("1"));
        ini.writeString(cur, QStringLiteral("CursorName"), s.Cursors.CursorName);
    }
    if (s.Cursors.HandCursor) {
        ini.writeString(cur, QStringLiteral("HandCursor"), QStringLiteral("1"));
        ini.writeString(cur, QStringLiteral("HandName"), s.Cursors.HandName);
    }

    // The lists go under keys 1, 2, 3 and so on with an empty prefix; an empty list writes no key.
    WriteIniList(ini, sAlwaysToAdd, QString(), s.AlwaysToAdd);
    WriteIniList(ini, sPlugins, QString(), s.Plugins);
}

ProjectSettings readProjectConfig(const TVirtualIniFile &ini)
{
    // s receives the values read; d is only a source of defaults, so changing an initial value in
    // the struct changes what a missing key gives.
    ProjectSettings s;
    const ProjectSettings d;
    auto b = [&ini](const QString &sec, const char *key, bool def) { return ini.readBool(sec, QLatin1String(key), def); };
    auto i = [&ini](const QString &sec, const char *key, int def) { return ini.readInteger(sec, QLatin1String(key), def); };
    // Text keys fall back to an empty string rather than to d's value, which agrees with d because
    // the struct's string fields start empty.
    auto t = [&ini](const QString &sec, const char *key) { return ini.readString(sec, QLatin1String(key), QString()); };
    s.InfoFile.Write = b(sInfoFile, "Write", d.InfoFile.Write);
    s.InfoFile.UseSkin = b(sInfoFile, "UseSkin", d.InfoFile.UseSkin);
    s.InfoFile.SkinName = t(sInfoFile, "SkinName");
    s.InfoFile.HueOffset = i(sInfoFile, "HueOffset", d.InfoFile.HueOffset);
    s.InfoFile.SkinDialogs = b(sInfoFile, "SkinDialogs", d.InfoFile.SkinDialogs);
    s.InfoFile.StayOnTop = b(sInfoFile, "StayOnTop", d.InfoFile.StayOnTop);
    s.Security.Use = b(sSecurity, "Use", d.Security.Use);
    s.Security.L = t(sSecurity, "L");
    s.Security.P = t(sSecurity, "P");
    s.Compil.AutorunINF = b(sCompil, "Autorun.INF", d.Compil.AutorunINF);
    s.Compil.ShowError = b(sCompil, "ShowError", d.Compil.ShowError);
    s.Compil.NotAddNoFixResource = b(sCompil, "NotAddNoFixResource", d.Compil.NotAddNoFixResource);
    s.Compil.UpxLevel = i(sCompil, "UpxLevel", d.Compil.UpxLevel);
    s.Compil.Upx = b(sCompil, "Upx", d.Compil.Upx);
    s.Compil.MenuStyle = b(sCompil, "MenuStyle", d.Compil.MenuStyle);
    // fillProjectConfig never writes this key, so a file written by it gives the default here.
    s.Compil.MagicQuites = b(sCompil, "MagicQuites", d.Compil.MagicQuites);
    s.Loading.Color = i(sLoading, "Color", d.Loading.Color);
    s.Loading.Show = b(sLoading, "Show", d.Loading.Show);
    s.Loading.ShowImage = b(sLoading, "ShowImage", d.Loading.ShowImage);
    s.Loading.ImageTransparent = b(sLoading, "ImageTransparent", d.Loading.ImageTransparent);
    s.Loading.Image = t(sLoading, "Image");
    s.Loading.NoProgress = b(sLoading, "NoProgress", d.Loading.NoProgress);
    s.Loading.Sleep = i(sLoading, "Sleep", d.Loading.Sleep);
    s.Loading.ToTray = b(sLoading, "ToTray", d.Loading.ToTray);
    // A grid size outside 1 to kMaxGridSize is pulled into range: 0 or a negative gives 1, 500
    // gives 100.
    s.Editor.GridSize = clampGridSize(i(sEditor, "GridSize", d.Editor.GridSize));
    s.CharSet.CharSet = i(sCharSet, "CharSet", d.CharSet.CharSet);
    s.Cursors.UserCursor = b(sCursors, "UserCursor", d.Cursors.UserCursor);
    s.Cursors.CursorName = t(sCursors, "CursorName");
    s.Cursors.HandCursor = b(sCursors, "HandCursor", d.Cursors.HandCursor);
    s.Cursors.HandName = t(sCursors, "HandName");
    // Reading stops at the first missing numbered key.
    s.AlwaysToAdd = ReadIniList(ini, sAlwaysToAdd, QString());
    s.Plugins = ReadIniList(ini, sPlugins, QString());
    return s;
}

ProjectSettings readProjectConfigFile(const QString &path)
{
    TVirtualIniFile ini;
    // A missing path leaves the store empty, so every field takes its default; a file that exists
    // but cannot be read throws from loadFromFile.
    if (QFileInfo::exists(path))
        ini.loadFromFile(path);
    return readProjectConfig(ini);
}

int CharSetIndexToCode(int index)
{
    // The numbers of the names in kCharSetNames.
    constexpr int kCodes[] = {0, 178, 186, 136, 1, 238, 134, 161, 129, 177, 130, 77, 255, 204, 128, 2, 222, 162};
    // Keeps the codes in step with kCharSetNames: a name added without its number fails to
    // compile.
    static_assert(std::size(kCodes) == std::size(kCharSetNames));
    // Index 4 gives kCodes[4], which is 1; -1 or 18 give 0, the same as index 0.
    return index >= 0 && index < int(std::size(kCodes)) ? kCodes[index] : 0;
}

void WriteProjectConfig(const QString &path, const ProjectSettings &settings,
                        const std::function<void(const QString &)> &logLine)
{
    if (logLine)
        logLine(QStringLiteral("Write VLN Config to \"%1\"").arg(path));
    TVirtualIniFile ini;
    fillProjectConfig(ini, settings);
    // absolutePath gives the folder holding the file; mkpath also succeeds when that folder
    // already exists.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw EFCreateError(createErrorMessage(path, folderNotCreatedReason()));
    // saveToFile writes through SafeFileWriter and commits only after every section has been
    // encoded.
    ini.saveToFile(path);
}

void writeProjectFormList(const QString &path, const QStringList &formNames)
{
    // The names are joined into one text and encoded to Windows-1251 as a whole before the atomic
    // write.
    writeFileAtomically(path, toCp1251(joinLines(formNames)));
}

QStringList readProjectFormList(const QString &path)
{
    // Raw bytes are decoded from Windows-1251 and then split into lines; errors from readFileBytes
    // pass through.
    return splitLines(fromCp1251(readFileBytes(path)));
}

} // namespace vrl

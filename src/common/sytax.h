#pragma once
// The general routines shared by the script engine, the editors and the designer's dialogs:
// text cutting, file and folder operations, picture conversions, setting a property on a
// group of controls, quote-aware replacement and case-insensitive lookups. Positions are
// 1-based; case is folded by the Windows-1251 rules (Latin and Cyrillic letters).
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

class QObject;

namespace vrl {

// Text ------------------------------------------------------------------------------------

// Copy(Text, Start + N, Length(Text) + Start - N): with Start 1 everything after the first N
// characters.
QString TailAfterPrefix(const QString &Text, int Start, int N);
// The first P - Length(Sub) characters, P the 1-based position of Sub (case-sensitive); a
// negative count gives "". So a one-character Sub gives the text in front of it.
QString TextBeforeMatch(const QString &Text, const QString &Sub);
// The text after the first occurrence of the one-character Delim; the whole text without one.
QString TextAfter(const QString &Text, const QString &Delim);
// Length(Text) minus the position of the reversed Delim in the reversed Text: for one
// character, the length of the head in front of its last occurrence; Length(Text) without one.
int PosBeforeLast(const QString &Delim, const QString &Text);
// The number in Text truncated toward zero ("." or the user's decimal separator);
// EConvertError when it is no number, EInvalidOp when it does not fit.
int64_t FloatTextToInt(const QString &Text);
// Every Find (any case) replaced by Repl, quoted parts included.
QString ReplaceAllText(const QString &Text, const QString &Find, const QString &Repl);
// Every Find (any case) replaced by Repl outside quoted parts ('...' or "..."); the inside of
// a quote that is never closed is replaced too.
QString ReplaceOutsideQuotes(const QString &Text, const QString &Find, const QString &Repl);
// Index (from 0) of the first element equal to Text without regard to case; -1 when none.
int IndexOfString(const QString &Text, const QStringList &Values);
int IndexOfTextInList(const QString &Text, const QStringList &List);

// Files and folders -----------------------------------------------------------------------

// Copies all bytes of Source to Dest (doubled separators of Dest collapsed), making the
// folders of Dest. EFOpenError / EFCreateError on failure; Dest is written atomically.
void CopyFileForceDirs(const QString &Source, const QString &Dest);
// The shell's copy and delete (platform/shellfiles.h); callers may ignore the result.
// Written receives the full paths really written (a clash renames).
bool ShellCopy(const QString &From, const QString &To, QStringList *Written = nullptr);
// Every file below Folder, depth first in listing order (files and folders interleaved by
// name); full paths, or relative to Folder with "/" between elements. An empty Folder gives
// nothing. A link that leads nowhere (or round in a loop) is left out, and goes to
// `DeadLinks` in the same form when it is given; a linked folder is never entered, and goes to
// `LinkedFolders` when it is given.
QStringList ListFilesRecursive(const QString &Folder, bool FullPaths, QStringList *DeadLinks = nullptr,
                               QStringList *LinkedFolders = nullptr);
// Names (without folder) of the files that the path mask matches, in listing order.
QStringList FindFilesByMask(const QString &Mask);
// The Windows folder: "" on this system unless a setting names one (SetWindowsDir).
QString GetWindowsDir();
void SetWindowsDir(const QString &Folder);
// The temporary folder, ending with "/".
QString GetTempDir();

// Pictures and controls -------------------------------------------------------------------

// Loads a picture file of any known format (chosen by its extension) as a 32-bit image;
// EInvalidGraphic for an unknown extension (WMF and EMF included) or a damaged picture,
// EFOpenError when the file cannot be read.
QImage LoadPictureAsBitmap(const QString &FileName);
// A new 32-bit image of the picture's size with the picture at the top left.
QImage PictureToBitmap(const QImage &Picture);
// A 32-bit copy of the picture; without an alpha channel every pixel of the bottom-left
// pixel's colour is transparent (the class library's automatic transparent colour).
QImage PictureWithAutoTransparency(const QImage &Picture);
// An icon of PictureWithAutoTransparency. Needs a GUI application.
QIcon PictureToIcon(const QImage &Picture);
// Sets the Qt property PropName (any case) to Value on every object below Owner whose "Tag"
// property equals Tag and which has that property.
void SetPropOnTaggedComponents(QObject *Owner, int Tag, const QString &PropName, const QVariant &Value);

} // namespace vrl

#pragma once
// The resource commands of the main window (its "Ресурсы" menu and the tool-bar button of the
// resource editor, run by maincommands.h), shared with the resource fields' menu and the resource editor's tool bar:
// a picture, a sound, a button glyph or a text added to the project's Res folder, a cursor
// added, and the resource editor shown. Each addition that succeeds beeps and gives the path
// it wrote; a cancelled dialog or an empty name gives "" and changes nothing.
#include <QString>

class QWidget;

namespace vrl {

// The main window's picture-open dialog (OpenPic): every picture kind the design objects read.
// The file of its last choice stays in OpenPicFileName; after the cursor dialog's OK it names
// the cursor as that dialog saved it (its callers read it there).
inline QString OpenPicFileName;
QString ChoosePicture(QWidget *parent);
// The sound dialog's open dialog (OpenDialog2).
QString ChooseSound(QWidget *parent);
// "Enter resource name:" titled "Resource name...": the name, "" when cancelled or empty; a
// name that is not plain is told and gives "".
QString AskResourceName(QWidget *parent);

QString AddPictureResource(QWidget *parent);   // N30: Res/Sprites/<name>, copied
QString AddSoundResource(QWidget *parent);     // N32: Res/Sounds/<name>, shell-copied
// N33: Res/Buttons/<name>.bmp from the glyph editor; a taken name gets a free one, as a picture does.
QString AddButtonResource(QWidget *parent);
// N35: Res/Texts/<name>.rtf from the rich-text editor. An existing text is opened for editing;
// Cancel deletes only a file this command made.
QString AddTextResource(QWidget *parent);
// N34: the cursor dialog; on OK the cursor it saved in Res/Cursor, else "".
QString AddCursorResource();
// N31, SpeedButton1: the resource editor, modally; then the form on the surface is saved into
// both stores and loaded again, so changed resources show.
void ShowResourceEditor();

} // namespace vrl

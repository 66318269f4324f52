#pragma once
// The translation engine: each window of the designer is translated once at the end of
// start-up from its language file Language/<LanguageName>/<window name>.lng, an INI text of
// the project store's syntax:
//   [form]  c (caption), h (hint), CHR_SET (character set of every font of the window)
//   [<component name>]  c, h, t (Caption, Hint, Text), i1, i2, ... (Items or Lines)
// Windows and components with Tag 1989 keep their texts (the about box, the engine's own
// window, the recent-project menu items, the language dialog's two lists).
#include <QList>
#include <QString>
#include <QWidget>

namespace vrl {

class TVirtualIniFile;

inline constexpr int kNotTranslatedTag = 1989;

// Qt's fonts carry no character set; the number is kept beside the widget's font, where the
// designer stores or copies it.
void SetFontCharset(QWidget *widget, int charSet);
// The character set given to the widget's font; the class library's default (1) before.
int FontCharset(const QWidget *widget);

// The components of a window in component order: the named objects below it (widgets,
// actions, menus), not entering the windows of other designer windows or dialogs.
QList<QObject *> WindowComponents(QWidget *window);
// Every object of a window that shows texts of its own, named or not (a language file reaches
// only the named ones): the components and the unnamed objects beside them, leaving out a
// menu's own action and an editable combo box's line edit, which show their owner's texts.
QList<QObject *> WindowObjects(QWidget *window);

// Language/<LanguageName>/ under ProgramDir.
QString LanguageFolder();

// A language file read in its own code page: [form] CHR_SET, else `defaultCharSet`. False
// when it cannot be read.
bool LoadLanguageFile(const QString &fileName, int defaultCharSet, TVirtualIniFile &store, int &charSet);

// Applies one window's language store (steps 4 and 5 of the translation).
void TranslateWindow(QWidget *window, const TVirtualIniFile &store, int charSet);

// Every registered designer window in creation order, each from its file in the folder; a
// window without a file stays as it is; any error leaves the rest to go on.
void TranslateAllForms(const QString &languageFolder);

// The language engine's own hidden window, made last at start-up: its creation translates
// every window and then names the main window "Vorlane VRL " + ProgramVersion.
class TForm20 : public QWidget {
    Q_OBJECT
public:
    explicit TForm20(QWidget *parent = nullptr);
    void FormCreate();
};

} // namespace vrl

/*
 * Lists the language folders under the program's Language folder, reads each folder's
 * character-set index from its Lng.cfg, and stores the user's choice. TLng fills the language list
 * each time it is shown, selects the current LanguageName and sets the character-set list from
 * that folder's Lng.cfg. Choosing another language repeats the lookup. OK writes the language name
 * into the program's config ini, sets UICharSet from the chosen index and asks the user to
 * restart; Cancel changes nothing. Every folder and file name is resolved without regard to letter
 * case.
 */
#include "designer/dialogs/languagedialog.h"

#include "designer/designerstate.h"
#include "designer/dialogs/translation.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "projectfiles/projectconfig.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrl {

namespace {

QString languageRoot()
{
    // The folder is found whatever the letter case of its name on disk.
    return resolveCaseInsensitive(ProgramDir, QStringLiteral("Language"));
}

} // namespace

int CharSetFromIndex(int index)
{
    return CharSetIndexToCode(index);
}

QStringList LanguageNames()
{
    QStringList names;
    // Hidden folders are listed too. Names of two characters or fewer are dropped, which also
    // drops "." and ".." if the listing returns them.
    for (const QString &name : sortedEntries(languageRoot(), QDir::Dirs | QDir::Hidden))
        if (name.size() > 2)
            names << name;
    return names;
}

int LanguageCharSetIndex(const QString &languageName)
{
    const QString folder = resolveCaseInsensitive(languageRoot(), languageName);
    // The value read is an index into the character-set list, not a character-set number;
    // CharSetFromIndex turns it into a number.
    return IniFile(resolveCaseInsensitive(folder, QStringLiteral("Lng.cfg")))
        .readInteger(QStringLiteral("MAIN"), QStringLiteral("CharSet"), 4);
}

void ApplyLanguageChoice(const QString &languageName, int charSetIndex)
{
    IniFile(resolveCaseInsensitive(ProgramDir, QLatin1String(kConfigIni)))
        .writeString(QStringLiteral("main"), QStringLiteral("lng"), languageName);
    // UICharSet gets the character-set number for the index. When no entry of the list is chosen,
    // the index passed is -1.
    UICharSet = CharSetFromIndex(charSetIndex);
}

TLng::TLng(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lng"));
    setWindowTitle(QStringLiteral("Выбор языка"));
    Label1 = named<QLabel>("Label1", QStringLiteral("Язык:"), this);
    Label2 = named<QLabel>("Label2", QStringLiteral("Набор символов:"), this);
    ComboBox1 = named<QComboBox>("ComboBox1", this);
    ComboBox2 = named<QComboBox>("ComboBox2", this);
    for (QComboBox *list : {ComboBox1, ComboBox2}) {
        list->setProperty("Tag", kNotTranslatedTag);
        list->setMinimumWidth(220);
    }
    // The order of kCharSetNames gives the indices that Lng.cfg stores and that CharSetFromIndex
    // converts.
    for (const char *name : kCharSetNames)
        ComboBox2->addItem(QLatin1String(name));
    Button1 = named<QPushButton>("Button1", QStringLiteral("OK"), this);
    Button2 = named<QPushButton>("Button2", QStringLiteral("Отмена"), this);
    Button1->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(Label1, ComboBox1);
    form->addRow(Label2, ComboBox2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);

    // activated fires only on a choice by the user, not on setCurrentIndex, so FormActivate calls
    // ComboBox1Change itself after it selects the language.
    connect(ComboBox1, &QComboBox::activated, this, &TLng::ComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TLng::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TLng::Button2Click);
}

void TLng::FormActivate()
{
    ComboBox1->clear();
    ComboBox1->addItems(LanguageNames());
    // A LanguageName that is no longer among the folders gives -1 here, and the list shows no
    // selection.
    ComboBox1->setCurrentIndex(ComboBox1->findText(LanguageName));
    ComboBox1Change();
}

void TLng::ComboBox1Change()
{
    const int index = LanguageCharSetIndex(ComboBox1->currentText());
    // An index from Lng.cfg outside the list, for example -3, gives -1, so no character set is
    // shown rather than a wrong one.
    ComboBox2->setCurrentIndex(index >= 0 && index < ComboBox2->count() ? index : -1);
}

void TLng::Button1Click()
{
    ApplyLanguageChoice(ComboBox1->currentText(), ComboBox2->currentIndex());
    // The dialog is already closed when the message appears, so the box is parented to the
    // dialog's parent.
    accept();
    messageBox(parentWidget(), QStringLiteral("Vorlane VRL"),
               QStringLiteral("Please, to close the application for using select language\r\n\r\n"
                              "Закройте приложение для активации языковых опций!"));
}

void TLng::Button2Click()
{
    reject();
}

void TLng::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The lists are filled on every show, so folders added since the last show appear and the
    // selection follows LanguageName.
    FormActivate();
}

} // namespace vrl

// The language dialog: the language folders, their character sets and the stored choice.
#include "designer/designerstate.h"
#include "designer/dialogs/languagedialog.h"
#include "designer/dialogs/translation.h"
#include "designer/messages.h"
#include "designer_fixture.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Each test gets its own temporary program folder, with LanguageName and UICharSet set to known
// values.
class LanguageDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramDir = tmp.path() + u'/';
        LanguageName = QStringLiteral("Russian (RU)");
        UICharSet = 1;
        // "de" is too short to be listed, and "." is the Language folder itself, so it adds no
        // folder. notes.txt is a file, not a folder.
        for (const char *name : {"Russian (RU)", "English (EN)", "Ell", "de", "."})
            QDir().mkpath(tmp.filePath(QStringLiteral("Language/") + QLatin1String(name)));
        QFile file(tmp.filePath(QStringLiteral("Language/notes.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Ell and English carry a CharSet index in Lng.cfg, while Russian has no Lng.cfg.
        write(QStringLiteral("Language/Ell/Lng.cfg"), "[MAIN]\r\nCharSet=\"7\"\r\n");
        write(QStringLiteral("Language/English (EN)/Lng.cfg"), "[MAIN]\r\nCharSet=\"0\"\r\n");
        // Message boxes are answered Ok, and their text is recorded instead of shown.
        messageBoxHook = [this](const QString &, const QString &text, QMessageBox::StandardButtons) {
            shown << text;
            return QMessageBox::Ok;
        };
    }
    void TearDown() override
    {
        // Both are globals other tests also read.
        messageBoxHook = nullptr;
        UICharSet = 1;
    }
    void write(const QString &relative, const QByteArray &bytes)
    {
        QFile f(tmp.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir tmp;
    QStringList shown;
};

TEST_F(LanguageDialog, ListsFoldersOfMoreThanTwoCharactersWithTheirCharacterSets)
{
    // The names are sorted, so "Ell" comes before "English (EN)".
    EXPECT_EQ(LanguageNames(), (QStringList{"Ell", "English (EN)", "Russian (RU)"}));
    struct Case {
        const char *language;
        int index;
    };
    // The index comes from Lng.cfg. A language with no Lng.cfg, or no folder at all, gets 4.
    for (const Case &c : {Case{"Ell", 7}, Case{"English (EN)", 0}, Case{"Russian (RU)", 4}, Case{"Missing", 4}})
        EXPECT_EQ(LanguageCharSetIndex(QLatin1String(c.language)), c.index) << c.language;

    TLng dialog;
    test::showWindow(&dialog);
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("Russian (RU)"));
    EXPECT_EQ(dialog.ComboBox2->count(), 18);
    EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("DEFAULT_CHARSET"));
    EXPECT_EQ(dialog.ComboBox1->property("Tag").toInt(), kNotTranslatedTag);
    EXPECT_EQ(dialog.ComboBox2->property("Tag").toInt(), kNotTranslatedTag);
    test::saveScreenshot(&dialog, QStringLiteral("dialogs/language.png"));
}

TEST_F(LanguageDialog, OkStoresTheChoiceForTheNextStart)
{
    TLng dialog;
    test::showWindow(&dialog);
    dialog.ComboBox1->setFocus();
    // Home selects the first language, and its index 7 sets the second list to GREEK_CHARSET.
    QTest::keyClick(dialog.ComboBox1, Qt::Key_Home);
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("Ell"));
    EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("GREEK_CHARSET"));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(IniFile(tmp.filePath(QStringLiteral("config.ini"))).readString(QStringLiteral("main"), QStringLiteral("lng"), {}),
              QStringLiteral("Ell"));
    // GREEK_CHARSET index 7 becomes code 161 in UICharSet at once. The language choice goes only
    // to config.ini.
    EXPECT_EQ(UICharSet, 161);
    EXPECT_EQ(LanguageName, QStringLiteral("Russian (RU)")) << "the running designer keeps its language";
    EXPECT_EQ(shown, QStringList{QStringLiteral("Please, to close the application for using select language\r\n\r\n"
                                                "Закройте приложение для активации языковых опций!")});

    // Cancel changes nothing.
    shown.clear();
    // The same dialog is shown again. A character set change followed by Button2 leaves UICharSet
    // at 161 and shows no message.
    test::showWindow(&dialog);
    dialog.ComboBox2->setCurrentIndex(13);
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    EXPECT_EQ(UICharSet, 161);
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace

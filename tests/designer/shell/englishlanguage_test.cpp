// The designer started in the shipped English language: no window shows Russian.
#include "designer/designerwindows.h"
#include "designer/dialogs/componenttexts.h"
#include "designer/dialogs/translation.h"
#include "designer/published.h"
#include "designer/resources/sounddialog.h"
#include "designer/shell/mainwindow.h"
#include "designer_fixture.h"
#include "platform/shellfiles.h"
#include "scripteditors/easyeditor.h"
#include "startup_fixture.h"

#include <QApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

bool hasCyrillic(const QString &text)
{
    // A character counts as Cyrillic when its code lies in U+0400–U+052F, the Cyrillic block and
    // its supplement. One such letter is enough, so "Кнопка_1" is reported while "Button_1" is
    // not. An empty text yields false.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x052F; });
}

// Texts in Cyrillic letters of a window and of every object in it, named or not, except
// those with Tag 1989: "window / object / text".
QStringList russianTexts(QWidget *window)
{
    QStringList out;
    const QString name = window->objectName();
    // The window's own title and tip are checked here, apart from the objects that WindowObjects
    // lists for it.
    for (const QString &t : {window->windowTitle(), window->toolTip()})
        if (hasCyrillic(t))
            out << name + QStringLiteral(" / (window) / ") + t;
    for (QObject *o : WindowObjects(window)) {
        // An object carrying kNotTranslatedTag is skipped whole, so none of its texts is looked
        // at.
        if (componentTag(o) == kNotTranslatedTag)
            continue;
        // ComponentTexts(o).all() yields every text the object shows. Each Cyrillic one becomes
        // its own line, which also names the object's class, so one object can add several lines.
        for (const QString &t : ComponentTexts(o).all())
            if (hasCyrillic(t))
                out << name + QStringLiteral(" / ") + o->objectName() + u'(' + QLatin1String(o->metaObject()->className())
                           + QStringLiteral(") / ") + t;
    }
    return out;
}

class EnglishLanguage : public test::ProgramFolderTest {
protected:
    // The copying and the config file must both happen before start(): the designer reads
    // lng=English and the language files while it starts up.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The shipped languages and the event editor's pictures.
        for (const char *folder : {"Language", "Resource"})
            ASSERT_TRUE(shellCopy(QStringLiteral(VRL_TEST_DATA_DIR "/../../data/") + QLatin1String(folder),
                                  path(QLatin1String(folder))));
        addRuntimeModule();
        // The quiet config gets two extra lines. lng=English picks the shipped English language.
        writeQuietConfig({QStringLiteral("lng=English"), QStringLiteral("CharSet=0")});
        ASSERT_TRUE(start());
    }
};

TEST_F(EnglishLanguage, NoWindowShowsRussian)
{
    QStringList russian;
    int windows = 0;
    // A window tagged as not translated is neither counted nor required to have a .lng file of its
    // own.
    for (QWidget *window : DesignerWindows()) {
        if (componentTag(window) == kNotTranslatedTag)
            continue;
        ++windows;
        // Every counted window needs a language file named after its object name in the language
        // folder.
        EXPECT_TRUE(QFileInfo::exists(LanguageFolder() + window->objectName() + QStringLiteral(".lng")))
            << window->objectName().toStdString();
        russian << russianTexts(window);
    }
    // More than 60 windows must have been looked at, so an empty or short window list cannot pass
    // the check below without testing anything.
    EXPECT_GT(windows, 60);
    EXPECT_TRUE(russian.isEmpty()) << russian.join(u'\n').toStdString();
}

TEST_F(EnglishLanguage, TextsMadeFromACaptionKeepItsLanguage)
{
    // Sound's label builds its text from the English caption plus the object's name, which stays
    // "Button_1" as given: "Object: " + "Button_1".
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    auto *sound = qobject_cast<TSound *>(FindDesignerWindow(QStringLiteral("Sound")));
    ASSERT_NE(sound, nullptr);
    sound->ShowForObject();
    EXPECT_EQ(sound->l_Object->text(), QStringLiteral("Object: Button_1"));
}

TEST_F(EnglishLanguage, Screenshots)
{
    // The main window with a button selected, so that the inspector shows its panel.
    Form1->resize(1100, 720);
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    QApplication::processEvents();
    test::saveScreenshot(Form1, QStringLiteral("english/main_window.png"));
    // Each named window must exist. It is shown, saved as english/<name>.png, then hidden again so
    // it does not cover the next picture.
    const char *windows[] = {"EasyEditor", "f_CopyFile", "Form6", "InfoFile", "Lng", "d_AdvActions", "SkinMaster"};
    for (const char *name : windows) {
        QWidget *window = FindDesignerWindow(QLatin1String(name));
        ASSERT_NE(window, nullptr) << name;
        test::showWindow(window);
        test::saveScreenshot(window, QStringLiteral("english/%1.png").arg(QLatin1String(name)));
        window->hide();
    }
}

} // namespace

// User-defined actions: the dialogs built from `.vrl4` definitions, the window of installed
// actions and the definitions shipped for the event editor's buttons.
#include "scripteditors/advactions.h"
#include "scripteditors/regactions.h"
#include "scripteditors/useractions.h"

#include "actions_fixture.h"
#include "common/messages.h"
#include "platform/paths.h"
#include "script/preprocessor.h"
#include "scripteditors/actioncatalogue.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/fixedactions.h"
#include "text/cp1251.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vrl;
using vrl::test::setAsUser;

namespace {

// Language folder, relative to the test root, under which definitions and the catalogue are
// written.
const QString kLanguage = QStringLiteral("Language/Russian (RU)/");

// A definition's text from its lines.
QString lines(std::initializer_list<const char *> text)
{
    // Every line, the last one too, ends with CR LF, as the definition files do.
    QString out;
    for (const char *line : text)
        out += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return out;
}

template <typename T> T *control(const TTActionForm &dialog, const char *name)
{
    // Null when no component has that name or it is of another type.
    return qobject_cast<T *>(dialog.FindComponent(QLatin1String(name)));
}

class UserActionTest : public vrl::test::ActionDialogTest {
protected:
    void TearDown() override
    {
        // Hooks and the installer pointer are global; the add test points d_RegActions at an
        // object on its stack, so leaving it set would leave a dangling pointer for later tests.
        messageBoxHook = nullptr;
        d_RegActions.clear();
        ActionDialogTest::TearDown();
    }

    // Writes a definition under the language folder; its full path.
    QString definition(const QString &relative, const QString &text)
    {
        const QString file = path(kLanguage + relative);
        // Definitions are read as CP1251, so the Cyrillic texts are written in that code page.
        vrl::test::writeCp1251(file, text);
        return file;
    }

    QStringList logged(const QString &part) const
    {
        // Lines of the session log that contain the given text, used to count refusals per
        // definition.
        return SessionLog.filter(part);
    }
};

// --- the dialog of a definition --------------------------------------------------------------

TEST_F(UserActionTest, DefinitionDialogBuildsItsLineFromTheFieldsWithOrWithoutBackQuotes)
{
    // A template with two placeholders, a field with a browse button for the first and a list of A
    // and B for the second.
    const QString file = definition(QStringLiteral("AdvActions/Copy.vrl4"),
                                    lines({"[REGISTRATION]", "Form=f_MyCopy", "[ADD]", "Str=Copy($pr1$,$pr2$)", "[FORM]",
                                           "CompCount=2", "[COMP1]", "Name=pr1_dlg_cm", "Type=TKLVEditBtn", "[COMP2]",
                                           "Name=pr2_list", "Type=TComboBox", "i1=A", "i2=B"}));
    for (const bool magic : {true, false}) {
        // MagicQuotes is global and read when OK builds the line, so the same dialog is checked
        // both ways.
        MagicQuotes = magic;
        std::unique_ptr<TTActionForm> dialog(BuildActionForm(file, nullptr));
        ASSERT_NE(dialog, nullptr);
        // Lookup by form name ignores case: the dialog registered as f_MyCopy is found as
        // F_MYCOPY.
        EXPECT_EQ(ActionDialogs::find(QStringLiteral("F_MYCOPY")), dialog.get());
        open(*dialog, {});
        // Only the first field is set; the list keeps its first item A.
        setAsUser(control<TKLVEditBtn>(*dialog, "pr1_dlg_cm"), QStringLiteral("C:\\x.txt"));
        QTest::mouseClick(dialog->b_Ok, Qt::LeftButton);
        // With MagicQuotes on, the button field's value is wrapped in back quotes; the list's
        // value never is.
        const QString line = magic ? QStringLiteral("Copy(`C:\\x.txt`,A)") : QStringLiteral("Copy(C:\\x.txt,A)");
        EXPECT_EQ(dialog->CommandText, line);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);

        // Opened on its line again, the fields show it and OK gives it back.
        setAsUser(control<TKLVEditBtn>(*dialog, "pr1_dlg_cm"), QStringLiteral("other"));
        // Both fields are changed before opening on a line, to show that opening overwrites them.
        control<QComboBox>(*dialog, "pr2_list")->setCurrentIndex(1);
        open(*dialog, QStringLiteral("Copy(`C:\\y.txt`,A)"));
        // With MagicQuotes off, the back quotes stay in the field as typed text.
        EXPECT_EQ(control<TKLVEditBtn>(*dialog, "pr1_dlg_cm")->getText(),
                  magic ? QStringLiteral("C:\\y.txt") : QStringLiteral("`C:\\y.txt`"));
        EXPECT_EQ(control<QComboBox>(*dialog, "pr2_list")->currentText(), QStringLiteral("A"));
        QTest::mouseClick(dialog->b_Ok, Qt::LeftButton);
        // Either way OK gives back the same line: stripped and re-added when on, kept inside the
        // value when off.
        EXPECT_EQ(dialog->CommandText, QStringLiteral("Copy(`C:\\y.txt`,A)"));
    }
}

TEST_F(UserActionTest, TemplatePlaceholdersAreReplacedOnceAtTheirFirstPlace)
{
    // The second value looks like a placeholder, to show that inserted text is not searched again.
    const QStringList params{QStringLiteral("a"), QStringLiteral("$pr2$"), QStringLiteral("c")};
    const struct {
        const char *templateText, *line;
    } cases[] = {
        {"Copy($pr1$,$pr1$)", "Copy(a,$pr1$)"},
        {"$PR1$.$Pr3$=$obj$", "a.c=Obj"},
        // A value that looks like a placeholder is not searched again.
        {"Set($pr1$,$pr2$,$pr3$)", "Set(a,$pr2$,c)"},
        {"$pr1$pr2$", "apr2$"},
        {"$pr9$|$obj$|$params$", "|Obj|$params$"},
        {"", ""},
    };
    // Each placeholder is matched without regard to case and replaced once at its first place;
    // $obj$ takes the object name, an index with no value gives empty text, and unknown names such
    // as $params$ are left.
    for (const auto &c : cases)
        EXPECT_EQ(FillTemplate(QString::fromUtf8(c.templateText), params, QStringLiteral("Obj")), QString::fromUtf8(c.line))
            << c.templateText;
}

TEST_F(UserActionTest, ControlsAreStackedInTheGroupAndTheDialogGrowsWithThem)
{
    const QString file = definition(
        QStringLiteral("Actions/Kinds.vrl4"),
        lines({"[MAIN]", "Hint=Параметры действия", "Cap=Мое действие", "[REGISTRATION]", "Form=f_Kinds", "[FORM]",
               "CompCount=7", "Width=500",
               "[COMP1]", "Name=Label1", "Type=TLabel", "Text=Файл:",
               "[COMP2]", "Name=pr1_dlg", "Type=TKLVEditBtn", "Text=start",
               "[COMP3]", "Name=pr2_list", "Type=TComboBox", "Text=Y", "i1=X", "i2=Y", "i3=Z",
               "[COMP4]", "Name=pr3_combo", "Type=TComboBox", "TextStyle=1", "Text=typed", "i1=P",
               "[COMP5]", "Name=pr4_check", "Type=TCheckBox", "Text=Обновить", "Checked=1",
               "[COMP6]", "Name=pr5_memo", "Type=TMemo",
               "[COMP7]", "Name=pr6_edit", "Type=TEdit", "Text=e"}));
    // Seven components are declared, of which the TMemo is not built, so six controls are laid
    // out.
    std::unique_ptr<TTActionForm> dialog(BuildActionForm(file, nullptr));
    ASSERT_NE(dialog, nullptr);
    // The group box is created by the dialog itself under this fixed name, not by the definition.
    auto *group = control<QGroupBox>(*dialog, "GroupBox1");
    ASSERT_NE(group, nullptr);
    // Hint of the MAIN section becomes the group's title and Cap the window title.
    EXPECT_EQ(group->title(), QStringLiteral("Параметры действия"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Мое действие"));
    EXPECT_EQ(dialog->width(), 500);

    EXPECT_EQ(control<QLabel>(*dialog, "Label1")->text(), QStringLiteral("Файл:"));
    EXPECT_EQ(control<TKLVEditBtn>(*dialog, "pr1_dlg")->getText(), QStringLiteral("start"));
    EXPECT_EQ(control<TKLVEditBtn>(*dialog, "pr1_dlg")->getCaption(), QStringLiteral("..."));
    auto *list = control<QComboBox>(*dialog, "pr2_list");
    // TextStyle=1 makes the combo editable; without it the combo only offers its items.
    EXPECT_FALSE(list->isEditable());
    // Text picks the current item, here Y, the second of three.
    EXPECT_EQ(list->currentText(), QStringLiteral("Y"));
    auto *combo = control<QComboBox>(*dialog, "pr3_combo");
    EXPECT_TRUE(combo->isEditable());
    // An editable combo keeps text that is not among its items.
    EXPECT_EQ(combo->currentText(), QStringLiteral("typed"));
    EXPECT_TRUE(control<QCheckBox>(*dialog, "pr4_check")->isChecked());
    EXPECT_EQ(control<QCheckBox>(*dialog, "pr4_check")->text(), QStringLiteral("Обновить"));
    EXPECT_EQ(dialog->FindComponent(QStringLiteral("pr5_memo")), nullptr);   // no such type
    EXPECT_EQ(control<QLineEdit>(*dialog, "pr6_edit")->text(), QStringLiteral("e"));

    // From top 30 in the group, 6 apart, 16 from its left and 54 narrower than the form; the
    // form is 124 high and grows by each control and 7.
    int top = 24, height = 124;
    // pr5_memo is left out because no control of that type was built.
    for (const char *name : {"Label1", "pr1_dlg", "pr2_list", "pr3_combo", "pr4_check", "pr6_edit"}) {
        auto *w = qobject_cast<QWidget *>(dialog->FindComponent(QLatin1String(name)));
        EXPECT_EQ(w->parentWidget(), group) << name;
        // With top 24 the first control sits at y 30; width 446 is the form's 500 minus 54.
        EXPECT_EQ(w->geometry(), QRect(16, top + 6, 446, w->height())) << name;
        // QRect bottom is the last row, so adding 1 gives the row below the control.
        top = w->geometry().bottom() + 1;
        height += w->height() + 7;
    }
    EXPECT_EQ(dialog->height(), height);
    // The group starts 8 from the form's left and top and is 476 wide, 500 less 24; it is 84 less
    // than the form high.
    EXPECT_EQ(group->geometry(), QRect(8, 8, 476, height - 84));
    open(*dialog, {});
    // OK sits 35 above the bottom edge of the form.
    EXPECT_EQ(dialog->b_Ok->y(), height - 35);
    vrl::test::saveDialogScreenshot(*dialog, QStringLiteral("definition_dialog"));

    // A plain definition without Width keeps the base form's width.
    const QString plain = definition(QStringLiteral("Actions/Plain.vrl4"),
                                     lines({"[REGISTRATION]", "Form=f_Plain", "[FORM]", "CompCount=1", "[COMP1]",
                                            "Name=pr1_", "Type=TEdit"}));
    std::unique_ptr<TTActionForm> other(BuildActionForm(plain, nullptr));
    // 408 is the width of the base dialog when Width is absent.
    EXPECT_EQ(other->width(), 408);
    // Without Hint the group's title stays at its base text.
    EXPECT_EQ(control<QGroupBox>(*other, "GroupBox1")->title(), QStringLiteral("..."));
}

TEST_F(UserActionTest, ComponentSectionsAreTakenFromThoseThatExist)
{
    const struct {
        const char *count;
        QStringList sections;   // COMP sections written, each with a TEdit named after it
        QStringList built;      // the controls, in order
    } cases[] = {
        {"2147483647", {"COMP3", "COMP1", "COMP01", "COMPx", "comp7"}, {"c3", "c1", "c7"}},
        {"2", {"COMP1", "COMP3"}, {"c1"}},
        {"$7FFFFFFF", {"COMP2"}, {"c2"}},
        {"0", {"COMP1"}, {}},
        {"-5", {"COMP1"}, {}},
        {"many", {"COMP1"}, {}},
    };
    for (const auto &c : cases) {
        QString text = QStringLiteral("[REGISTRATION]\r\nForm=f_Sections\r\n[FORM]\r\nCompCount=%1\r\n").arg(QLatin1String(c.count));
        for (const QString &section : c.sections)
            text += QStringLiteral("[%1]\r\nName=c%2\r\nType=TEdit\r\n").arg(section, section.mid(4).remove(u'0'));
        const QString file = definition(QStringLiteral("Actions/Sections.vrl4"), text);
        // The same file is rewritten for each case, so every build reads only that case's
        // sections.
        std::unique_ptr<TTActionForm> dialog(BuildActionForm(file, nullptr));
        QStringList built;
        // Only line edits are counted, since the dialog has other components of its own.
        if (dialog)
            for (const QPointer<QObject> &component : dialog->Components())
                if (qobject_cast<QLineEdit *>(component.data()))
                    built << component->objectName();
        // Both lists are sorted, so this checks which controls were built, not their order.
        std::sort(built.begin(), built.end());
        QStringList expected = c.built;
        std::sort(expected.begin(), expected.end());
        // Section names match without regard to case, numbers with leading zeros or letters do
        // not, sections beyond the count are skipped, a huge count or one written in hex with $
        // still works, and zero, negative or non-numeric counts build nothing.
        EXPECT_EQ(built, expected) << c.count;
        // A dialog is returned only when at least one control was built.
        EXPECT_EQ(dialog != nullptr, !c.built.isEmpty()) << c.count;
    }
    // In the order of n, not of the file.
    const ActionDefinition d = ReadActionDefinition(path(kLanguage + QStringLiteral("Actions/Sections.vrl4")));
    // The last case written, with a count of many, leaves no components in the definition.
    EXPECT_TRUE(d.components.isEmpty());
    vrl::test::writeCp1251(path(QStringLiteral("order.vrl4")),
                           lines({"[FORM]", "CompCount=9", "[COMP9]", "Name=nine", "[COMP2]", "Name=two"}));
    // COMP9 comes before COMP2 in the file, and a section without Type is still read.
    const ActionDefinition ordered = ReadActionDefinition(path(QStringLiteral("order.vrl4")));
    ASSERT_EQ(ordered.components.size(), 2);
    EXPECT_EQ(ordered.components[0].name, QStringLiteral("two"));
    EXPECT_EQ(ordered.components[1].name, QStringLiteral("nine"));
}

TEST_F(UserActionTest, RefusedFormNamesGetNoDialogAndLeaveEveryWindowInPlace)
{
    // Windows of the designer a definition could name.
    QDialog mainWindow;
    // The main window's name is one a definition must not take over.
    mainWindow.setObjectName(QStringLiteral("Form1"));
    // A fixed dialog whose name a definition must not replace.
    QPointer<TTActionForm> fixed = CreateFixedActionForm(QStringLiteral("f_LineCode"));
    ASSERT_NE(fixed, nullptr);
    // REGISTRATION is written last so the Form line appended for each case falls into it.
    const QString control = lines({"[FORM]", "CompCount=1", "[COMP1]", "Name=pr1_", "Type=TEdit", "[REGISTRATION]"});
    for (const char *name : {"Form1", "form1", "..\\x", "../x", "f_LineCode", "f_CopyFile", "", "1abc", "f x"}) {
        // The log is cleared for each name so exactly one refusal line is expected per case.
        SessionLog.clear();
        const QString file = definition(QStringLiteral("AdvActions/Hostile.vrl4"), control + QStringLiteral("Form=") + QString::fromUtf8(name) + QStringLiteral("\r\n"));
        // Refused cases include the main window's name in any case, paths with either slash, fixed
        // dialog names, an empty name, a leading digit and a space.
        EXPECT_EQ(BuildActionForm(file, &mainWindow), nullptr) << name;
        EXPECT_EQ(logged(QStringLiteral("Hostile.vrl4 refused")).size(), 1) << name;
        // The same refusal check is available without building a dialog, giving a non-empty reason
        // for each such name.
        EXPECT_FALSE(DefinitionFormRefusal(QString::fromUtf8(name)).isEmpty()) << name;
    }
    EXPECT_EQ(mainWindow.objectName(), QStringLiteral("Form1"));
    EXPECT_TRUE(mainWindow.findChildren<TTActionForm *>().isEmpty());
    // The fixed dialog survives every refused attempt and is still the one found under its name.
    ASSERT_FALSE(fixed.isNull());
    EXPECT_EQ(ActionDialogs::find(QStringLiteral("f_LineCode")), fixed.data());
    EXPECT_FALSE(IsDefinitionDialog(fixed));
    // Nothing was written under a refused name.
    EXPECT_FALSE(QDir(path(QStringLiteral("Config"))).exists());

    // A definition's own dialog is replaced by the next definition of that name (any case).
    const QString first = definition(QStringLiteral("AdvActions/Mine.vrl4"), control + QStringLiteral("Form=f_Mine\r\n"));
    // Built with the main window as owner, like the dialogs of installed actions.
    QPointer<TTActionForm> old = BuildActionForm(first, &mainWindow);
    ASSERT_FALSE(old.isNull());
    EXPECT_TRUE(DefinitionFormRefusal(QStringLiteral("f_Mine")).isEmpty());
    const QString second = definition(QStringLiteral("AdvActions/Again.vrl4"), control + QStringLiteral("Form=F_MINE\r\n"));
    // The earlier dialog is deleted when the new one takes its name, which F_MINE does despite the
    // different case.
    QPointer<TTActionForm> renewed = BuildActionForm(second, &mainWindow);
    EXPECT_TRUE(old.isNull());
    ASSERT_FALSE(renewed.isNull());
    EXPECT_EQ(ActionDialogs::find(QStringLiteral("f_mine")), renewed.data());
    // A definition without controls frees the dialog and makes none.
    const QString none = definition(QStringLiteral("AdvActions/None.vrl4"), QStringLiteral("[REGISTRATION]\r\nForm=f_Mine\r\n"));
    // With no FORM section the existing dialog of that name is freed and nothing replaces it.
    EXPECT_EQ(BuildActionForm(none, &mainWindow), nullptr);
    EXPECT_TRUE(renewed.isNull());
    // The fixed dialog was created without an owner here, so the test deletes it itself.
    delete fixed.data();
}

// --- the window of installed actions ---------------------------------------------------------

class AdvActionsTest : public UserActionTest {
protected:
    void SetUp() override
    {
        UserActionTest::SetUp();
        // A complete definition: details in MAIN, a theme, a dialog f_A and a template filled from
        // its one field.
        definition(QStringLiteral("AdvActions/a.vrl4"),
                   lines({"[MAIN]", "Name=Копия", "Description=Копирует файл", "Author=Автор", "Version=2.0",
                          "Year=2009", "TEMA=Файлы", "[REGISTRATION]", "Form=f_A", "[ADD]", "Str=Copy($pr1$)",
                          "[FORM]", "CompCount=1", "[COMP1]", "Name=pr1_dlg", "Type=TKLVEditBtn"}));
        // No theme and no dialog: its line is the template as written.
        definition(QStringLiteral("AdvActions/c.vrl4"), lines({"[MAIN]", "Name=Без темы", "[ADD]", "Str=Beep"}));
        // Form1 is the owner's name, so this definition's dialog is refused.
        definition(QStringLiteral("AdvActions/d.vrl4"), lines({"[MAIN]", "TEMA=Окна", "[REGISTRATION]", "Form=Form1"}));
        // A definition in a subfolder, listed with a backslash in its path.
        definition(QStringLiteral("AdvActions/sub/b.vrl4"),
                   lines({"[MAIN]", "Name=Вложенное", "TEMA=Файлы", "[ADD]", "Str=Nested()"}));
        // Definitions in Actions are built as dialogs but are not listed in the window; x names a
        // path and is refused.
        definition(QStringLiteral("Actions/e.vrl4"), lines({"[REGISTRATION]", "Form=f_E", "[FORM]", "CompCount=1",
                                                           "[COMP1]", "Name=pr1_", "Type=TEdit"}));
        definition(QStringLiteral("Actions/x.vrl4"), lines({"[REGISTRATION]", "Form=..\\x", "[FORM]", "CompCount=1",
                                                           "[COMP1]", "Name=pr1_", "Type=TEdit"}));
        // The catalogue's sections decide the icons; A.VRL4 matches a.vrl4 despite the case, and
        // Other matches no file.
        definition(QStringLiteral("Actions.ini"),
                   lines({"[Other]", "Mask=^X", "[c.vrl4]", "Mask=^BEEP", "[A.VRL4]", "Mask=^COPY", "Form=f_A"}));
        // The owner carries the main window's name so that refusing Form1 can be checked against
        // it.
        owner.setObjectName(QStringLiteral("Form1"));
        // Creating the window reads both folders, so everything above must be written first.
        window = new Td_AdvActions(&owner);
        // The window asks for the icons on each showing; the lambda returns the list as it is at
        // that time.
        window->iconSource = [this] { return icons; };
        for (const QColor colour : {Qt::red, Qt::green, Qt::blue}) {
            QPixmap p(32, 32);
            p.fill(colour);
            icons << QIcon(p);
        }
        // Lines chosen in the window are collected here instead of going into an editor.
        window->appendLine = [this](const QString &line) { appended << line; };
    }

    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < window->LW->topLevelItemCount(); ++i)
            out << window->LW->topLevelItem(i)->text(0) + u'|' + window->LW->topLevelItem(i)->text(1);
        return out;
    }

    QStringList categoryItems() const
    {
        QStringList out;
        for (int i = 0; i < window->ComboBox1->count(); ++i)
            out << window->ComboBox1->itemText(i);
        return out;
    }

    void clickRow(int row, bool twice = false)
    {
        QTreeWidgetItem *item = window->LW->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        const QPoint at = window->LW->visualItemRect(item).center();
        // A single click selects the row; the double click, when asked, is sent at the same point.
        QTest::mouseClick(window->LW->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(window->LW->viewport(), Qt::LeftButton, {}, at);
    }

    QDialog owner;
    Td_AdvActions *window = nullptr;
    QList<QIcon> icons;
    QStringList appended;
};

TEST_F(AdvActionsTest, CreationBuildsTheCategoriesAndTheDialogsOfBothFolders)
{
    // The window is registered under this fixed name, which the modal hooks see.
    EXPECT_EQ(window->objectName(), QStringLiteral("d_AdvActions"));
    // Titled after the event editor's button that opens it.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Другие действия"));
    // One category per installed definition in file order, after an empty first entry.
    const QStringList categories{QString(), QStringLiteral("Файлы"), QString(), QStringLiteral("Окна"),
                                 QStringLiteral("Файлы")};
    // Categories has one entry per listed definition, empty where a definition has no theme; the
    // combo shows each theme once.
    EXPECT_EQ(window->Categories, categories);
    EXPECT_EQ(categoryItems(), (QStringList{QString(), QStringLiteral("Файлы"), QStringLiteral("Окна")}));
    QPointer<TTActionForm> a = ActionDialogs::find(QStringLiteral("f_A"));
    ASSERT_FALSE(a.isNull());
    EXPECT_TRUE(IsDefinitionDialog(a));
    // Dialogs of installed actions are owned by the window's owner.
    EXPECT_EQ(a->parent(), &owner);
    EXPECT_NE(ActionDialogs::find(QStringLiteral("f_E")), nullptr);
    // Each refused definition is logged once, whether it is in AdvActions or Actions.
    EXPECT_EQ(logged(QStringLiteral("x.vrl4 refused")).size(), 1);
    EXPECT_EQ(logged(QStringLiteral("d.vrl4 refused")).size(), 1);

    // Again (after an installation): the lists are filled anew and the dialogs replaced.
    window->FormCreate();
    EXPECT_EQ(window->Categories, categories);
    EXPECT_EQ(categoryItems(), (QStringList{QString(), QStringLiteral("Файлы"), QStringLiteral("Окна")}));
    EXPECT_TRUE(a.isNull());
    EXPECT_NE(ActionDialogs::find(QStringLiteral("f_A")), nullptr);
    EXPECT_EQ(owner.objectName(), QStringLiteral("Form1"));
}

TEST_F(AdvActionsTest, ListShowsTheInstalledActionsOfTheChosenCategoryWithTheEditorsIcons)
{
    vrl::test::showWindow(window);
    // RowFiles holds the file of each row, relative to AdvActions, in the order the rows are
    // shown.
    EXPECT_EQ(window->RowFiles, (QStringList{QStringLiteral("a.vrl4"), QStringLiteral("c.vrl4"), QStringLiteral("d.vrl4"),
                                             QStringLiteral("sub\\b.vrl4")}));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Копия|Копирует файл"), QStringLiteral("Без темы|< *** >"),
                                   QStringLiteral("<?\?\?>|< *** >"), QStringLiteral("Вложенное|< *** >")}));
    // The icon is the place of the file's name among the catalogue's sections.
    EXPECT_EQ(window->LW->topLevelItem(0)->icon(0).cacheKey(), icons[2].cacheKey());
    // c.vrl4 is the catalogue's second section and takes icon 1; d.vrl4 has no section and no
    // icon.
    EXPECT_EQ(window->LW->topLevelItem(1)->icon(0).cacheKey(), icons[1].cacheKey());
    EXPECT_TRUE(window->LW->topLevelItem(2)->icon(0).isNull());
    EXPECT_EQ(window->LW->headerItem()->text(0), QStringLiteral("Action"));
    EXPECT_EQ(window->LW->columnWidth(0), 150);
    EXPECT_EQ(window->LW->columnWidth(1), 265);
    // The second button stays disabled while the window is shown.
    EXPECT_FALSE(window->BitBtn2->isEnabled());

    const struct {
        const char *category;
        QStringList files;
    } cases[] = {
        {"Файлы", {"a.vrl4", "sub\\b.vrl4"}},
        {"Окна", {"d.vrl4"}},
        {"", {"a.vrl4", "c.vrl4", "d.vrl4", "sub\\b.vrl4"}},
    };
    for (const auto &c : cases) {
        // The empty category is the combo's first item, which findText finds for an empty string;
        // it shows every action.
        window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(QString::fromUtf8(c.category)));
        EXPECT_EQ(window->RowFiles, c.files) << c.category;
        EXPECT_EQ(window->LW->topLevelItemCount(), c.files.size()) << c.category;
    }

    // Details of the clicked row; absent keys show their defaults.
    clickRow(0);
    EXPECT_EQ(window->Label4->text(), QStringLiteral("Автор"));
    EXPECT_EQ(window->Label5->text(), QStringLiteral("2.0"));
    EXPECT_EQ(window->Label7->text(), QStringLiteral("2009"));
    EXPECT_EQ(window->Label9->text(), QStringLiteral("Копирует файл"));
    vrl::test::saveDialogScreenshot(*window, QStringLiteral("d_AdvActions"));
    clickRow(1);
    // Author, version and year that the definition lacks all show the same placeholder text.
    EXPECT_EQ(window->Label4->text(), QStringLiteral("< unknow >"));
    EXPECT_EQ(window->Label5->text(), QStringLiteral("< unknow >"));
    EXPECT_EQ(window->Label7->text(), QStringLiteral("< unknow >"));
    EXPECT_EQ(window->Label9->text(), QStringLiteral("<...>"));

    // The icons are taken anew at every showing.
    window->hide();
    icons.clear();
    vrl::test::showWindow(window);
    // With the icon source now empty the window keeps no icons, and rows lose theirs.
    EXPECT_TRUE(window->PicList32().isEmpty());
    EXPECT_TRUE(window->LW->topLevelItem(0)->icon(0).isNull());
}

TEST_F(AdvActionsTest, OkRunsTheChosenActionsDialogOrInsertsItsLine)
{
    QStringList shown;
    modalHook = [&](QDialog &dialog) {
        shown << dialog.objectName();
        if (auto *action = qobject_cast<TTActionForm *>(&dialog)) {
            // The dialog of an installed action gets its one field typed, then OK.
            setAsUser(qobject_cast<QWidget *>(action->FindComponent(QStringLiteral("pr1_dlg"))), QStringLiteral("x.txt"));
            QTest::mouseClick(action->b_Ok, Qt::LeftButton);
        } else if (auto *adv = qobject_cast<Td_AdvActions *>(&dialog)) {
            // The row to choose is passed through dynamic properties of the window, since the hook
            // runs inside its modal loop.
            const int row = adv->RowFiles.indexOf(adv->property("row").toString());
            QTreeWidgetItem *item = adv->LW->topLevelItem(row);
            adv->LW->setCurrentItem(item);
            const QPoint at = adv->LW->visualItemRect(item).center();
            // A double click on the row does what OK does.
            if (adv->property("twice").toBool()) {
                QTest::mouseClick(adv->LW->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(adv->LW->viewport(), Qt::LeftButton, {}, at);
            } else {
                QTest::mouseClick(adv->b_Ok, Qt::LeftButton);
            }
        }
    };
    const struct {
        const char *row;
        bool twice;
        const char *line;
        QStringList windows;
    } cases[] = {
        {"a.vrl4", false, "Copy(x.txt)", {"d_AdvActions", "f_A"}},
        {"a.vrl4", true, "Copy(x.txt)", {"d_AdvActions", "f_A"}},
        {"c.vrl4", false, "Beep", {"d_AdvActions"}},
        // Form1 is no action dialog: the line as written, here none at all.
        {"d.vrl4", false, "{}", {"d_AdvActions"}},
        {"sub\\b.vrl4", true, "Nested()", {"d_AdvActions"}},
    };
    for (const auto &c : cases) {
        shown.clear();
        appended.clear();
        window->setProperty("row", QString::fromUtf8(c.row));
        window->setProperty("twice", c.twice);
        // Each round runs the window modally again; the chosen line is appended once and kept in
        // ActionLine.
        EXPECT_EQ(execModal(*window), QDialog::Accepted) << c.row;
        EXPECT_EQ(shown, c.windows) << c.row;
        EXPECT_EQ(appended, QStringList{QString::fromUtf8(c.line)}) << c.row;
        EXPECT_EQ(window->ActionLine, QString::fromUtf8(c.line)) << c.row;
        // OK closes the window after the line is given.
        EXPECT_FALSE(window->isVisible());
    }
    // Choosing the action whose form is Form1 neither renames nor shows the owner.
    EXPECT_EQ(owner.objectName(), QStringLiteral("Form1"));
    EXPECT_FALSE(owner.isVisible());

    // Nothing chosen: OK does nothing.
    appended.clear();
    modalHook = [](QDialog &dialog) {
        auto &adv = static_cast<Td_AdvActions &>(dialog);
        adv.LW->clearSelection();
        QTest::mouseClick(adv.b_Ok, Qt::LeftButton);
        // With nothing selected OK keeps the window open, and it ends rejected without a line.
        EXPECT_TRUE(adv.isVisible());
    };
    EXPECT_EQ(execModal(*window), QDialog::Rejected);
    EXPECT_TRUE(appended.isEmpty());
}

TEST_F(AdvActionsTest, RemovalAsksAndDeletesTheActionsFilesAndCatalogueSection)
{
    // Files named after the dialog f_A: its 32-pixel picture and its script.
    writeFile(QStringLiteral("Resource/32/f_A32.bmp"), "bmp");
    writeFile(QStringLiteral("Temples/Scripts/f_A.vlnsc"), "script");
    // A catalogue form that is no identifier names no file: what it would name stays.
    definition(QStringLiteral("Actions.ini"),
               lines({"[Other]", "Mask=^X", "[c.vrl4]", "Mask=^BEEP", "Form=../x", "[A.VRL4]", "Mask=^COPY", "Form=f_A"}));
    writeFile(QStringLiteral("Resource/x32.bmp"), "keep");
    writeFile(QStringLiteral("Temples/x.vlnsc"), "keep");
    vrl::test::showWindow(window);

    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::No;
    // Each question is recorded as caption and text; removal must offer exactly Yes and No.
    messageBoxHook = [&](const QString &caption, const QString &text, QMessageBox::StandardButtons buttons) {
        questions << caption + u'|' + text;
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        return answer;
    };
    clickRow(0);
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    // The question lists the files that go, and only those go.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Warning!|Вы точно хотите удалить выделенное действие навсегда?\n"
                                                    "Будут удалены файлы:\nResource/32/f_A32.bmp\n"
                                                    "Language/Russian (RU)/AdvActions/a.vrl4\nTemples/Scripts/f_A.vlnsc")});
    // The first answer is No, so the files are still there.
    EXPECT_TRUE(exists(kLanguage + QStringLiteral("AdvActions/a.vrl4")));
    EXPECT_TRUE(exists(QStringLiteral("Resource/32/f_A32.bmp")));
    // Anything but Yes keeps them.
    answer = QMessageBox::Cancel;
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(exists(kLanguage + QStringLiteral("AdvActions/a.vrl4")));

    answer = QMessageBox::Yes;
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_FALSE(exists(kLanguage + QStringLiteral("AdvActions/a.vrl4")));
    EXPECT_FALSE(exists(QStringLiteral("Resource/32/f_A32.bmp")));
    EXPECT_FALSE(exists(QStringLiteral("Temples/Scripts/f_A.vlnsc")));
    // The A.VRL4 section and its f_A form are gone from the catalogue, while other sections
    // remain.
    const QString catalogue = fromCp1251(read(kLanguage + QStringLiteral("Actions.ini")));
    EXPECT_FALSE(catalogue.contains(QStringLiteral("f_A"), Qt::CaseInsensitive)) << catalogue.toStdString();
    EXPECT_TRUE(catalogue.contains(QStringLiteral("[Other]")));
    // The list is rebuilt without the removed file.
    EXPECT_EQ(window->RowFiles, (QStringList{QStringLiteral("c.vrl4"), QStringLiteral("d.vrl4"), QStringLiteral("sub\\b.vrl4")}));

    clickRow(0);
    questions.clear();
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    // A form that is no identifier adds no files, so only the definition is listed and removed.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Warning!|Вы точно хотите удалить выделенное действие навсегда?\n"
                                                    "Будут удалены файлы:\nLanguage/Russian (RU)/AdvActions/c.vrl4")});
    EXPECT_FALSE(exists(kLanguage + QStringLiteral("AdvActions/c.vrl4")));
    EXPECT_EQ(read(QStringLiteral("Resource/x32.bmp")), QByteArray("keep"));
    EXPECT_EQ(read(QStringLiteral("Temples/x.vlnsc")), QByteArray("keep"));

    // Without a selected row nothing is asked.
    questions.clear();
    window->LW->clearSelection();
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    // Without a selection the remove button asks nothing and deletes nothing.
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(AdvActionsTest, AddShowsTheInstallerAndRefreshesTheList)
{
    Td_RegActions installer(&owner);
    // The window opens the installer through this global pointer, cleared again in TearDown.
    d_RegActions = &installer;
    vrl::test::showWindow(window);
    QStringList shown;
    modalHook = [&](QDialog &dialog) {
        shown << dialog.objectName();
        // A new definition written while the installer is open must show up once it closes, even
        // when it closes rejected.
        definition(QStringLiteral("AdvActions/new.vrl4"), lines({"[MAIN]", "Name=Новое"}));
        dialog.reject();
    };
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("d_RegActions")});
    // The list is read again after the installer returns.
    EXPECT_TRUE(window->RowFiles.contains(QStringLiteral("new.vrl4")));
}

// --- the shipped definitions -----------------------------------------------------------------

TEST_F(UserActionTest, ShippedDefinitionsGiveTheEventEditorsButtonsTheirDialogs)
{
    // The shipped data folder, found relative to the test data folder.
    const QString shipped = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/") + kLanguage;
    const ActionCatalogue catalogue = ActionCatalogue::load(shipped + QStringLiteral("Actions.ini"));
    // The shipped catalogue must load without a single error.
    ASSERT_TRUE(catalogue.errors().isEmpty());
    // The dialog, the values typed, the line (back quotes on) and how the script compiler
    // reads it: its first compiled line begins so.
    const struct {
        const char *form;
        QList<std::pair<const char *, const char *>> values;
        const char *line;
        const char *compiled;
    } cases[] = {
        {"f_Comment", {{"comment", "note"}}, "// note", ""},
        {"f_Include", {{"pr1_dlg_cm", "lib.vlnsc"}}, "Include(`lib.vlnsc`)", "INCLUDE\t`lib.vlnsc`"},
        {"f_IfFileExists", {{"pr1_dlg_cm", "a.txt"}}, "IfFileExists(`a.txt`)", " \t#FILEEXISTS(`a.txt`)"},
        {"f_IfDirExists", {{"pr1_dlg_cm", "C:\\d"}}, "IfDirExists(`C:\\d`)", " \t#DIREXISTS(`C:\\d`)"},
        {"f_IfSelectItem", {{"pr1_obj", "List_1"}, {"pr2_dlg", "2"}}, "IfSelect(List_1,2)", " \tLIST_1.ItemIndex==2"},
        {"f_IfText", {{"pr1_obj", "Edit_1"}, {"pr2_dlg_cm", "Yes"}}, "IfText(Edit_1,`Yes`)", " \tEDIT_1.TEXT==`Yes`"},
        // A folder's final backslash is kept off the closing quote, which it would escape.
        {"f_OpenDialog", {{"pr3_dlg_cm", "C:\\"}},
         "IfOpenDialog(`Открыть файл`,`Все файлы|*.*`,`C:\\[]`,``,``)",
         " \tOPENDIALOG(`Открыть файл`,`Все файлы|*.*`,`C:\\[]`,``,``)"},
        {"f_SaveDialog", {{"pr4_dlg_cm", "out.txt"}},
         "IfSaveDialog(`Сохранить файл`,`Все файлы|*.*`,``,`out.txt`,``)", " \tSAVEDIALOG("},
        {"f_ColorDialog", {{"pr1_dlg", "clRed"}, {"pr2_check", "TRUE"}}, "IfColorDialog(clRed,TRUE)",
         " \tCOLORDIALOG(CLRED,TRUE)"},
        {"f_OnKeyUp", {{"pr1_key", "VK_F5"}}, "OnKeyUp(VK_F5)", " \t$KEY_UP$==VK_F5"},
        // The video object's methods: lines of an object and a method, which the catalogue
        // edits in the same dialog, on the line's object.
        {"f_SpeedButton11", {{"obj1_obj", "Video_1"}}, "Video_1.Play", "VIDEO_1.PLAY"},
        {"f_SpeedButton12", {{"obj1_obj", "Video_1"}}, "Video_1.Pause", "VIDEO_1.PAUSE"},
        {"f_SpeedButton13", {{"obj1_obj", "Video_1"}}, "Video_1.Stop", "VIDEO_1.STOP"},
        {"f_SpeedButton14", {{"obj1_obj", "Video_1"}}, "Video_1.Clear", "VIDEO_1.CLEAR"},
    };
    QStringList forms;
    for (const auto &c : cases) {
        const QString form = QString::fromUtf8(c.form);
        forms << form;
        // Each dialog is built from the shipped definition file named after its form.
        std::unique_ptr<TTActionForm> dialog(BuildActionForm(shipped + QStringLiteral("Actions/") + form + QStringLiteral(".vrl4"), nullptr));
        ASSERT_NE(dialog, nullptr) << c.form;
        EXPECT_EQ(dialog->objectName(), form);
        open(*dialog, {});
        // Values are typed into the named controls the way a user would set them.
        for (const auto &[name, value] : c.values)
            setAsUser(qobject_cast<QWidget *>(dialog->FindComponent(QLatin1String(name))), QString::fromUtf8(value));
        vrl::test::saveDialogScreenshot(*dialog, form);
        QTest::mouseClick(dialog->b_Ok, Qt::LeftButton);
        const QString line = dialog->CommandText;
        EXPECT_EQ(line, QString::fromUtf8(c.line)) << c.form;
        // The catalogue shows the line as this action, edited in this dialog.
        EXPECT_EQ(catalogue.match(line, {}).form, form) << c.form;
        // Opened on its line, the dialog shows what was typed.
        open(*dialog, line);
        for (const auto &[name, value] : c.values)
            EXPECT_EQ(TTActionForm::RawControlValue(qobject_cast<QWidget *>(dialog->FindComponent(QLatin1String(name)))),
                      QString::fromUtf8(value))
                << c.form << ' ' << name;
        // The script compiler reads it as the language's own command.
        QStringList compiled{line};
        // The preprocessor rewrites the list in place; a comment line leaves nothing.
        script::PreprocessScript(compiled);
        // An empty expected prefix means the compiled list must be empty.
        if (*c.compiled == 0)
            EXPECT_TRUE(compiled.isEmpty()) << c.form;
        else
            EXPECT_TRUE(!compiled.isEmpty() && compiled.first().startsWith(QString::fromUtf8(c.compiled)))
                << c.form << ": " << compiled.join(u'|').toStdString();
    }
    // Every shipped definition is in the table, and agrees with the row of the shipped
    // catalogue that its line shows, so an installed copy edits its lines the same way.
    QStringList files = QDir(shipped + QStringLiteral("Actions")).entryList(QDir::Files);
    for (QString &f : files)
        f.chop(5);
    std::sort(files.begin(), files.end());
    std::sort(forms.begin(), forms.end());
    // The files in the shipped Actions folder and the forms of the table must be the same set.
    EXPECT_EQ(files, forms);
    for (const QString &form : forms) {
        const ActionDefinition d = ReadActionDefinition(shipped + QStringLiteral("Actions/") + form + QStringLiteral(".vrl4"));
        EXPECT_TRUE(std::any_of(catalogue.sections().cbegin(), catalogue.sections().cend(),
                                [&](const CatalogueSection &s) {
                                    // Some catalogue section must agree with the definition on
                                    // mask, form, caption and sub value.
                                    return s.mask == d.regMask && s.form == form && s.cap == d.regCap
                                           && s.sub == d.regSub;
                                }))
            << form.toStdString();
    }
}

} // namespace

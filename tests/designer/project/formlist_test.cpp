// The form list on its own, over the designer's narrow services: the commands' entry changes
// keep the list and the tabs in step without switching, and a click switches the surface,
// saving the shown form under its own name first.
#include "designer/designerstate.h"
#include "designer/project/formlist.h"
#include "designer/surface/designsurface.h"
#include "designer_fixture.h"
#include "designerservices_fixture.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "projectfiles/inibox.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace vrl;
using namespace vrl::test;

namespace {

QStringList tabNames(const QTabBar &tabs)
{
    QStringList names;
    for (int i = 0; i < tabs.count(); ++i)
        names << tabs.tabText(i);
    return names;
}

TEST(FormList, EntryChangesKeepListAndTabsInStepWithoutASwitch)
{
    FakeDesignerServices designer;
    FormList &forms = designer.formList();
    forms.SetFormNames({"A", "B", "C"});
    forms.Select(0);
    designer.calls.clear();
    struct Step {
        const char *what;
        std::function<void()> run;
        QStringList names;
        int current;
    };
    const Step steps[] = {
        {"append", [&] { forms.Append("D"); }, {"A", "B", "C", "D"}, 0},
        {"select", [&] { forms.Select(1); }, {"A", "B", "C", "D"}, 1},
        {"rename", [&] { forms.Rename(1, "Bee"); }, {"A", "Bee", "C", "D"}, 1},
        {"move to the end", [&] { forms.Move(1, 3); forms.Select(3); }, {"A", "C", "D", "Bee"}, 3},
        {"remove the first", [&] { forms.Remove(0); forms.Select(2); }, {"C", "D", "Bee"}, 2},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(forms.FormNames(), step.names);
        EXPECT_EQ(tabNames(*designer.tabs), step.names);
        EXPECT_EQ(forms.CurrentIndex(), step.current);
        EXPECT_EQ(designer.tabs->currentIndex(), step.current);
        EXPECT_EQ(forms.CurrentFormName(), step.names.value(step.current));
    }
    // No entry change reached the switching: no panel was brought forward, nothing loaded.
    EXPECT_EQ(designer.calls, QStringList());
    EXPECT_EQ(forms.ShownFormName(), "");
}

TEST(FormList, AnEmptyListGetsMainFormInListAndTabsWhenAsked)
{
    FakeDesignerServices designer;
    EXPECT_EQ(designer.formList().CurrentFormName(), "MainForm");
    EXPECT_EQ(designer.formList().FormNames(), QStringList{"MainForm"});
    EXPECT_EQ(tabNames(*designer.tabs), QStringList{"MainForm"});
    // Selected, not loaded.
    EXPECT_FALSE(designer.calls.contains("ShowLoadingPanel"));
    EXPECT_EQ(designer.formList().ShownFormName(), "");
}

TEST(FormList, AClickSavesTheShownFormUnderItsOwnNameAndLoadsTheChosenOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString projectDir = folder.path() + "/";
    const QString previousDir = std::exchange(ProjectDir, projectDir);
    DesignFormStore().clear();
    BuildFormStore().clear();
    {
        FakeDesignerServices designer;
        designer.io.projectDir = projectDir;
        TForm2 surface(nullptr);
        designer.surfaceShown = &surface;
        FormList &forms = designer.formList();
        forms.SetFormNames({"First", "Second"});
        forms.Select(0);
        forms.ListBox1Click();
        EXPECT_EQ(forms.ShownFormName(), "First");
        QWidget *label = createDesignObject(QStringLiteral("TVLNLabel"), &surface);
        asDesignObject(label)->putName(QStringLiteral("Label_1"));
        designer.calls.clear();

        // A click on the second entry: the first form, with its new object, goes into the
        // stores and its files under its own name before the second one is loaded.
        designer.list->setCurrentRow(1);
        EXPECT_EQ(forms.ShownFormName(), "Second");
        EXPECT_EQ(surface.FindComponent(QStringLiteral("Label_1")), nullptr);
        EXPECT_EQ(designer.tabs->currentIndex(), 1);
        EXPECT_EQ(designer.nameField->text(), "Second");
        EXPECT_TRUE(QFileInfo::exists(projectDir + "First.vnf"));
        EXPECT_FALSE(QFileInfo::exists(projectDir + "Second.vnf"));
        EXPECT_EQ(designer.calls.first(), "ShowLoadingPanel");
        EXPECT_EQ(designer.calls.last(), "HideLoadingPanel");
        EXPECT_TRUE(designer.calls.contains("RightPanel 2"));

        // Back by the tab: the object comes back from the stores.
        designer.tabs->setCurrentIndex(0);
        EXPECT_EQ(forms.ShownFormName(), "First");
        EXPECT_NE(surface.FindComponent(QStringLiteral("Label_1")), nullptr);
        EXPECT_EQ(forms.CurrentIndex(), 0);
        designer.surfaceShown = nullptr;
    }
    DesignFormStore().clear();
    BuildFormStore().clear();
    ProjectDir = previousDir;
}

} // namespace

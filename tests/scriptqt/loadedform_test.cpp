// A project form loaded from its files onto a design surface, its objects' event lists bound as
// vrltool runform binds them: events change captions (runform.png shows the result), and the
// group built-ins see the form's components in component order.
#include "controls_fixture.h"

#include "designer/formio/formio.h"
#include "designer/published.h"
#include "designer/surface/designsurface.h"
#include "script/engine.h"
#include "scriptqt/designevents.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace vrl::script::test {
namespace {

class LoadedFormTest : public ControlsTest {
protected:
    LoadedFormTest()
    {
        const QString project = QStringLiteral(VRL_TEST_DATA_DIR "/../tools/runform/clicks/");
        RecordFormIoAdapter io;
        io.projectDir = project;
        io.currentForm = QStringLiteral("MainForm");
        LoadFormFiles(io.currentForm, project);
        LoadForm(surface, io, io.currentForm, true, false, true);
        surface.setObjectName(io.currentForm);
        surface.Timer1->stop();
        surface.SizeCtrl1->setGridSize(0);   // no grid dots: the form as it runs
        host.addForm(&surface, [this] { return userObjects(); });
        for (QObject *o : userObjects())
            bindDesignEvents(controls(), o, {});
        for (QObject *o : userObjects())
            runCreateScript(controls(), o, {});
        surface.show();
    }
    QList<QObject *> userObjects() const
    {
        QList<QObject *> objects;
        for (int i = 0; i < surface.ComponentCount(); ++i)
            if (QObject *c = surface.Components(i); c && componentTag(c) != kOwnComponentTag)
                objects << c;
        return objects;
    }
    QWidget *named(const QString &name) { return qobject_cast<QWidget *>(surface.FindComponent(name)); }
    // The member names of the group a script variable holds.
    QStringList members(const QString &variable)
    {
        QStringList names;
        const VarValue v = script.engine().rootScope()->GetPtr(variable);
        if (auto *group = dynamic_cast<TGroup *>(v.object.get()))
            for (const QPointer<QObject> &o : group->components)
                names << (o ? o->objectName() : QStringLiteral("(gone)"));
        return names;
    }

    TForm2 surface{nullptr};
};

TEST_F(LoadedFormTest, EventsOfTheLoadedObjectsChangeTheirCaptions)
{
    EXPECT_EQ(host.messages.value(0), QStringLiteral("created Label1 on Runform demo"));
    QTest::mouseClick(named(QStringLiteral("Button1")), Qt::LeftButton);
    QTest::keyClicks(named(QStringLiteral("Edit1")), QStringLiteral("Hi"));
    EXPECT_EQ(named(QStringLiteral("Label1"))->property("Caption").toString(), QStringLiteral("Clicked: Press me"));
    EXPECT_EQ(named(QStringLiteral("Label2"))->property("Caption").toString(), QStringLiteral("Typed: Hi"));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();

    const QString dir = QStringLiteral(VRL_BUILD_DIR "/screenshots/scriptqt");
    QDir().mkpath(dir);
    EXPECT_TRUE(surface.grab().save(dir + QStringLiteral("/runform.png")));
}

TEST_F(LoadedFormTest, GroupBuiltInsSeeTheComponentsInComponentOrder)
{
    run(QStringLiteral("LABEL1.BRINGTOFRONT\nBUTTON1.SENDTOBACK\n"   // Qt's child order changes, the component order does not
                       "$ALL = #TAG(0)\n$LABELS = #GROUPEX('^label')\n$PRESS = #GROUP('Press me', 'Caption')\n"
                       "$NONE = #GROUP('press me', 'Caption')\n$LABELS.CAPTION = 'grouped'"));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
    EXPECT_EQ(members(QStringLiteral("$ALL")),
              (QStringList{QStringLiteral("Button1"), QStringLiteral("Label1"), QStringLiteral("Edit1"),
                           QStringLiteral("Label2"), QStringLiteral("Btn2"), QStringLiteral("List1")}));
    EXPECT_EQ(members(QStringLiteral("$LABELS")), (QStringList{QStringLiteral("Label1"), QStringLiteral("Label2")}));
    EXPECT_EQ(members(QStringLiteral("$PRESS")), QStringList{QStringLiteral("Button1")});
    EXPECT_TRUE(members(QStringLiteral("$NONE")).isEmpty());   // case counts
    EXPECT_EQ(named(QStringLiteral("Label2"))->property("Caption").toString(), QStringLiteral("grouped"));
    EXPECT_EQ(controls().FindComponentByPath(QStringLiteral("LAB")), nullptr);   // the surface's own parts are not the form's
}

} // namespace
} // namespace vrl::script::test

// vrltool charset-code, object-tree and quick-replace on a fixture project of three forms.
#include "vrltool_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kFixture = QStringLiteral(VRL_TEST_DATA_DIR "/quickreplace");

// A copy of the fixture project, which the replace writes into.
QString copyProject(const QTemporaryDir &tmp, const QString &name)
{
    const QString target = tmp.filePath(name);
    // The fixture's project folder is copied whole, so each replace writes into its own copy and
    // the fixture stays as it is; a failed copy is reported, but the path is still returned.
    const int rc = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), kFixture + "/project", target});
    EXPECT_EQ(rc, 0);
    return target;
}

QList<QByteArray> lines(const QByteArray &bytes)
{
    // Splitting keeps an empty last piece after a final newline and any carriage return at a
    // line's end, so before and after compare byte for byte, line by line.
    return bytes.split('\n');
}

} // namespace

TEST(VrltoolSettings, CharsetCodeMapsTheListAndZeroOutsideIt)
{
    const int codes[] = {0, 178, 186, 136, 1, 238, 134, 161, 129, 177, 130, 77, 255, 204, 128, 2, 222, 162};
    // The loop runs from -1 to 18, one past each end of the 18-entry table, so both out-of-range
    // indexes must print 0; index 3, for example, must print "136" and a newline.
    for (int index = -1; index <= 18; ++index) {
        const VrltoolResult r = runVrltool({"charset-code", QString::number(index)});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const int expected = index >= 0 && index < 18 ? codes[index] : 0;
        EXPECT_EQ(r.out, QByteArray::number(expected) + '\n') << index;
    }
    // A missing index and a non-numeric one are usage errors, exit status 2.
    for (const QStringList &bad : {QStringList{"charset-code"}, QStringList{"charset-code", "four"}})
        EXPECT_EQ(runVrltool(bad).exitCode, 2);
}

TEST(VrltoolSettings, ObjectTreeListsTheFormAndItsObjectsWithTheirImages)
{
    const VrltoolResult r = runVrltool({"object-tree", kFixture + "/project", "MainForm"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, bytesOf(kFixture + "/object-tree-MainForm.golden"));

    // A form with no objects prints one line: 0, the form's name, 0, tab-separated.
    const VrltoolResult empty = runVrltool({"object-tree", kFixture + "/project", "Help"});
    ASSERT_EQ(empty.exitCode, 0) << empty.err.constData();
    EXPECT_EQ(empty.out, QByteArray("0\tHelp\t0\n"));

    // An unknown name and a name that leads out of the project folder both fail with exit status 1
    // and a message.
    for (const char *form : {"Nowhere", "../project/MainForm"}) {
        const VrltoolResult missing = runVrltool({"object-tree", kFixture + "/project", form});
        EXPECT_EQ(missing.exitCode, 1) << form;
        EXPECT_FALSE(missing.err.isEmpty()) << form;
    }
}

TEST(VrltoolSettings, QuickReplaceGivesTheGoldenLinesAndChangesOnlyThoseTexts)
{
    struct Case {
        const char *name;
        QStringList args;
        const char *golden;
    };
    const Case cases[] = {
        {"all forms, first match, any case", {"alpha", "omega", "--all-forms"}, "all-forms.golden"},
        {"one form, every match, exact case", {"альфа", "бета", "--match-case", "--form", "MainForm"},
         "form-match-case.golden"},
    };
    QTemporaryDir tmp;
    // The forms as the designer saves them, before and after a replace: the replace must
    // differ from them only in the reported texts.
    const QString resaved = copyProject(tmp, "resaved");
    // The resaved copy is the baseline: the forms as the resave writes them, so that format
    // changes from saving are not taken for changes made by the replace.
    ASSERT_EQ(runVrltool({"resave", resaved}).exitCode, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder named from the case, e.g. "all forms, first match, any
        // case" becomes "all_forms_first_match_any_case".
        const QString project = copyProject(tmp, QString::fromLatin1(c.name).replace(u' ', u'_').remove(u','));
        ASSERT_EQ(runVrltool({"resave", project}).exitCode, 0);
        const VrltoolResult r = runVrltool(QStringList{"quick-replace", project} + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out, bytesOf(kFixture + "/" + c.golden));
        for (const char *form : {"MainForm", "About"}) {
            const QString vnf = QStringLiteral("/%1.vnf").arg(QLatin1String(form));
            const QList<QByteArray> before = lines(bytesOf(resaved + vnf));
            const QList<QByteArray> after = lines(bytesOf(project + vnf));
            // The replace must change text within lines and never add or remove a line.
            ASSERT_EQ(before.size(), after.size()) << form;
            for (qsizetype i = 0; i < before.size(); ++i) {
                if (before[i] != after[i]) {
                    // Any line that differs must be a Caption or Text key.
                    EXPECT_TRUE(after[i].startsWith("Caption=") || after[i].startsWith("Text="))
                        << form << ": " << after[i].constData();
                }
            }
        }
    }
    // This copy is not resaved first. With any case and only the first match, "ALPHA" stays, and
    // the .vnb and About.vnf are checked too, the latter as raw bytes.
    const QString project = copyProject(tmp, "again");
    ASSERT_EQ(runVrltool({"quick-replace", project, "alpha", "omega", "--all-forms"}).exitCode, 0);
    EXPECT_TRUE(bytesOf(project + "/MainForm.vnf").contains("Caption=\"omega and ALPHA\""));
    EXPECT_TRUE(bytesOf(project + "/MainForm.vnb").contains("Caption=\"omega and ALPHA\""));
    EXPECT_TRUE(bytesOf(project + "/About.vnf").contains("Caption=\"\xcf\xf0\xee \xe0\xeb\xfc\xf4\xe0: omega alpha\""));
}

TEST(VrltoolSettings, QuickReplaceRefusesBadArgumentsAndMissingForms)
{
    QTemporaryDir tmp;
    const QString project = copyProject(tmp, "p");
    // The four cases are: neither --all-forms nor --form, both at once, no replacement text, and
    // --form with no name. Each must exit 2.
    for (const QStringList &args :
         {QStringList{"quick-replace", project, "a", "b"}, QStringList{"quick-replace", project, "a", "b", "--all-forms", "--form", "MainForm"},
          QStringList{"quick-replace", project, "a", "--all-forms"}, QStringList{"quick-replace", project, "a", "b", "--form"}})
        EXPECT_EQ(runVrltool(args).exitCode, 2) << args.join(u' ').toStdString();
    // A snapshot taken to prove that the failing run below writes nothing.
    const QByteArray before = bytesOf(project + "/MainForm.vnf");
    const VrltoolResult r = runVrltool({"quick-replace", project, "a", "b", "--form", "Gone"});
    EXPECT_EQ(r.exitCode, 1);
    // The message must name the missing form.
    EXPECT_TRUE(r.err.contains("Gone")) << r.err.constData();
    EXPECT_EQ(bytesOf(project + "/MainForm.vnf"), before);
}

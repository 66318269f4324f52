// The templates of the program folder's Demos: each has its picture and a Russian description,
// unpacks through the project loader, builds Menu.exe without a warning, and its buttons do
// what they say under vrltool runform.
#include "platform/inifile.h"
#include "text/cp1251.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The built distribution folder; builds pass it as the program folder and the templates are read
// from its Demos.
const QString kDist = QStringLiteral(VRL_BUILD_DIR "/dist/");
const QString kDemos = kDist + QStringLiteral("Demos/");

// Each name is the base name shared by the template's .vln, .jpg and .ini files in Demos.
const QString kAutorun = QStringLiteral("Автозапуск CD");
const QString kPresentation = QStringLiteral("Презентация");
const QString kConverter = QStringLiteral("Конвертер величин");

// True on any Cyrillic letter; Ё and ё are listed apart because they lie outside the А to я range.
bool hasCyrillic(const QString &text)
{
    return text.contains(QRegularExpression(QStringLiteral("[А-яЁё]")));
}

// The template unpacked into a new folder as the gallery opens it; empty on failure.
QString unpack(const QTemporaryDir &tmp, const QString &name)
{
    // The loader unpacks the .vln into a folder under tmp named after the template; the failure is
    // already reported above, and the empty return lets callers stop with ASSERT.
    const QString folder = tmp.filePath(name);
    const VrltoolResult r = runVrltool({QStringLiteral("loadproject"), folder, QStringLiteral("--unpack"),
                                        kDemos + name + QStringLiteral(".vln")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.exitCode == 0 ? folder : QString();
}

QStringList formsOf(const QString &project)
{
    // Project.vlnpr holds one form name per CRLF line in Windows-1251; empty lines are dropped and
    // the first entry is the first form.
    return vrl::fromCp1251(bytesOf(project + QStringLiteral("/Project.vlnpr"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The payload record's opening: "SO!#", the name with a..z raised, 0xB6.
QByteArray recordStart(const QString &name)
{
    // Only ASCII a to z are raised, other bytes are kept as they are: "Main.vnb" gives
    // "SO!#MAIN.VNB" followed by the 0xB6 byte.
    QByteArray n = vrl::toCp1251(name);
    for (char &c : n)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return "SO!#" + n + '\xB6';
}

TEST(ShippedTemplates, EachHasThePictureOfItsFirstFormAndARussianDescription)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QStringList vlns = QDir(kDemos).entryList({QStringLiteral("*.vln")}, QDir::Files, QDir::Name);
    // Demos must hold exactly three templates, those named by the three constants.
    EXPECT_EQ(vlns.size(), 3) << vlns.join(u',').toStdString();
    for (const QString &name : {kAutorun, kPresentation, kConverter}) {
        SCOPED_TRACE(name.toStdString());
        const QString project = unpack(tmp, name);
        ASSERT_FALSE(project.isEmpty());
        const QStringList forms = formsOf(project);
        ASSERT_FALSE(forms.isEmpty());
        const vrl::IniFile first(project + u'/' + forms.first() + QStringLiteral(".vnf"));
        const QImage picture(kDemos + name + QStringLiteral(".jpg"), "JPG");
        ASSERT_FALSE(picture.isNull());
        // The surface as it is captured: the form and its frame of one pixel each side.
        EXPECT_EQ(picture.size(), QSize(first.readInteger(QStringLiteral("main"), QStringLiteral("w"), 0) + 2,
                                        first.readInteger(QStringLiteral("main"), QStringLiteral("h"), 0) + 2));

        const QByteArray iniBytes = bytesOf(kDemos + name + QStringLiteral(".ini"));
        // No UTF-8 byte-order mark, and every newline must be part of a CRLF.
        EXPECT_FALSE(iniBytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(iniBytes.count("\r\n"), iniBytes.count('\n'));
        const vrl::IniFile ini(kDemos + name + QStringLiteral(".ini"));
        // The fallbacks are what a missing key gives, so an absent author equals "Anonym" and
        // fails, and an absent description has no Cyrillic letter and fails too.
        const QString author = ini.readString(QStringLiteral("info"), QStringLiteral("author"), QStringLiteral("Anonym"));
        const QString about = ini.readString(QStringLiteral("info"), QStringLiteral("about"), QStringLiteral("--//--"));
        EXPECT_NE(author, QStringLiteral("Anonym"));
        EXPECT_TRUE(hasCyrillic(about)) << about.toStdString();
    }
}

TEST(ShippedTemplates, EachBuildsMenuExeWithEveryFormAndPictureAndWithoutAWarning)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (const QString &name : {kAutorun, kPresentation, kConverter}) {
        SCOPED_TRACE(name.toStdString());
        const QString project = unpack(tmp, name);
        ASSERT_FALSE(project.isEmpty());
        // On failure both streams are shown, since the build reports its problems on standard
        // output.
        const VrltoolResult r = runVrltool({QStringLiteral("build"), project, QStringLiteral("--program-dir"), kDist});
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        // Any of these words in the build's output fails the template even when it exits 0.
        for (const char *trouble : {"Warning", "skipped", "filied", "Error"})
            EXPECT_FALSE(r.out.contains(trouble)) << r.out.toStdString();
        const QByteArray menu = bytesOf(project + QStringLiteral("/Menu.exe"));
        // Menu.exe must start with the "MZ" header and hold a record for each listed form's .vnb
        // and for each file of Res under the "$R\" prefix.
        ASSERT_TRUE(menu.startsWith("MZ"));
        for (const QString &form : formsOf(project))
            EXPECT_TRUE(menu.contains(recordStart(form + QStringLiteral(".vnb")))) << form.toStdString();
        const QStringList pictures = QDir(project + QStringLiteral("/Res")).entryList(QDir::Files);
        EXPECT_FALSE(pictures.isEmpty());
        for (const QString &picture : pictures)
            EXPECT_TRUE(menu.contains(recordStart(QStringLiteral("$R\\") + picture))) << picture.toStdString();
    }
    // The menu of a disc writes Autorun.inf when it is compiled and run.
    const vrl::IniFile cfg(tmp.filePath(kAutorun + QStringLiteral("/Temp/Project.cfg")));
    // The Autorun project is still unpacked in tmp from the loop above, so its configuration can
    // be read.
    EXPECT_TRUE(cfg.readBool(QStringLiteral("Compil"), QStringLiteral("Autorun.INF"), false));
}

// A template's buttons pressed under vrltool runform, with what it prints.
struct RunCase {
    // Label for the trace, then the template's name, the items given to runform and the lines it
    // must print, in order.
    const char *what;
    QString name;
    QString init;        // script run before the items (Windows-1251 on disk)
    QStringList items;
    QStringList printed;
};

TEST(ShippedTemplates, ButtonsDoWhatTheySayUnderRunform)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Printed lines come from button scripts or from "?" items, in order: in the disc menu three
    // SHELLEXECUTE lines from clicks, then TRUE and FALSE from the checks of MainForm.Visible
    // before and after BtnExit; the +5300 item lets the presentation's timer act between two
    // checks.
    const RunCase cases[] = {
        {"disc menu: document, program, web page, exit", kAutorun, {},
         {"BtnDocument.ONCLICK", "BtnSetup.ONCLICK", "BtnSite.ONCLICK", "?MainForm.Visible", "BtnExit.ONCLICK",
          "?MainForm.Visible"},
         {"SHELLEXECUTE(\"Docs\\x5CReadme.txt\", \"\", 5)", "SHELLEXECUTE(\"Setup\\x5CSetup.exe\", \"\", 5)",
          "SHELLEXECUTE(\"https://example.com/\", \"\", 5)", "TRUE", "FALSE"}},
        {"slides: next, back, round to the start, the timer, exit", kPresentation, {},
         {"Slide1.BtnBack.ONCLICK", "?Slide1.Visible", "Slide1.BtnNext.ONCLICK", "?Slide1.Visible", "?Slide2.Visible",
          "Slide2.BtnNext.ONCLICK", "?Slide3.Visible", "Slide3.BtnBack.ONCLICK", "?Slide2.Visible",
          "Slide2.BtnBack.ONCLICK", "?Slide1.Visible", "+5300", "?Slide1.Visible", "?Slide2.Visible",
          "Slide2.BtnNext.ONCLICK", "Slide3.BtnNext.ONCLICK", "?Slide1.Visible", "?Slide3.Visible",
          "Slide1.BtnNext.ONCLICK", "Slide2.BtnNext.ONCLICK", "Slide3.BtnExit.ONCLICK", "?Slide3.Visible"},
         {"TRUE", "FALSE", "TRUE", "TRUE", "TRUE", "TRUE", "FALSE", "TRUE", "TRUE", "FALSE", "FALSE"}},
        {"converter: ten kilometres, all at once, cleared", kConverter, {},
         {"BtnCalc.ONCLICK", "?Edit2.Text", "?Answer.Caption", "BtnTable.ONCLICK", "BtnClear.ONCLICK", "?Edit1.Text",
          "BtnCalc.ONCLICK", "BtnTable.ONCLICK"},
         {"6.21", "10 км = 6.21 ми",
          "10 км = 6.21 ми\\x0D\\x0A10 ми = 16.09 км\\x0D\\x0A10 кг = 22.05 lb\\x0D\\x0A10 lb = 4.54 кг\\x0D\\x0A"
          "10 °C = 50 °F\\x0D\\x0A10 °F = -12.22 °C\\x0D\\x0A",
          "", "Введите число в поле «Значение»", "Введите число в поле «Значение»"}},
        {"converter: a negative number with a comma", kConverter,
         QStringLiteral("LIST1.ITEMINDEX = 4\r\nEDIT1.TEXT = \"-3,5\"\r\n"),
         {"BtnCalc.ONCLICK", "?Edit2.Text", "?Answer.Caption"}, {"25.7", "-3.5 °C = 25.7 °F"}},
        {"converter: the last line of the list", kConverter,
         QStringLiteral("LIST1.ITEMINDEX = 5\r\nEDIT1.TEXT = \"-40\"\r\n"),
         {"BtnCalc.ONCLICK", "?Edit2.Text", "?Answer.Caption"}, {"-40", "-40 °F = -40 °C"}},
        {"converter: a field without digits", kConverter, QStringLiteral("EDIT1.TEXT = \"-\"\r\n"),
         {"BtnCalc.ONCLICK", "?Edit2.Text"}, {"Введите число в поле «Значение»", ""}},
    };
    // Each template is unpacked once, on its first case, and the later cases of the same name
    // reuse that folder.
    QMap<QString, QString> projects;
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.what);
        if (!projects.contains(c.name))
            projects[c.name] = unpack(tmp, c.name);
        ASSERT_FALSE(projects[c.name].isEmpty());
        QStringList args{QStringLiteral("runform"), projects[c.name]};
        if (!c.init.isEmpty()) {
            // One init.vrl path is shared and rewritten for each case that has an init script;
            // --init runs it before the items, here to set the list choice and field text.
            const QString init = tmp.filePath(QStringLiteral("init.vrl"));
            put(init, vrl::toCp1251(c.init));
            args << QStringLiteral("--init") << init;
        }
        // The templates are made for a Russian machine, where a comma is the decimal separator
        // that the converter's number field keeps.
        const VrltoolResult r = runVrltool(args + c.items, {}, {}, {QStringLiteral("LC_ALL=ru_RU.UTF-8")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The output must be exactly the expected lines, each followed by a newline, with nothing
        // extra.
        EXPECT_EQ(QString::fromUtf8(r.out), c.printed.join(u'\n') + u'\n');
    }
}

} // namespace

// A first form larger than a picture can be gives no picture: the template maker says so and
// fails, and writes neither the picture nor the template.
TEST(MakeTemplate, AFirstFormTooLargeForAPictureIsAFailure)
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("src")), demos = tmp.filePath(QStringLiteral("Demos"));
    put(source + QStringLiteral("/Project.vlnpr"), "Main\r\n");
    // The first form has the largest w and h used here, and no objects.
    put(source + QStringLiteral("/Main.vnf"), "[main]\r\ncaption=\"Main\"\r\nw=\"16777215\"\r\nh=\"16777215\"\r\nobj_count=\"0\"\r\n");
    const VrltoolResult r = runVrltool({QStringLiteral("make-template"), source, demos, QStringLiteral("Huge")});
    // The maker must exit 1, name the form in its Russian message on standard error, and leave
    // neither the picture nor the template in Demos.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Картинку формы \"Main\""))) << r.err.constData();
    EXPECT_FALSE(QFileInfo::exists(demos + QStringLiteral("/Huge.jpg")));
    EXPECT_FALSE(QFileInfo::exists(demos + QStringLiteral("/Huge.vln")));
}

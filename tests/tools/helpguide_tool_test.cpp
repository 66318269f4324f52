// The user's guide (help/ru) checked against the engine and the program folder: each script
// example compiles under `vrltool compile` and prints what the guide shows under it when run
// (`vrltool run`; an example marked "form" runs under `vrltool runform` on the small project
// beside this test, and one marked "event" is an object's event script there, fired once per
// numbered line of its result, the output compared after each firing: the result's data-fire
// names the object clicked at each step, "restart" a program closed and started again); every
// statement and built-in the guide's tables name is used by some example; every shipped action
// page is reachable from the guide; the build made Help.chm.
#include "projectfiles/formfile.h"
#include "projectfiles/virtualinifile.h"
#include "text/cp1251.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kGuide = QStringLiteral(VRL_TEST_DATA_DIR "/../../help/ru");
const QString kFormProject = QStringLiteral(VRL_TEST_DATA_DIR "/helpguide");
const QString kActionPages = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/Language/Russian (RU)/Help");

// One event script of an example: `<pre class="vrl event" data-object="Button_1"
// data-event="CodeList">`.
struct EventScript {
    QString object;
    QString list;
    QString code;
};

struct Example {
    QString page;
    QString code;
    QString output;
    bool onForm = false;
    QList<EventScript> events;
    // The result's data-fire: per numbered step the object whose click fires, or "restart";
    // empty: the first CodeList object, every step.
    QStringList steps;
    // The result's data-program: the folder the result names for the program's own (the
    // project folder of the run), with "\" as written.
    QString programFolder;
};

const QString kRestart = QStringLiteral("restart");

QString unescapeHtml(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// A page of the guide (Windows-1251, CR LF) as text with plain line feeds.
QString page(const QString &file)
{
    return vrl::fromCp1251(bytesOf(file)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QStringList guidePages()
{
    QStringList files;
    for (const QString &name : QDir(kGuide).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        files << kGuide + u'/' + name;
    return files;
}

QString attribute(const QString &attributes, const char *name)
{
    const QRegularExpression value(QLatin1String(name) + QStringLiteral("=\"([^\"]*)\""));
    return value.match(attributes).captured(1);
}

// Each <pre class="vrl"> block with the <pre class="out"> block that follows it; the event
// scripts before one result make one example.
QList<Example> examples()
{
    static const QRegularExpression block(QStringLiteral("<pre class=\"(vrl[^\"]*|out)\"([^>]*)>(.*?)</pre>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QList<Example> found;
    for (const QString &file : guidePages()) {
        const QString text = page(file);
        bool waiting = false;
        for (auto it = block.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString body = unescapeHtml(m.captured(3));
            if (m.captured(1) == QLatin1String("out")) {
                if (waiting) {
                    found.last().output = body;
                    found.last().steps = attribute(m.captured(2), "data-fire").split(u' ', Qt::SkipEmptyParts);
                    found.last().programFolder = unescapeHtml(attribute(m.captured(2), "data-program"));
                }
                waiting = false;
                continue;
            }
            if (m.captured(1).contains(QLatin1String("event"))) {
                if (!waiting || found.last().events.isEmpty()) {
                    found.append({QFileInfo(file).fileName(), QString(), QString(), false, {}});
                    waiting = true;
                }
                found.last().events.append({attribute(m.captured(2), "data-object"), attribute(m.captured(2), "data-event"), body});
                found.last().code += body + u'\n';
                continue;
            }
            found.append({QFileInfo(file).fileName(), body, QString(), m.captured(1).contains(QLatin1String("form")), {}});
            waiting = true;
        }
    }
    return found;
}

// The result of an event example by firing: "Нажатие 2: text" and the lines after it up to
// the next numbered line are what the second firing prints; lines before the first numbered
// one are printed when the form is loaded.
QStringList outputPerFiring(const QString &output)
{
    static const QRegularExpression numbered(QStringLiteral("^\\S+ (\\d+):\\s?(.*)$"));
    QStringList groups{QString()};
    for (const QString &line : output.trimmed().split(u'\n')) {
        const QRegularExpressionMatch m = numbered.match(line);
        if (m.hasMatch() && m.captured(1).toInt() == groups.size()) {
            groups << m.captured(2) + u'\n';
            continue;
        }
        groups.last() += line + u'\n';
    }
    return groups;
}

// A copy of the small project with the example's event scripts put into its objects.
void projectWithEvents(const QString &folder, const QList<EventScript> &events)
{
    QDir().mkpath(folder);
    for (QDirIterator it(kFormProject, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        put(folder + u'/' + QDir(kFormProject).relativeFilePath(file), bytesOf(file));
    }
    vrl::TVirtualIniFile form;
    form.loadFromFile(folder + QStringLiteral("/MainForm.vnf"));
    for (const EventScript &e : events) {
        QString section;
        for (const QString &s : form.readSections())
            if (form.readString(s, QStringLiteral("Name"), QString()) == e.object)
                section = s;
        ASSERT_FALSE(section.isEmpty()) << "no object " << e.object.toStdString();
        const QChar prefix = vrl::formfile::eventListPrefix(e.list);
        ASSERT_FALSE(prefix.isNull()) << "no event list " << e.list.toStdString();
        vrl::WriteIniList(form, section, QString(prefix), e.code.split(u'\n', Qt::SkipEmptyParts));
    }
    form.saveToFile(folder + QStringLiteral("/MainForm.vnf"));
}

// What a run printed, as the guide shows it: the project folder as the program's folder the
// result names, and "\" as itself.
QString asShown(const QByteArray &out, const QString &project, const Example &e)
{
    QString text = QString::fromUtf8(out);
    if (!e.programFolder.isEmpty())
        text.replace(project + u'/', e.programFolder).replace(QLatin1String("\\x5C"), QLatin1String("\\"));
    return text;
}

// Fires the example's steps, one per numbered line of its result; after each step the whole
// output so far is what the guide shows up to that line. Each count of steps runs on a fresh
// copy of the project, a "restart" starting the program again on the files the run before left.
void expectEachFiringPrintsItsLines(const Example &e, const QString &work)
{
    QString clicked;
    for (const EventScript &script : e.events)
        if (script.list == QLatin1String("CodeList") && clicked.isEmpty())
            clicked = script.object;
    ASSERT_FALSE(clicked.isEmpty()) << "an event example needs a CodeList script to fire";
    const QStringList groups = outputPerFiring(e.output);
    ASSERT_GE(groups.size(), 3) << "an event example shows at least two numbered firings";
    QStringList steps = e.steps;
    if (steps.isEmpty())
        steps = QStringList(groups.size() - 1, clicked);
    ASSERT_EQ(steps.size(), groups.size() - 1) << "data-fire names one step per numbered line";
    QString expected;
    for (qsizetype firing = 0; firing < groups.size(); ++firing) {
        SCOPED_TRACE(testing::Message() << "after step " << firing);
        expected += groups[firing];
        const QString project = work + QStringLiteral("/project") + QString::number(firing);
        projectWithEvents(project, e.events);
        QString printed;
        const auto start = [&](const QStringList &items) {
            const VrltoolResult result = runVrltool(QStringList{QStringLiteral("runform"), project} + items, {}, work);
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            printed += asShown(result.out, project, e);
        };
        QStringList items;
        for (qsizetype step = 0; step < firing; ++step) {
            if (steps[step] == kRestart) {
                start(items);
                items.clear();
            } else {
                items << steps[step] + QStringLiteral(".ONCLICK");
            }
        }
        start(items);
        EXPECT_EQ(printed.trimmed().toStdString(), expected.trimmed().toStdString());
    }
}

// The names the guide's tables give as statements (class "cmd") and built-ins (class "fn").
QStringList namedInTables()
{
    static const QRegularExpression named(QStringLiteral("<code class=\"(?:cmd|fn)\">([^<]+)</code>"));
    QStringList names;
    for (const QString &file : guidePages())
        for (auto it = named.globalMatch(page(file)); it.hasNext();)
            names << it.next().captured(1).trimmed().toUpper();
    names.removeDuplicates();
    return names;
}

QByteArray scriptBytes(const QString &code)
{
    QString text = code;
    text.replace(u'\n', QStringLiteral("\r\n"));
    return vrl::toCp1251(text + QStringLiteral("\r\n"));
}

class HelpGuide : public ::testing::Test {
protected:
    void SetUp() override { qputenv("VRL_REGISTRY_FILE", QDir(temp.path()).filePath(QStringLiteral("registry.json")).toUtf8()); }
    void TearDown() override { qunsetenv("VRL_REGISTRY_FILE"); }
    QTemporaryDir temp;
};

TEST_F(HelpGuide, EveryExampleCompilesAndPrintsWhatTheGuideShows)
{
    const QList<Example> all = examples();
    ASSERT_GE(all.size(), 30);
    int folder = 0;
    for (const Example &e : all) {
        SCOPED_TRACE((e.page + u'\n' + e.code).toStdString());
        ASSERT_FALSE(e.output.isNull()) << "no <pre class=\"out\"> after the example";
        // Each example in a folder of its own: some write files beside themselves.
        const QString work = QDir(temp.path()).filePath(QString::number(++folder));
        if (!e.events.isEmpty()) {
            for (const EventScript &script : e.events) {
                put(work + QStringLiteral("/event.vrl"), scriptBytes(script.code));
                const VrltoolResult compiled = runVrltool({QStringLiteral("compile"), work + QStringLiteral("/event.vrl")}, {}, work);
                EXPECT_EQ(compiled.exitCode, 0) << compiled.err.toStdString();
            }
            expectEachFiringPrintsItsLines(e, work);
            continue;
        }
        const QString script = work + QStringLiteral("/example.vrl");
        put(script, scriptBytes(e.code));

        const VrltoolResult compiled = runVrltool({QStringLiteral("compile"), script}, {}, work);
        EXPECT_EQ(compiled.exitCode, 0) << compiled.err.toStdString();
        EXPECT_FALSE(compiled.out.trimmed().isEmpty());

        const QStringList run = e.onForm
            ? QStringList{QStringLiteral("runform"), kFormProject, QStringLiteral("--init"), script, QStringLiteral("+300")}
            : QStringList{QStringLiteral("run"), script};
        const VrltoolResult result = runVrltool(run, {}, work);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(result.out).trimmed().toStdString(), e.output.trimmed().toStdString());
    }
}

TEST_F(HelpGuide, EveryNamedStatementAndFunctionIsUsedByAnExample)
{
    QString code;
    for (const Example &e : examples())
        code += e.code.toUpper() + u'\n';
    const QStringList names = namedInTables();
    ASSERT_GE(names.size(), 100);
    for (const QString &name : names) {
        const QRegularExpression used(QStringLiteral("(?<![A-Z0-9_#$])") + QRegularExpression::escape(name)
                                      + QStringLiteral("(?![A-Z0-9_])"));
        EXPECT_TRUE(used.match(code).hasMatch()) << name.toStdString();
    }
}

TEST_F(HelpGuide, EveryActionPageIsInTheChapterOfActionsAndTheContents)
{
    const QString chapter = page(kGuide + QStringLiteral("/actions.html"));
    const QString contents = page(kGuide + QStringLiteral("/Help.hhc"));
    const QStringList pages = QDir(kActionPages).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(pages.size(), 48);
    for (const QString &name : pages) {
        EXPECT_TRUE(chapter.contains(QStringLiteral("href=\"actions/") + name + u'"')) << name.toStdString();
        EXPECT_TRUE(contents.contains(QStringLiteral("value=\"actions/") + name + u'"')) << name.toStdString();
    }
}

TEST_F(HelpGuide, EveryShowCodeTheGuideNamesIsAConstantOfItsValue)
{
    // The constants the build replaces: [Consts] and [Vals] of Temples/Consts.lst.
    QMap<QString, QString> constants;
    {
        QMap<QString, QString> names, values;
        QMap<QString, QString> *section = nullptr;
        static const QRegularExpression entry(QStringLiteral("^(\\d+)=\"(.*)\"$"));
        for (const QString &line : vrl::fromCp1251(bytesOf(QStringLiteral(VRL_TEST_DATA_DIR "/../../data/Temples/Consts.lst")))
                                       .split(QStringLiteral("\r\n"))) {
            if (line == QLatin1String("[Consts]"))
                section = &names;
            else if (line == QLatin1String("[Vals]"))
                section = &values;
            else if (const QRegularExpressionMatch m = entry.match(line); m.hasMatch() && section)
                section->insert(m.captured(1), m.captured(2));
        }
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            constants.insert(it.value().toUpper(), values.value(it.key()));
    }
    // RUN and WINEXEC take the Windows codes; SW_SHOW and SW_SHOWMODAL are the modes of
    // SHOWFORM and HIDEFORM (7 shows without waiting).
    const QMap<QString, QString> codes = {{"SW_HIDE", "0"},     {"SW_SHOWNORMAL", "1"}, {"SW_MAXIMIZE", "3"},
                                          {"SW_MINIMIZE", "6"}, {"SW_SHOW", "7"},       {"SW_SHOWMODAL", "0"}};
    static const QRegularExpression named(QStringLiteral("\\bSW_[A-Z0-9_]+"));
    static const QRegularExpression runWithShow(QStringLiteral("(RUN|WINEXEC)\\s*\\([^)]*,\\s*SW_SHOW\\s*\\)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList files = guidePages();
    for (const QString &name : QDir(kActionPages).entryList({QStringLiteral("*.html")}, QDir::Files))
        files << kActionPages + u'/' + name;
    QSet<QString> seen;
    for (const QString &file : files) {
        const QString text = page(file);
        EXPECT_FALSE(runWithShow.match(text).hasMatch()) << file.toStdString() << ": " << runWithShow.match(text).captured().toStdString();
        for (auto it = named.globalMatch(text); it.hasNext();) {
            const QString code = it.next().captured();
            seen.insert(code);
            EXPECT_TRUE(codes.contains(code)) << file.toStdString() << ": " << code.toStdString();
            EXPECT_EQ(constants.value(code), codes.value(code)) << code.toStdString();
        }
    }
    for (const char *code : {"SW_HIDE", "SW_SHOWNORMAL", "SW_MAXIMIZE", "SW_MINIMIZE", "SW_SHOW"})
        EXPECT_TRUE(seen.contains(QLatin1String(code))) << code;
}

TEST_F(HelpGuide, TheBuildPutsTheCompiledGuideIntoTheLanguageFolder)
{
    const QByteArray chm = bytesOf(QStringLiteral(VRL_BUILD_DIR "/dist/Language/Russian (RU)/Help.chm"));
    ASSERT_FALSE(chm.isEmpty());
    EXPECT_TRUE(chm.startsWith("ITSF"));
    // The pages are stored uncompressed enough for their names to be found in the index.
    EXPECT_TRUE(chm.contains("/actions/f_CopyFile.html"));
    EXPECT_TRUE(chm.contains("/script_basics.html"));
}

} // namespace

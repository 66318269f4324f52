// The engine keeps parsed forms of lines and expressions by their text. Seeded random scripts
// run with those caches off and on must print the same lines, report the same errors (under
// the Ignore policy) and leave the same variables behind.
#include "randomscript_fixture.h"
#include "scriptengine_fixture.h"

#include "script/consolehost.h"
#include "script/executor.h"
#include "script/tvlnscript.h"
#include "script/values.h"
#include "text/strings.h"

#include <QRegularExpression>

namespace vrl::script::testing {
namespace {

struct Outcome {
    QStringList lines;       // messages and "Error: " lines, in order
    QStringList variables;   // the root scope's own variables after the run
};

Outcome run(const QString &source, bool caches)
{
    Outcome outcome;
    ConsoleRunHost host([&outcome](const QString &line) { outcome.lines << line; });
    TVLNScript script(&host);
    installExecutor(script.engine());
    script.engine().parseCaches.enabled = caches;
    script.setShowError(true);
    script.Script = splitLines(source);
    script.Compile();
    QString result;
    script.Run(-1, -1, result);
    ScriptEngine &e = script.engine();
    CurrentEngineScope current(e);
    TVarList *root = e.rootScope();
    for (int i = e.systemVariables().count(); i < root->count(); ++i) {
        PVariable v;
        root->GetAnonimVariable(root->nameAt(i), v);
        outcome.variables << root->nameAt(i) + u'=' + FormatVariable(v);
    }
    return outcome;
}

TEST(ParseCaches, RandomScriptsRunAlikeWithCachesOffAndOn)
{
    int lines = 0, errors = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        const QString source = randomScript(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + source.toStdString());
        const Outcome off = run(source, false);
        const Outcome on = run(source, true);
        ASSERT_EQ(on.lines, off.lines);
        ASSERT_EQ(on.variables, off.variables);
        lines += int(on.lines.size());
        errors += int(on.lines.filter(QRegularExpression(QStringLiteral("^Error: "))).size());
    }
    // The scripts print values and also fail now and then, as they should.
    EXPECT_GT(lines - errors, 400 * 5);
    EXPECT_GT(errors, 400);
}

// Values handed in as code make new texts all the time: the kept forms stay bounded, and a
// long text is read each time without being kept.
TEST_F(EngineFixture, KeptFormsStayBounded)
{
    installExecutor(engine);
    scope().SetVar("$A", "1");
    for (int i = 0; i < 3 * ParseCaches::FormsPerStore; ++i)
        ASSERT_EQ(EvaluateToString(QStringLiteral("$A+%1").arg(i)), QString::number(i + 1));
    const qsizetype held = engine.parseCaches.held();
    EXPECT_GT(held, 0);
    EXPECT_LE(held, 8 * ParseCaches::FormsPerStore);

    engine.parseCaches.clear();
    const QString longText = QStringLiteral("$A") + QStringLiteral("+1").repeated(ParseCaches::LongestText);
    EXPECT_EQ(EvaluateToString(longText), QString::number(1 + ParseCaches::LongestText));
    EXPECT_EQ(engine.parseCaches.held(), 0);
}

} // namespace
} // namespace vrl::script::testing

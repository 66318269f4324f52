// Bounded random damage to compiled lines (partner numbers, dropped and doubled lines) must
// never crash the executor, jump backwards on its own or leave engine state behind. Lines that
// may loop without end by design (WHILE, UNTIL, GOTO) are left out of the material.
#include "script/executor.h"
#include "script/preprocessor.h"
#include "scriptengine_fixture.h"
#include "platform/files.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <random>

namespace vrl::script::testing {
namespace {

// Reads three data scripts as CP1251 and compiles them. Each line starting with one of the three
// markers becomes a MESSAGE line, so the line count and the positions that partner numbers point
// to stay the same.
QStringList material()
{
    QStringList lines;
    for (const char *name : {"loops", "conditions", "assignments"}) {
        QStringList script = splitLines(fromCp1251(
            readFileBytes(QStringLiteral(VRL_TEST_DATA_DIR "/run/%1.vrl").arg(QString::fromLatin1(name)))));
        PreprocessScript(script);
        for (const QString &line : script) {
            const QChar c = line.isEmpty() ? QChar() : line.at(0);
            if (c == QChar(0x19) || c == QChar(0x1A) || c == QChar(0x14))
                lines.append(QStringLiteral("MESSAGE\t\"loop left out\""));
            else
                lines.append(line);
        }
    }
    return lines;
}

// On a brace line everything after the first character becomes the new number, so "{12" with 7
// gives "{7". On a 0x0F line with "|" only the number before "|" changes, and other lines come
// back as they were.
QString renumbered(const QString &line, int number)
{
    if (line.startsWith(u'{') || line.startsWith(u'}'))
        return line.at(0) + QString::number(number);
    if (line.startsWith(QChar(0x0F)) && line.contains(u'|'))
        return line.at(0) + QString::number(number) + line.mid(line.indexOf(u'|'));
    return line;
}

TEST_F(EngineFixture, DamagedCompiledLinesNeverCrashOrLeaveStateBehind)
{
    installExecutor(engine);
    const QStringList base = material();
    ASSERT_GT(base.size(), 100);
    std::mt19937 random(20261212);
    for (int round = 0; round < 300; ++round) {
        QStringList lines = base;
        // Each round gets 1 to 8 damages, each picking a line k and changing its number, dropping
        // it or doubling it.
        const int damage = 1 + int(random() % 8);
        for (int d = 0; d < damage; ++d) {
            const int k = int(random() % lines.size());
            switch (random() % 3) {
            case 0:
                // random() % (size+10) - 5 gives -5 to size+4, so targets before the first line
                // and past the last one both occur.
                lines[k] = renumbered(lines[k], int(random() % (lines.size() + 10)) - 5);
                break;
            case 1:
                lines.removeAt(k);
                break;
            default:
                lines.insert(k, lines.at(k));
                break;
            }
        }
        // The lines go in without LoadCompiledLines. After the run they must be unchanged, and
        // scope, switch values and call depth must be balanced whatever the damage did.
        engine.CompiledLines = lines;
        int status = 0;
        QString result;
        ExecuteBlock(status, -1, -1, false, true, result);
        ASSERT_EQ(engine.scopeDepth(), 0) << round;
        ASSERT_EQ(engine.currentScope(), engine.rootScope()) << round;
        ASSERT_TRUE(engine.switchValues.isEmpty()) << round;
        ASSERT_EQ(engine.CompiledLines, lines) << round;
        ASSERT_EQ(CallDepthGuard::depth(), 0) << round;
    }
}

} // namespace
} // namespace vrl::script::testing

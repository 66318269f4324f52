/*
 * Compiles each project script with the build's own preprocessing hook and hands both the original
 * and the compiled lines to the loop checker. RefuseLoopsWithoutBlock gathers one fault line per
 * script and raises them all together.
 */
#include "builder/loopcheck.h"

#include "builder/prebuild.h"
#include "builder/scriptrefs.h"
#include "script/loopblocks.h"
#include "text/exceptions.h"

namespace vrl {

QStringList LoopsWithoutBlock(const QString &projectDir, const QStringList &forms)
{
    // RunPrepareBuildCodeList falls back to plain preprocessing when no build hook is installed.
    const script::ScriptCompiler compile = [](QStringList &lines) { RunPrepareBuildCodeList(lines); };
    QStringList faults;
    for (const ProjectScript &s : ProjectScripts(projectDir, forms)) {
        QStringList compiled = s.lines;
        // Only the copy is compiled; s.lines stays as written, so the checker can compare the two.
        compile(compiled);
        if (const auto fault = script::FindLoopWithoutBlock(s.lines, compiled, compile))
            faults.append(s.shownName() + QStringLiteral(": ") + fault->message);
    }
    return faults;
}

void RefuseLoopsWithoutBlock(const QString &projectDir, const QStringList &forms)
{
    const QStringList faults = LoopsWithoutBlock(projectDir, forms);
    if (faults.isEmpty())
        return;
    throw Exception(QStringLiteral("Программа не собрана: цикл без своего блока не закончился бы никогда.\n")
                    + faults.join(u'\n'));
}

} // namespace vrl

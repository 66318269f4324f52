#pragma once
// A WHILE that governs nothing, or an UNTIL that ends no REPEAT, would loop without end: the
// compiler refuses such a script, and the executor raises the same error instead of spinning
// when it meets one in lines compiled elsewhere. A WHILE governs the block after it or, without
// one, the next statement (as FOR does); an UNTIL ends "REPEAT { ... }" or REPEAT and one
// statement.
#include "text/exceptions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vrl::script {

VRL_DECLARE_EXCEPTION(ECompileError, Exception)

// The executor's errors (the error box names the line).
QString whileWithoutBlockMessage();
QString untilWithoutRepeatMessage();

// Of compiled lines: whether the WHILE at `line` governs nothing before `end` (the end of its
// block), and whether the UNTIL at `line` ends a REPEAT.
bool whileGovernsNothing(const QStringList &compiled, int line, int end);
bool untilEndsRepeat(const QStringList &compiled, int line);
// The index of the first WHILE or UNTIL of compiled lines that has no block; -1 when none.
int LoopWithoutBlock(const QStringList &compiled);

using ScriptCompiler = std::function<void(QStringList &lines)>;

struct LoopBlockFault {
    int line = 0;        // the source line the loop stands on, from 1
    QString message;     // the compile error, naming that line
};
// The first loop without its block of a script (source lines, `compiled` their compile by
// `compile`), with the source line it was written on; nothing when every loop has its block.
std::optional<LoopBlockFault> FindLoopWithoutBlock(const QStringList &source, const QStringList &compiled,
                                                   const ScriptCompiler &compile);

// Compiles the lines in place with `compile` (the compiler alone when empty) and raises
// ECompileError, naming the line, when a loop has no block; the lines are then as compiled.
void CompileRefusingEndlessLoops(QStringList &lines, const ScriptCompiler &compile = {});

} // namespace vrl::script

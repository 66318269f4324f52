/*
 * Checks a compiled script for a WHILE that governs no statement and for an UNTIL that does not
 * follow REPEAT with one statement or block. LoopWithoutBlock finds the first such line among the
 * compiled lines. FindLoopWithoutBlock then compiles growing prefixes of the source to find which
 * source line produced that loop. CompileRefusingEndlessLoops compiles, runs that search on the
 * result and raises ECompileError with the message built here.
 */
#include "script/loopblocks.h"

#include "script/lineforms.h"
#include "script/opcodes.h"
#include "script/preprocessor.h"
#include "text/numbers.h"

namespace vrl::script {

namespace {

using Kind = LineForm::Kind;

Kind kindAt(const QStringList &lines, int k)
{
    // An index out of range reads as Empty, so callers can look one line before or after without a
    // bounds check.
    return k >= 0 && k < lines.size() ? LineForm::kindOf(lines.at(k)) : Kind::Empty;
}

bool isWhile(const QString &line)
{
    // A WHILE line is its opcode followed by a TAB, while an UNTIL line only needs its opcode
    // first.
    return line.size() >= 2 && line.at(0) == OpWhile && line.at(1) == u'\t';
}

bool isUntil(const QString &line)
{
    return !line.isEmpty() && line.at(0) == OpUntil;
}

int countLoops(const QStringList &lines, bool whileLoops, int upTo)
{
    int n = 0;
    // upTo is inclusive, so the loop at upTo counts itself, and a value past the end counts every
    // line.
    for (int k = 0; k <= upTo && k < lines.size(); ++k)
        n += whileLoops ? isWhile(lines.at(k)) : isUntil(lines.at(k));
    return n;
}

} // namespace

QString whileWithoutBlockMessage()
{
    return QStringLiteral("Block expected after WHILE");
}

QString untilWithoutRepeatMessage()
{
    return QStringLiteral("REPEAT expected before UNTIL");
}

bool whileGovernsNothing(const QStringList &compiled, int line, int end)
{
    // A WHILE on the block's last line has nothing to govern.
    if (line + 1 >= end)
        return true;
    // A following line that is empty, closes a block or starts another branch, case or export is
    // not a statement the WHILE can govern.
    switch (kindAt(compiled, line + 1)) {
    case Kind::Empty:
    case Kind::CloseBrace:
    case Kind::Else:
    case Kind::Case:
    case Kind::Export:
        return true;
    default:
        return false;
    }
}

bool untilEndsRepeat(const QStringList &compiled, int line)
{
    // Indexes 0 and 1 leave no room for REPEAT and a statement before UNTIL.
    if (line < 2)
        return false;
    const QString &before = compiled.at(line - 1);
    switch (LineForm::kindOf(before)) {
    case Kind::CloseBrace: {
        // The block just before, opened right after REPEAT.
        const int open = tryStrToInt(before.mid(1)).value_or(-1);
        return open >= 1 && open < line - 1 && kindAt(compiled, open) == Kind::OpenBrace
            && kindAt(compiled, open - 1) == Kind::Repeat;
    }
    // An empty line, an opening brace or REPEAT itself right before UNTIL leaves the loop with no
    // body.
    case Kind::Empty:
    case Kind::OpenBrace:
    case Kind::Repeat:
        return false;
    default:
        // REPEAT and one statement.
        return kindAt(compiled, line - 2) == Kind::Repeat;
    }
}

int LoopWithoutBlock(const QStringList &compiled)
{
    const int count = int(compiled.size());
    // The first faulty line is returned, and -1 means there is none. Indexes refer to the compiled
    // lines, not the source.
    for (int k = 0; k < count; ++k) {
        const QString &l = compiled.at(k);
        if (isWhile(l) && whileGovernsNothing(compiled, k, count))
            return k;
        if (isUntil(l) && !untilEndsRepeat(compiled, k))
            return k;
    }
    return -1;
}

std::optional<LoopBlockFault> FindLoopWithoutBlock(const QStringList &source, const QStringList &compiled,
                                                   const ScriptCompiler &compile)
{
    const int at = LoopWithoutBlock(compiled);
    if (at < 0)
        return std::nullopt;
    const bool whileLoop = isWhile(compiled.at(at));
    // ordinal is 1-based: the faulty loop is the ordinal-th loop of its kind up to and including
    // it.
    const int ordinal = countLoops(compiled, whileLoop, at);
    // The loop stands on the first line whose script so far compiles to that many loops of its
    // kind: the compiler joins and splits lines, so it alone can say.
    qsizetype low = 1, high = qMax<qsizetype>(1, source.size());
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        QStringList part = source.mid(0, middle);
        compile(part);
        if (countLoops(part, whileLoop, int(part.size())) >= ordinal)
            high = middle;
        else
            low = middle + 1;
    }
    LoopBlockFault fault;
    fault.line = int(low);
    // low is a 1-based source line, and source.value gives empty text for it when the source is
    // empty.
    fault.message = (whileLoop ? whileWithoutBlockMessage() : untilWithoutRepeatMessage()) + QStringLiteral(" in line ")
                    + QString::number(low) + QStringLiteral(": \"") + source.value(low - 1).trimmed() + u'"';
    return fault;
}

void CompileRefusingEndlessLoops(QStringList &lines, const ScriptCompiler &compile)
{
    // An empty compiler falls back to PreprocessScript.
    const ScriptCompiler compiler = compile ? compile : ScriptCompiler([](QStringList &l) { PreprocessScript(l); });
    // The source is copied first because the compiler rewrites lines in place and the search needs
    // the original text. When the error is thrown, lines already holds the compiled text.
    const QStringList source = lines;
    compiler(lines);
    if (const auto fault = FindLoopWithoutBlock(source, lines, compiler))
        throw ECompileError(fault->message);
}

} // namespace vrl::script

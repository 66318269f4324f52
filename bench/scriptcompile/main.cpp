// Compile time of a 2,000-line and a 20,000-line script in one run, and their ratio. A linear
// compiler gives about 10; more than 12 means some pass grows faster than the script.
#include "script/preprocessor.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// One block of every kind of statement; blocks repeat to the wanted length.
const char *const block[] = {
    "// block %1: a comment; with \"quotes\"",
    "$A%1 = %1 + $B * 2",
    "$S%1 = \"Text %1\" . $A%1 . 'x'",
    "IF($A%1 > 10) { MESSAGE(\"big\") } ELSE { MESSAGE(\"small\") }",
    "SWITCH($A%1) {",
    "  CASE 1: $R=1; BREAK",
    "  CASE 2:",
    "    INC($R, 2)",
    "}",
    "FOR($I=1,%1) { $N += $I }",
    "WHILE($N > 0) { DEC($N) }",
    "/* block comment",
    "   over two lines */",
    "FUNCTION F%1($P, &$Q) { RETURN $P . $Q }",
    "$L[$I+1] = F%1(1,",
    "    2)",
    "$T = []Raw text %1; kept as is",
    "CON($A%1,==,5) { $Z.=\"five\" }",
    "Button1.Caption = \"Caption %1\"",
    "(* pascal comment *) MESSAGE(\"done\")",
};

QStringList makeScript(int lineCount)
{
    QStringList lines;
    lines.reserve(lineCount);
    const int blockSize = int(std::size(block));
    for (int i = 0; lines.size() < lineCount; ++i)
        lines << QString::fromLatin1(block[i % blockSize]).replace(QLatin1String("%1"), QString::number(i / blockSize));
    return lines;
}

// Best of several runs, in milliseconds.
double timeCompile(const QStringList &script)
{
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        QStringList lines = script;
        QElapsedTimer timer;
        timer.start();
        vrl::script::PreprocessScript(lines);
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main()
{
    const double small = timeCompile(makeScript(2000));
    const double large = timeCompile(makeScript(20000));
    const double ratio = large / small;
    std::printf("compile  2,000 lines: %8.2f ms\n", small);
    std::printf("compile 20,000 lines: %8.2f ms\n", large);
    std::printf("ratio 20,000 / 2,000: %8.2f (linear is about 10, limit 12)\n", ratio);
    return ratio <= 12.0 ? 0 : 1;
}

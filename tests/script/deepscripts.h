#pragma once
// Scripts whose shape nests deeper than any stack holds, made here for the engine's tests and
// for vrltool's: each ends with MESSAGE("after"), which must still run.
#include <QString>
#include <QStringList>

namespace vrl::script::testing {

struct DeepScript {
    const char *what;
    QString text;
};

inline QString repeated(const QString &piece, int times)
{
    QString out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A function that calls itself from inside `loops` nested FOR loops.
inline QString recursionInsideLoops(int loops)
{
    QString text = QStringLiteral("FUNCTION DIVE($N){\n");
    for (int i = 1; i <= loops; ++i)
        text += QStringLiteral("FOR($I%1=1,1){\n").arg(i);
    text += QStringLiteral("DIVE($N+1)\n") + repeated(QStringLiteral("}\n"), loops) + QStringLiteral("}\nDIVE(1)\n");
    return text + QStringLiteral("MESSAGE(\"after\")\n");
}

inline QString nestedLoops(int depth)
{
    return repeated(QStringLiteral("FOR($I=1,1){\n"), depth) + repeated(QStringLiteral("}\n"), depth)
           + QStringLiteral("MESSAGE(\"after\")\n");
}

// $X = $A[$A[...$A[0]...]]
inline QString nestedIndexes(int depth)
{
    return QStringLiteral("$A[0] = 0\n$X = ") + repeated(QStringLiteral("$A["), depth) + u'0'
           + repeated(QStringLiteral("]"), depth) + QStringLiteral("\nMESSAGE(\"after\")\n");
}

// A sum in `depth` parentheses, and a condition in as many.
inline QString nestedParentheses(int depth)
{
    const QString open = repeated(QStringLiteral("("), depth), close = repeated(QStringLiteral(")"), depth);
    return QStringLiteral("$X = ") + open + QStringLiteral("1+1") + close + QStringLiteral("\nIF(") + open
           + QStringLiteral("1==1") + close + QStringLiteral(") MESSAGE($X)\nMESSAGE(\"after\")\n");
}

// IF(!!!...$A)
inline QString nestedNegations(int depth)
{
    return QStringLiteral("$A = 1\nIF(") + repeated(QStringLiteral("!"), depth) + QStringLiteral("$A) MESSAGE(\"odd\")\n")
           + QStringLiteral("MESSAGE(\"after\")\n");
}

inline QList<DeepScript> deepScripts()
{
    return {
        {"a recursive function inside 10 nested FOR loops", recursionInsideLoops(10)},
        {"20,000 nested FOR loops", nestedLoops(20000)},
        {"8,000 nested indexes", nestedIndexes(8000)},
        {"20,000 negations", nestedNegations(20000)},
    };
}

} // namespace vrl::script::testing

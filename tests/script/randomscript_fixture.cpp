/*
 * Turns a 32-bit seed into the text of a script by taking every choice from one Mersenne Twister
 * seeded with it. Generator first writes three user functions and the starting values. It then
 * writes 6 to 19 top-level statements and a closing MESSAGE line for each of five variables.
 * Statements, conditions, expressions, atoms and calls call one another and pass a depth along;
 * past depth 2 the choices narrow to forms that do not recurse, which ends the nesting. Lines
 * gather in a list, indented two spaces per block level, and are joined with CRLF.
 */
#include "randomscript_fixture.h"

#include <QStringList>

#include <random>

namespace vrl::script::testing {
namespace {

// Every method takes its draws from the shared m_random as it goes, so the order of the pick calls
// decides which script a seed gives; adding or moving one draw changes everything written after
// it.
class Generator {
public:
    explicit Generator(uint32_t seed) : m_random(seed) {}

    QString script()
    {
        functions();
        // pick(14) gives 0 to 13, so a script has 6 to 19 top-level statements, each at depth 0.
        const int statements = 6 + pick(14);
        for (int i = 0; i < statements; ++i)
            statement(0);
        // Every variable once more, so that the runs print what they hold.
        for (const char *v : {"$A", "$B", "$C", "$N", "$S"})
            line(QStringLiteral("MESSAGE(\"%1=\" . %1)").arg(QLatin1String(v)));
        // The trailing CRLF ends the last line as well, so three lines a, b, c become
        // a\r\nb\r\nc\r\n.
        return m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }

private:
    // Reduces a raw 32-bit draw modulo n, giving 0 to n-1; a draw of 10 with n = 3 gives 1. n must
    // be positive, because a remainder by zero is undefined.
    int pick(int n) { return int(m_random() % uint32_t(n)); }
    // Holds for draws 0 to percent-1 out of 0..99, so chance(60) is true for 60 of the 100 values.
    bool chance(int percent) { return pick(100) < percent; }
    // Indexes the list with a single pick, so each item is equally likely and a repeated item is
    // weighted by its count.
    template <typename T>
    const T &oneOf(std::initializer_list<T> items) { return items.begin()[pick(int(items.size()))]; }

    // block() raises and lowers m_indent around its statements, so each nesting level adds two
    // spaces.
    void line(const QString &text) { m_lines << QString(m_indent * 2, u' ') + text; }

    // Seven scalar names are used in statements, but only the first five are printed at the end of
    // the script.
    QString variable() { return QLatin1String(oneOf<const char *>({"$A", "$B", "$C", "$N", "$S", "$T", "$U"})); }
    QString array() { return QLatin1String(oneOf<const char *>({"$L", "$M"})); }

    // Numbers, texts, and texts that look like code.
    QString literal()
    {
        // Mixes numbers in several spellings, empty and Cyrillic texts, and texts shaped like
        // variables, calls, indexes or operators; the backquoted items hold a $A inside.
        return QString::fromUtf8(oneOf<const char *>({
            "0", "1", "2", "3", "7", "10", "-1", "2.5", "0.1", "1E3", "100000", "-0.5",
            "'abc'", "\"x y\"", "''", "'Привет'", "'ёЁж'", "'a,b'", "\"5\"", "' 12'", "'1,5'",
            "'$A'", "'1+2'", "'#LENGTH(abc)'", "'TRUE'", "'FALSE'", "'a.b'", "'('", "'$L[1]'",
            "'&$B'", "'~0'", "'@0000'", "`v=$A!`", "`\\$A costs`", "TRUE", "FALSE", "0X1F",
        }));
    }

    QString atom(int depth)
    {
        // Past depth 2 only cases 0 to 2 can come up, so an atom is then a literal or a variable
        // and the recursion stops. Below that there are nine cases: literals 2 of 9, variables 2
        // of 9 (case 2 and the default), calls 2 of 9.
        switch (pick(depth > 2 ? 3 : 9)) {
        case 0:
        case 1: return literal();
        case 2: return variable();
        // The index is a number from 0 to 3 in 60 of 100 draws; otherwise it is a nested atom,
        // which can be text or a whole call.
        case 3: return array() + u'[' + (chance(60) ? QString::number(pick(4)) : atom(depth + 1)) + u']';
        case 4: return QLatin1String(oneOf<const char *>({"$S[1]", "$T[2]", "$A[1]"}));
        case 5:
        case 6: return call(depth + 1);
        case 7: return u'(' + arithmetic(depth + 1) + u')';
        default: return variable();
        }
    }

    // The argument atom is drawn before the case, so it is drawn even for cases 8 and 10, which
    // ignore it. Cases 9 to 12 call the functions written by functions().
    QString call(int depth)
    {
        const QString a = atom(depth + 1);
        switch (pick(14)) {
        case 0: return QStringLiteral("#LENGTH(%1)").arg(a);
        case 1: return QStringLiteral("#COPY(%1, %2, %3)").arg(a).arg(pick(4)).arg(pick(5));
        // The two-argument arg fills both markers in one pass, so the literal's text is not
        // searched again for markers.
        case 2: return QStringLiteral("#POS(%1, %2)").arg(literal(), a);
        case 3: return QStringLiteral("#UPLOW_STR(%1)").arg(a);
        case 4: return QStringLiteral("#TRIM(%1)").arg(a);
        case 5: return QStringLiteral("#STRING(%1)").arg(a);
        case 6: return QStringLiteral("#DELCHAR(%1, 'a')").arg(a);
        case 7: return QStringLiteral("#UP_CASE(%1)").arg(a);
        case 8: return QStringLiteral("#COUNT(%1)").arg(array());
        case 9: return QStringLiteral("JOIN(%1, %2)").arg(a, atom(depth + 1));
        // A count of 0 to 11 stays inside the bounds SUM checks: SUM(3) runs 3 + 2 + 1 + SUM(0)
        // and gives 6.
        case 10: return QStringLiteral("SUM(%1)").arg(QString::number(pick(12)));
        case 11: return QStringLiteral("TWICE(%1)").arg(a);
        // In 30 of 100 draws the call names a built-in that functions() does not define; otherwise
        // SUM receives any atom instead of a small number.
        case 12: return chance(30) ? QStringLiteral("#NOSUCH(%1)").arg(a) : QStringLiteral("SUM(%1)").arg(a);
        default: return QStringLiteral("#MAX(%1, %2)").arg(a, QString::number(pick(9)));
        }
    }

    // Mostly operands that hold numbers, now and then any operand.
    QString number(int depth)
    {
        // 15 of 100 operands are any atom, so arithmetic also meets texts and calls.
        if (chance(15))
            return atom(depth);
        // Past depth 2 only the literal number and variable lists remain, and neither of them
        // recurses.
        switch (pick(depth > 2 ? 2 : 6)) {
        case 0: return QLatin1String(oneOf<const char *>({"0", "1", "2", "3", "7", "10", "-1", "2.5", "0.1", "1E3", "-0.5"}));
        // $A and $N appear twice, so each is drawn twice as often as $L[1] or $I0. $I0 is the
        // counter name that a FOR at depth 0 uses.
        case 1: return QLatin1String(oneOf<const char *>({"$A", "$N", "$L[1]", "$A", "$N", "$I0"}));
        case 2: return QStringLiteral("#LENGTH(%1)").arg(atom(depth + 1));
        case 3: return QStringLiteral("SUM(%1)").arg(pick(6));
        case 4: return u'(' + arithmetic(depth + 1) + u')';
        default: return QStringLiteral("#POS('l', %1)").arg(atom(depth + 1));
        }
    }

    QString arithmetic(int depth)
    {
        // A first operand plus 1 to 3 more gives 2 to 4 operands. The list mixes spaced and
        // spaceless operators, and '*-' puts a minus directly before the next operand.
        QString text = number(depth + 1);
        for (int n = pick(3) + 1; n > 0; --n)
            text += QLatin1String(oneOf<const char *>({" + ", " - ", " * ", " / ", " % ", " ^ ", "+", "-", "*-"})) + number(depth + 1);
        return text;
    }

    QString concatenation(int depth)
    {
        // Joins 2 to 4 atoms with ' . '.
        QString text = atom(depth + 1);
        for (int n = pick(3) + 1; n > 0; --n)
            text += QStringLiteral(" . ") + atom(depth + 1);
        return text;
    }

    QString expression(int depth)
    {
        // Conditions also serve as values here, so assignments and MESSAGE can receive a
        // comparison.
        switch (pick(4)) {
        case 0: return atom(depth);
        case 1: return arithmetic(depth);
        case 2: return concatenation(depth);
        default: return condition(depth);
        }
    }

    QString comparison(int depth)
    {
        // The operator list mixes spaced and spaceless forms and offers both '!=' and '<>', as
        // well as a single '='.
        return atom(depth + 1) + QLatin1String(oneOf<const char *>({" == ", " != ", " < ", " > ", " <= ", ">=", " <> ", "="}))
            + atom(depth + 1);
    }

    QString condition(int depth)
    {
        // There are seven cases; the default, case 6, compares an arithmetic with an atom.
        switch (pick(7)) {
        case 0: return comparison(depth);
        case 1: return u'(' + comparison(depth) + QStringLiteral(")&&(") + comparison(depth) + u')';
        case 2: return u'(' + comparison(depth) + QStringLiteral(")||(") + comparison(depth) + u')';
        case 3: return u'!' + variable();
        case 4: return QLatin1String(oneOf<const char *>({"TRUE", "FALSE", "!FALSE", "TRUE&&!FALSE"}));
        case 5: return variable();
        default: return arithmetic(depth) + QStringLiteral(" > ") + atom(depth + 1);
        }
    }

    void block(int depth)
    {
        // m_indent must come back down after the loop, because every line the nested statements
        // write reads it.
        ++m_indent;
        const int statements = 1 + pick(3);
        for (int i = 0; i < statements; ++i)
            statement(depth + 1);
        --m_indent;
    }

    void statement(int depth)
    {
        // Past depth 2 only the one-line kinds 0 to 7 can be picked, so no block opens there. The
        // chain runs statement(0), block, statement(1), block, statement(2), block, then
        // statement(3), which stays flat.
        const int kinds = depth > 2 ? 8 : 16;
        switch (pick(kinds)) {
        case 0:
        case 1: line(variable() + QStringLiteral(" = ") + expression(depth)); break;
        case 2: line(variable() + QLatin1String(oneOf<const char *>({" += ", " -= ", " *= ", " .= ", " %= "})) + number(depth)); break;
        case 3: line(array() + u'[' + atom(depth + 1) + QStringLiteral("] = ") + expression(depth)); break;
        case 4: line(array() + QStringLiteral("[] = ") + atom(depth)); break;
        case 5: line(QStringLiteral("MESSAGE(") + expression(depth) + u')'); break;
        case 6: line(call(depth)); break;
        case 7: line(QLatin1String(oneOf<const char *>({"INC($N)", "DEC($N, 2)", "INT $K", "VAR $V = 'var'", "$S[1] = 'Z'",
                                                        "$R = []raw $A and $B", "CLEAR($M)", "UNSET($C)"}))); break;
        case 8:
        case 9: {
            line(QStringLiteral("IF(") + condition(depth) + QStringLiteral("){"));
            block(depth);
            // ELSEIF comes in 40 and ELSE in 50 of 100 draws. Each opens with '}' to close the
            // block before it, and the single '}' after them closes the last one.
            if (chance(40)) {
                line(QStringLiteral("} ELSEIF(") + condition(depth) + QStringLiteral(") {"));
                block(depth);
            }
            if (chance(50)) {
                line(QStringLiteral("} ELSE {"));
                block(depth);
            }
            line(QStringLiteral("}"));
            break;
        }
        case 10: {
            // The counter is named after the depth, so a FOR nested one level deeper uses its own
            // variable: $I0 outside, $I1 inside.
            const QString counter = QStringLiteral("$I%1").arg(depth);
            // The start value is 0 to 2 and the second bound 0 to 4.
            line(QStringLiteral("FOR(%1=%2,%3){").arg(counter).arg(pick(3)).arg(pick(5)));
            block(depth);
            // The BREAK and CONTINUE lines follow the block and carry two spaces of their own on
            // top of the loop's indentation.
            if (chance(20))
                line(QStringLiteral("  IF(%1 == 2){ BREAK }").arg(counter));
            if (chance(20))
                line(QStringLiteral("  IF(%1 == 1){ CONTINUE }").arg(counter));
            line(QStringLiteral("}"));
            break;
        }
        case 11: {
            const QString counter = QStringLiteral("$W%1").arg(depth);
            // The counter is set to 0 before WHILE and raised first in the body, ahead of the
            // random block; the bound is 0 to 3.
            line(counter + QStringLiteral(" = 0"));
            line(QStringLiteral("WHILE(%1 < %2){").arg(counter).arg(pick(4)));
            line(QStringLiteral("  %1 += 1").arg(counter));
            block(depth);
            line(QStringLiteral("}"));
            break;
        }
        case 12: {
            line(QStringLiteral("SWITCH(") + atom(depth + 1) + QStringLiteral("){"));
            // Writes 1 to 3 CASE labels, each a literal with its own block, and adds BREAK in 60
            // of 100.
            for (int n = 1 + pick(3); n > 0; --n) {
                line(QStringLiteral("  CASE ") + literal() + u':');
                block(depth);
                if (chance(60))
                    line(QStringLiteral("    BREAK"));
            }
            line(QStringLiteral("}"));
            break;
        }
        case 13: {
            // m_labels grows with each use, so SKIP0, SKIP1 and so on are unique across the
            // script. The label is written after the block, so the GOTO always points forward.
            const QString label = QStringLiteral("SKIP%1").arg(m_labels++);
            line(QStringLiteral("IF(") + condition(depth) + QStringLiteral("){ GOTO ") + label + QStringLiteral(" }"));
            block(depth);
            line(label + u':');
            break;
        }
        case 14: line(QLatin1String(oneOf<const char *>({"JOIN(1, 2)", "SUM(4)", "TWICE('ab')", "SUM($N)", "NOSUCHCOMMAND"}))); break;
        // Only case 15 reaches the default. The counter is raised first in the body, and UNTIL's
        // bound is 1 to 3.
        default: {
            const QString counter = QStringLiteral("$Q%1").arg(depth);
            line(counter + QStringLiteral(" = 0"));
            line(QStringLiteral("REPEAT {"));
            line(QStringLiteral("  %1 += 1").arg(counter));
            block(depth);
            line(QStringLiteral("} UNTIL(%1 >= %2)").arg(counter).arg(1 + pick(3)));
            break;
        }
        }
    }

    // These lines come first in the text, ahead of every statement that calls JOIN, SUM or TWICE
    // or reads the starting variables.
    void functions()
    {
        line(QStringLiteral("FUNCTION JOIN($X, $Y){"));
        line(QStringLiteral("  RETURN $X . '|' . $Y"));
        line(QStringLiteral("}"));
        line(QStringLiteral("FUNCTION SUM($K){"));
        // SUM returns 0 below 1 and -1 above 12, so its recursion depth never exceeds the
        // argument.
        line(QStringLiteral("  IF($K < 1){ RETURN 0 }"));
        line(QStringLiteral("  IF($K > 12){ RETURN -1 }"));
        line(QStringLiteral("  RETURN $K + SUM($K - 1)"));
        line(QStringLiteral("}"));
        line(QStringLiteral("FUNCTION TWICE($X){"));
        line(QStringLiteral("  $LOCAL = $X . $X"));
        // TWICE exits once the doubled text is longer than 6 characters; for example, 'abcd'
        // doubles to 8 characters.
        line(QStringLiteral("  IF(#LENGTH($LOCAL) > 6){ EXIT }"));
        line(QStringLiteral("  RETURN $LOCAL"));
        line(QStringLiteral("}"));
        // Starting values, some of them code-like.
        line(QStringLiteral("$A = 5"));
        line(QStringLiteral("$B = '$A'"));
        line(QStringLiteral("$C = '1+2'"));
        line(QStringLiteral("$N = 3"));
        line(QStringLiteral("$S = 'hello'"));
        line(QStringLiteral("$T = 'ab,cd'"));
        line(QStringLiteral("$U = '#LENGTH(xyz)'"));
        // $L gets indexes 0 and 1 and $M gets the key 'k', so the reads of $L[1] elsewhere find a
        // value.
        line(QStringLiteral("$L[0] = 'zero'"));
        line(QStringLiteral("$L[1] = 1"));
        line(QStringLiteral("$M['k'] = 'TRUE'"));
    }

    // A single engine serves the whole generator, and the seed passed to the constructor fixes its
    // sequence.
    std::mt19937 m_random;
    QStringList m_lines;
    int m_indent = 0;
    // Numbers the GOTO labels; it only grows.
    int m_labels = 0;
};

} // namespace

QString randomScript(uint32_t seed)
{
    // Each call builds a new Generator, so separate calls never share lines, indentation or label
    // numbers.
    return Generator(seed).script();
}

} // namespace vrl::script::testing

#pragma once
// What the evaluators read from a text before they run it: the parsed forms of value texts
// (EvaluateToString, EvaluateValue, EvaluateInteger) and of arithmetic and boolean expressions.
// A form depends on its text alone, so the engine keeps forms by their text (parsecache.h);
// whatever depends on variables, calls or the engine's state happens when the form runs, in
// the order the evaluators have always done it. Parts of a text that calls are substituted
// into are read after the substitution, as text, exactly as before.
#include "script/engine.h"
#include "script/varlist.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vrl::script {

struct ValueForm;
struct ArithmeticForm;
struct BooleanForm;

// The calls of a text in the order substitution replaces them (the last first), read once. Kept
// only where each call is found in the same place whatever plain numbers the calls before it
// gave: the calls are then evaluated in turn and the text is put together from their values.
struct CallPlan {
    static constexpr int MaxCalls = 8;
    std::vector<QString> calls;   // each call as it is evaluated ("#NAME(...)")
    std::vector<QString> found;   // each call as the search finds it in the text
    // The text as it stands before each call's value goes in, and after the last: the values
    // so far stand in it as the marks ValueMark + their step.
    std::vector<QString> texts;
    qsizetype weight = 0;

    static constexpr char16_t ValueMark = 0xE000;   // private use: no script text has them
    static std::shared_ptr<const CallPlan> read(const QString &text);
    // SubstituteCalls of `original`, the text the plan was read from.
    QString run(const QString &original) const;
};

// EvaluateConcatenation's reading of a text: cut at its concatenation codes, each piece a value.
struct ConcatenationForm {
    std::vector<std::shared_ptr<const ValueForm>> pieces;
    qsizetype weight = 0;   // characters held, parts included

    static ConcatenationForm parse(const QString &text);
    // The pieces' values one after the other; `number` as StringForm::run gives it.
    QString run(std::optional<double> *number = nullptr) const;
};

// EvaluateToString's reading of a text.
struct StringForm {
    enum class Kind { Empty, Raw, Interpolated, Evaluated };
    Kind kind = Kind::Empty;
    QString text;
    QString raw;           // Raw: the text after its mark
    bool hasCall = false;  // Evaluated: calls are substituted first, the rest read afterwards
    std::shared_ptr<const CallPlan> calls;   // hasCall: how the calls go in, when that is known
    ConcatenationForm concatenation;   // Evaluated without calls
    qsizetype weight = 0;  // characters held, parts included

    static StringForm parse(const QString &text);
    // The value; `number` receives it as a number when the text is one arithmetic expression.
    QString run(std::optional<double> *number = nullptr) const;
    // When the text is one arithmetic expression: its number, with no text made for it (run
    // gives the number's text). Otherwise nothing is evaluated.
    std::optional<double> runArithmetic() const;
};

// EvaluateInteger's reading: "@0000" read as 0, the rest by the arithmetic evaluator.
struct IntegerForm {
    QString text;
    std::shared_ptr<const ArithmeticForm> arithmetic;
    qsizetype weight = 0;

    static IntegerForm parse(const QString &text);
    int64_t run() const;
};

// EvaluateValue's reading of one operand.
struct ValueForm {
    enum class Kind { Empty, BackQuoted, Quoted, Reference, Unchanged, Other };
    // How a "$" operand reads when it names no array.
    enum class NameKind { Character, Plain, Property };

    Kind kind = Kind::Empty;
    QString text;
    QString literal;                   // BackQuoted and Quoted without quotes, Reference without "&"
    int expression = 0;                // Other: ClassifyExpression
    std::shared_ptr<const ArithmeticForm> arithmetic;   // expression 1
    std::shared_ptr<const BooleanForm> boolean;         // expression 3
    bool dollar = false;
    NameRef arrayTest;                 // the name IsArrayName asks about
    NameRef element;                   // GetArrayElement: the array's name
    bool wholeArray = false;           // no "[": the array itself
    std::shared_ptr<const StringForm> key;
    NameKind nameKind = NameKind::Plain;
    NameRef name;                      // Character: the text variable; Plain: the variable
    std::shared_ptr<const IntegerForm> position;        // Character
    bool hex = false;
    std::optional<QString> hexValue;   // hex: the decimal text, when the digits are valid
    bool creates = false;              // "NEW..."
    qsizetype weight = 0;

    // Whether a text is one of the kinds that are read without parsing (anything but Other).
    static bool isLiteral(const QString &text);
    static ValueForm parse(const QString &text);
    QString run(bool expressions, bool callFlag, std::optional<double> *number = nullptr) const;
    // The value read as a number, as an operand of the arithmetic evaluator reads it.
    double runNumber() const;
};

// One operand of a flat arithmetic text: its sign and the rest.
struct OperandForm {
    bool isOperator = false;
    QChar op;
    bool negative = false;
    QString rest;
    std::optional<double> direct;      // the rest is a number as written
    std::shared_ptr<const ValueForm> value;   // otherwise its value, read as a number
};

// evaluateFlat's reading of a text without parentheses. An operand that is the text of the
// value being read (`owner`) is read at run time: it may stand for itself without end, which
// the evaluators' nesting bound ends.
struct FlatForm {
    QString text;                      // after the sign rewrites: the text errors name
    std::vector<OperandForm> tokens;
    qsizetype weight = 0;

    static FlatForm parse(const QString &text, const QString &owner = QString());
    double run() const;
};

// EvaluateArithmetic's reading of an expression.
struct ArithmeticForm {
    QString text;
    bool isNumber = false;             // a number text is its own value
    std::optional<double> number;
    QString rewritten;                 // after the sign rewrites
    bool substituted = false;          // calls or parentheses: evaluated as text from `rewritten`
    std::shared_ptr<const FlatForm> flat;
    qsizetype weight = 0;

    static ArithmeticForm parse(const QString &text);
    double run() const;
};

// The comparison of a condition without parentheses.
struct ComparisonForm {
    enum class Kind { ValueTruth, TextTruth, Negated, Compare };
    enum class Op { Greater, GreaterEqual, Less, LessEqual, NotEqual, Equal };
    Kind kind = Kind::TextTruth;
    QString text;
    std::shared_ptr<const BooleanForm> negated;
    Op op = Op::Equal;
    std::shared_ptr<const StringForm> left, right;
    qsizetype weight = 0;

    static ComparisonForm parse(const QString &text);
    int run() const;
};

// EvaluateBoolean's reading of a condition.
struct BooleanForm {
    QString text;
    bool substituted = false;          // calls or parentheses: reduced as text
    std::shared_ptr<const ComparisonForm> comparison;
    qsizetype weight = 0;

    static BooleanForm parse(const QString &text);
    bool run() const;
};

// Whether a text holds a call as the call finder sees one: a "(" after A-Z, 0-9 or "_".
bool containsCall(const QString &text);

// The kept form of a text while an engine runs; a fresh one otherwise.
template <typename Form>
std::shared_ptr<const Form> formOf(const QString &text)
{
    if (ScriptEngine *e = currentEngine())
        return e->parseCaches.form<Form>(text);
    return std::make_shared<const Form>(Form::parse(text));
}

} // namespace vrl::script

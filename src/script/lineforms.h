#pragma once
// What the block executor reads from compiled lines before it runs them: each line's kind and
// fields with the parsed forms of its expressions (LineForm, a function of the line's text),
// and, for a whole list of lines, where each statement ends (CompiledProgram). The engine keeps
// both (parsecache.h); the lines themselves never change while they run.
#include "script/forms.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vrl::script {

struct LineForm {
    enum class Kind {
        Empty, OpenBrace, CloseBrace, Operator, Function, Assignment, Break, Continue, Exit, Else,
        Export, For, ForDown, Until, While, Define, If, Switch, Case, Goto, Return, Repeat, Command,
    };
    Kind kind = Kind::Empty;
    QString text;
    std::optional<int> partner;            // braces: the number after the brace

    // Operator ("%" lines): the operator, the variable, the expression as number or text.
    QChar op;
    NameRef name;                          // also the FOR variable
    std::shared_ptr<const ArithmeticForm> number;
    std::shared_ptr<const StringForm> value;   // also RETURN's value and the FOR start

    // Assignments: "@S" sets the variable (or object property, `property`) `name`, "@A" the
    // element `index` of the array `name` (or a character of a text variable).
    enum class Assign { None, Scalar, Element };
    Assign assign = Assign::None;
    bool property = false;
    QString indexText;
    std::shared_ptr<const StringForm> index;
    std::shared_ptr<const IntegerForm> position;

    // FOR and FORDOWN.
    bool hasStart = false;
    std::shared_ptr<const ArithmeticForm> end;

    // WHILE, UNTIL, IF.
    std::shared_ptr<const BooleanForm> condition;

    // SWITCH: the expression text; CASE: its label and the index of the next CASE line.
    QString switchText;
    QString label;
    int nextCase = 0;
    // The condition "value==label" of the SWITCH value last seen, kept for the next pass.
    mutable QString caseValue;
    mutable std::shared_ptr<const BooleanForm> caseCondition;

    // GOTO: the label line looked for.
    QString target;

    qsizetype weight = 0;

    static LineForm parse(const QString &line);
    // The kind alone, without reading the line's fields.
    static Kind kindOf(const QString &line);
};

// A list of compiled lines with the forms of its lines, parsed as they are first run, and the
// last line of each statement for each block end it was asked with.
class CompiledProgram {
public:
    explicit CompiledProgram(const QStringList &lines);

    const QStringList &lines() const { return m_lines; }
    int size() const { return int(m_lines.size()); }
    const LineForm &line(int index);
    // Index of the line that holds `target` (a label and its colon), without regard to case;
    // -1 when none does.
    int labelLine(int gotoLine);

    // The last line of the statement that begins at line j, in a block that ends before `end`.
    int statementLast(int j, int end);

private:
    QStringList m_lines;
    std::vector<std::shared_ptr<const LineForm>> m_forms;
    std::unordered_map<uint64_t, int> m_lasts;   // (end, line) -> last line of the statement
    std::unordered_map<int, int> m_labels;       // GOTO line -> label line
};

} // namespace vrl::script

#include "script/executor.h"

#include "script/builtins.h"
#include "script/calls.h"
#include "script/commandhost.h"
#include "script/commands.h"
#include "script/depthlimit.h"
#include "script/engine.h"
#include "script/expressions.h"
#include "script/lineforms.h"
#include "script/loopblocks.h"
#include "script/opcodes.h"
#include "script/fields.h"
#include "script/quotescan.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/numbers.h"

#include <cmath>
#include <optional>
#include <vector>

namespace vrl::script {

namespace {

constexpr char16_t Tab = u'\t';

int g_callDepth = 0;
int g_blockNesting = 0;

bool isHead(const QString &line, char16_t op)
{
    return line.size() >= 2 && line.at(0) == op && line.at(1) == Tab;
}

// RETURN($X) returns the value of $X: one pair of brackets around the whole value goes.
QString withoutEnclosingBrackets(const QString &text)
{
    if (!text.startsWith(u'(') || !text.endsWith(u')'))
        return text;
    int depth = 0;
    QuoteScan scan;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!scan.outside(c))
            continue;
        if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i == text.size() - 1 ? text.mid(1, text.size() - 2) : text;
        }
    }
    return text;
}

template <typename Form>
std::shared_ptr<const Form> formFor(const QString &text, qsizetype &weight)
{
    auto form = std::make_shared<const Form>(Form::parse(text));
    weight += form->weight;
    return form;
}

// The kind of a line, by the tests of the dispatch in their order.
LineForm::Kind lineKind(const QString &l)
{
    using Kind = LineForm::Kind;
    if (l.isEmpty())
        return Kind::Empty;
    const char16_t c = l.at(0).unicode();
    switch (c) {
    case u'{': return Kind::OpenBrace;
    case u'}': return Kind::CloseBrace;
    case u'%': return Kind::Operator;
    case u'#': return Kind::Function;
    case u'@': return Kind::Assignment;
    default: break;
    }
    if (l.size() == 1) {
        switch (c) {
        case OpBreak: return Kind::Break;
        case OpContinue: return Kind::Continue;
        case OpExit: return Kind::Exit;
        case u'!': return Kind::Else;
        default: break;
        }
    }
    if (l == QStringLiteral("**EXPORT**"))
        return Kind::Export;
    if (isHead(l, OpFor))
        return Kind::For;
    if (isHead(l, OpForDown))
        return Kind::ForDown;
    if (c == OpUntil)
        return Kind::Until;
    if (isHead(l, OpWhile))
        return Kind::While;
    if (c == OpFunction)
        return Kind::Define;
    if (isHead(l, OpIf))
        return Kind::If;
    if (isHead(l, OpSwitch))
        return Kind::Switch;
    if (c == OpCase)
        return Kind::Case;
    if (c == OpGoto)
        return Kind::Goto;
    if (c == OpReturn)
        return Kind::Return;
    if (l == QStringLiteral("REPEAT"))
        return Kind::Repeat;
    return Kind::Command;
}

} // namespace

LineForm::Kind LineForm::kindOf(const QString &line)
{
    return lineKind(line);
}

LineForm LineForm::parse(const QString &l)
{
    LineForm f;
    f.text = l;
    f.kind = lineKind(l);
    f.weight = l.size();
    switch (f.kind) {
    case Kind::OpenBrace:
    case Kind::CloseBrace:
        if (const auto n = tryStrToInt(l.mid(1)))
            f.partner = *n;
        break;
    case Kind::Operator: {
        if (l.size() < 2)
            break;
        f.op = l.at(1);
        const QString rest = l.mid(3);
        const qsizetype tab = rest.indexOf(Tab);
        f.name = NameRef(tab < 0 ? rest : rest.left(tab));
        const QString expression = rest.mid(rest.lastIndexOf(Tab) + 1);
        if (f.op == ConcatChar || f.op == u':')
            f.value = formFor<StringForm>(expression, f.weight);
        else
            f.number = formFor<ArithmeticForm>(expression, f.weight);
        break;
    }
    case Kind::Assignment:
        if (l.startsWith(QStringLiteral("@S"))) {
            f.assign = Assign::Scalar;
            f.name = NameRef(GetTabField(l, 1, true, true));
            f.property = f.name.name.contains(u'.');
            f.value = formFor<StringForm>(GetTabField(l, 2, true, true), f.weight);
        } else if (l.startsWith(QStringLiteral("@A"))) {
            f.assign = Assign::Element;
            f.name = NameRef(GetTabField(l, 1, true, true));
            f.indexText = GetTabField(l, 2, true, true);
            f.index = formFor<StringForm>(f.indexText, f.weight);
            f.position = formFor<IntegerForm>(f.indexText, f.weight);
            f.value = formFor<StringForm>(GetTabField(l, 3, true, true), f.weight);
        }
        break;
    case Kind::For:
    case Kind::ForDown: {
        const QString head = GetTabField(l, 1, true, false);
        const qsizetype eq = head.indexOf(u'=');
        f.name = NameRef(eq < 0 ? head : head.left(eq));
        f.hasStart = eq >= 0;
        if (f.hasStart)
            f.value = formFor<StringForm>(head.mid(eq + 1), f.weight);
        f.end = formFor<ArithmeticForm>(GetTabField(l, 2, true, true), f.weight);
        break;
    }
    case Kind::Until:
        f.condition = formFor<BooleanForm>(l.mid(l.size() > 1 && l.at(1) == Tab ? 2 : 1), f.weight);
        break;
    case Kind::While:
    case Kind::If:
        f.condition = formFor<BooleanForm>(l.mid(2), f.weight);
        break;
    case Kind::Switch:
        f.switchText = l.mid(2);
        break;
    case Kind::Case: {
        const qsizetype bar = l.indexOf(u'|');
        f.label = bar < 0 ? QString() : l.mid(bar + 1);
        f.nextCase = tryStrToInt(l.mid(1, bar < 0 ? -1 : bar - 1)).value_or(0) - 1;
        break;
    }
    case Kind::Goto:
        f.target = l.mid(1) + u':';
        break;
    case Kind::Return:
        f.value = formFor<StringForm>(withoutEnclosingBrackets(l.mid(1)), f.weight);
        break;
    default:
        break;
    }
    return f;
}

CompiledProgram::CompiledProgram(const QStringList &lines) : m_lines(lines), m_forms(size_t(lines.size())) {}

const LineForm &CompiledProgram::line(int index)
{
    auto &form = m_forms[size_t(index)];
    if (!form)
        form = std::make_shared<const LineForm>(LineForm::parse(m_lines.at(index)));
    return *form;
}

int CompiledProgram::labelLine(int gotoLine)
{
    const auto known = m_labels.find(gotoLine);
    if (known != m_labels.end())
        return known->second;
    const QString &target = line(gotoLine).target;
    int found = -1;
    for (qsizetype k = 0; k < m_lines.size(); ++k)
        if (sameText(m_lines.at(k), target)) {
            found = int(k);
            break;
        }
    m_labels.emplace(gotoLine, found);
    return found;
}

// A block, an IF with its ELSE part, a loop or switch head with what it governs, or the one
// line.
int CompiledProgram::statementLast(int j, int end)
{
    using Kind = LineForm::Kind;
    // A chain of heads that each govern the next (IF(...) IF(...) ... on their own lines) is
    // walked with a stack of its own, not the thread's.
    struct Step {
        int j;
        int stage;   // 0: not begun; 1: the governed statement's last is in `last`; 2: the ELSE part's
    };
    std::vector<Step> steps{{j, 0}};
    int last = 0;
    while (!steps.empty()) {
        const Step step = steps.back();
        const uint64_t key = uint64_t(uint32_t(end)) << 32 | uint32_t(step.j);
        if (step.stage == 0) {
            if (step.j >= end) {
                last = end - 1;
                steps.pop_back();
                continue;
            }
            if (const auto known = m_lasts.find(key); known != m_lasts.end()) {
                last = known->second;
                steps.pop_back();
                continue;
            }
            const LineForm &l = line(step.j);
            switch (l.kind) {
            case Kind::If:
            case Kind::For:
            case Kind::ForDown:
            case Kind::While:
            case Kind::Switch:
            case Kind::Define:
            case Kind::Repeat:
                steps.back().stage = 1;
                steps.push_back({step.j + 1, 0});
                continue;
            case Kind::OpenBrace:
                last = l.partner && *l.partner > step.j && *l.partner < end ? *l.partner : end - 1;
                break;
            default:
                last = step.j;
                break;
            }
        } else if (step.stage == 1) {
            const Kind kind = line(step.j).kind;
            const int k = last;
            if (kind == Kind::If && k + 1 < end && line(k + 1).kind == Kind::Else) {
                steps.back().stage = 2;
                steps.push_back({k + 2, 0});
                continue;
            }
            last = kind == Kind::Repeat && k + 1 < end && line(k + 1).kind == Kind::Until ? k + 1 : k;
        }
        m_lasts.emplace(key, last);
        steps.pop_back();
    }
    return last;
}

namespace {

void runRange(ScriptEngine &e, const std::shared_ptr<CompiledProgram> &program, int start, int end, bool inLoop,
              int &status, QString &result);

// SetVarNumber of the number's text (numberText's; the number has one).
void setNumber(TVarList &scope, const NameRef &name, double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        scope.SetVarWhole(name, int64_t(value));
    else
        scope.SetVarNumber(name, floatToStr(value), value);
}

// One "@S" or "@A" line.
void runAssignment(const LineForm &l)
{
    ScriptEngine &e = engine();
    TVarList *scope = e.currentScope();
    if (l.assign == LineForm::Assign::Scalar) {
        // A number computed alone needs no text on the way (caches off: the plain path).
        if (!l.property && e.parseCaches.enabled)
            if (const auto value = l.value->runArithmetic()) {
                setNumber(*scope, l.name, *value);
                return;
            }
        std::optional<double> number;
        const QString value = l.value->run(&number);
        if (number && !l.property) {
            scope->SetVarNumber(l.name, value, *number);
            return;
        }
        if (l.property) {
            if (scope->GetObjectProp(l.name.name) != NilReference)
                scope->SetObjectProp(l.name.name, value);
            else
                e.globalScope()->SetObjectProp(l.name.name, value);
        } else {
            scope->SetVar(l.name, value);
        }
        return;
    }
    if (l.assign != LineForm::Assign::Element)
        return;
    const QString value = l.value->run();
    if (scope->GetType(l.name) == TagText) {
        const int64_t position = l.position->run();
        QString text = scope->GetVarText(l.name);
        // Past the end, or nothing to put there: the text stays as it is.
        if (value.isEmpty() || position < 0 || position >= text.size())
            return;
        text[qsizetype(position)] = value.at(0);
        scope->SetVar(l.name, text);
        return;
    }
    auto array = scope->GetArray(l.name);
    QString key;
    if (!array) {
        array = e.objects().add(std::make_shared<TArrayList>());
        scope->SetArray(l.name.name, array);
        if (l.indexText.isEmpty())
            key = QStringLiteral("0");
    } else if (l.indexText.isEmpty()) {
        key = QString::number(array->Count());
    }
    array->SetItem(key.isNull() ? l.index->run() : EvaluateToString(key), value);
}

// The lines a control statement governs, and the line after which execution goes on.
struct Governed {
    int bodyStart;
    int bodyEnd;   // exclusive
    int last;      // last line of the statement
};

class BlockRunner {
public:
    BlockRunner(ScriptEngine &e, const std::shared_ptr<CompiledProgram> &program, int end, bool inLoop, int &status,
                QString &result)
        : m_e(e), m_program(program), m_end(end), m_inLoop(inLoop), m_status(status), m_result(result)
    {
    }

    // Carries out line i; gives true when the block ends. i may move (jumps).
    bool run(int &i);

private:
    using Kind = LineForm::Kind;
    const LineForm &line(int k) const { return m_program->line(k); }
    int statementLast(int j) const { return m_program->statementLast(j, m_end); }

    // What the head at line i governs: the block after it, or the next statement.
    Governed governed(int i) const
    {
        if (i + 1 >= m_end)
            return {i + 1, i + 1, i};
        const int last = statementLast(i + 1);
        const LineForm &next = line(i + 1);
        if (next.kind == Kind::OpenBrace) {
            if (!next.partner || *next.partner != last)
                return {i + 2, m_end, m_end - 1};   // a block never closed runs to the end
            return {i + 2, last, last};
        }
        return {i + 1, last + 1, last};
    }

    // Runs a loop body; gives true when the loop ends (and, for EXIT and RETURN, this block).
    bool loopPass(const Governed &g, bool &endsBlock)
    {
        int status = 0;
        runRange(m_e, m_program, g.bodyStart, g.bodyEnd, true, status, m_result);
        if (status == StatusStop || status == StatusReturn) {
            m_status = status;
            endsBlock = true;
            return true;
        }
        return status == StatusBreak;
    }

    bool runFor(int &i, const LineForm &l, bool down);
    bool runWhile(int &i, const LineForm &l);
    bool runUntil(int &i, const LineForm &l);
    bool runSwitch(int &i, const LineForm &l);
    void runCase(int &i, const LineForm &l);
    void runIf(int &i, const LineForm &l);
    void runOperator(const LineForm &l);

    ScriptEngine &m_e;
    // The block's own lines: a nested run that replaces the engine's lines cannot pull them
    // from under a block that is still running.
    const std::shared_ptr<CompiledProgram> m_program;
    int m_end;
    bool m_inLoop;
    int &m_status;
    QString &m_result;
};

bool BlockRunner::run(int &i)
{
    const LineForm &l = line(i);
    switch (l.kind) {
    case Kind::Empty:
    case Kind::OpenBrace:
    case Kind::CloseBrace:
        return false;
    case Kind::Operator:
        runOperator(l);
        return false;
    case Kind::Function:
        EvaluateFunction(l.text);
        return false;
    case Kind::Assignment:
        runAssignment(l);
        return false;
    case Kind::Break:
        if (m_inLoop)
            m_status = StatusBreak;
        return true;
    case Kind::Continue:
        if (m_inLoop)
            m_status = StatusContinue;
        return true;
    case Kind::Exit:
        m_status = StatusStop;
        return true;
    case Kind::Else:
        // Reached after a taken IF part: the ELSE part is skipped.
        i = statementLast(i + 1);
        return false;
    case Kind::Export:
        return true;
    case Kind::For:
        return runFor(i, l, false);
    case Kind::ForDown:
        return runFor(i, l, true);
    case Kind::Until:
        return runUntil(i, l);
    case Kind::While:
        return runWhile(i, l);
    case Kind::Define:
        DefineUserFunction(m_program->lines(), i);
        i = statementLast(i + 1);
        return false;
    case Kind::If:
        runIf(i, l);
        return false;
    case Kind::Switch:
        return runSwitch(i, l);
    case Kind::Case:
        runCase(i, l);
        return false;
    case Kind::Goto:
        if (const int target = m_program->labelLine(i); target >= 0)
            i = target;
        return false;
    case Kind::Return:
        m_result = l.value->run();
        m_status = StatusReturn;
        return true;
    case Kind::Repeat:
        return false;   // the block after it runs in place; UNTIL loops back
    case Kind::Command:
        break;
    }
    ExecuteCommand(l.text);
    return false;
}

void BlockRunner::runOperator(const LineForm &l)
{
    if (l.text.size() < 2)
        return;
    const QString &name = l.name.name;
    TVarList *scope = m_e.currentScope();
    switch (l.op.unicode()) {
    case u'+': scope->IncVar(name, l.number->run()); break;
    case u'-': scope->DecVar(name, l.number->run()); break;
    case u'*': scope->MulVar(name, l.number->run()); break;
    case u'/': scope->DivVar(name, l.number->run()); break;
    case u'^': scope->PowerVar(name, l.number->run()); break;
    case u'%': {
        // The remainder by the arithmetic evaluator's rule.
        const double by = l.number->run();
        const double value = tryStrToFloat(scope->GetVarText(name)).value_or(0.0);
        scope->SetVar(name, numberText(checkedArithmetic(u'%', value, by)));
        break;
    }
    case ConcatChar.unicode(): scope->AddVar(name, l.value->run()); break;
    case u':': scope->SetVar(name, l.value->run()); break;
    default: break;
    }
}

bool BlockRunner::runFor(int &i, const LineForm &l, bool down)
{
    int64_t end = 0;
    const auto readEnd = [&] { end = strToInt64(numberText(l.end->run())); };
    if (down)
        readEnd();
    if (l.hasStart)
        m_e.currentScope()->SetVar(l.name, l.value->run());
    if (!down)
        readEnd();
    const int64_t start = tryStrToInt64(m_e.currentScope()->GetVarText(l.name)).value_or(0);
    const Governed g = governed(i);
    i = g.last;
    if (down ? start < end : start > end)
        return false;
    if (g.bodyStart >= g.bodyEnd)
        return false;
    const int64_t step = down ? -1 : 1;
    // The counter is never read back: assignments to the variable in the body do not change
    // the number of passes.
    for (int64_t k = start;; k += step) {
        bool endsBlock = false;
        const bool stop = loopPass(g, endsBlock);
        if (stop)
            return endsBlock;
        if (m_e.parseCaches.enabled)
            m_e.currentScope()->SetVarWhole(l.name, k + step);
        else
            m_e.currentScope()->SetVarNumber(l.name, integerText(k + step), double(k + step));
        if (k == end)
            return false;
    }
}

bool BlockRunner::runWhile(int &i, const LineForm &l)
{
    // Lines compiled elsewhere may hold one: an error, never an endless loop.
    if (whileGovernsNothing(m_program->lines(), i, m_end))
        throw ECompileError(whileWithoutBlockMessage());
    const Governed g = governed(i);
    i = g.last;
    while (l.condition->run()) {
        bool endsBlock = false;
        if (loopPass(g, endsBlock))
            return endsBlock;
    }
    return false;
}

bool BlockRunner::runUntil(int &i, const LineForm &l)
{
    if (!untilEndsRepeat(m_program->lines(), i))
        throw ECompileError(untilWithoutRepeatMessage());
    // The body ran once in place: the block just before, or the one line before without one.
    Governed g{i - 1, i, i};
    if (i >= 1) {
        const LineForm &before = line(i - 1);
        if (before.kind == Kind::CloseBrace && before.partner && *before.partner >= 0 && *before.partner < i - 1)
            g = {*before.partner + 1, i - 1, i};
    }
    if (g.bodyStart < 0)
        g.bodyStart = g.bodyEnd;
    while (!l.condition->run()) {
        bool endsBlock = false;
        if (loopPass(g, endsBlock))
            return endsBlock;
    }
    return false;
}

bool BlockRunner::runSwitch(int &i, const LineForm &l)
{
    const Governed g = governed(i);
    int status = 0;
    {
        m_e.switchValues.append(l.switchText);
        struct Pop {
            QStringList &values;
            ~Pop() { values.removeLast(); }
        } pop{m_e.switchValues};
        runRange(m_e, m_program, g.bodyStart, g.bodyEnd, false, status, m_result);
    }
    i = g.last;
    if (status == StatusStop || status == StatusReturn) {
        m_status = status;
        return true;
    }
    return false;
}

void BlockRunner::runCase(int &i, const LineForm &l)
{
    const QString value = m_e.switchValues.isEmpty() ? QString() : m_e.switchValues.last();
    if (!l.caseCondition || l.caseValue != value) {
        l.caseCondition = formOf<BooleanForm>(value + QStringLiteral("==") + l.label);
        l.caseValue = value;
    }
    if (l.caseCondition->run())
        return;
    int m = l.nextCase;
    if (m < 0 || m <= i)
        m = m_end - 1;   // no further CASE: the block ends
    i = m;
}

void BlockRunner::runIf(int &i, const LineForm &l)
{
    const Governed g = governed(i);
    if (l.condition->run())
        return;   // the part runs in place
    const int n = g.last;
    i = n + 1 < m_end && line(n + 1).kind == Kind::Else ? n + 1 : n;
}

} // namespace

CallDepthGuard::CallDepthGuard()
{
    if (g_callDepth >= MaxCallDepth)
        throw EStackOverflow(QStringLiteral("Stack overflow"));
    checkStackRoom();
    ++g_callDepth;
}

CallDepthGuard::~CallDepthGuard()
{
    --g_callDepth;
}

int CallDepthGuard::depth()
{
    return g_callDepth;
}

namespace {

// The last line of the statement that begins at `line`; the line itself when that line is too
// deep to read.
int statementEnd(CompiledProgram &program, int line, int end)
{
    try {
        return program.statementLast(line, end);
    } catch (const EStackOverflow &) {
        return line;
    }
}

void runRange(ScriptEngine &e, const std::shared_ptr<CompiledProgram> &program, int start, int end, bool inLoop,
              int &status, QString &result)
{
    status = StatusNormal;
    // Every loop, switch and function body is a level of this recursion, whatever calls it.
    const NestingGuard nesting(g_blockNesting, MaxBlockNesting);
    BlockRunner runner(e, program, end, inLoop, status, result);
    for (int i = start; i < end; ++i) {
        const int lineIndex = i;
        for (;;) {
            e.currentLine = lineIndex;
            try {
                if (runner.run(i))
                    return;
                break;
            } catch (const EAbort &) {
                throw;
            } catch (const Exception &error) {
                // Too deep: the statement that went there goes whole, said once by the outermost
                // block of the run, which goes on after it.
                const bool tooDeep = dynamic_cast<const EStackOverflow *>(&error) != nullptr;
                if (tooDeep && g_blockNesting > 1)
                    throw;
                i = tooDeep ? statementEnd(*program, lineIndex, end) : lineIndex;
                if (!e.showError)
                    break;
                const ErrorChoice choice = commandHost(e).scriptError(e.host(), program->lines().at(lineIndex),
                                                                      error.message(), lineIndex);
                if (choice == ErrorChoice::Retry) {
                    i = lineIndex;
                    continue;   // the same line again, without recursion
                }
                if (choice == ErrorChoice::Abort) {
                    status = StatusStop;
                    return;
                }
                break;
            }
        }
    }
}

} // namespace

void ExecuteBlock(int &status, int startLine, int endLine, bool inLoop, bool resetDepth, QString &result)
{
    ScriptEngine &e = engine();
    // A run that starts while another is under way (a timer in a modal loop) keeps the scopes
    // of the run it interrupts.
    if (resetDepth && g_blockNesting == 0 && g_callDepth == 0) {
        e.setScopeDepth(0);
        e.setCurrentScope(e.rootScope());
    }
    const auto program = e.parseCaches.listForm<CompiledProgram>(e.CompiledLines);
    const int count = program->size();
    const int start = startLine < 0 ? 0 : startLine;
    const int end = startLine < 0 || endLine < 0 ? count : std::min(endLine, count);
    runRange(e, program, start, end, inLoop, status, result);
}

void ExecuteAssignmentLine(const QString &line)
{
    runAssignment(LineForm::parse(line));
}

QString RunLineList(const QStringList &lines)
{
    ScriptEngine &e = engine();
    CallDepthGuard depth;
    CompiledLinesSwap swap(e, lines);
    // The body is a fresh evaluation: the nesting bounds of the evaluators start again there,
    // and the call depth bounds the whole.
    StateRestore<int> evaluation(e.evaluationDepth, 0);
    StateRestore<int> boolean(e.booleanDepth, 0);
    QString result;
    int status = 0;
    ExecuteBlock(status, -1, -1, false, false, result);
    return result;
}

QString RunLineList(const std::shared_ptr<CompiledProgram> &program)
{
    ScriptEngine &e = engine();
    CallDepthGuard depth;
    CompiledLinesSwap swap(e, program->lines());
    StateRestore<int> evaluation(e.evaluationDepth, 0);
    StateRestore<int> boolean(e.booleanDepth, 0);
    QString result;
    int status = 0;
    runRange(e, program, 0, program->size(), false, status, result);
    return result;
}

void installExecutor(ScriptEngine &engine)
{
    engine.blockExecutor = ExecuteBlock;
    engine.functionEvaluator = EvaluateFallbackFunction;
    // The built-in functions go in front of the fall-back chain.
    installLibrary(engine);
}

} // namespace vrl::script

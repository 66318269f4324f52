#include "script/executor.h"

#include "script/builtins.h"
#include "script/calls.h"
#include "script/commandhost.h"
#include "script/commands.h"
#include "script/engine.h"
#include "script/expressions.h"
#include "script/opcodes.h"
#include "script/fields.h"
#include "script/quotescan.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/numbers.h"

#include <optional>

namespace vrl::script {

namespace {

constexpr char16_t Tab = u'\t';

int g_callDepth = 0;
int g_blockNesting = 0;

bool isHead(const QString &line, char16_t op)
{
    return line.size() >= 2 && line.at(0) == op && line.at(1) == Tab;
}

bool isLoopOrSwitchHead(const QString &line)
{
    return isHead(line, OpFor) || isHead(line, OpForDown) || isHead(line, OpWhile)
        || (line.size() >= 2 && line.at(0) == OpSwitch && line.at(1) == Tab)
        || (!line.isEmpty() && line.at(0) == OpFunction);
}

// The number a brace line carries after its brace; nothing for other lines.
std::optional<int> partnerOf(const QString &line)
{
    if (line.isEmpty() || (line.at(0) != u'{' && line.at(0) != u'}'))
        return std::nullopt;
    const auto n = tryStrToInt(line.mid(1));
    return n ? std::optional<int>(*n) : std::nullopt;
}

void runRange(ScriptEngine &e, const QStringList &lines, int start, int end, bool inLoop, int &status,
              QString &result);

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

// The lines a control statement governs, and the line after which execution goes on.
struct Governed {
    int bodyStart;
    int bodyEnd;   // exclusive
    int last;      // last line of the statement
};

class BlockRunner {
public:
    BlockRunner(ScriptEngine &e, const QStringList &lines, int end, bool inLoop, int &status, QString &result)
        : m_e(e), m_lines(lines), m_end(end), m_inLoop(inLoop), m_status(status), m_result(result)
    {
    }

    // Carries out line i; gives true when the block ends. i may move (jumps).
    bool run(int &i);

private:
    const QString &line(int k) const { return m_lines.at(k); }

    // Last line of the statement that begins at line j: a block, an IF with its ELSE part, a
    // loop or switch head with what it governs, or the one line.
    int statementLast(int j) const
    {
        if (j >= m_end)
            return m_end - 1;
        const QString &l = line(j);
        if (!l.isEmpty() && l.at(0) == u'{') {
            const auto p = partnerOf(l);
            return p && *p > j && *p < m_end ? *p : m_end - 1;
        }
        if (isHead(l, OpIf)) {
            const int k = statementLast(j + 1);
            if (k + 1 < m_end && line(k + 1) == QStringLiteral("!"))
                return statementLast(k + 2);
            return k;
        }
        if (isLoopOrSwitchHead(l))
            return statementLast(j + 1);
        if (l == QStringLiteral("REPEAT")) {
            const int k = statementLast(j + 1);
            return k + 1 < m_end && line(k + 1).startsWith(OpUntil) ? k + 1 : k;
        }
        return j;
    }

    // What the head at line i governs: the block after it, or the next statement.
    Governed governed(int i) const
    {
        if (i + 1 >= m_end)
            return {i + 1, i + 1, i};
        const int last = statementLast(i + 1);
        if (!line(i + 1).isEmpty() && line(i + 1).at(0) == u'{') {
            const auto p = partnerOf(line(i + 1));
            if (!p || *p != last)
                return {i + 2, m_end, m_end - 1};   // a block never closed runs to the end
            return {i + 2, last, last};
        }
        return {i + 1, last + 1, last};
    }

    // Runs a loop body; gives true when the loop ends (and, for EXIT and RETURN, this block).
    bool loopPass(const Governed &g, bool &endsBlock)
    {
        int status = 0;
        runRange(m_e, m_lines, g.bodyStart, g.bodyEnd, true, status, m_result);
        if (status == StatusStop || status == StatusReturn) {
            m_status = status;
            endsBlock = true;
            return true;
        }
        return status == StatusBreak;
    }

    bool runFor(int &i, bool down);
    bool runWhile(int &i);
    bool runUntil(int &i);
    bool runSwitch(int &i);
    void runCase(int &i);
    void runIf(int &i);
    void runGoto(int &i);
    void runOperator(const QString &l);

    ScriptEngine &m_e;
    // The block's own copy: a nested run that replaces the engine's lines cannot pull them
    // from under a block that is still running.
    const QStringList m_lines;
    int m_end;
    bool m_inLoop;
    int &m_status;
    QString &m_result;
};

bool BlockRunner::run(int &i)
{
    const QString l = line(i);
    if (l.isEmpty())
        return false;
    const char16_t c = l.at(0).unicode();
    switch (c) {
    case u'{':
    case u'}':
        return false;
    case u'%':
        runOperator(l);
        return false;
    case u'#':
        EvaluateFunction(l);
        return false;
    case u'@':
        ExecuteAssignmentLine(l);
        return false;
    default:
        break;
    }
    if (l.size() == 1) {
        switch (c) {
        case OpBreak:
            if (m_inLoop)
                m_status = StatusBreak;
            return true;
        case OpContinue:
            if (m_inLoop)
                m_status = StatusContinue;
            return true;
        case OpExit:
            m_status = StatusStop;
            return true;
        case u'!':
            // Reached after a taken IF part: the ELSE part is skipped.
            i = statementLast(i + 1);
            return false;
        default:
            break;
        }
    }
    if (l == QStringLiteral("**EXPORT**"))
        return true;
    if (isHead(l, OpFor))
        return runFor(i, false);
    if (isHead(l, OpForDown))
        return runFor(i, true);
    if (c == OpUntil)
        return runUntil(i);
    if (isHead(l, OpWhile))
        return runWhile(i);
    if (c == OpFunction) {
        DefineUserFunction(m_lines, i);
        i = statementLast(i + 1);
        return false;
    }
    if (isHead(l, OpIf)) {
        runIf(i);
        return false;
    }
    if (isHead(l, OpSwitch))
        return runSwitch(i);
    if (c == OpCase) {
        runCase(i);
        return false;
    }
    if (c == OpGoto) {
        runGoto(i);
        return false;
    }
    if (c == OpReturn) {
        m_result = EvaluateToString(withoutEnclosingBrackets(l.mid(1)));
        m_status = StatusReturn;
        return true;
    }
    if (l == QStringLiteral("REPEAT"))
        return false;   // the block after it runs in place; UNTIL loops back
    ExecuteCommand(l);
    return false;
}

void BlockRunner::runOperator(const QString &l)
{
    if (l.size() < 2)
        return;
    const QChar op = l.at(1);
    const QString rest = l.mid(3);
    const qsizetype tab = rest.indexOf(Tab);
    const QString name = tab < 0 ? rest : rest.left(tab);
    const QString expression = rest.mid(rest.lastIndexOf(Tab) + 1);
    TVarList *scope = m_e.currentScope();
    switch (op.unicode()) {
    case u'+': scope->IncVar(name, EvaluateNumber(expression)); break;
    case u'-': scope->DecVar(name, EvaluateNumber(expression)); break;
    case u'*': scope->MulVar(name, EvaluateNumber(expression)); break;
    case u'/': scope->DivVar(name, EvaluateNumber(expression)); break;
    case u'^': scope->PowerVar(name, EvaluateNumber(expression)); break;
    case u'%': {
        // The remainder by the arithmetic evaluator's rule.
        const double by = EvaluateNumber(expression);
        const double value = tryStrToFloat(scope->GetVarText(name)).value_or(0.0);
        scope->SetVar(name, numberText(checkedArithmetic(u'%', value, by)));
        break;
    }
    case ConcatChar.unicode(): scope->AddVar(name, EvaluateToString(expression)); break;
    case u':': scope->SetVar(name, EvaluateToString(expression)); break;
    default: break;
    }
}

bool BlockRunner::runFor(int &i, bool down)
{
    const QString &l = line(i);
    const QString head = GetTabField(l, 1, true, false);
    const qsizetype eq = head.indexOf(u'=');
    const QString name = eq < 0 ? head : head.left(eq);
    int64_t end = 0;
    const auto readEnd = [&] { end = strToInt64(EvaluateNumberText(GetTabField(l, 2, true, true))); };
    if (down)
        readEnd();
    if (eq >= 0)
        m_e.currentScope()->SetVar(name, EvaluateToString(head.mid(eq + 1)));
    if (!down)
        readEnd();
    const int64_t start = tryStrToInt64(m_e.currentScope()->GetVarText(name)).value_or(0);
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
        m_e.currentScope()->SetVar(name, QString::number(k + step));
        if (k == end)
            return false;
    }
}

bool BlockRunner::runWhile(int &i)
{
    const QString condition = line(i).mid(2);
    const Governed g = governed(i);
    i = g.last;
    while (EvaluateBoolean(condition)) {
        bool endsBlock = false;
        if (loopPass(g, endsBlock))
            return endsBlock;
    }
    return false;
}

bool BlockRunner::runUntil(int &i)
{
    const QString &l = line(i);
    const QString condition = l.mid(l.size() > 1 && l.at(1) == Tab ? 2 : 1);
    // The body ran once in place: the block just before, or the one line before without one.
    Governed g{i - 1, i, i};
    if (i >= 1) {
        const auto p = partnerOf(line(i - 1));
        if (line(i - 1).startsWith(u'}') && p && *p >= 0 && *p < i - 1)
            g = {*p + 1, i - 1, i};
    }
    if (g.bodyStart < 0)
        g.bodyStart = g.bodyEnd;
    while (!EvaluateBoolean(condition)) {
        bool endsBlock = false;
        if (loopPass(g, endsBlock))
            return endsBlock;
    }
    return false;
}

bool BlockRunner::runSwitch(int &i)
{
    const Governed g = governed(i);
    int status = 0;
    {
        m_e.switchValues.append(line(i).mid(2));
        struct Pop {
            QStringList &values;
            ~Pop() { values.removeLast(); }
        } pop{m_e.switchValues};
        runRange(m_e, m_lines, g.bodyStart, g.bodyEnd, false, status, m_result);
    }
    i = g.last;
    if (status == StatusStop || status == StatusReturn) {
        m_status = status;
        return true;
    }
    return false;
}

void BlockRunner::runCase(int &i)
{
    const QString &l = line(i);
    const qsizetype bar = l.indexOf(u'|');
    const QString label = bar < 0 ? QString() : l.mid(bar + 1);
    const QString value = m_e.switchValues.isEmpty() ? QString() : m_e.switchValues.last();
    if (EvaluateBoolean(value + QStringLiteral("==") + label))
        return;
    int m = tryStrToInt(l.mid(1, bar < 0 ? -1 : bar - 1)).value_or(0) - 1;
    if (m < 0 || m <= i)
        m = m_end - 1;   // no further CASE: the block ends
    i = m;
}

void BlockRunner::runIf(int &i)
{
    const Governed g = governed(i);
    if (EvaluateBoolean(line(i).mid(2)))
        return;   // the part runs in place
    const int n = g.last;
    i = n + 1 < m_end && line(n + 1) == QStringLiteral("!") ? n + 1 : n;
}

void BlockRunner::runGoto(int &i)
{
    const QString target = line(i).mid(1) + u':';
    for (qsizetype k = 0; k < m_lines.size(); ++k)
        if (sameText(m_lines.at(k), target)) {
            i = int(k);
            return;
        }
}

} // namespace

CallDepthGuard::CallDepthGuard()
{
    if (g_callDepth >= MaxCallDepth)
        throw EStackOverflow(QStringLiteral("Stack overflow"));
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

void runRange(ScriptEngine &e, const QStringList &lines, int start, int end, bool inLoop, int &status,
              QString &result)
{
    status = StatusNormal;
    ++g_blockNesting;
    struct Leave {
        ~Leave() { --g_blockNesting; }
    } leave;
    BlockRunner runner(e, lines, end, inLoop, status, result);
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
                i = lineIndex;
                if (!e.showError)
                    break;
                const ErrorChoice choice =
                    commandHost(e).scriptError(e.host(), lines.at(lineIndex), error.message(), lineIndex);
                if (choice == ErrorChoice::Retry)
                    continue;   // the same line again, without recursion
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
    const QStringList lines = e.CompiledLines;
    const int count = int(lines.size());
    const int start = startLine < 0 ? 0 : startLine;
    const int end = startLine < 0 || endLine < 0 ? count : std::min(endLine, count);
    runRange(e, lines, start, end, inLoop, status, result);
}

void ExecuteAssignmentLine(const QString &line)
{
    ScriptEngine &e = engine();
    TVarList *scope = e.currentScope();
    if (line.startsWith(QStringLiteral("@S"))) {
        const QString target = GetTabField(line, 1, true, true);
        const QString value = EvaluateToString(GetTabField(line, 2, true, true));
        if (target.contains(u'.')) {
            if (scope->GetObjectProp(target) != NilReference)
                scope->SetObjectProp(target, value);
            else
                e.globalScope()->SetObjectProp(target, value);
        } else {
            scope->SetVar(target, value);
        }
        return;
    }
    if (!line.startsWith(QStringLiteral("@A")))
        return;
    const QString name = GetTabField(line, 1, true, true);
    const QString index = GetTabField(line, 2, true, true);
    const QString value = EvaluateToString(GetTabField(line, 3, true, true));
    if (scope->GetType(name) == TagText) {
        const int64_t position = EvaluateInteger(index);
        QString text = scope->GetVarText(name);
        // Past the end, or nothing to put there: the text stays as it is.
        if (value.isEmpty() || position < 0 || position >= text.size())
            return;
        text[qsizetype(position)] = value.at(0);
        scope->SetVar(name, text);
        return;
    }
    auto array = scope->GetArray(name);
    QString key = index;
    if (!array) {
        array = e.objects().add(std::make_shared<TArrayList>());
        scope->SetArray(name, array);
        if (key.isEmpty())
            key = QStringLiteral("0");
    } else if (key.isEmpty()) {
        key = QString::number(array->Count());
    }
    array->SetItem(EvaluateToString(key), value);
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

void installExecutor(ScriptEngine &engine)
{
    engine.blockExecutor = ExecuteBlock;
    engine.functionEvaluator = EvaluateFallbackFunction;
    // The built-in functions go in front of the fall-back chain.
    installLibrary(engine);
}

} // namespace vrl::script

// How the evaluation of one long line grows with its length: conditions joined by &&, a sum of
// terms and nested parentheses (of a sum and of a condition), each at 1,000, 10,000 and 100,000
// terms, evaluated as a script line's value or condition is (EvaluateToString, EvaluateBoolean),
// and then as one-line scripts compiled and run as `vrltool run` runs them. A line that costs
// its length gives a ratio 100,000 / 1,000 of about 100; a pass that rescans the line for each
// term gives about 10,000.
#include "script/consolehost.h"
#include "script/engine.h"
#include "script/expressions.h"
#include "script/scripthost.h"
#include "script/values.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using vrl::script::EvaluateBoolean;
using vrl::script::EvaluateToString;

constexpr int Sizes[] = {1000, 10000, 100000};

QString conditions(int terms) { return QStringList(terms, QStringLiteral("(1==1)")).join(QStringLiteral("&&")); }
QString sum(int terms) { return QStringList(terms, QStringLiteral("1")).join(u'+'); }
QString nestedSum(int depth) { return QString(depth, u'(') + QStringLiteral("1+1") + QString(depth, u')'); }
QString nestedCondition(int depth) { return QString(depth, u'(') + QStringLiteral("1==1") + QString(depth, u')'); }

// Best time of a few runs in milliseconds: at least three, and more while they stay short.
double best(const std::function<void()> &run)
{
    double fastest = 1e300, total = 0;
    for (int n = 0; n < 3 || (n < 20 && total < 200); ++n) {
        QElapsedTimer timer;
        timer.start();
        run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        fastest = std::min(fastest, ms);
        total += ms;
    }
    return fastest;
}

// One script, compiled and run with the console host; its output lines are counted so that a
// script that stopped early shows.
int runScript(const QString &text)
{
    int lines = 0;
    vrl::script::ConsoleRunHost host([&lines](const QString &) { ++lines; });
    vrl::script::runScriptText(text, QString(), host);
    return lines;
}

struct Workload {
    const char *name;
    std::function<QString(int)> text;       // the line at a size
    std::function<void(const QString &)> run;
};

void table(const char *title, const std::vector<Workload> &workloads)
{
    std::printf("%s\n%-34s %12s %12s %12s %10s\n", title, "line", "1,000 ms", "10,000 ms", "100,000 ms",
                "ratio");
    for (const Workload &w : workloads) {
        double times[3];
        for (int i = 0; i < 3; ++i) {
            const QString text = w.text(Sizes[i]);
            times[i] = best([&] { w.run(text); });
        }
        std::printf("%-34s %12.3f %12.3f %12.3f %10.1f\n", w.name, times[0], times[1], times[2], times[2] / times[0]);
    }
    std::printf("\n");
}

} // namespace

int main()
{
    {
        vrl::script::RecordingScriptHost host;
        vrl::script::ScriptEngine engine(&host);
        const vrl::script::CurrentEngineScope current(engine);
        const auto condition = [](const QString &t) { (void)EvaluateBoolean(t); };
        const auto value = [](const QString &t) { (void)EvaluateToString(t); };
        table("Evaluators (a line's condition or value):",
              {
                  {"(1==1)&&(1==1)&&...", conditions, condition},
                  {"1+1+...", sum, value},
                  {"((...(1+1)...))", nestedSum, value},
                  {"((...(1==1)...))", nestedCondition, condition},
              });
    }
    const auto script = [](const QString &t) { (void)runScript(t); };
    table("One-line scripts, compiled and run:",
          {
              {"IF((1==1)&&...) MESSAGE(\"yes\")",
               [](int n) { return QStringLiteral("IF(") + conditions(n) + QStringLiteral(") MESSAGE(\"yes\")"); }, script},
              {"$X = 1+1+...", [](int n) { return QStringLiteral("$X = ") + sum(n); }, script},
              {"$X = ((...(1+1)...))", [](int n) { return QStringLiteral("$X = ") + nestedSum(n); }, script},
              {"IF(((...(1==1)...))) MESSAGE(\"yes\")",
               [](int n) { return QStringLiteral("IF(") + nestedCondition(n) + QStringLiteral(") MESSAGE(\"yes\")"); },
               script},
          });
    std::printf("(a ratio near 100 grows with the line; near 10,000 with its square)\n");
    return 0;
}

// Evaluation time of long texts (a sum of 2,000 terms, 500 nested brackets, 1,500 comparisons
// joined by &&) against the same texts ten times shorter, in one run. An evaluator that grows
// with the text gives about 10; much more means some pass grows faster than the text.
#include "script/engine.h"
#include "script/expressions.h"
#include "script/scripthost.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using vrl::script::EvaluateBoolean;
using vrl::script::EvaluateNumberText;

QString sum(int terms) { return QStringList(terms, QStringLiteral("1")).join(u'+'); }
QString nested(int depth) { return QString(depth, u'(') + u'1' + QString(depth, u')'); }
QString comparisons(int count) { return QStringList(count, QStringLiteral("(1<2)")).join(QStringLiteral("&&")); }

// Best of several runs, in milliseconds.
double best(const std::function<void()> &evaluate)
{
    double fastest = 1e300;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        evaluate();
        fastest = std::min(fastest, double(timer.nsecsElapsed()) / 1e6);
    }
    return fastest;
}

} // namespace

int main()
{
    vrl::script::RecordingScriptHost host;
    vrl::script::ScriptEngine engine(&host);
    const vrl::script::CurrentEngineScope current(engine);

    struct Workload {
        const char *name;
        int size;
        std::function<void(int)> evaluate;
    } const workloads[] = {
        {"sum of terms", 2000, [](int n) { (void)EvaluateNumberText(sum(n)); }},
        {"nested brackets", 500, [](int n) { (void)EvaluateNumberText(nested(n)); }},
        {"comparisons with &&", 1500, [](int n) { (void)EvaluateBoolean(comparisons(n)); }},
    };
    std::printf("%-22s %10s %12s %12s %8s\n", "text", "size", "time ms", "tenth ms", "ratio");
    for (const Workload &w : workloads) {
        const double full = best([&] { w.evaluate(w.size); });
        const double tenth = best([&] { w.evaluate(w.size / 10); });
        std::printf("%-22s %10d %12.3f %12.3f %8.2f\n", w.name, w.size, full, tenth, full / tenth);
    }
    std::printf("(a ratio of about 10 grows with the text; 100 and more grows with its square)\n");
    return 0;
}

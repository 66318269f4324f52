#include "script/groupreduction.h"

#include "script/quotescan.h"
#include "text/exceptions.h"

#include <QHash>

#include <vector>

namespace vrl::script {

bool groupsReducibleInOnePass(const QString &text)
{
    QuoteScan scan(false);
    for (const QChar c : text)
        if (!scan.outside(c) && (c == u'(' || c == u')'))
            return false;
    return true;
}

namespace {

// One "(" of the text and what became of it.
struct Group {
    qsizetype open = 0;
    qsizetype close = -1;     // its ")"; -1 when none closes it
    qsizetype parent = -1;    // the group it stands in
    qsizetype after = 0;      // the first group after the ones inside it
    int waiting = 0;          // groups directly inside it that still stand in the text
    bool replaced = false;
    QString text;             // once nothing stands inside it: "(", what it holds now, ")"
    QString value;
};

// text[from, to) with each group standing in it written as its value; `child` is the first of them.
QString withValues(const QString &text, const std::vector<Group> &groups, qsizetype from, qsizetype to,
                   qsizetype child)
{
    QString out;
    out.reserve(to - from);
    for (qsizetype i = from; i < to;) {
        if (text.at(i) == u'(') {
            const Group &g = groups[size_t(child)];
            out += g.value;
            i = g.close + 1;
            child = g.after;
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

} // namespace

QString reduceGroups(const QString &text, const std::function<QString(const QString &inner)> &evaluate)
{
    // The groups in the order of their "(", each closed by the ")" that matches it.
    std::vector<Group> groups;
    std::vector<qsizetype> unclosed;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'(') {
            Group g;
            g.open = i;
            g.parent = unclosed.empty() ? -1 : unclosed.back();
            unclosed.push_back(qsizetype(groups.size()));
            groups.push_back(std::move(g));
        } else if (text.at(i) == u')' && !unclosed.empty()) {
            Group &g = groups[size_t(unclosed.back())];
            unclosed.pop_back();
            g.close = i;
            g.after = qsizetype(groups.size());
            if (g.parent >= 0)
                ++groups[size_t(g.parent)].waiting;
        }
    }

    // What a closed group reads once the groups inside it have their values.
    const auto currentText = [&](const Group &g) {
        return u'(' + withValues(text, groups, g.open + 1, g.close, &g - groups.data() + 1) + u')';
    };

    // The groups that stand in the text with nothing inside them, by their text: the ones a
    // replacement of that text finds.
    QHash<QString, std::vector<qsizetype>> innermost;
    const auto standsAlone = [&](qsizetype k) {
        Group &g = groups[size_t(k)];
        g.text = currentText(g);
        innermost[g.text].push_back(k);
    };
    for (qsizetype k = 0; k < qsizetype(groups.size()); ++k)
        if (groups[size_t(k)].close >= 0 && groups[size_t(k)].waiting == 0)
            standsAlone(k);

    // The last "(" each time; the groups replaced with it may be anywhere before it.
    std::vector<qsizetype> freed;
    for (qsizetype last = qsizetype(groups.size()) - 1;; --last) {
        while (last >= 0 && groups[size_t(last)].replaced)
            --last;
        if (last < 0)
            break;
        const Group &g = groups[size_t(last)];
        if (g.close < 0)
            throw Exception(QStringLiteral("\"(\" expected but \")\" not found!"));
        const QString found = g.text;
        const QString value = evaluate(found.mid(1, found.size() - 2));
        const std::vector<qsizetype> same = innermost.take(found);
        freed.clear();
        for (const qsizetype k : same) {
            Group &s = groups[size_t(k)];
            s.replaced = true;
            s.value = value;
            s.text.clear();
            if (s.parent >= 0 && --groups[size_t(s.parent)].waiting == 0 && groups[size_t(s.parent)].close >= 0)
                freed.push_back(s.parent);
        }
        // A group freed now is found by the next replacements, not by this one.
        for (const qsizetype k : freed)
            standsAlone(k);
    }

    return withValues(text, groups, 0, text.size(), 0);
}

} // namespace vrl::script

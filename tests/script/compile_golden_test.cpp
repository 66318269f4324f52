// Golden files: every compile/NAME.vrl (Windows-1251) compiles to the lines of NAME.expected
// (UTF-8, characters below 0x20 and the backslash written as \xNN).
#include "platform/files.h"
#include "script/preprocessor.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// All three tests read their scripts from this one folder; the macro's text is joined to
// "/compile" at compile time.
const QString goldenDir = QStringLiteral(VRL_TEST_DATA_DIR "/compile");

// Reads the raw bytes, decodes them from Windows-1251 and splits them into lines. PreprocessScript
// then rewrites the list in place, and the result is what the golden file is compared against.
QStringList compileFile(const QString &path)
{
    QStringList lines = splitLines(fromCp1251(readFileBytes(path)));
    script::PreprocessScript(lines);
    return lines;
}

// Turns each \xNN back into the character with that hex code, so "\x0F" gives QChar(0x0F). The
// test i + 3 < size requires all four characters to be present, so a short "\x4" at the end stays
// as written. Together with the loop's ++i, i += 3 steps past all four characters.
QString unescape(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\\' && i + 3 < text.size() && text.at(i + 1) == u'x') {
            out += QChar(text.mid(i + 2, 2).toUShort(nullptr, 16));
            i += 3;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// Splits on '\n' only and drops the single empty entry that a final newline leaves, so a file
// ending in "a\nb\n" gives two lines before unescaping.
QStringList expectedLines(const QString &path)
{
    QString text = QString::fromUtf8(readFileBytes(path));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        line = unescape(line);
    return lines;
}

// Takes the names of the *.vrl files sorted by name. completeBaseName keeps everything before the
// last dot, so "a.b.vrl" is paired with "a.b.expected".
QStringList goldenNames()
{
    QStringList names;
    for (const QFileInfo &info : QDir(goldenDir).entryInfoList({QStringLiteral("*.vrl")}, QDir::Files, QDir::Name))
        names << info.completeBaseName();
    return names;
}

// Writes each character below 0x20 as <hh> in two lowercase hex digits, so 0x0F shows as <0f> in a
// failure message instead of printing as nothing.
std::string show(const QString &line)
{
    QString out;
    for (QChar c : line)
        out += c.unicode() < 0x20 ? QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return out.toStdString();
}

} // namespace

TEST(CompileGolden, EveryFileGivesItsExpectedLines)
{
    const QStringList names = goldenNames();
    // With no files the loop below would pass without checking anything, so a wrong data folder
    // fails here.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QStringList actual = compileFile(goldenDir + u'/' + name + QStringLiteral(".vrl"));
        const QStringList expected = expectedLines(goldenDir + u'/' + name + QStringLiteral(".expected"));
        // Lines are compared pairwise up to the shorter length and the counts are checked
        // separately, so a missing line reports both the count and the index of each shifted line.
        for (qsizetype i = 0; i < qMin(actual.size(), expected.size()); ++i)
            EXPECT_EQ(show(actual.at(i)), show(expected.at(i))) << "line " << i;
        EXPECT_EQ(actual.size(), expected.size());
    }
}

// The executor jumps by these numbers: a brace points at its partner and back, a CASE line at
// a later CASE line.
TEST(CompileGolden, PartnerNumbersPointAtTheirPartners)
{
    for (const QString &name : goldenNames()) {
        SCOPED_TRACE(name.toStdString());
        const QStringList lines = compileFile(goldenDir + u'/' + name + QStringLiteral(".vrl"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (line.startsWith(u'{') || line.startsWith(u'}')) {
                // A brace line holds the index of its partner after the brace; a negative number
                // marks a brace without a partner and is skipped.
                const int partner = line.mid(1).toInt();
                if (partner < 0)
                    continue;
                ASSERT_LT(partner, lines.size()) << i;
                const QChar other = line.front() == u'{' ? u'}' : u'{';
                EXPECT_EQ(lines.at(partner).front(), other) << i;
                EXPECT_EQ(lines.at(partner).mid(1).toInt(), i) << i;
                // An opening brace must point forward and a closing brace backward.
                EXPECT_EQ(line.front() == u'{', partner > i) << i;
            } else if (line.startsWith(QChar(0x0F))) {
                // A CASE line starts with 0x0F and holds the index of the next CASE line between
                // that character and the first '|'.
                const int next = line.mid(1, line.indexOf(u'|') - 1).toInt();
                if (next < 0)
                    continue;
                ASSERT_LT(next, lines.size()) << i;
                EXPECT_GT(next, i);
                EXPECT_TRUE(lines.at(next).startsWith(QChar(0x0F))) << i;
            }
        }
    }
}

// Mangled scripts (fixed seed): the compiler never fails on them, and its jumps stay consistent.
TEST(CompileGolden, MangledScriptsKeepPartnersConsistent)
{
    // Inserted at random: braces, brackets, quotes, comment marks, spaces and line breaks, plus
    // one letter of each case and a digit.
    const QString noise = QStringLiteral("{}()[]\"'`;/*.,\\ \t\r\n:=$#%+-|&!~aZ9");
    quint32 seed = 12345;
    // A linear congruential step that wraps at 2^32 through quint32 arithmetic; the low 8 bits are
    // shifted away before the modulus. With the fixed seed every run makes the same edits, so a
    // reported round can be replayed.
    auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    const QStringList names = goldenNames();
    for (int round = 0; round < 3000; ++round) {
        const QString name = names.at(int(next(quint32(names.size()))));
        QString text = fromCp1251(readFileBytes(goldenDir + u'/' + name + QStringLiteral(".vrl")));
        // One to six edits, each inserting one noise character or removing one to three
        // characters. The loop stops once the text is empty, because next(0) would take a modulus
        // by zero.
        for (int edits = int(next(6)) + 1; edits > 0 && !text.isEmpty(); --edits) {
            const qsizetype at = qsizetype(next(quint32(text.size())));
            if (next(2))
                text.insert(at, noise.at(int(next(quint32(noise.size())))));
            else
                text.remove(at, 1 + qsizetype(next(3)));
        }
        QStringList lines = splitLines(text);
        script::PreprocessScript(lines);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            // A bare "{" carries no number. Only lines whose remaining text parses as a whole
            // integer are checked, so brace lines holding other text are passed over. Only the
            // link back is checked here, not the partner's brace kind.
            if (line != QLatin1String("{") && line.size() > 1 && (line.front() == u'{' || line.front() == u'}')) {
                bool ok = false;
                const int partner = line.mid(1).toInt(&ok);
                if (!ok || partner < 0)
                    continue;
                ASSERT_LT(partner, lines.size()) << name.toStdString() << " round " << round;
                EXPECT_EQ(lines.at(partner).mid(1).toInt(), i) << name.toStdString() << " round " << round;
            }
        }
    }
}

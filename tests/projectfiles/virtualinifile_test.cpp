#include "projectfiles/virtualinifile.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

TVirtualIniFile parsed(const QByteArray &text)
{
    TVirtualIniFile ini;
    ini.loadFromBytes(text);
    return ini;
}

} // namespace

TEST(VirtualIniFile, SmallStoreIsWrittenAsTheFortySevenByteText)
{
    TVirtualIniFile ini;
    ini.writeString("main", "caption", "Form");
    ini.writeString("main", "w", "200");
    ini.addSection("zindex");
    const QByteArray expected = "[main]\r\ncaption=\"Form\"\r\nw=\"200\"\r\n\r\n[zindex]\r\n\r\n";
    ASSERT_EQ(expected.size(), 47);
    EXPECT_EQ(ini.saveToBytes(), expected);

    QStringList lines;
    ini.getLines(lines);
    EXPECT_EQ(lines, QStringList({"[main]", "caption=\"Form\"", "w=\"200\"", "", "[zindex]", ""}));
}

TEST(VirtualIniFile, WrittenParsedAndWrittenAgainIsByteIdentical)
{
    TVirtualIniFile ini;
    ini.writeString("main", "caption", QString::fromUtf8("Окно \"1\"\r\nвторая строка\nтретья"));
    ini.writeInteger("main", "color", -16777201);
    ini.writeBool("main", "transparent", true);
    ini.writeString("obj_1", "Name", "Button1");
    ini.writeString("obj_1", "r1", "MESSAGE(\"a=b\";\"~#13\")");
    ini.writeString("obj_1", "", "empty name");
    ini.writeString("obj_1", "blank", "");
    ini.addSection("main"); // a second section of that name is written out too
    ini.addSection("");
    const QByteArray first = ini.saveToBytes();

    TVirtualIniFile again = parsed(first);
    EXPECT_EQ(again.saveToBytes(), first);
    EXPECT_EQ(again.readString("MAIN", "Caption", "?"), QString::fromUtf8("Окно \"1\"\rвторая строка~#10третья"));
    EXPECT_EQ(again.readInteger("main", "color", 0), -16777201);
    EXPECT_TRUE(again.readBool("main", "transparent", false));
    EXPECT_EQ(again.readString("obj_1", "r1", "?"), "MESSAGE(\"a=b\";\"\r\")");
    EXPECT_EQ(again.readString("obj_1", "", "?"), "empty name");
    EXPECT_EQ(again.readString("obj_1", "blank", "?"), "");
}

TEST(VirtualIniFile, ValueDecoding)
{
    struct Case {
        const char *stored; // the text after "k="
        QString read;
    };
    const Case cases[] = {
        {"\"plain\"", "plain"},
        {"\"a~#13~#10b\"", "a\rb"},        // a written CR LF pair comes back as CR
        {"\"a~#13b~#13\"", "a\rb\r"},
        {"\"a~#10b\"", "a~#10b"},          // a lone LF comes back as the escape text
        {"\"a~#13~#13~#10b\"", "a\r\rb"},
        {"\"A~#0D\"", "A~#0D"},
        {"\"say \"hi\"\"", "say \"hi\""},  // inner quotes are never escaped
        {"5", ""},                         // unquoted: the real characters are dropped
        {"12345", "234"},
        {"\"\"", ""},
        {"\"", ""},
        {"", ""},
        {"'x'", "x"},
    };
    for (const Case &c : cases) {
        const TVirtualIniFile ini = parsed(QByteArray("[s]\r\nk=") + c.stored + "\r\n");
        EXPECT_EQ(ini.readString("s", "k", "?"), c.read) << c.stored;
    }
}

TEST(VirtualIniFile, WritingEscapesOnlyLineBreaks)
{
    TVirtualIniFile ini;
    ini.writeString("s", "k", "a\r\nb\nc\rd\"e~#13");
    EXPECT_EQ(ini.readSectionValues("s"), QStringList({"k=\"a~#13~#10b~#10c~#13d\"e~#13\""}));
    EXPECT_EQ(ini.readString("s", "k", ""), "a\rb~#10c\rd\"e\r");
}

TEST(VirtualIniFile, ParsingRules)
{
    const QByteArray text = "key=before any section\r\n"
                            "  ; a comment\r\n"
                            "[ main ]\n"
                            "  n = 5  \r"
                            "caption=\"Form\"\n"
                            "\t\r\n"
                            "no equals sign here  \r\n"
                            ";dropped=\"1\"\r\n"
                            "[main]\r\n"
                            "later=\"never found\"\r\n"
                            "[obj_1\r\n"
                            "[]\r\n"
                            "x==\"y\"\r\n";
    const TVirtualIniFile ini = parsed(text);
    EXPECT_EQ(ini.readSections(), QStringList({"main", "main", ""}));
    EXPECT_EQ(ini.readSectionValues("main"), QStringList({"n=5", "caption=\"Form\"", "no equals sign here"}));
    EXPECT_EQ(ini.readSection("main"), QStringList({"n", "caption", ""}));
    EXPECT_EQ(ini.readString("main", "n", "?"), "");
    EXPECT_EQ(ini.readInteger("main", "n", 7), 7);
    EXPECT_EQ(ini.readString("main", "later", "?"), "?");
    EXPECT_EQ(ini.readString("main", "no equals sign here", "?"), "?");
    EXPECT_EQ(ini.readString("", "x", "?"), "\"y");
    EXPECT_EQ(ini.readString("main", "key", "?"), "?");
    EXPECT_EQ(ini.saveToBytes(),
              QByteArray("[main]\r\nn=5\r\ncaption=\"Form\"\r\nno equals sign here\r\n\r\n"
                         "[main]\r\nlater=\"never found\"\r\n[obj_1\r\n\r\n[]\r\nx==\"y\"\r\n\r\n"));
}

TEST(VirtualIniFile, ZeroByteEndsTheText)
{
    const TVirtualIniFile ini = parsed(QByteArray("[a]\r\nk=\"1\"\r\n\0[b]\r\nk=\"2\"\r\n", 24));
    EXPECT_EQ(ini.readSections(), QStringList({"a"}));
}

TEST(VirtualIniFile, CyrillicNamesMatchWithoutRegardToCase)
{
    // Windows-1251 bytes: [Главная] / Заголовок="Ёлка"
    const QByteArray text = toCp1251(QString::fromUtf8("[Главная]\r\nЗаголовок=\"Ёлка\"\r\n"));
    TVirtualIniFile ini = parsed(text);
    EXPECT_EQ(ini.readString(QString::fromUtf8("гЛАВНАЯ"), QString::fromUtf8("заголовок"), "?"),
              QString::fromUtf8("Ёлка"));
    EXPECT_EQ(ini.readString(QString::fromUtf8("ГЛАВНАЯ"), QString::fromUtf8("ЗАГОЛОВОК"), "?"),
              QString::fromUtf8("Ёлка"));
    ini.writeString(QString::fromUtf8("главная"), QString::fromUtf8("ЗАГОЛОВОК"), QString::fromUtf8("ёж"));
    EXPECT_EQ(ini.readSections().size(), 1);
    EXPECT_EQ(ini.saveToBytes(), toCp1251(QString::fromUtf8("[Главная]\r\nЗАГОЛОВОК=\"ёж\"\r\n\r\n")));
}

TEST(VirtualIniFile, WriteReplacesTheFirstKeyInPlaceAndUsesCurrentSection)
{
    TVirtualIniFile ini = parsed("[obj_3]\r\na=\"1\"\r\nType=\"btn\"\r\nType=\"second\"\r\nz=\"2\"\r\n");
    ini.writeString("obj_3", "type", "lab");
    EXPECT_EQ(ini.readSectionValues("obj_3"),
              QStringList({"a=\"1\"", "type=\"lab\"", "Type=\"second\"", "z=\"2\""}));

    ini.setCurrentSection("obj_3");
    ini.writeString("", "Caption", "x");
    ini.setCurrentSection("obj_9");
    ini.writeString("", "Caption", "y");
    EXPECT_EQ(ini.readString("obj_3", "caption", "?"), "x");
    EXPECT_EQ(ini.readString("obj_9", "caption", "?"), "y");
    EXPECT_EQ(ini.readString("", "caption", "?"), "?"); // reads never use the current section
}

TEST(VirtualIniFile, TypedValues)
{
    TVirtualIniFile ini = parsed("[s]\r\nhex=\"0x1F\"\r\nshort=\"0X\"\r\ndollar=\"$10\"\r\nbad=\"12a\"\r\n"
                                 "neg=\"-5\"\r\nbig=\"99999999999\"\r\nb2=\"2\"\r\nb0=\"0\"\r\n");
    EXPECT_EQ(ini.readInteger("s", "hex", 0), 31);
    EXPECT_EQ(ini.readInteger("s", "short", 6), 6);
    EXPECT_EQ(ini.readInteger("s", "dollar", 0), 16);
    EXPECT_EQ(ini.readInteger("s", "bad", 4), 4);
    EXPECT_EQ(ini.readInteger("s", "neg", 0), -5);
    EXPECT_EQ(ini.readInteger("s", "big", 3), 3);
    EXPECT_EQ(ini.readInteger("s", "missing", 9), 9);
    EXPECT_TRUE(ini.readBool("s", "b2", false));
    EXPECT_FALSE(ini.readBool("s", "b0", true));
    EXPECT_TRUE(ini.readBool("s", "missing", true));
    EXPECT_FALSE(ini.readBool("s", "bad", false));
    ini.writeBool("s", "on", true);
    ini.writeInteger("s", "n", -42);
    EXPECT_EQ(ini.readSectionValues("s").mid(8), QStringList({"on=\"1\"", "n=\"-42\""}));
}

TEST(VirtualIniFile, EraseDeleteAndMissingThings)
{
    TVirtualIniFile ini = parsed("[a]\r\nk=\"1\"\r\nk=\"2\"\r\n[b]\r\n[a]\r\nk=\"3\"\r\n");
    ini.deleteKey("a", "K");
    EXPECT_EQ(ini.readString("a", "k", "?"), "2");
    ini.deleteKey("a", "none");
    ini.deleteKey("none", "k");
    ini.eraseSection("A");
    EXPECT_EQ(ini.readSections(), QStringList({"b", "a"}));
    EXPECT_EQ(ini.readString("a", "k", "?"), "3"); // the later section is found once the first is gone
    ini.eraseSection("none");
    EXPECT_TRUE(ini.readSection("none").isEmpty());
    EXPECT_TRUE(ini.readSectionValues("none").isEmpty());
    EXPECT_EQ(ini.readString("none", "k", "def"), "def");
}

// Saves erase each object's section and write it again at the end, thousands of times; the
// store must keep the file order and find the first section of each name throughout, also
// after it dropped the erased ones. A plain list of sections is the reference.
TEST(VirtualIniFile, ManyErasesKeepOrderAndTheFirstSectionOfEachName)
{
    struct Section {
        QString name;
        QString value;
    };
    std::vector<Section> model;
    const auto first = [&model](const QString &name) {
        return std::find_if(model.begin(), model.end(), [&](const Section &s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    // Duplicate sections come only from parsed text.
    TVirtualIniFile ini = parsed("[dup]\r\nk=\"first\"\r\n[Dup]\r\nk=\"second\"\r\n");
    model = {{"dup", "first"}, {"Dup", "second"}};
    QRandomGenerator random(20240607);
    for (int step = 0; step < 4000; ++step) {
        const QString name = QStringLiteral("obj_%1").arg(random.bounded(120));
        const QString spelled = random.bounded(2) ? name : name.toUpper();
        if (random.bounded(3) == 0) {
            ini.eraseSection(spelled);
            if (const auto it = first(spelled); it != model.end())
                model.erase(it);
        } else {
            const QString value = QString::number(step);
            ini.writeString(spelled, "k", value);
            if (const auto it = first(spelled); it != model.end())
                it->value = value;
            else
                model.push_back({spelled, value});
        }
        if (step == 100)
            ini.eraseSection("DUP");   // the second "dup" section is found from now on
        if (step == 100)
            model.erase(model.begin());
    }
    QStringList names;
    QByteArray text;
    for (const Section &s : model) {
        names << s.name;
        text += "[" + s.name.toLatin1() + "]\r\nk=\"" + s.value.toLatin1() + "\"\r\n\r\n";
    }
    EXPECT_EQ(ini.readSections(), names);
    EXPECT_EQ(ini.saveToBytes(), text);
    EXPECT_EQ(ini.readString("dup", "k", "?"), "second");
    for (int n = 0; n < 120; n += 7) {
        const QString name = QStringLiteral("OBJ_%1").arg(n);
        const auto it = first(name);
        EXPECT_EQ(ini.readString(name, "k", "?"), it == model.end() ? QStringLiteral("?") : it->value);
    }
    ASSERT_GT(model.size(), 2u);
    EXPECT_EQ(ini.sectionLines(int(model.size()) - 1).toStringList(), QStringList({"k=\"" + model.back().value + "\""}));
}

TEST(VirtualIniFile, ParseLinesAndStreams)
{
    TVirtualIniFile ini;
    ini.parseLines({"junk", "[s]", " k = \"v\" ", ";c", "[t]"});
    EXPECT_EQ(ini.readSections(), QStringList({"s", "t"}));
    EXPECT_EQ(ini.readString("s", "k", ""), "v");

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ini.saveToStream(out);
    EXPECT_EQ(out.data(), QByteArray("[s]\r\nk=\"v\"\r\n\r\n[t]\r\n\r\n"));

    QBuffer in;
    in.setData("[u]\r\nx=\"1\"\r\n");
    in.open(QIODevice::ReadOnly);
    ini.loadFromStream(&in);
    EXPECT_EQ(ini.readSections(), QStringList({"u"}));
    ini.loadFromStream(nullptr);
    EXPECT_TRUE(ini.readSections().isEmpty());
}

TEST(VirtualIniFile, Files)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("Form.vnf");
    TVirtualIniFile ini;
    ini.writeString("main", "caption", QString::fromUtf8("Привет"));
    ini.saveToFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[main]\r\ncaption=\"\xCF\xF0\xE8\xE2\xE5\xF2\"\r\n\r\n"));
    f.close();

    TVirtualIniFile loaded;
    loaded.writeString("keep", "k", "v");
    EXPECT_THROW(loaded.loadFromFile(tmp.filePath("missing.vnf")), EFOpenError);
    EXPECT_EQ(loaded.readString("keep", "k", ""), "v"); // left as it was
    loaded.loadFromFile(path);
    EXPECT_EQ(loaded.readString("main", "caption", ""), QString::fromUtf8("Привет"));
    EXPECT_EQ(loaded.readSections(), QStringList({"main"}));

    EXPECT_THROW(ini.saveToFile(tmp.filePath("no/such/folder/x.vnf")), EFCreateError);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({"Form.vnf"}));
}

TEST(VirtualIniFile, IniLists)
{
    TVirtualIniFile ini = parsed("[s]\r\nc1=\"a\"\r\nc2=\"b\"\r\nc4=\"d\"\r\n1=\"x\"\r\n2=\"\"\r\n");
    EXPECT_EQ(ReadIniList(ini, "s", "c"), QStringList({"a", "b"}));
    EXPECT_EQ(ReadIniList(ini, "s", ""), QStringList({"x", ""}));
    EXPECT_TRUE(ReadIniList(ini, "s", "r").isEmpty());
    EXPECT_TRUE(ReadIniList(ini, "none", "c").isEmpty());

    TVirtualIniFile five;
    WriteIniList(five, "s", "c", {"1", "2", "3", "4", "5"});
    WriteIniList(five, "s", "c", {"x", "y"});
    EXPECT_EQ(ReadIniList(five, "s", "c"), QStringList({"x", "y", "3", "4", "5"}));
    WriteIniList(five, "t", "c", {});
    EXPECT_EQ(five.readSections(), QStringList({"s"}));

    // A list item with a line break survives (as CR) on its numbered key.
    WriteIniList(five, "u", "r", {"IF a\r\nb", "END"});
    EXPECT_EQ(ReadIniList(five, "u", "r"), QStringList({"IF a\rb", "END"}));
}

// Whatever a list item holds, it is an item: a value of one control character (code 1 among
// them) neither ends the list nor comes back changed, written and read again from the text.
// Only a missing key ends a list.
TEST(VirtualIniFile, ListItemsOfControlCharactersRoundTrip)
{
    QStringList values;
    for (const char16_t c : {u'\x01', u'\x02', u'\x07', u'\t', u'\x1b', u'\x1f', u' ', u'\x7f'})
        values << QString(QChar(c));
    values << QStringLiteral("\x01 MESSAGE(a)") << QStringLiteral("a\x01") << QString() << QStringLiteral("\x01\x01");
    for (const QString &value : std::as_const(values)) {
        SCOPED_TRACE(value.toStdString());
        const QStringList list = {QStringLiteral("before"), value, QStringLiteral("after")};
        TVirtualIniFile written;
        WriteIniList(written, "obj_1", "r", list);
        EXPECT_EQ(ReadIniList(written, "obj_1", "r"), list);
        const TVirtualIniFile read = parsed(written.saveToBytes());
        EXPECT_EQ(ReadIniList(read, "obj_1", "r"), list);
        EXPECT_EQ(read.readValue("obj_1", "r2"), value);
        EXPECT_EQ(read.readValue("obj_1", "r4"), std::nullopt);
        EXPECT_EQ(read.readValue("obj_2", "r1"), std::nullopt);
    }
}

TEST(VirtualIniFile, RandomBytesNeverFail)
{
    QRandomGenerator rng(20261212);
    const QByteArray valid = "[main]\r\ncaption=\"Form\"\r\nw=\"200\"\r\n\r\n[obj_1]\r\nr1=\"a~#13~#10b\"\r\n";
    const QByteArray alphabet("[]=;\"~#\r\n \t\0\xC0\xFF" "ab", 17);
    for (int round = 0; round < 3000; ++round) {
        QByteArray text = valid;
        const int edits = 1 + int(rng.bounded(12));
        for (int e = 0; e < edits; ++e) {
            const int pos = int(rng.bounded(text.size() + 1));
            const char c = alphabet.at(int(rng.bounded(alphabet.size())));
            switch (rng.bounded(3)) {
            case 0: text.insert(pos, c); break;
            case 1: if (pos < text.size()) text[pos] = c; break;
            default: text.remove(pos, 1 + int(rng.bounded(4))); break;
            }
        }
        TVirtualIniFile ini;
        ini.loadFromBytes(text);
        const QByteArray out = ini.saveToBytes();
        TVirtualIniFile again;
        again.loadFromBytes(out);
        // Once parsed, a text is stable: what was written parses to the same store.
        ASSERT_EQ(again.saveToBytes(), out) << text.toHex().constData();
        for (const QString &s : ini.readSections())
            for (const QString &k : ini.readSection(s))
                ini.readString(s, k, QString());
    }
}

TEST(VirtualIniFile, FilesAreReadInPiecesWithoutSplittingLines)
{
    // The file is read in pieces of 256 KiB: line ends, long lines and a zero byte at and
    // across that boundary must give what the whole text gives.
    const int piece = 1 << 18;
    const QByteArray head = "[s]\r\na=";
    auto filled = [&](int upTo, const QByteArray &tail) {
        return head + QByteArray(upTo - head.size(), 'x') + tail;
    };
    const QByteArray texts[] = {
        filled(piece - 1, "\r\nb=\"1\"\r\n"),        // CR last in the first piece, LF first in the next
        filled(piece - 1, "\rb=\"1\"\r\n"),          // a lone CR last in the piece
        filled(piece, "\nb=\"1\"\n"),
        filled(piece * 2 + 12345, "\r\n[t]\r\nc=\"\xC0\"\r\n"), // a line longer than a piece
        filled(piece + 5, QByteArray("\r\nz=1\r\n\0[u]\r\n", 12)),
        filled(piece - 3, "\r\n"),
    };
    QTemporaryDir tmp;
    for (const QByteArray &text : texts) {
        const QString path = tmp.filePath("big.ini");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        TVirtualIniFile fromFile;
        fromFile.loadFromFile(path);
        const TVirtualIniFile whole = parsed(text);
        EXPECT_EQ(fromFile.saveToBytes(), whole.saveToBytes());
        EXPECT_EQ(fromFile.readSectionValues("s").size(), whole.readSectionValues("s").size());
        EXPECT_GE(whole.readSectionValues("s").size(), 1);
    }
    // The expected splits themselves.
    EXPECT_EQ(parsed(texts[0]).readString("s", "b", "?"), "1");
    EXPECT_EQ(parsed(texts[1]).readString("s", "b", "?"), "1");
    EXPECT_EQ(parsed(texts[3]).readString("t", "c", "?"), QString(QChar(0x0410)));
    EXPECT_EQ(parsed(texts[4]).readSections(), QStringList({"s"}));
}

TEST(VirtualIniFile, SectionsAndTheirLinesByPosition)
{
    const TVirtualIniFile ini = parsed("[a]\r\nk=\"1\"\r\n[a]\r\nj=\"2\"\r\n");
    ASSERT_EQ(ini.sections().count(), 2);
    EXPECT_EQ(ini.sectionLines(1).toStringList(), QStringList({"j=\"2\""}));
    EXPECT_THROW(ini.sectionLines(2), EListError);
    EXPECT_FALSE(ini.caseSensitive());
}

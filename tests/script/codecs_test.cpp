/*
 * Checks the byte codecs (URL coding, Base64, MD5, two scramblers and a run-length packer) in
 * three ways: fixed tables, independent references, and round trips on seeded random data. The
 * text variants are expected to work on a string's Windows-1251 bytes; that is checked with
 * toCp1251 and with the external base64 and md5sum tools, fed through runTool. sampleBytes
 * produces inputs rich in long runs and in the bytes 22 to 30, so both literal and packed paths of
 * the RLE format get exercised. A final fuzz test mutates valid encodings and requires each
 * decoder either to stay within its bounds or to throw vrl::Exception.
 */
#include "script/codecs.h"
#include "waits.h"

#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <random>

using namespace vrl::script;

namespace {

// Each int is truncated to one char, so tables can hold 0, 255 and other bytes that a string
// literal would end on or misread.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// Runs a command-line tool with the bytes on its standard input.
QByteArray runTool(const QString &program, const QStringList &args, const QByteArray &input)
{
    QProcess p;
    p.start(program, args);
    // If the tool cannot start or does not finish, a marker text is returned instead, so the
    // comparison fails visibly rather than hanging.
    if (!p.waitForStarted())
        return "<not started>";
    p.write(input);
    // Closing the write channel sends end of input; without it the tools keep waiting until the
    // deadline runs out.
    p.closeWriteChannel();
    if (!p.waitForFinished(vrl::test::kProgramDeadlineMs))
        return "<did not end>";
    return p.readAllStandardOutput();
}

// The URL coding written again from its rules, as an independent reference.
QByteArray referenceUrlEncode(const QByteArray &in)
{
    QByteArray out;
    for (char ch : in) {
        const auto b = static_cast<unsigned char>(ch);
        if (std::isalnum(b) && b < 128)
            out += ch;
        else if (b == '_')
            out += '_';
        else if (b == ' ')
            out += '+';
        else
            out += QByteArray("%") + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

QByteArray sampleBytes(std::mt19937 &rng, int maxLength)
{
    std::uniform_int_distribution<int> len(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> run(1, 300);
    QByteArray out;
    // The target length runs from 0 to maxLength. Because a run is appended whole, the output can
    // overshoot the target by up to 299 bytes.
    const int n = len(rng);
    while (out.size() < n) {
        // Runs of every length, marker bytes among them.
        const char c = char(byte(rng) % 4 == 0 ? 22 + byte(rng) % 9 : byte(rng));
        // One step in five appends a run of 1 to 300 copies of the byte; the other steps append a
        // single byte.
        out.append(run(rng) % 5 == 0 ? run(rng) : 1, c);
    }
    return out;
}

} // namespace

TEST(Codecs, UrlEncodeTable)
{
    struct Case {
        QByteArray in, encoded;
    } cases[] = {
        {"a b,c", "a+b%2Cc"},
        {"AZaz09_", "AZaz09_"},
        {"-.*", "%2D%2E%2A"},   // kept encoded: stored data relies on it
        {"", ""},
        {bytes({0, 255, 0x7F}), "%00%FF%7F"},
    };
    // Each row is checked in both directions, so encoding and decoding must agree on the same
    // pair.
    for (const auto &c : cases) {
        EXPECT_EQ(UrlEncode(c.in), c.encoded) << c.in.toHex().constData();
        EXPECT_EQ(UrlDecode(c.encoded), c.in) << c.encoded.constData();
    }
    // The six Cyrillic letters become six %XX codes of their Windows-1251 bytes; decoding accepts
    // hex digits in either case.
    EXPECT_EQ(urlEncodeText(q("Привет")), QString("%CF%F0%E8%E2%E5%F2"));
    EXPECT_EQ(urlDecodeText("%cf%F0%e8%E2%e5%f2"), q("Привет"));
}

// A malformed escape decodes to byte 0 and swallows up to two characters after '%': "%zz" gives a
// single 0, and "%g1y" gives 0 followed by 'y'.
TEST(Codecs, UrlDecodeOddInput)
{
    struct Case {
        QByteArray in, out;
    } cases[] = {
        {"a+b%2cc", "a b,c"},
        {"%zz", bytes({0})},
        {"%2", bytes({0})},        // cut off: byte 0, nothing read past the end
        {"%", bytes({0})},
        {"x%4", QByteArray("x") + bytes({0})},
        {"100%", QByteArray("100") + bytes({0})},
        {"%g1y", QByteArray(bytes({0})) + "y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlDecode(c.in), c.out) << c.in.constData();
}

TEST(Codecs, UrlAgreesWithReferenceCoder)
{
    // A fixed seed makes every run draw the same 200 inputs, so any failure can be reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        const QByteArray in = sampleBytes(rng, 64);
        ASSERT_EQ(UrlEncode(in), referenceUrlEncode(in));
        ASSERT_EQ(UrlDecode(UrlEncode(in)), in);
    }
}

TEST(Codecs, Base64Table)
{
    struct Case {
        QByteArray in, encoded;
    } cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"foobar", "Zm9vYmFy"},
        {bytes({0xFB, 0xFF}), "+/8="},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Base64Encode(c.in), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), c.in);
    }
}

TEST(Codecs, Base64DecodeSkipsAndStops)
{
    struct Case {
        QByteArray in, out;
    } cases[] = {
        {"Zm9v\r\nYmFy", "foobar"},     // line breaks skipped
        {" Zm 9v Ym Fy ", "foobar"},    // blanks too
        {"YQ==Zm9v", "a"},              // "=" ends the decoding after its group
        {"YWI=Zm9v", "ab"},
        {"Zm9vYm", "foo"},              // values left over are dropped
        {"Z!m@9#v", "foo"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Base64Decode(c.in), c.out) << c.in.constData();
}

TEST(Codecs, Base64AgreesWithBase64Tool)
{
    std::mt19937 rng(11);
    for (int i = 0; i < 20; ++i) {
        const QByteArray in = sampleBytes(rng, 500);
        // -w0 turns off the tool's line wrapping, so its output can match the unwrapped encoder
        // byte for byte.
        const QByteArray tool = runTool("base64", {"-w0"}, in);
        ASSERT_EQ(Base64Encode(in), tool);
        ASSERT_EQ(Base64Decode(tool), in);
    }
    // A Cyrillic text is coded as its Windows-1251 bytes.
    const QString text = q("Ёлка и ёж");
    EXPECT_EQ(base64EncodeText(text).toLatin1(), runTool("base64", {"-w0"}, vrl::toCp1251(text)));
    EXPECT_EQ(base64DecodeText(base64EncodeText(text)), text);
}

TEST(Codecs, Md5AgreesWithMd5sum)
{
    // Known digests of the empty text and of "abc", in upper-case hex.
    EXPECT_EQ(Md5Hex(""), QString("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(Md5Hex("abc"), QString("900150983CD24FB0D6963F7D28E17F72"));
    const QString texts[] = {q("Привет, мир"), q("Ёё"), q("plain"), QString(1000, QChar(u'ж'))};
    for (const QString &t : texts) {
        // md5sum prints the digest followed by a file name; the first 32 characters, upper-cased,
        // are the digest.
        const QByteArray sum = runTool("md5sum", {}, vrl::toCp1251(t)).left(32).toUpper();
        EXPECT_EQ(md5HexText(t).toLatin1(), sum) << t.toStdString();
        // Not the digest of the UTF-8 bytes.
        if (t != "plain") {
            EXPECT_NE(md5HexText(t), Md5Hex(t.toUtf8()));
        }
    }
}

TEST(Codecs, Scrambles)
{
    const QByteArray text = "Hello\x01\xff";
    EXPECT_EQ(XorScramble(text, 256), text);   // only the low 8 bits count
    EXPECT_EQ(XorScramble(XorScramble(text, 0x5A), 0x15A), text);
    // 'A' is 0x41, and 0x41 XOR 0x21 = 0x60, which is '`'.
    EXPECT_EQ(XorScramble("A", 0x21), QByteArray("`"));

    // Each byte gets a key byte added, so 'a' + 1 gives 'b'; an empty key gives empty output.
    EXPECT_EQ(AddScramble("abc", bytes({1}), false), QByteArray("bcd"));
    EXPECT_EQ(AddScramble("abc", "", false), QByteArray());
    // Position i (from 1) takes the key byte at index i mod k: the second key byte comes first.
    EXPECT_EQ(AddScramble(bytes({0, 0, 0, 0}), bytes({1, 2, 3}), false), bytes({2, 3, 1, 2}));
    // A single key position takes key index 1 mod 2 = 1, the byte 2, and 255 + 2 wraps to 1.
    EXPECT_EQ(AddScramble(bytes({255}), bytes({0, 2}), false), bytes({1}));
    std::mt19937 rng(3);
    for (int i = 0; i < 50; ++i) {
        const QByteArray in = sampleBytes(rng, 80);
        const QByteArray key = sampleBytes(rng, 9);
        // Passing true undoes the addition, so the round trip restores any input whenever the key
        // is not empty.
        ASSERT_EQ(AddScramble(AddScramble(in, key, false), key, true), key.isEmpty() ? QByteArray() : in);
    }
    EXPECT_EQ(addScrambleText(addScrambleText(q("Ключ"), q("ж"), false), q("ж"), true), q("Ключ"));
}

TEST(Codecs, PackRleTable)
{
    struct Case {
        QByteArray in, packed;
    } cases[] = {
        {QByteArray(200, 'A'), bytes({127, 65, 200, 1})},
        {bytes({22}), bytes({25, 22})},
        {bytes({22, 22}), bytes({23, 22})},
        {bytes({22, 22, 22}), bytes({127, 22, 3})},
        {"AAA", bytes({22, 65})},
        {"AAAA", bytes({23, 65})},
        {"AAAAA", bytes({24, 65})},
        {"AAAAAA", bytes({25, 65})},
        {"AAAAAAA", bytes({29, 65})},
        {"AAAAAAAA", bytes({30, 65})},
        {"AAAAAAAAA", bytes({127, 65, 9})},
        {"AB", "AB"},
        {"ABB", "ABB"},
        {bytes({127}), bytes({25, 127})},
        {"", ""},
        {QByteArray(16384, 'x'), bytes({127, 'x', 0x80, 0x80, 1})},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PackRle(c.in), c.packed) << c.in.left(20).toHex().constData();
        EXPECT_EQ(UnpackRle(c.packed), c.in) << c.packed.toHex().constData();
    }
    EXPECT_EQ(unpackRleText(packRleText(q("жжжжжжжжжжжжж ё"))), q("жжжжжжжжжжжжж ё"));
}

TEST(Codecs, RleExpectedLengthFixesOutput)
{
    // The expected length cuts the output or pads it with zero bytes: 'AAA' asked for 5 gives
    // 'AAA' and two zeros.
    EXPECT_EQ(UnpackRle(bytes({22, 65}), 2), QByteArray("AA"));
    EXPECT_EQ(UnpackRle(bytes({22, 65}), 5), QByteArray("AAA") + bytes({0, 0}));
    // The packed result is cut to the expected length as well, leaving only the marker byte.
    EXPECT_EQ(PackRle("AAA", 1), bytes({22}));
}

// Input that ends too soon or is malformed yields whatever was decoded before the fault, never an
// error; a count of zero adds nothing, and the padded count 0x83, 0x80, 0 still reads as 3.
TEST(Codecs, UnpackRleOfForeignText)
{
    struct Case {
        QByteArray in, out;
    } cases[] = {
        {bytes({'x', 22}), "x"},              // marker cut off at the end
        {bytes({'x', 127, 'a'}), "x"},        // count missing
        {bytes({127, 'a', 0x85}), ""},        // count cut off
        {bytes({127, 'a', 0}), ""},           // zero copies
        {bytes({127, 'a', 0x83, 0x80, 0}), "aaa"},   // padded count
    };
    for (const auto &c : cases)
        EXPECT_EQ(UnpackRle(c.in), c.out) << c.in.toHex().constData();
}

TEST(Codecs, UnpackRleRefusesHugeOutput)
{
    // 127, 'a', varint 2^28 + 1
    const QByteArray huge = bytes({127, 'a', 0x81, 0x80, 0x80, 0x80, 0x01});
    EXPECT_THROW(UnpackRle(huge), vrl::Exception);
    EXPECT_THROW(UnpackRle(bytes({127, 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})), vrl::Exception);
    // Many runs that each stay below the bound but sum above it.
    QByteArray many;
    for (int i = 0; i < 3; ++i)
        many += bytes({127, 'b', 0x80, 0x80, 0x80, 0x40});   // 2^27 each
    EXPECT_THROW(UnpackRle(many), vrl::Exception);
    // An expected length above MaxUnpackedLength throws even though the input is only one byte
    // long.
    EXPECT_THROW(UnpackRle("x", MaxUnpackedLength + 1), vrl::Exception);
}

TEST(Codecs, RleRoundTripsRandomBytes)
{
    std::mt19937 rng(5);
    // 500 seeded inputs of up to 2000 bytes each; the index in the message identifies the case
    // that failed.
    for (int i = 0; i < 500; ++i) {
        const QByteArray in = sampleBytes(rng, 2000);
        ASSERT_EQ(UnpackRle(PackRle(in)), in) << i;
    }
}

// Bounded random mutation of valid inputs: the decoders never crash, never read past the end
// (run under the sanitizer build), and keep their output within bounds.
TEST(CodecsFuzz, MutatedPackedAndBase64Texts)
{
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 8000; ++i) {
        QByteArray packed = PackRle(sampleBytes(rng, 300));
        QByteArray b64 = Base64Encode(sampleBytes(rng, 120));
        for (QByteArray *t : {&packed, &b64}) {
            const int mutations = 1 + byte(rng) % 6;
            for (int m = 0; m < mutations; ++m) {
                const int op = byte(rng) % 4;
                // Multiplying by 257 spreads the position over the whole buffer, even though each
                // draw is below 256.
                const qsizetype pos = t->isEmpty() ? 0 : byte(rng) * 257 % t->size();
                if (op == 0 && !t->isEmpty())
                    (*t)[pos] = char(byte(rng));
                else if (op == 1)
                    t->insert(pos, char(byte(rng) % 2 ? 127 : byte(rng)));
                else if (op == 2 && !t->isEmpty())
                    t->remove(pos, 1);
                else
                    t->truncate(pos);
            }
        }
        // A vrl::Exception counts as a correct refusal; any other exception escapes and fails the
        // test.
        try {
            const QByteArray out = UnpackRle(packed);
            ASSERT_LE(out.size(), MaxUnpackedLength);
        } catch (const vrl::Exception &) {
        }
        const QByteArray decoded = Base64Decode(b64);
        // Base64 decoding can only shrink its input: four characters yield at most three bytes,
        // and skipped characters yield nothing.
        ASSERT_LE(decoded.size(), b64.size());
    }
}

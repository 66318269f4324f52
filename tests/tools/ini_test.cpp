/*
 * Runs the vrltool program's "ini" and "ini-get" commands on a sample form file and checks what
 * they print. "ini" must print the store exactly as the expected file holds it, and feeding that
 * output back must give the same bytes again. "ini-get" prints one decoded value in Windows-1251,
 * or nothing for an absent section or key. An unopenable file ends with exit code 1 and a wrong
 * argument count with exit code 2.
 */
#include "text/cp1251.h"
#include "vrltool_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString dataFile(const char *name)
{
    // The macro is a string literal, so the folder joins "/ini/" at compile time; "messy.vnf"
    // becomes ".../ini/messy.vnf".
    return QStringLiteral(VRL_TEST_DATA_DIR "/ini/") + QLatin1String(name);
}

} // namespace

TEST(VrltoolIni, WritesTheStoreAsItSavesIt)
{
    const VrltoolResult r = runVrltool({"ini", dataFile("messy.vnf")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, bytesOf(dataFile("messy.expected.vnf")));

    // What the store wrote parses back to the same bytes.
    QTemporaryDir tmp;
    const QString again = tmp.filePath("again.vnf");
    QFile f(again);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(r.out);
    f.close();
    // A second pass over the written bytes must change nothing, so the saved form is a fixed point
    // of parse-and-save.
    EXPECT_EQ(runVrltool({"ini", again}).out, r.out);
}

TEST(VrltoolIni, GetPrintsTheDecodedValue)
{
    struct Case {
        const char *section, *key;
        QString value;
    };
    // Section and key names are looked up without regard to case ("MAIN" and "main" both hit the
    // same section). A missing key or section still exits 0 but prints nothing.
    const Case cases[] = {
        {"MAIN", "Caption", QString::fromUtf8("Главное окно")},
        {"main", "color", "598769"},               // unquoted: first and last characters dropped
        {"obj_1", "CAPTION", QString::fromUtf8("Нажми\rменя")},
        {"obj_1", "r1", "MESSAGE(\"a=b\")"},
        {"zindex", "I1", QString::fromUtf8("Кнопка1")},
        {"main", "missing", ""},
        {"nosection", "x", ""},
    };
    for (const Case &c : cases) {
        const VrltoolResult r = runVrltool({"ini-get", dataFile("messy.vnf"), c.section, c.key});
        EXPECT_EQ(r.exitCode, 0);
        // The expected text is encoded to Windows-1251 before comparing, so the command prints
        // bytes in that code page, not UTF-8.
        EXPECT_EQ(r.out, vrl::toCp1251(c.value)) << c.section << " " << c.key;
    }
    // Arguments are UTF-8; Cyrillic names match without regard to case.
    QTemporaryDir tmp;
    QFile f(tmp.filePath("cyr.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is written as Windows-1251 with CRLF line ends, as the form files are.
    f.write(vrl::toCp1251(QString::fromUtf8("[Раздел]\r\nКлюч=\"значение\"\r\n")));
    f.close();
    const VrltoolResult r = runVrltool({"ini-get", f.fileName(), QString::fromUtf8("рАЗДЕЛ"), QString::fromUtf8("КЛЮЧ")});
    EXPECT_EQ(r.out, vrl::toCp1251(QString::fromUtf8("значение")));
}

TEST(VrltoolIni, Errors)
{
    const VrltoolResult missing = runVrltool({"ini", dataFile("no-such-file.vnf")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(missing.err).contains(QStringLiteral("Не удается открыть файл"))) << missing.err.constData();
    EXPECT_EQ(runVrltool({"ini-get", dataFile("no-such-file.vnf"), "a", "b"}).exitCode, 1);
    // Exit code 2 marks a usage error (too few arguments), unlike the 1 given for a file that
    // cannot be opened.
    EXPECT_EQ(runVrltool({"ini"}).exitCode, 2);
    EXPECT_EQ(runVrltool({"ini-get", dataFile("messy.vnf"), "main"}).exitCode, 2);
}

#include "text/cp1251.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out, err;
};

ToolRun vrltool(const QStringList &args)
{
    QProcess p;
    p.start(VRLTOOL_PATH, args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QString dataFile(const char *name)
{
    return QStringLiteral(VRL_TEST_DATA_DIR "/ini/") + QLatin1String(name);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(VrltoolIni, WritesTheStoreAsItSavesIt)
{
    const ToolRun r = vrltool({"ini", dataFile("messy.vnf")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, bytesOf(dataFile("messy.expected.vnf")));

    // What the store wrote parses back to the same bytes.
    QTemporaryDir tmp;
    const QString again = tmp.filePath("again.vnf");
    QFile f(again);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(r.out);
    f.close();
    EXPECT_EQ(vrltool({"ini", again}).out, r.out);
}

TEST(VrltoolIni, GetPrintsTheDecodedValue)
{
    struct Case {
        const char *section, *key;
        QString value;
    };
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
        const ToolRun r = vrltool({"ini-get", dataFile("messy.vnf"), c.section, c.key});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, vrl::toCp1251(c.value)) << c.section << " " << c.key;
    }
    // Arguments are UTF-8; Cyrillic names match without regard to case.
    QTemporaryDir tmp;
    QFile f(tmp.filePath("cyr.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(vrl::toCp1251(QString::fromUtf8("[Раздел]\r\nКлюч=\"значение\"\r\n")));
    f.close();
    const ToolRun r = vrltool({"ini-get", f.fileName(), QString::fromUtf8("рАЗДЕЛ"), QString::fromUtf8("КЛЮЧ")});
    EXPECT_EQ(r.out, vrl::toCp1251(QString::fromUtf8("значение")));
}

TEST(VrltoolIni, Errors)
{
    const ToolRun missing = vrltool({"ini", dataFile("no-such-file.vnf")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("Cannot open file")) << missing.err.constData();
    EXPECT_EQ(vrltool({"ini-get", dataFile("no-such-file.vnf"), "a", "b"}).exitCode, 1);
    EXPECT_EQ(vrltool({"ini"}).exitCode, 2);
    EXPECT_EQ(vrltool({"ini-get", dataFile("messy.vnf"), "main"}).exitCode, 2);
}

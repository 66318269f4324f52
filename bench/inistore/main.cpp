// Parses a form-store text of 20 MB and writes it back, once with TVirtualIniFile and once
// with QSettings in INI format, and prints both times and their ratio. It also times the
// store on 2 MB to show that its cost grows linearly.
//
// Every measurement runs in a fresh child process (this program with "--run"), as when the
// designer opens a project: in a loop inside one process the 2 MB store would stay hot in
// the cache from the run before while the 20 MB one cannot, which measures the cache and
// not the store. The best of several runs is taken for each figure.
#include "projectfiles/virtualinifile.h"

#include <QCoreApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace vrl;

namespace {

// A form store of about `bytes` bytes: objects of every kind with captions, fonts and scripts.
QByteArray formStoreText(qsizetype bytes)
{
    const char *types[] = {"btn", "knk", "lab", "pic", "edt", "lst", "memo", "shp"};
    TVirtualIniFile ini;
    ini.writeString("main", "caption", QString::fromUtf8("Меню диска"));
    ini.writeInteger("main", "color", 15987697);
    ini.writeInteger("main", "w", 640);
    ini.writeInteger("main", "h", 480);
    qsizetype size = 64;
    int n = 0;
    auto put = [&](const QString &section, const QString &key, const QString &value) {
        ini.writeString(section, key, value);
        size += key.size() + value.size() + 5;
    };
    while (size < bytes) {
        ++n;
        const QString s = QStringLiteral("obj_%1").arg(n);
        size += s.size() + 6;
        put(s, "Name", QStringLiteral("Object%1").arg(n));
        put(s, "Left", QString::number(n % 600));
        put(s, "Top", QString::number(n % 400));
        put(s, "Width", "120");
        put(s, "Height", "32");
        put(s, "Anchors", "akLeft,akTop");
        put(s, "Type", QString::fromLatin1(types[n % 8]));
        put(s, "Caption", QString::fromUtf8("Кнопка номер %1\r\nвторая строка").arg(n));
        put(s, "Font", "Verdana,10,-16777208,b");
        put(s, "Color", "16777215");
        put(s, "ResFile", QStringLiteral("images\\pic%1.png").arg(n));
        for (int i = 1; i <= 12; ++i)
            put(s, QStringLiteral("r%1").arg(i),
                QStringLiteral("MESSAGE(\"Step %1 of object %2\";\"Title\");$x=$x+%1").arg(i).arg(n));
        put(s, "c1", QString::fromUtf8("$имя=\"Привет, мир\""));
        put(s, "mmove", "");
        put(s, "mdown", "sounds\\click.wav");
    }
    ini.writeInteger("main", "obj_count", n);
    QStringList z;
    for (int i = 1; i <= std::min(n, 50); ++i)
        z << QStringLiteral("Object%1").arg(i);
    WriteIniList(ini, "zindex", "i", z);
    return ini.saveToBytes();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

struct Times {
    double parse = 0, write = 0;
    double total() const { return parse + write; }
};

Times timeStore(const QString &in, const QString &out)
{
    QElapsedTimer t;
    t.start();
    TVirtualIniFile ini;
    ini.loadFromFile(in);
    Times r;
    r.parse = t.nsecsElapsed() / 1e6;
    t.restart();
    ini.saveToFile(out);
    r.write = t.nsecsElapsed() / 1e6;
    return r;
}

Times timeQSettings(const QString &in, const QString &out)
{
    QElapsedTimer t;
    t.start();
    QSettings src(in, QSettings::IniFormat);
    const QStringList keys = src.allKeys();
    Times r;
    r.parse = t.nsecsElapsed() / 1e6;
    t.restart();
    {
        QSettings dst(out, QSettings::IniFormat);
        for (const QString &k : keys)
            dst.setValue(k, src.value(k));
        dst.sync();
    }
    r.write = t.nsecsElapsed() / 1e6;
    return r;
}

// One measurement in a child process: "--run store|qsettings IN OUT" prints "parse write".
Times measure(const QString &kind, const QString &in, const QString &out)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--run", kind, in, out});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("measurement failed: %s", child.readAllStandardError().constData());
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 2)
        qFatal("unexpected measurement output");
    return {parts[0].toDouble(), parts[1].toDouble()};
}

Times best(int runs, const QString &kind, const QString &in, const QString &dir)
{
    Times b;
    for (int i = 0; i < runs; ++i) {
        // A fresh output name each run (QSettings also caches per path).
        const Times t = measure(kind, in, QStringLiteral("%1/%2-%3.out").arg(dir, kind).arg(i));
        if (i == 0 || t.total() < b.total())
            b = t;
    }
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == "--run") {
        const Times t = args[2] == "store" ? timeStore(args[3], args[4]) : timeQSettings(args[3], args[4]);
        std::printf("%.3f %.3f\n", t.parse, t.write);
        return 0;
    }

    QTemporaryDir tmp;
    const QByteArray big = formStoreText(20 * 1000 * 1000);
    const QByteArray small = formStoreText(2 * 1000 * 1000);
    const QString bigIn = tmp.filePath("big.vnf"), smallIn = tmp.filePath("small.vnf");
    writeFile(bigIn, big);
    writeFile(smallIn, small);

    const Times ours = best(7, "store", bigIn, tmp.path());
    const Times oursSmall = best(7, "store", smallIn, tmp.path());
    const Times qs = best(3, "qsettings", bigIn, tmp.path());

    std::printf("form-store text: %.1f MB and %.1f MB; best of several runs, each in a fresh process\n",
                big.size() / 1e6, small.size() / 1e6);
    std::printf("TVirtualIniFile, 20 MB: %8.1f ms (parse %.1f, write %.1f)\n", ours.total(), ours.parse, ours.write);
    std::printf("QSettings INI,   20 MB: %8.1f ms (parse %.1f, write %.1f)\n", qs.total(), qs.parse, qs.write);
    std::printf("ratio QSettings / TVirtualIniFile: %.2f (must be >= 1)\n", qs.total() / ours.total());
    std::printf("TVirtualIniFile,  2 MB: %8.1f ms (parse %.1f, write %.1f)\n", oursSmall.total(), oursSmall.parse, oursSmall.write);
    std::printf("growth 20 MB / 2 MB: %.2f (must be <= 12; parse %.2f, write %.2f)\n",
                ours.total() / oursSmall.total(), ours.parse / oursSmall.parse, ours.write / oursSmall.write);
    return 0;
}

#pragma once
// A temporary designer folder with the update program's folder inside it, a loopback update
// server, and the registry pointing at the folder: the ground of the end-to-end tests.
#include "httpserver_fixture.h"
#include "updater/settings.h"
#include "updater/updatewindow.h"
#include "zipwriter_fixture.h"

#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vrl::test {

class UpdateScenario {
public:
    UpdateScenario();

    QTemporaryDir root;
    QString programDir;   // ends with "/"
    QString appDir;       // programDir + "update/"
    QString outsideDir;   // beside the designer's folder: must never change
    HttpTestServer server;

    QStringList messages;
    QList<QStringList> started;   // program, then its arguments
    int quits = 0;

    // The designer's program name in the settings; with realProcessCheck the window looks for
    // it among the machine's processes, else no designer runs.
    QString designerProgram = updater::kDefaultDesignerProgram;
    bool realProcessCheck = false;
    // A designer program name that no process on the machine has but those a test starts.
    static QString privateDesignerName();

    QString path(const QString &relative) const { return root.filePath(relative); }
    void writeFile(const QString &path, const QByteArray &bytes) const;
    // The update list, sent as Windows-1251 with CR LF lines.
    void setList(const QString &text);

    updater::UpdaterSettings settings(const QStringList &arguments = {"vrlUpdate"}) const;
    // A window with the desktop replaced: no waits, messages and started programs recorded,
    // no designer running (unless realProcessCheck).
    std::unique_ptr<updater::UpdateWindow> makeWindow(const QStringList &arguments = {"vrlUpdate"});
};

// Files (with their bytes), folders and links below a folder, by relative path.
QMap<QString, QByteArray> snapshot(const QString &folder);

QByteArray contentOf(const QString &path);
// The permission bits of a file (0 when it is missing).
unsigned modeOf(const QString &path);
// A ZIP archive's bytes, as a server would send them.
QByteArray zipBytes(const QList<ZipFixtureEntry> &entries);
QString sha256Hex(const QByteArray &bytes);

} // namespace vrl::test

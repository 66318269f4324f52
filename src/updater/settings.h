#pragma once
// What the update program is set up with: the server's base address and the agent text come
// from "vrlUpdate.ini" beside the program ([Update] BaseUrl=, Agent=). The environment
// variable VRL_DESIGNER_PROGRAM names another designer program file (for tests, which must not
// meet a designer that someone else runs on the machine).
#include <QString>
#include <QStringList>

namespace vrl::updater {

inline const QString kDefaultBaseUrl = QStringLiteral("https://updates.vorlane.example/");
inline const QString kDefaultAgent = QStringLiteral("Vorlane VRL Update");
inline const QString kDefaultDesignerProgram = QStringLiteral("Vorlane VRL");

struct UpdaterSettings {
    QString baseUrl = kDefaultBaseUrl;   // ends with "/"
    QString agent = kDefaultAgent;       // the agent of list and notes requests
    QString appDir;                      // the update program's folder, ends with "/"
    QString programFile;                 // the running program's full path
    QStringList arguments;               // the command line, the program first
    // The designer's program file name: the process that stops an update while it runs
    // (also with ".exe"), and the program that "Запустить программу" starts.
    QString designerProgram = kDefaultDesignerProgram;

    // The running program's settings.
    static UpdaterSettings forApplication();
    // appDir/programFile given; base address and agent read from appDir's vrlUpdate.ini.
    static UpdaterSettings load(const QString &programFile, const QStringList &arguments);
};

} // namespace vrl::updater

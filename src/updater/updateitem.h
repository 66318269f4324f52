#pragma once
// The update list: its items, the markers in their targets, version numbers, and the checks
// that keep what a server says from deciding where we write.
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace vrl::updater {

struct UpdateItem {
    QString url;        // below updates/ of the base address, "/"-separated
    QString filePath;   // the local target, markers replaced
    QString ver;
    QString curVer;
    QString name;
    QString size;       // decimal bytes of the server file; "0" when unknown
    bool need = false;
    QString section;
    QString ifUpdate;
    QString sha256;     // optional hex digest of the file
    bool downloaded = false;   // fetched whole during this run
};

using ItemList = QList<std::shared_ptr<UpdateItem>>;

inline const QString kSelfUpdateName = QStringLiteral("UpdateSystem");

// A.B.C.D as A*100000 + B*10000 + C*1000 + D*100 (a part that is no integer counts 0).
int64_t versionToNumber(const QString &text);

// "" when the file does not exist, else its whole text trimmed.
QString readVersionFile(const QString &path);

// Every "$VLN$" (any case) becomes `programDir`, then the first "$UpdSys$" (any case)
// `appDir`; "\" becomes "/".
QString replaceMarkers(const QString &file, const QString &programDir, const QString &appDir);

// The part of `url` after the last "/" or "\"; "" when that is empty, "." or "..".
QString downloadFileName(const QString &url);

// An absolute target that lies inside the designer's folder or the update program's folder.
bool isTargetAllowed(const QString &target, const QString &programDir, const QString &appDir);

// Reads the saved list (class-library INI rules); `urlSize` gives each item's size.
ItemList loadUpdateList(const QString &path, const QString &programDir, const QString &appDir,
                        const std::function<int64_t(const QString &url)> &urlSize);

// The version found on disk for an item's target: Version.info in the target folder, else
// the product version of the target file, else "0.0.0.0".
QString installedVersion(const QString &target);

// The row of the check list an item of `pending` goes by (hidden items follow the row
// before them); -1 when it has none or is a hidden item whose leader is not pending.
int rowForPendingItem(const ItemList &pending, int index);

bool isSectionPending(const ItemList &pending, const QString &section);

} // namespace vrl::updater

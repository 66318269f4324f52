/*
 * Helpers for the update list. They turn version strings into comparable numbers, expand the $VLN$
 * and $UpdSys$ markers in targets, and read the saved list INI into shared UpdateItem records.
 * They also find the version installed at a target and map pending items to rows of the check
 * list, where an item with ifUpdate has no row of its own.
 */
#include "updater/updateitem.h"

#include "platform/inifile.h"
#include "platform/safepath.h"
#include "projectfiles/fileinfo.h"
#include "text/cp1251.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vrl::updater {

int64_t versionToNumber(const QString &text)
{
    QString rest = text;
    int64_t parts[3] = {0, 0, 0};
    for (int64_t &part : parts) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            continue; // the part is 0 and nothing is removed
        part = strToInt64Def(rest.left(dot), 0);
        rest = rest.mid(dot + 1);
    }
    const int64_t d = strToInt64Def(rest, 0);
    return parts[0] * 100000 + parts[1] * 10000 + parts[2] * 1000 + d * 100;
}

QString readVersionFile(const QString &path)
{
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return {};
    return trim(fromCp1251(f.readAll()));
}

QString replaceMarkers(const QString &file, const QString &programDir, const QString &appDir)
{
    QString out = file;
    out.replace(QStringLiteral("$VLN$"), programDir, Qt::CaseInsensitive);
    const qsizetype at = out.indexOf(QStringLiteral("$UpdSys$"), 0, Qt::CaseInsensitive);
    // 8 is the length of $UpdSys$; only its first occurrence is replaced.
    if (at >= 0)
        out.replace(at, 8, appDir);
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

QString downloadFileName(const QString &url)
{
    // With no separator, cut is -1 and the whole string is the name.
    const qsizetype cut = qMax(url.lastIndexOf(QLatin1Char('/')), url.lastIndexOf(QLatin1Char('\\')));
    const QString name = url.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

bool isTargetAllowed(const QString &target, const QString &programDir, const QString &appDir)
{
    if (!QDir::isAbsolutePath(target))
        return false;
    return (!programDir.isEmpty() && pathStaysInside(target, programDir))
        || (!appDir.isEmpty() && pathStaysInside(target, appDir));
}

ItemList loadUpdateList(const QString &path, const QString &programDir, const QString &appDir,
                        const std::function<int64_t(const QString &url)> &urlSize)
{
    const IniFile ini(path);
    ItemList items;
    for (const QString &section : ini.readSections()) {
        auto item = std::make_shared<UpdateItem>();
        item->url = ini.readString(section, QStringLiteral("url"), {});
        item->filePath = replaceMarkers(ini.readString(section, QStringLiteral("file"), {}), programDir, appDir);
        item->ver = ini.readString(section, QStringLiteral("ver"), {});
        item->name = ini.readString(section, QStringLiteral("name"), {});
        // urlSize is called once per section, in section order; without it the size stays "0",
        // meaning unknown.
        item->size = QString::number(urlSize ? urlSize(item->url) : 0);
        item->need = ini.readBool(section, QStringLiteral("need"), false);
        item->section = section;
        item->ifUpdate = ini.readString(section, QStringLiteral("ifupdate"), {});
        item->sha256 = ini.readString(section, QStringLiteral("sha256"), {});
        items.append(item);
    }
    return items;
}

QString installedVersion(const QString &target)
{
    // A folder target with Version.info wins; for a file target this path does not exist.
    const QString versionFile = target + QStringLiteral("/Version.info");
    if (QFileInfo::exists(versionFile))
        return readVersionFile(versionFile);
    const QFileInfo info(target);
    if (info.exists() && info.isFile())
        return TFileInfo(target).versionText();
    return QStringLiteral("0.0.0.0");
}

int rowForPendingItem(const ItemList &pending, int index)
{
    int hidden = 0;
    // hidden counts the items with ifUpdate up to and including index. Example: [A, B with
    // ifUpdate=A, C] maps 0 to 0, 1 to 0 (A's row) and 2 to 1, matching the rows fillUpdateList
    // builds.
    for (int i = 0; i <= index && i < pending.size(); ++i)
        if (!pending.at(i)->ifUpdate.isEmpty())
            ++hidden;
    if (index < 0 || index >= pending.size())
        return -1;
    const UpdateItem &item = *pending.at(index);
    if (!item.ifUpdate.isEmpty() && !isSectionPending(pending, item.ifUpdate))
        return -1;
    return index - hidden;
}

bool isSectionPending(const ItemList &pending, const QString &section)
{
    for (const auto &item : pending)
        if (item->section == section)
            return true;
    return false;
}

} // namespace vrl::updater

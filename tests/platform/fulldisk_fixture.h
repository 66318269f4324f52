#pragma once
// Full disks for tests, two ways.
//  - FileSizeLimit cuts every file this process writes at a size (RLIMIT_FSIZE): a write
//    past it fails as on a full disk, with "File too large". It needs no privileges, so the
//    tests that use it always run.
//  - runOnSmallDisk runs a command in a private mount namespace on a small tmpfs that is
//    filled to leave a given number of bytes free: writes fail with "No space left on device".
//    It needs unprivileged user namespaces (or root); smallDiskAvailable() says whether.
//  - runWithReadOnlyFolder runs a command that finds a folder it cannot write.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <signal.h>
#include <sys/resource.h>

namespace vrl::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    struct sigaction m_oldAction{};
};

struct SmallDiskRun {
    bool ran = false;   // the disk was mounted (the folder made read-only) and the command started
    int exitCode = -1;
    QByteArray out, err;
};

bool smallDiskAvailable();

// The content of the folder `content` is copied onto a fresh tmpfs mounted at `mountPoint` (an
// existing folder; the mount is seen by the command only), the disk is filled to leave about
// `freeBytes` free, `command` runs (its paths may lie below `mountPoint`), and what the disk
// then holds, filler aside, is copied to the folder `result`.
SmallDiskRun runOnSmallDisk(const QString &mountPoint, const QString &content, qint64 freeBytes,
                            const QStringList &command, const QString &result);

// The command run with `folder` read-only for it: for a user other than root the folder's write
// permission is taken away while it runs; as root, whom permissions do not stop, the folder is
// bound read-only in a private mount namespace. `ran` is false when neither can be done.
SmallDiskRun runWithReadOnlyFolder(const QString &folder, const QStringList &command);

} // namespace vrl::test

#pragma once
// Installing downloaded items: backups, plain files copied over their targets, ZIP archives
// unpacked over them. Replaced files keep their permission bits.
#include <QString>

namespace vrl::updater {

// What the installer needs from the window.
class InstallUi {
public:
    enum class Choice { Abort, Retry, Ignore };
    virtual ~InstallUi() = default;
    virtual void setStatus(const QString &text) = 0;
    virtual Choice askAbortRetryIgnore(const QString &text, const QString &caption) = 0;
};

class Installer {
public:
    explicit Installer(InstallUi &ui) : m_ui(ui) {}

    // Moves `path` aside to `path`.bak (an older backup is replaced); nothing when `path`
    // does not exist. Abort in the question throws an exception with an empty message.
    // True when the file was moved aside.
    bool backupFile(const QString &path);

    // Backs up `target`, then copies `download` over it (parent folders created). A copy that
    // fails asks Abort, Retry, Ignore with the cause; given up, the old file is put back.
    void replaceFile(const QString &download, const QString &target);

    // Unpacks `archive` over `target`: beside an existing file target (backed up first), else
    // into the target folder, whose old content moves to `target`.bak. The archive's entries
    // are checked before anything moves; a failed extraction puts the backup back.
    void extractArchive(const QString &archive, const QString &target);

private:
    InstallUi &m_ui;
};

} // namespace vrl::updater

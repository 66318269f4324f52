#pragma once
// The update program's main window: finds the designer's folder, checks the server's update
// list against the installed files, downloads the chosen items and installs them, itself
// included. Everything runs on the GUI thread; long steps let the event loop run.
#include "updater/http.h"
#include "updater/installer.h"
#include "updater/settings.h"
#include "updater/updateitem.h"

#include <QMainWindow>

#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QFrame;

namespace vrl::updater {

class InfoDialog;

class UpdateWindow : public QMainWindow, public InstallUi {
    Q_OBJECT
public:
    explicit UpdateWindow(const UpdaterSettings &settings, QWidget *parent = nullptr);
    ~UpdateWindow() override;

    // What the window asks of the desktop; tests put their own in place.
    std::function<QString()> chooseFolder;                         // "" when cancelled
    std::function<void(const QString &text)> showMessage;
    std::function<Choice(const QString &text, const QString &caption)> askChoice;
    std::function<bool(const QString &program, const QStringList &arguments, const QString &folder)> startProgram;
    std::function<void()> quitProgram;
    std::function<void(int ms)> pause;
    std::function<bool()> designerRunning;

    // Finds the designer's folder (a failure shows as the status text); called once the
    // hooks above are in place.
    void create();

    // The steps of the window, also called by tests.
    void formCreate();
    void formShow();
    void checkForUpdates();          // "Найти обновления"
    void updateClicked();            // "Обновить"
    void infoClicked();              // "Инфо"
    void startDesignerClicked();     // "Запустить программу"
    void statusBarClicked();

    void setStatus(const QString &text) override;
    Choice askAbortRetryIgnore(const QString &text, const QString &caption) override;

    QString programDir() const { return m_programDir; }
    void setProgramDir(const QString &folder);
    const ItemList &allItems() const { return m_allItems; }
    const ItemList &pendingItems() const { return m_pendingItems; }
    QString statusText() const;
    QString statusBarText() const;
    QListWidget *checkList() const { return m_checkList; }
    QPushButton *updateButton() const { return m_updateButton; }
    QPushButton *findButton() const { return m_findButton; }
    QPushButton *infoButton() const { return m_infoButton; }
    QPushButton *startButton() const { return m_startButton; }
    QProgressBar *progressBar() const { return m_progress; }
    QFrame *statusPanel() const { return m_statusPanel; }
    InfoDialog *infoDialog() const { return m_info; }
    QString downloadFolder() const;

    // The designer's program file and the name the process check looks for.
    QString designerFileName() const { return m_settings.designerProgram; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class BusyScope;
    friend class BusyScope;

    template <typename Step> void guarded(Step &&step);
    void handleException(const QString &message);
    void showBusyPanel();
    void hideBusyPanel();
    void applyButtons();

    bool urlExists(const QString &url);
    int64_t getUrlSize(const QString &url);
    QString getUrlText(const QString &url);
    QUrl checkedUrl(const QString &url) const;
    void checkAborted() const;

    void loadUpdateList(const QString &path);
    void selectOutdatedItems();
    void fillUpdateList();
    bool downloadUpdates();
    // False when the transfer failed; past `limit` bytes it stops and says so.
    bool downloadFile(const QString &url, const QString &localPath, const QString &caption, qint64 limit);
    void installUpdates();
    void selfUpdate(UpdateItem &item);
    QString unavailable(const UpdateItem &item) const;
    QString lastSelfUpdate() const;

    UpdaterSettings m_settings;
    QString m_programDir;
    ItemList m_allItems;
    ItemList m_pendingItems;
    QList<int> m_rowItems;          // index in m_pendingItems of each row
    HttpClient m_http;
    bool m_shown = false;
    int m_busyDepth = 0;
    bool m_closeRequested = false;
    bool m_updateWanted = false;
    bool m_findWanted = true;

    QGroupBox *m_group = nullptr;
    QListWidget *m_checkList = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPushButton *m_findButton = nullptr;
    QPushButton *m_infoButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QFrame *m_statusPanel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QPushButton *m_startButton = nullptr;
    QLabel *m_statusBarLabel = nullptr;
    InfoDialog *m_info = nullptr;
};

} // namespace vrl::updater

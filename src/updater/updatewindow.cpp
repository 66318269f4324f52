/*
 * Runs the update program's window and its steps. Startup finds the designer's folder, and the
 * first show runs check and update as the command line asks. Checking fetches list.lst, saves it,
 * rereads it with a size lookup per item, keeps items newer than what is installed and lists them.
 * Updating downloads the ticked ones and installs a self-update package first, which ends the
 * program, then the rest through Installer. Each step runs inside guarded and a BusyScope; a close
 * sets m_closeRequested and aborts the transfer, and checkAborted turns that into EAbort at the
 * next request or pause.
 */
#include "updater/updatewindow.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/processlist.h"
#include "platform/registry.h"
#include "platform/zip.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "updater/infodialog.h"
#include "updater/selfupdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vrl::updater {

namespace {

// kDesignerKey carries the designer's CurrentPath; kUpdaterKey carries LastSelfUpdate, the version
// of the last self-update that was started.
const QString kRoot = QStringLiteral("HKEY_CURRENT_USER");
const QString kDesignerKey = QStringLiteral("Software\\Kalvern Software\\Vorlane VRL\\");
const QString kUpdaterKey = QStringLiteral("Software\\Kalvern Software\\Vorlane VRL\\Update");
const QString kNotFound = QStringLiteral("Vorlane VRL не найден на вашем компьютере!");

// Rounding of the class library: halves go to the even neighbour.
int64_t roundHalfEven(double value)
{
    // Under the default rounding mode nearbyint gives 2.5 -> 2 and 3.5 -> 4.
    return int64_t(std::nearbyint(value));
}

QString sha256Of(const QString &path)
{
    // An unreadable file yields an empty digest, which never equals a non-blank listed one, so the
    // download is refused.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    // Lowercase hex; the caller compares case-insensitively.
    return QString::fromLatin1(hash.result().toHex());
}

// The body as 8-bit text, read in chunks of 1025 bytes that each end at their first zero.
QString bodyText(const QByteArray &body)
{
    QByteArray kept;
    // Example: in a 2050-byte body, a zero at byte 10 drops bytes 10 to 1024, but the chunk
    // starting at byte 1025 is kept.
    for (qsizetype at = 0; at < body.size(); at += 1025) {
        const QByteArray chunk = body.mid(at, 1025);
        const qsizetype zero = chunk.indexOf('\0');
        kept += zero < 0 ? chunk : chunk.left(zero);
    }
    return fromCp1251(kept);
}

} // namespace

// While a step runs its buttons stay disabled; a close asked for meanwhile follows it.
class UpdateWindow::BusyScope {
public:
    // Counted, so scopes may nest: the buttons come back only when the last one ends.
    explicit BusyScope(UpdateWindow &w) : m_w(w)
    {
        ++m_w.m_busyDepth;
        m_w.applyButtons();
    }
    ~BusyScope()
    {
        --m_w.m_busyDepth;
        m_w.applyButtons();
        // The close is posted rather than called, so it runs after the step has unwound;
        // closeEvent then finds depth 0 and lets it through.
        if (m_w.m_busyDepth == 0 && m_w.m_closeRequested)
            QTimer::singleShot(0, &m_w, &QWidget::close);
    }

private:
    UpdateWindow &m_w;
};

UpdateWindow::UpdateWindow(const UpdaterSettings &settings, QWidget *parent)
    : QMainWindow(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Обновление Vorlane VRL"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_group = new QGroupBox(QStringLiteral(" Обновления "), central);
    auto *groupLayout = new QVBoxLayout(m_group);
    m_checkList = new QListWidget(m_group);
    groupLayout->addWidget(m_checkList);
    layout->addWidget(m_group, 1);

    auto *buttons = new QHBoxLayout;
    m_updateButton = new QPushButton(QStringLiteral("Обновить"), central);
    m_findButton = new QPushButton(QStringLiteral("Найти обновления"), central);
    m_infoButton = new QPushButton(QStringLiteral("Инфо"), central);
    buttons->addWidget(m_updateButton);
    buttons->addWidget(m_findButton);
    buttons->addStretch(1);
    buttons->addWidget(m_infoButton);
    layout->addLayout(buttons);

    m_progress = new QProgressBar(central);
    m_progress->setTextVisible(false);
    m_progress->hide();
    layout->addWidget(m_progress);

    m_statusPanel = new QFrame(central);
    m_statusPanel->setFrameShape(QFrame::StyledPanel);
    auto *panelLayout = new QVBoxLayout(m_statusPanel);
    m_statusLabel = new QLabel(m_statusPanel);
    m_statusLabel->setTextFormat(Qt::PlainText); // server text is never rich text
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_startButton = new QPushButton(QStringLiteral("Запустить программу"), m_statusPanel);
    m_startButton->hide();
    panelLayout->addWidget(m_statusLabel);
    panelLayout->addWidget(m_startButton, 0, Qt::AlignHCenter);
    m_statusPanel->hide();
    layout->addWidget(m_statusPanel);
    setCentralWidget(central);

    m_statusBarLabel = new QLabel(this);
    m_statusBarLabel->setTextFormat(Qt::PlainText);
    // eventFilter watches this label: a click on it picks another program folder.
    m_statusBarLabel->installEventFilter(this);
    m_statusBarLabel->setCursor(Qt::PointingHandCursor);
    statusBar()->addWidget(m_statusBarLabel, 1);
    statusBar()->setSizeGripEnabled(false);

    m_info = new InfoDialog(this);

    connect(m_updateButton, &QPushButton::clicked, this, [this] { guarded([this] { updateClicked(); }); });
    connect(m_findButton, &QPushButton::clicked, this, [this] { guarded([this] { checkForUpdates(); }); });
    connect(m_infoButton, &QPushButton::clicked, this, [this] { guarded([this] { infoClicked(); }); });
    connect(m_startButton, &QPushButton::clicked, this, [this] { guarded([this] { startDesignerClicked(); }); });

    // The window's dialogs, program starts, exit, waits and process check all go through these
    // replaceable members; these are their defaults.
    chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Укажите папку программы Vorlane VRL"));
    };
    showMessage = [this](const QString &text) { QMessageBox::information(this, windowTitle(), text); };
    askChoice = [this](const QString &text, const QString &caption) {
        const auto answer = QMessageBox::critical(this, caption, text,
                                                  QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        // Retry and Ignore map to themselves; any other answer, closing the box included, is
        // Abort.
        return answer == QMessageBox::Retry ? Choice::Retry : answer == QMessageBox::Ignore ? Choice::Ignore : Choice::Abort;
    };
    startProgram = [](const QString &program, const QStringList &arguments, const QString &folder) {
        return QProcess::startDetached(program, arguments, folder);
    };
    quitProgram = [this] {
        // QCoreApplication::exit only tells the event loop to stop, so the caller still has to
        // unwind, which selfUpdate does by throwing EAbort.
        hide();
        QCoreApplication::exit(0);
    };
    pause = [this](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        // A close asked for during the wait ends the step here with EAbort.
        checkAborted();
    };
    designerRunning = [this] {
        // Either process name counts, with or without .exe.
        return isProcessRunning(designerFileName() + QStringLiteral(".exe")) || isProcessRunning(designerFileName());
    };

    resize(520, 400);
    applyButtons();
}

UpdateWindow::~UpdateWindow() = default;

QString UpdateWindow::downloadFolder() const
{
    return m_settings.appDir + QStringLiteral("download/");
}

QString UpdateWindow::statusText() const
{
    return m_statusLabel->text();
}

QString UpdateWindow::statusBarText() const
{
    return m_statusBarLabel->text();
}

template <typename Step> void UpdateWindow::guarded(Step &&step)
{
    // No exception ever leaves into Qt's event loop: each is shown as the status text.
    try {
        step();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        handleException(e.message());
    } catch (const std::exception &e) {
        handleException(QString::fromLocal8Bit(e.what()));
    }
}

void UpdateWindow::create()
{
    // Under guarded, a folder that cannot be found shows kNotFound on the status panel.
    guarded([this] { formCreate(); });
}

void UpdateWindow::handleException(const QString &message)
{
    setStatus(message);
    // showBusyPanel hides the start button, so an error never offers to start the designer.
    showBusyPanel();
}

void UpdateWindow::setStatus(const QString &text)
{
    m_statusLabel->setText(text);
    // Inside a transfer the transfer's own event loop is running already.
    if (!m_http.busy())
        QCoreApplication::processEvents();
}

void UpdateWindow::showBusyPanel()
{
    m_startButton->hide();
    m_statusPanel->show();
    if (!m_http.busy())
        QCoreApplication::processEvents();
}

void UpdateWindow::hideBusyPanel()
{
    m_statusPanel->hide();
    if (!m_http.busy())
        QCoreApplication::processEvents();
}

void UpdateWindow::applyButtons()
{
    // Info only needs the window idle; infoClicked itself ignores a missing row.
    const bool idle = m_busyDepth == 0;
    m_updateButton->setEnabled(m_updateWanted && idle);
    m_findButton->setEnabled(m_findWanted && idle);
    m_infoButton->setEnabled(idle);
}

InstallUi::Choice UpdateWindow::askAbortRetryIgnore(const QString &text, const QString &caption)
{
    return askChoice(text, caption);
}

void UpdateWindow::setProgramDir(const QString &folder)
{
    // The slash lets m_programDir plus a file name, and the markers, form whole paths.
    m_programDir = withTrailingSlash(folder);
    m_statusBarLabel->setText(QStringLiteral(" Папка программы: ") + m_programDir);
}

void UpdateWindow::formCreate()
{
    // A non-empty CurrentPath from the registry wins; otherwise the user picks the folder.
    const auto stored = RegistryStore::instance().readString(kRoot, kDesignerKey, QStringLiteral("CurrentPath"));
    if (stored && !stored->isEmpty()) {
        setProgramDir(*stored);
        return;
    }
    const QString folder = chooseFolder();
    if (folder.isEmpty()) {
        // Cancelled: update and find stay disabled until a click on the status bar picks a folder.
        m_updateWanted = false;
        m_findWanted = false;
        applyButtons();
        throw Exception(kNotFound);
    }
    setProgramDir(folder);
}

void UpdateWindow::statusBarClicked()
{
    // A cancelled choice changes nothing; a chosen one enables both update and find again.
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    setProgramDir(folder);
    m_updateWanted = true;
    m_findWanted = true;
    applyButtons();
}

void UpdateWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // Posted once, so formShow runs after the window first appears and never on a later show.
        QTimer::singleShot(0, this, [this] { guarded([this] { formShow(); }); });
    }
}

void UpdateWindow::formShow()
{
    const QStringList &args = m_settings.arguments;
    // A flag counts only as the first or second argument; value() gives an empty string past the
    // end. The self-update script passes -check -update, which sets both.
    const auto given = [&](const QString &flag) { return args.value(1) == flag || args.value(2) == flag; };
    const bool check = given(QStringLiteral("-check"));
    const bool update = given(QStringLiteral("-update"));
    if (!check && !update)
        return;
    if (m_programDir.isEmpty()) {
        setStatus(kNotFound);
        showBusyPanel();
        return;
    }
    // Check runs first so update works on the fresh list; an exception in the check skips the
    // update.
    if (check)
        checkForUpdates();
    if (update)
        updateClicked();
}

void UpdateWindow::closeEvent(QCloseEvent *event)
{
    if (m_busyDepth > 0) {
        // The running step ends first (a transfer is cut off); then the window closes.
        m_closeRequested = true;
        // Only a running transfer is cut; otherwise checkAborted stops the step at its next
        // request or pause, and BusyScope posts the close again.
        m_http.abort();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool UpdateWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Clicks are ignored while a step runs; a handled release is consumed.
    if (watched == m_statusBarLabel && event->type() == QEvent::MouseButtonRelease && m_busyDepth == 0) {
        guarded([this] { statusBarClicked(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void UpdateWindow::checkAborted() const
{
    if (m_closeRequested)
        throw EAbort();
}

QUrl UpdateWindow::checkedUrl(const QString &url) const
{
    QString text = url;
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("http://"));
    const QUrl parsed(text);
    if (!isAllowedUrl(parsed))
        throw Exception(QStringLiteral("Недопустимый адрес сервера обновлений (нужен https://): ") + url);
    return parsed;
}

bool UpdateWindow::urlExists(const QString &url)
{
    checkAborted();
    const HttpResult r = m_http.head(checkedUrl(url), QStringLiteral("InetURL:/1.0"));
    if (r.aborted)
        throw EAbort();
    // Any other status, including 0 when nothing answered, counts as missing.
    return r.status == 200 || r.status == 302;
}

int64_t UpdateWindow::getUrlSize(const QString &url)
{
    checkAborted();
    const HttpResult r = m_http.head(checkedUrl(url), QStringLiteral("GetUrlSize"));
    if (r.aborted)
        throw EAbort();
    // 0 for a failure, a missing length or a non-2xx answer; downloadUpdates reads 0 as unknown
    // and caps the download at kDownloadLimit instead.
    return r.ok && r.contentLength > 0 ? r.contentLength : 0;
}

QString UpdateWindow::getUrlText(const QString &url)
{
    checkAborted();
    const HttpResult r = m_http.get(checkedUrl(url), m_settings.agent);
    if (r.aborted)
        throw EAbort();
    // The limit and failure tests come after the abort test, so a cut-off transfer ends quietly as
    // EAbort.
    if (r.tooLarge)
        throw Exception(QStringLiteral("Ответ сервера длиннее %1 байт и не принят: %2").arg(kTextAnswerLimit).arg(url));
    if (!r.ok)
        throw Exception(QStringLiteral("Cannot open URL %1").arg(url));
    return bodyText(r.body);
}

void UpdateWindow::checkForUpdates()
{
    BusyScope busy(*this);
    setStatus(QStringLiteral("Поиск обновлений..."));
    showBusyPanel();
    const QString listUrl = m_settings.baseUrl + QStringLiteral("updates/list.lst");
    // A HEAD first, so a missing list gets its own message before the GET.
    if (!urlExists(listUrl))
        throw Exception(QStringLiteral("Список обновлений отсутствует!"));
    const QString text = getUrlText(listUrl);
    setStatus(QStringLiteral("Список найден, проверка версий..."));
    const QString listFile = m_settings.appDir + QStringLiteral("list.lst");
    // The text is split into lines and joined again before it is saved in CP1251; the items are
    // then read back from that file by the INI reader.
    writeFileAtomically(listFile, toCp1251(joinLines(splitLines(text))));
    loadUpdateList(listFile);
    selectOutdatedItems();
}

void UpdateWindow::loadUpdateList(const QString &path)
{
    m_pendingItems.clear();
    // One HEAD per item for its size, under baseUrl/updates/; an abort there stops the whole load.
    m_allItems = updater::loadUpdateList(path, m_programDir, m_settings.appDir, [this](const QString &url) {
        return getUrlSize(m_settings.baseUrl + QStringLiteral("updates/") + url);
    });
}

void UpdateWindow::selectOutdatedItems()
{
    m_pendingItems.clear();
    for (const auto &item : m_allItems) {
        // A target outside our folders is never looked at; it stays offered and is refused
        // when it would be downloaded.
        const QString installed = isTargetAllowed(item->filePath, m_programDir, m_settings.appDir)
                                      ? installedVersion(item->filePath)
                                      : QStringLiteral("0.0.0.0");
        if (versionToNumber(installed) < versionToNumber(item->ver)) {
            item->curVer = installed;
            m_pendingItems.append(item);
        }
    }
    fillUpdateList();
}

void UpdateWindow::fillUpdateList()
{
    m_checkList->clear();
    m_checkList->setEnabled(true);
    m_rowItems.clear();
    // m_rowItems maps each list row to its index in m_pendingItems; items with ifUpdate get no row
    // and follow the row before them.
    for (int i = 0; i < m_pendingItems.size(); ++i) {
        const UpdateItem &item = *m_pendingItems.at(i);
        if (!item.ifUpdate.isEmpty())
            continue;
        auto *row = new QListWidgetItem(QStringLiteral("%1 %2 -> %3 ; Size: %4 byte").arg(item.name, item.curVer, item.ver, item.size));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A needed item cannot be unticked and is drawn in the disabled colour, yet it starts
        // ticked like every row, so it is downloaded with the rest.
        if (!item.need)
            flags |= Qt::ItemIsUserCheckable;
        else
            row->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        row->setFlags(flags);
        row->setCheckState(Qt::Checked);
        m_checkList->addItem(row);
        m_rowItems.append(i);
    }
    if (m_rowItems.isEmpty()) {
        setStatus(QStringLiteral("Обновления не найдены..."));
        // The start button is offered only while the designer is not running.
        if (!designerRunning())
            m_startButton->show();
        return;
    }
    setStatus(QStringLiteral("Найдены обновления..."));
    // The message stays for one second; a close during it ends the step with EAbort before the
    // buttons change.
    pause(1000);
    hideBusyPanel();
    m_updateWanted = true;
    applyButtons();
}

void UpdateWindow::infoClicked()
{
    const int row = m_checkList->currentRow();
    // No current row, or a row past m_rowItems, does nothing.
    if (row < 0 || row >= m_rowItems.size())
        return;
    BusyScope busy(*this);
    const UpdateItem &item = *m_pendingItems.at(m_rowItems.at(row));
    const QString address = m_settings.baseUrl + QStringLiteral("updates/info/") + item.section + QStringLiteral(".txt");
    // Notes live at updates/info/<section>.txt; when they are missing nothing is shown.
    if (!urlExists(address))
        return;
    m_info->setText(getUrlText(address));
    m_info->exec();
}

void UpdateWindow::startDesignerClicked()
{
    // Started in the program folder; the window closes whatever startProgram returns.
    startProgram(m_programDir + designerFileName(), {}, m_programDir);
    close();
}

void UpdateWindow::updateClicked()
{
    BusyScope busy(*this);
    // Restore is destroyed before BusyScope, so on every exit, exceptions included, the progress
    // bar hides and the list comes back before the buttons are enabled.
    struct Restore {
        UpdateWindow &w;
        ~Restore()
        {
            w.m_progress->hide();
            w.m_checkList->setEnabled(true);
        }
    } restore{*this};
    if (downloadUpdates())
        installUpdates();
}

QString UpdateWindow::unavailable(const UpdateItem &item) const
{
    return QStringLiteral("Модуль \"%1\" недоступен...").arg(item.name);
}

bool UpdateWindow::downloadUpdates()
{
    // With the designer running nothing is downloaded and the step returns false, so nothing is
    // installed.
    if (designerRunning()) {
        showMessage(QStringLiteral("Перед обновлением закройте все приложения Vorlane VRL"));
        return false;
    }
    // Reset so installUpdates only acts on files fetched in this run.
    for (const auto &item : m_pendingItems)
        item->downloaded = false;
    m_progress->show();
    m_checkList->setEnabled(false);

    for (int i = 0; i < m_pendingItems.size(); ++i) {
        UpdateItem &item = *m_pendingItems.at(i);
        // A hidden item goes by the tick of the last visible row before it.
        const int row = rowForPendingItem(m_pendingItems, i);
        if (row < 0 || row >= m_checkList->count() || m_checkList->item(row)->checkState() != Qt::Checked)
            continue;

        const QString fileName = downloadFileName(item.url);
        // A target outside the allowed folders, or a URL without a usable file name, stops the
        // whole step before anything is fetched for it.
        if (fileName.isEmpty() || !isTargetAllowed(item.filePath, m_programDir, m_settings.appDir))
            throw Exception(unavailable(item));
        // Two items of one download name would both install the later one's file.
        for (int j = 0; j < i; ++j)
            if (m_pendingItems.at(j)->downloaded && downloadFileName(m_pendingItems.at(j)->url) == fileName)
                throw Exception(unavailable(item));
        QDir().mkpath(downloadFolder());
        setStatus(QStringLiteral("Скачиваем %1 v%2").arg(item.name, item.ver));
        showBusyPanel();
        // The bar counts KiB rounded half-even: 1536 bytes gives 2, 2560 gives 2; an unknown size
        // gives a maximum of 0, which QProgressBar shows as busy.
        m_progress->setMaximum(int(std::clamp<int64_t>(roundHalfEven(double(strToInt64Def(item.size, 0)) / 1024.0), 0, INT_MAX)));
        m_progress->setValue(0);
        const QString local = downloadFolder() + fileName;
        // The size the list row gives is all a download may take; without one, a cap no
        // real package reaches.
        const int64_t listed = strToInt64Def(item.size, 0);
        if (!downloadFile(m_settings.baseUrl + QStringLiteral("updates/") + item.url, local,
                          QStringLiteral("%1 v%2").arg(item.name, item.ver), listed > 0 ? listed : kDownloadLimit))
            throw Exception(unavailable(item));
        // A mismatching digest deletes the file before the item is refused; an empty sha256 skips
        // the test.
        if (!item.sha256.isEmpty() && sha256Of(local).compare(item.sha256.trimmed(), Qt::CaseInsensitive) != 0) {
            QFile::remove(local);
            throw Exception(unavailable(item));
        }
        item.downloaded = true;
        m_progress->setValue(m_progress->maximum());
    }
    // Reached only after every ticked item came through.
    m_progress->hide();
    m_checkList->clear();
    m_rowItems.clear();
    setStatus(QStringLiteral("Все файлы успешно загружены!\nДля завершения операции закройте Vorlane VRL"));
    return true;
}

bool UpdateWindow::downloadFile(const QString &url, const QString &localPath, const QString &caption, qint64 limit)
{
    const QUrl address = checkedUrl(url);
    const int maximum = m_progress->maximum();
    QString shown;
    // Shows a position in KiB: the bar is clamped to its maximum, the percent is clamped to 100
    // and shown only when the maximum is at least 1, and the status is set only when its text
    // changes.
    const auto show = [&](int64_t position) {
        m_progress->setValue(int(qMin<int64_t>(position, maximum)));
        QString text = QStringLiteral("Скачиваем ") + caption;
        if (maximum >= 1) {
            const int64_t percent = qMin<int64_t>(100, roundHalfEven(double(position) * 100.0 / maximum));
            text += QStringLiteral("\n%1 %").arg(percent);
        }
        if (text != shown) {
            shown = text;
            setStatus(text);
        }
    };
    // A close asked for between two transfers (while the status was shown) ends the step here:
    // the transfer's abort only reaches a transfer that is running.
    checkAborted();
    const HttpResult r = m_http.download(address, QFileInfo(m_settings.programFile).fileName(), localPath,
                                         [&](qint64 received, qint64) { show((received + 1023) / 1024); }, limit);
    if (r.aborted)
        throw EAbort();
    if (r.tooLarge)
        throw Exception(QStringLiteral("Файл %1 длиннее %2 байт: загрузка остановлена").arg(caption).arg(limit));
    if (r.ok)
        show((r.received + 1023) / 1024 + 1); // the last, empty read counts too
    return r.ok;
}

QString UpdateWindow::lastSelfUpdate() const
{
    // Empty when the value was never written.
    return RegistryStore::instance().readString(kRoot, kUpdaterKey, QStringLiteral("LastSelfUpdate")).value_or(QString());
}

void UpdateWindow::installUpdates()
{
    // Self-update packages come first. selfUpdate never returns normally, so when one is installed
    // the other items wait for the restarted program, which the script starts with -check -update.
    for (const auto &item : m_pendingItems) {
        if (item->name != kSelfUpdateName || !item->downloaded)
            continue;
        const QString package = downloadFolder() + downloadFileName(item->url);
        if (!QFileInfo::exists(package))
            continue;
        // Never the same version twice in a row: a package that does not raise our own
        // version would otherwise restart us forever.
        if (lastSelfUpdate() == item->ver) {
            QFile::remove(package);
            continue;
        }
        selfUpdate(*item);
    }

    // The window serves as the installer's InstallUi: its questions go to askChoice and its status
    // to the status label.
    Installer installer(*this);
    for (const auto &item : m_pendingItems) {
        if (item->name == kSelfUpdateName || !item->downloaded)
            continue;
        const QString download = downloadFolder() + downloadFileName(item->url);
        if (!QFileInfo::exists(download))
            continue;
        // The target is checked again right before anything is written there.
        if (!isTargetAllowed(item->filePath, m_programDir, m_settings.appDir))
            throw Exception(unavailable(*item));
        // A .zip download, in any letter case, is unpacked over the target; anything else replaces
        // it.
        if (QFileInfo(download).suffix().toLower() == QLatin1String("zip"))
            installer.extractArchive(download, item->filePath);
        else
            installer.replaceFile(download, item->filePath);
    }
    setStatus(QStringLiteral("Все файлы успешно обновлены!"));
    m_statusPanel->show();
    m_startButton->show();
    m_updateWanted = false;
    applyButtons();
}

void UpdateWindow::selfUpdate(UpdateItem &item)
{
    const QString package = downloadFolder() + downloadFileName(item.url);
    const QString program = m_settings.programFile;
    // For a program /a/vrlUpdate the package must hold vrlUpdate.upd, which is unpacked into
    // appDir where the script looks for it.
    const QString freshName = QFileInfo(program).fileName() + QStringLiteral(".upd");
    const QString fresh = m_settings.appDir + freshName;
    const QString appDir = m_settings.appDir;

    // The new program must be in the package before anything is touched.
    {
        // The archive is closed when this scope ends, before it is opened again to unpack.
        ZipArchive zip(package);
        if (!zip.containsFile(freshName)) {
            QFile::remove(package);
            throw Exception(unavailable(item));
        }
        zip.checkEntries(appDir);
    }

    // The folder of the running program is never moved: the package goes into it in place.
    setStatus(QStringLiteral("Распаковка и установка архива ") + QFileInfo(package).fileName());
    const QFileDevice::Permissions mode = QFile::permissions(program);
    const QString script = selfUpdateScriptPath(program);
    try {
        ZipArchive(package).extractAll(appDir, [&](const QString &rel) -> std::optional<QFileDevice::Permissions> {
            // The new program takes the running program's permission bits, so it stays executable.
            return rel == freshName ? std::optional(mode) : std::nullopt;
        });
        writeSelfUpdateScript(program, QCoreApplication::applicationPid());
    } catch (...) {
        // A failed unpack or script write removes the new program and the script; the package
        // stays.
        QFile::remove(fresh);
        QFile::remove(script);
        throw;
    }
    QFile::remove(package);
    // Recorded before the script starts, so the next run skips a package of this same version.
    RegistryStore::instance().writeString(kRoot, kUpdaterKey, QStringLiteral("LastSelfUpdate"), item.ver);
    if (!startProgram(script, {}, appDir)) {
        QFile::remove(fresh);
        QFile::remove(script);
        throw Exception(QStringLiteral("Невозможно запустить ") + script);
    }
    // The script waits for this process to end, so the program quits and EAbort unwinds the step
    // without a status.
    quitProgram();
    throw EAbort();
}

} // namespace vrl::updater

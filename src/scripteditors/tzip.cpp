/*
 * Reads a ZIP archive's central directory by hand and extracts the archive through the platform's
 * ZipArchive, wiring its callbacks to TZip's signals, the progress window and the user's answers.
 * SetFileName resets every field, creates a missing file as a bare end record, then readDirectory
 * finds the end record and fills the comment, the multi-disk flag, the data offset and Entries.
 * Extract reads that state, shows a reused TProgressForm and sends password and CRC questions
 * through m_questions, the shared WindowQuestions unless setQuestions replaced it. The beginFile
 * callback resets the per-entry password state; nextPassword and keepCorrupted may set Cancelled,
 * which the archive polls through the cancelled callback.
 */
#include "scripteditors/tzip.h"

#include "common/messages.h"
#include "common/modalhook.h"
#include "platform/files.h"
#include "platform/zip.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QtEndian>

namespace vrl {

namespace {

constexpr int kEndRecordSize = 22;
constexpr int kCentralHeaderSize = 46;
constexpr quint32 kEndRecordSignature = 0x06054b50;
constexpr quint32 kCentralHeaderSignature = 0x02014b50;
// The largest value the record's 16-bit comment length can hold, so the end record starts no
// further than this plus 22 bytes from the file's end.
constexpr int kMaxCommentSize = 65535;
// Prompts allowed for each entry before nextPassword gives it up.
constexpr int kPasswordPrompts = 3;

quint16 word16(const QByteArray &bytes, int at)
{
    // No bounds check: callers keep at plus the width inside bytes (the record is 22 bytes, a
    // header is checked for 46 before it is read).
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 word32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QByteArray emptyEndRecord()
{
    // Every field after the signature stays zero: no entries, no directory, no comment, which is
    // the whole content of a newly created archive.
    QByteArray record(kEndRecordSize, '\0');
    qToLittleEndian<quint32>(kEndRecordSignature, record.data());
    return record;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QString notValidMessage(const QString &path)
{
    return quoted(path) + QStringLiteral("\nis not a valid Zip file.");
}

// The volume query of the folder that holds the file (its nearest existing folder).
bool driveAnswers(const QString &path)
{
    // Climbs to parent folders until one exists or the root is reached (a root is its own
    // absolutePath), so a file in a folder not yet made still tests its drive.
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).absolutePath())
        folder = QFileInfo(folder).absolutePath();
    const QStorageInfo storage(folder);
    // A drive that is mounted but not ready, such as one with no medium, counts as not answering.
    return storage.isValid() && storage.isReady();
}

// A central header's text: UTF-8 when the entry says so, else OEM (CP866) or ANSI.
QString entryText(const QByteArray &raw, quint16 flags, bool oem)
{
    // The flag is read per header, so one archive may mix UTF-8 names with OEM or ANSI ones.
    if (flags & 0x0800)
        return QString::fromUtf8(raw);
    if (oem) {
        QStringDecoder cp866("IBM866");
        return cp866(raw);
    }
    return fromCp1251(raw);
}

class WindowQuestions : public ZipQuestions {
public:
    QString askPassword(const QString &prompt) override
    {
        QInputDialog box(QApplication::activeWindow());
        box.setObjectName(QStringLiteral("PasswordBox"));
        box.setWindowTitle(QGuiApplication::applicationDisplayName());
        box.setLabelText(prompt);
        box.setTextEchoMode(QLineEdit::Password);
        // Cancel yields an empty string, which nextPassword treats like no password typed.
        return execModal(box) == QDialog::Accepted ? box.textValue() : QString();
    }

    QMessageBox::StandardButton ask(const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override
    {
        return messageBox(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(), text, buttons,
                          QMessageBox::Question, defaultButton);
    }

    void showMessage(const QString &text) override
    {
        messageBox(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                   QMessageBox::Warning);
    }
};

} // namespace

ZipQuestions &WindowZipQuestions()
{
    // One instance for the program's run, shared by every TZip that has not called setQuestions.
    static WindowQuestions questions;
    return questions;
}

// --- TProgressForm --------------------------------------------------------------------------

TProgressForm::TProgressForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // Stays on top so the bar remains visible over the window that started the extraction.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(300, 100);

    Label = new QLabel(QStringLiteral("wait ..."), this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setAlignment(Qt::AlignCenter);
    Label->setGeometry(10, 15, 280, 16);
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    // The range matches Extract's scaling: done * 65535 / totalSize.
    Bar->setRange(0, 65535);
    Bar->setValue(0);
    Bar->setTextVisible(false);
    Bar->setGeometry(10, 35, 280, 16);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setDefault(true);
    CancelButton->setGeometry(112, 60, 75, 25);
    // The button only records the wish and hides the window; Extract's pump copies Cancelled into
    // TZip::Cancelled, which the archive polls.
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        hide();
    });
}

void TProgressForm::placeOver(QWidget *owner)
{
    QRect area;
    if (owner)
        area = owner->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no owner and no primary screen the area stays invalid and the window keeps its
    // position.
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

// --- TZip -----------------------------------------------------------------------------------

TZip::TZip(QObject *parent) : QObject(parent), m_questions(&WindowZipQuestions()), m_endRecord(emptyEndRecord()) {}

TZip::~TZip()
{
    // m_progress is a QPointer, so a form already deleted with its parent window is null here and
    // delete does nothing.
    delete m_progress;
}

void TZip::SetFileName(const QString &path)
{
    // Everything is reset before any check, so a throw below leaves no data of the previous
    // archive, while ZipFileName already names the new path.
    Password.clear();
    m_namesInOem = false;
    m_comment.clear();
    Entries.clear();
    m_endRecord = emptyEndRecord();
    m_recordPosition = 0;
    m_dataOffset = 0;
    m_multiDisk = false;
    ZipFileName = path;
    if (!path.isEmpty()) {
        if (!driveAnswers(path))
            throw EZipError(QStringLiteral("Unable to access the selected drive!"));
        if (!QFileInfo::exists(path)) {
            try {
                // m_endRecord is still the empty record set above, so readDirectory then finds a
                // valid archive with no entries.
                writeFileAtomically(path, m_endRecord);
            } catch (const EFCreateError &) {
                throw EZipError(QStringLiteral("Unable to create \n") + quoted(path));
            }
        }
        readDirectory();
    }
    // Reached only without an exception, and also for an empty path, which just clears the
    // component.
    emit OnContentsChanged();
}

void TZip::readDirectory()
{
    QFile file(ZipFileName);
    // A file shorter than 22 bytes cannot hold the end record.
    if (!file.open(QIODevice::ReadOnly) || file.size() < kEndRecordSize)
        throw EZipError(notValidMessage(ZipFileName));
    const qint64 size = file.size();

    // The end record: the last 22 bytes, else searched backwards over the longest comment.
    const qint64 tailSize = std::min<qint64>(size, kMaxCommentSize + kEndRecordSize);
    // Example: a 100-byte file is read whole; a 1 MB file gives its last 65557 bytes.
    file.seek(size - tailSize);
    const QByteArray tail = file.read(tailSize);
    int at = -1;
    // Scanning starts at the last place a record fits and goes backwards, so the occurrence
    // nearest the end wins and an archive without a comment matches at the first try.
    for (int i = int(tail.size()) - kEndRecordSize; i >= 0; --i)
        if (word32(tail, i) == kEndRecordSignature) {
            at = i;
            break;
        }
    if (at < 0)
        throw EZipError(notValidMessage(ZipFileName));
    const QByteArray record = tail.mid(at, kEndRecordSize);
    const quint16 disk = word16(record, 4);
    const quint16 directoryDisk = word16(record, 6);
    const quint16 total = word16(record, 10);
    const quint32 directorySize = word32(record, 12);
    const quint32 directoryOffset = word32(record, 16);
    if (disk > 1000)
        throw EZipError(notValidMessage(ZipFileName));
    m_endRecord = record;
    // Absolute position of the record in the file, used below to find where the directory starts.
    m_recordPosition = size - tailSize + at;
    // mid stops at the tail's end, so a comment length past the end of the file gives only the
    // bytes that are there.
    m_comment = fromCp1251(tail.mid(at + kEndRecordSize, word16(record, 20)));
    m_multiDisk = disk > 0;
    // Entries stays empty, so Extract returns 0 for such an archive before it reaches its
    // multi-disk message.
    if (m_multiDisk && directoryDisk != disk)
        return;   // the directory lies on another disk of the set

    // Clears Entries so a failure partway leaves none of the headers read before it, and returns
    // the exception for the caller to throw.
    const auto failure = [this] {
        Entries.clear();
        return EZipError(QStringLiteral("Error reading CentralFileHeader."));
    };
    // The directory ends where the end record starts, so data in front of the archive shows
    // as the difference to the offset the record gives.
    const qint64 directoryStart = m_recordPosition - qint64(directorySize);
    // Example: record at 1200 and directory size 200 put the directory at 1000; a recorded offset
    // of 900 means 100 bytes in front of the archive, 0 for a plain archive.
    m_dataOffset = directoryStart - qint64(directoryOffset);
    // Negative values mean sizes the file cannot hold.
    if (directoryStart < 0 || m_dataOffset < 0 || !file.seek(directoryStart))
        throw failure();
    // total comes from the record; more headers than the file holds fail at the signature check or
    // a short read.
    for (int i = 0; i < total; ++i) {
        Entry entry;
        entry.header = file.read(kCentralHeaderSize);
        if (entry.header.size() != kCentralHeaderSize || word32(entry.header, 0) != kCentralHeaderSignature)
            throw failure();
        const quint8 version = quint8(entry.header.at(4));
        const quint8 host = quint8(entry.header.at(5));
        const quint16 flags = word16(entry.header, 8);
        // The first header's host byte and version decide once, for the whole archive, whether
        // names and comments without the UTF-8 flag are read as CP866 or as Windows-1251.
        if (i == 0)
            m_namesInOem = host == 0 || host == 6 || (host == 11 && version == 50);
        // Name, extra field and comment are read in the order of their lengths at 28, 30 and 32,
        // which leaves the file at the next header.
        const QByteArray name = file.read(word16(entry.header, 28));
        entry.extra = file.read(word16(entry.header, 30));
        const QByteArray comment = file.read(word16(entry.header, 32));
        if (name.size() != word16(entry.header, 28) || entry.extra.size() != word16(entry.header, 30)
            || comment.size() != word16(entry.header, 32))
            throw failure();
        entry.encrypted = flags & 1;
        entry.name = entryText(name, flags, m_namesInOem).replace(u'/', u'\\');
        entry.comment = entryText(comment, flags, m_namesInOem);
        Entries.append(entry);
    }
}

int TZip::Extract()
{
    // Reset on each call; the progress window's Cancel, a No to going on without a password or
    // Cancel on a damaged file set it again.
    Cancelled = false;
    if (Entries.isEmpty())
        return 0;
    if (m_multiDisk) {
        m_questions->showMessage(QStringLiteral("Cannot Add, Delete or Extract from a multiple disk Zip file...\n"
                                                "Merge this Zip file onto the hard disk before retrying."));
        return -1;
    }
    if (!ExtractDir.isEmpty() && !QFileInfo(ExtractDir).isDir()) {
        m_questions->showMessage(QStringLiteral("Unable to extract files to:\n") + quoted(ExtractDir)
                                 + QStringLiteral("\nThis folder does not exist."));
        return -1;
    }
    // An empty ExtractDir means the archive's own folder.
    const QString base = ExtractDir.isEmpty() ? QFileInfo(ZipFileName).absolutePath() : ExtractDir;

    // The platform reader gets m_dataOffset, and its own entry list, not Entries, drives the sizes
    // and the extraction below.
    ZipArchive archive(ZipFileName, m_dataOffset);
    qint64 totalSize = 0;
    for (const ZipEntry &e : archive.entries())
        totalSize += qint64(e.size);
    const int totalCount = int(archive.entries().size());
    qint64 done = 0;

    if (ShowProgressDialog) {
        // Created once and kept for later calls, parented to the window active at that time.
        if (!m_progress)
            m_progress = new TProgressForm(QApplication::activeWindow());
        m_progress->Cancelled = false;
        m_progress->Label->setText(QStringLiteral("wait ..."));
        m_progress->Bar->setValue(0);
        // A null parent centres the window on the screen's work area.
        m_progress->placeOver(m_progress->parentWidget());
        m_progress->show();
    }
    const auto pump = [this] {
        // The progress window's Cancel works while the files are written.
        if (!m_progress || !ShowProgressDialog)
            return;
        // Events are processed only while the window is visible, which lets a Cancel click reach
        // the button; once hidden, the flag is still copied.
        if (m_progress->isVisible())
            QCoreApplication::processEvents();
        if (m_progress->Cancelled)
            Cancelled = true;
    };

    ZipExtractEvents events;
    events.beginFile = [&](const ZipEntry &e) {
        // Each entry starts its password search afresh: Password and the last typed password
        // again, and three new prompts.
        m_candidates.clear();
        m_prompts = 0;
        emit OnZEDBeginFileEvent(e.name, totalSize, totalCount, qint64(e.size));
        if (m_progress && ShowProgressDialog)
            m_progress->Label->setText(e.name);
        pump();
    };
    events.progress = [&](quint64 bytes) {
        done += qint64(bytes);
        emit OnZEDProgressEvent(done, totalSize);
        if (m_progress && ShowProgressDialog)
            m_progress->Bar->setValue(totalSize > 0 ? int(done * 65535 / totalSize) : 0);
        pump();
    };
    // When retry is false nextPassword rebuilds the candidate list for this entry; when it is true
    // the next candidate or a prompt follows.
    events.password = [this](const ZipEntry &e, bool retry) { return nextPassword(e.name, retry); };
    events.keepCorrupted = [this](const ZipEntry &e) { return keepCorrupted(e.name); };
    events.cancelled = [this] { return Cancelled; };

    // The destructor runs on return and when extractAll throws, so the window is hidden and
    // OnZEDEndBatchEvent fires either way.
    struct Finish {
        TZip *zip;
        ~Finish()
        {
            if (zip->m_progress)
                zip->m_progress->hide();
            emit zip->OnZEDEndBatchEvent();
        }
    } finish{this};
    // A false from extractAll is reported as 1.
    return archive.extractAll(base, {}, events) ? 0 : 1;
}

std::optional<QString> TZip::nextPassword(const QString &entryName, bool retry)
{
    if (!retry) {
        // Password first, then the one typed for an earlier entry.
        m_candidates.clear();
        for (const QString &known : {Password, m_lastTyped})
            if (!known.isEmpty() && !m_candidates.contains(known))
                m_candidates << known;
    }
    // Each retry takes the next remembered password before the user is asked.
    if (!m_candidates.isEmpty())
        return m_candidates.takeFirst();
    // After three prompts for this entry the answer is "no password", and the entry is not
    // extracted.
    if (m_prompts >= kPasswordPrompts)
        return std::nullopt;
    // The stay-on-top progress window is hidden while the password box is open and shown again
    // afterwards.
    const bool progressShown = m_progress && m_progress->isVisible();
    if (progressShown)
        m_progress->hide();
    // The first prompt names the entry; later ones say the previous password was wrong.
    const QString prompt = m_prompts == 0 ? QStringLiteral("A new password is required for ") + quoted(entryName)
                                          : QStringLiteral("Password is invalid, please retry ...");
    ++m_prompts;
    const QString typed = m_questions->askPassword(prompt);
    std::optional<QString> answer;
    if (!typed.isEmpty()) {
        // Remembered so the next encrypted entry tries it right after Password.
        m_lastTyped = typed;
        answer = typed;
    } else if (m_questions->ask(QStringLiteral("No password was entered so the file will not be extracted...\n"
                                               "Do you wish to continue extracting other files?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::No) {
        Cancelled = true;
    }
    if (progressShown)
        m_progress->show();
    return answer;
}

bool TZip::keepCorrupted(const QString &entryName)
{
    switch (m_questions->ask(quoted(entryName) + QStringLiteral(" may be corrupted (CRC error).\nExtract this file anyway? ..."),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No)) {
    // Yes keeps the damaged file, No (the default) drops it, and Cancel drops it and stops.
    case QMessageBox::Yes:
        return true;
    case QMessageBox::Cancel:
        Cancelled = true;
        return false;
    default:
        return false;
    }
}

} // namespace vrl

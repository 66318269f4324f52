#pragma once
// TZip: the ZIP component of the action-package installer. SetFileName reads the archive's
// directory itself (the end record, the comment, every central header, data in front of the
// archive allowed); Extract unpacks through the platform's ZIP reader, which checks every
// entry before it writes anything, asking for passwords and about damaged files on the way.
//
// TProgressForm is the small window that shows the extraction when ShowProgressDialog is on.
#include "platform/zip.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vrl {

// What TZip asks the user while it extracts. The designer asks with message boxes; a caller
// without windows answers on its own.
class ZipQuestions {
public:
    virtual ~ZipQuestions() = default;
    // The text the user typed for the prompt; empty when none.
    virtual QString askPassword(const QString &prompt) = 0;
    virtual QMessageBox::StandardButton ask(const QString &text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) = 0;
    virtual void showMessage(const QString &text) = 0;
};

// The questions as the designer's message boxes and a password box (answerable from tests
// through the message-box and modal hooks).
ZipQuestions &WindowZipQuestions();

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget *parent = nullptr);

    bool Cancelled = false;   // set by "&Cancel", which also hides the window
    QLabel *Label;            // the current file, centred ("wait ..." at first)
    QProgressBar *Bar;        // 0 to 65535
    QPushButton *CancelButton;

    // Centred over `owner` (a window), or on the screen's work area when there is none.
    void placeOver(QWidget *owner);
};

class TZip : public QObject {
    Q_OBJECT
public:
    // One central header as read: the 46 fixed bytes, the name ("\" separators), the extra
    // field and the comment.
    struct Entry {
        QByteArray header;
        bool encrypted = false;   // bit 0 of the general-purpose flags
        QString name;
        QByteArray extra;
        QString comment;
    };

    explicit TZip(QObject *parent = nullptr);
    ~TZip() override;

    bool ShowProgressDialog = true;
    QString ZipFileName;
    // Tried first for an encrypted entry when not empty.
    QString Password;
    QList<Entry> Entries;
    // Set when Extract was stopped (the progress window's Cancel or an answer).
    bool Cancelled = false;
    // Target folder; empty = the archive's folder.
    QString ExtractDir;

    bool namesInOem() const { return m_namesInOem; }
    QString zipComment() const { return m_comment; }
    // The end-of-central-directory record (22 bytes; an empty one before a file is read).
    QByteArray endRecord() const { return m_endRecord; }
    // Bytes in front of the archive that its offsets do not count.
    qint64 dataOffset() const { return m_dataOffset; }
    bool isMultiDisk() const { return m_multiDisk; }

    // Forgets the archive read before and reads `path`'s directory; a missing file is first
    // created as an empty archive (22 bytes). EZipError with the component's texts when the
    // folder's drive does not answer, the file cannot be created, is no ZIP archive or its
    // directory cannot be read. Fires OnContentsChanged.
    void SetFileName(const QString &path);

    // Unpacks every entry into ExtractDir (or the archive's folder). 0 when done or when there
    // was nothing to unpack; 1 when cancelled; -1 when refused with a message (a multiple-disk
    // archive, a missing ExtractDir). The platform's refusals and damaged entries are EZipError.
    int Extract();

    // Who answers the questions (the window questions unless set).
    void setQuestions(ZipQuestions *questions) { m_questions = questions; }

signals:
    void OnContentsChanged();
    void OnZEDBeginFileEvent(const QString &fileName, qint64 totalSize, int totalCount, qint64 fileSize);
    void OnZEDProgressEvent(qint64 bytesDone, qint64 totalSize);
    void OnZEDEndBatchEvent();

private:
    void readDirectory();
    std::optional<QString> nextPassword(const QString &entryName, bool retry);
    bool keepCorrupted(const QString &entryName);

    ZipQuestions *m_questions;
    bool m_namesInOem = false;
    QString m_comment;
    QByteArray m_endRecord;
    qint64 m_recordPosition = 0;
    qint64 m_dataOffset = 0;
    bool m_multiDisk = false;
    QPointer<TProgressForm> m_progress;
    // Password state of the entry being extracted.
    QStringList m_candidates;
    int m_prompts = 0;
    QString m_lastTyped;
};

} // namespace vrl

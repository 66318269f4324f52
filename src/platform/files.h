#pragma once
// Whole-file reads and atomic writes with the class library's file errors, whose messages are
// in the interface's Russian.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace vrl {

// The most a whole-file read takes into memory: a project's file, picture, icon or text is far
// smaller, and a file that is not would take the program down.
inline constexpr qint64 kWholeFileLimit = qint64(1) << 30;

// EFOpenError "Не удается открыть файл "<path>". <reason>" when the file cannot be read, also when it
// is no regular file after its links are followed (a device, a pipe, a folder: such a file is
// never opened, since reading it may not end); EReadError when it holds more than `limit` bytes.
QByteArray readFileBytes(const QString &path, qint64 limit = kWholeFileLimit);

// EFOpenError naming the path unless it is a regular file after its links are followed.
void requireRegularFile(const QString &path);
// The file opened for reading; EFOpenError naming it when it cannot be, or is no regular file.
void openForReading(QFile &file);

// A file written beside its target and put in its place only once every byte has reached the
// disk: the writes are flushed, synced and checked before the rename. Every failure throws
// EFCreateError "Не удается создать файл "<path>". <cause>" ("No space left on device"); a writer
// that is not committed leaves the target as it was and no temporary file behind. The
// replaced file keeps its permissions; a target that is a symbolic link is written through to
// the file it names, and the link stays.
// When a written file reaches the disk: before it takes its target's place (each save stands
// alone), or later, by one makeDurable over a folder of such files that replaces a whole
// project only after that (a staging folder, where a half-written file is never the user's).
enum class Durability { Now, Later };

class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString &path, Durability durability = Durability::Now);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    // The rest of an open device appended; the number of bytes. EReadError naming `sourceName`
    // when it cannot be read.
    qint64 copyFrom(QIODevice &source, const QString &sourceName);
    // The first `limit` bytes of a regular file (all of it when negative; fewer when it is
    // shorter) appended, copied by the kernel where it can; the number of bytes. EFOpenError
    // naming a source that cannot be opened or is no regular file, EReadError when its reading
    // fails.
    qint64 appendFile(const QString &source, qint64 limit = -1);
    // The same for a regular file opened for reading and not read yet.
    qint64 appendFile(QFile &source, qint64 limit = -1);
    void commit();
    const QString &fileName() const { return m_path; }

private:
    void writeThrough(const char *data, qint64 size);
    qint64 copyLimited(QIODevice &source, const QString &sourceName, qint64 limit);
    [[noreturn]] void fail(const QString &cause);
    void discard();
    QString m_path;
    // The file that is replaced: the path, or the file its links lead to.
    QString m_target;
    // The temporary file beside the target. Unbuffered: the writer keeps its own buffer and
    // writes until the system refuses, which then names the cause (Qt's own buffer reports a
    // short write as "Unknown error").
    QFile m_file;
    QByteArray m_buffer;
    bool m_committed = false;
    Durability m_durability = Durability::Now;
};

// Puts everything written below `folder` on the disk in one step (on Linux its whole file
// system at once, else each file and folder). EFCreateError naming the folder when the system
// reports a failure, such as a disk found full only then.
void makeDurable(const QString &folder);

// For tests: called with the path of each file or folder as it is made durable.
inline std::function<void(const QString &path)> durabilityHook;

// The marker in the name of a save's temporary file: "<target>.vrlsave-XXXXXX" (six letters or
// digits), a name that only the savers make.
inline constexpr char kSaveTemporaryMarker[] = ".vrlsave-";
// A fresh name of that shape for a temporary file beside `target` (the file is not made); the
// target's name is cut short where the whole would pass the file system's limit.
QString saveTemporaryName(const QString &target);

// What a save killed before its temporary file took the target's place leaves beside the
// target. Removes the regular files of that shape in `folder` whose target matches one of
// `targets` (wildcards, without regard to case) and gives their paths. Nothing is removed
// through a link: neither a folder that is one nor a link of that shape.
QStringList removeSaveLeftovers(const QString &folder, const QStringList &targets);
// The same for every file of that shape in the folder and in the folders below it, whatever
// its target (a folder of files the designer copies in, such as Res): no linked folder is
// entered.
QStringList removeSaveLeftoversBelow(const QString &folder);
// Whether a file name has that shape; what carries a project's files (the packed project, the
// build) never takes such a file.
bool isSaveTemporaryName(const QString &name);

// SafeFileWriter with all of `bytes`.
void writeFileAtomically(const QString &path, const QByteArray &bytes, Durability durability = Durability::Now);

// A regular file copied over `target` through SafeFileWriter: EFOpenError naming a source that
// is no regular file (nothing is read from it), EFCreateError naming the target.
void copyFileAtomically(const QString &source, const QString &target);

// A finished file put in place of the target in one step (the target replaced when it exists;
// both in one file system); EFCreateError naming the target when that fails.
void replaceFile(const QString &finished, const QString &target);

QString openErrorMessage(const QString &path, const QString &reason);
QString createErrorMessage(const QString &path, const QString &reason);
// "Не удается прочитать файл "<path>". <reason>": the file opened, but what it holds is not
// what it should be.
QString readErrorMessage(const QString &path, const QString &reason);
// The reason of a file not written because its folder could not be made.
QString folderNotCreatedReason();
// "Не удается прочитать файл "<path>". Файл больше <limit> байт.": a file too large to be read whole.
QString fileTooLargeMessage(const QString &path, qint64 limit = kWholeFileLimit);

} // namespace vrl

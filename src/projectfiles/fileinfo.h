#pragma once
// The facts of one file that the programs show or compare: name, extension, size, times and
// the product version of its version resource.
#include "platform/versioninfo.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace vrl {

class TFileInfo {
public:
    // Looks the file (or folder, hidden ones included) up once; EOSError with the system's
    // error text when nothing is there.
    explicit TFileInfo(const QString &fileName);

    QString path() const { return m_path; }   // as given
    QString fileName() const;                 // the name part
    QString ext() const;                      // with its dot; "" when there is none
    // The name up to the first occurrence of the extension text in it (a.txt.txt gives "a").
    QString nameWithoutExt() const;
    int64_t size() const { return m_size; }   // 0 for a folder
    // Local times; the creation time is the last-write time where the file system keeps none.
    QDateTime creationTime() const { return m_created; }
    QDateTime lastWriteTime() const { return m_written; }

    // Clears the fixed version block and fills it from the file's version resource; false when
    // the file has none.
    bool readVersionInfo(const QString &fileName);
    bool readVersionInfo() { return readVersionInfo(m_path); }
    const FixedFileInfo &fixedInfo() const { return m_fixed; }
    // The product version "%u.%u.%u.%u"; "" when the file has no version resource.
    QString versionText();

private:
    QString m_path;
    int64_t m_size = 0;
    QDateTime m_created;
    QDateTime m_written;
    FixedFileInfo m_fixed;
};

} // namespace vrl

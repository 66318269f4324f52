#pragma once
// What a file looks like on disk right now, so that a copy held in memory can tell whether
// another program (or another object in this one) has changed the file since it was read.
#include <QString>

#include <cstdint>

namespace vrl {

struct FileStamp {
    bool exists = false;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

} // namespace vrl

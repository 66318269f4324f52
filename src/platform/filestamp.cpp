#include "platform/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace vrl {

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    struct stat st {};
    // An atomic save renames a new file over the old one, so the inode changes with every
    // save even when size and times look the same.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

} // namespace vrl

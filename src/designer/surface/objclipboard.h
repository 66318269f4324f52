#pragma once
// TObjCopyer (ObjectClipboard): the designer's own clipboard for design objects, beside the
// system's. Copy keeps the chosen objects of the surface as class names, object streams and
// texts; Paste makes new objects of them on a surface as often as asked, each time a further
// offset down and to the right. A memo's rich text is kept in memory with its entry.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace vrl {

class TForm2;

class TObjCopyer {
public:
    // Pastes made from the present contents; 0 after Copy, -1 set by the cut command.
    int PasteCount = 0;

    // Replaces the contents by the objects of the surface named in `names`, in that order
    // (names the surface does not own are skipped).
    void Copy(const TForm2 *form, const QStringList &names);
    // One new object per entry on `form`, in stored order, moved right and down by
    // (PasteCount + 1) * offset; each is appended to `created` (emptied first). Objects that
    // would then leave the form come inside it together, from its top-left corner by that
    // same distance. The new objects have no names: the caller names them.
    void Paste(QWidget *form, int offset, QList<QPointer<QWidget>> *created);

    int Count() const { return int(m_entries.size()); }
    QStringList ClassNames() const;
    // The texts the stored objects held when copied (their published texts): what their
    // pastes will name files of Res by.
    QStringList Values() const;
    // Empty again, as at start.
    void Clear();

private:
    struct Entry {
        QByteArray stream;
        QString className;
        QString text;        // Caption, else Text (not for a memo)
        QByteArray richText; // a memo's content
        QStringList values;
    };
    std::vector<Entry> m_entries;
};

// The clipboard of this run.
TObjCopyer &ObjectClipboard();

} // namespace vrl

/*
 * Holds what a delete on the shown form gives up until the form is saved or left. ShowForm starts
 * afresh for each form. While the form is whole, Keep stores each delete command's objects as a
 * batch and DeleteLater queues files. PutBack rebuilds the object sections of both stores with the
 * batches reinserted at their places, renames colliding objects and filters the stacking list.
 * Commit removes only the queued files that the caller's check finds unused and that pass the link
 * and file-type tests, going through the file gate with a reason. Forget drops everything.
 */
#include "designer/surface/deletedobjects.h"

#include "common/runstate.h"
#include "designer/surface/objectnames.h"
#include "platform/filegate.h"
#include "platform/paths.h"
#include "platform/safepath.h"
#include "projectfiles/formfile.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vrl {

namespace {

// One object's raw lines in each store; putBack marks those reinserted by PutBack, as opposed to
// those already on the form.
struct Entry {
    QStringList design, build;
    bool putBack = false;
};

// Names are compared with sameText, not with plain equality.
bool nameTaken(const QStringList &names, const QString &name)
{
    return std::any_of(names.cbegin(), names.cend(), [&](const QString &n) { return sameText(n, name); });
}

void writeSection(TVirtualIniFile &store, const QString &section, const QStringList &lines)
{
    // The section is created and its raw lines are added one by one, in their stored order.
    TLocateHashedStringList &list = store.addSection(section);
    for (const QString &line : lines)
        list.add(line);
}

// The names that only the sound dialog gives the copies it makes for an object's sounds, in
// the sound folder as it is spelt on disk (`file` lies in it).
// The case of the names is the file system's, as the sound dialog finds them.
Why ownSoundCopies()
{
    // The gate reason for removing the sound dialog's own copies: files in the sound copy folder
    // whose names contain _MusicDown or _MusicMove, matched without regard to case.
    const QString folder = QLatin1String(kSoundCopyFolder);
    return Why::ownName(QStringLiteral("копия звука, которую дизайнер сделал для объекта"),
                        {folder + QStringLiteral("/*_MusicDown*"), folder + QStringLiteral("/*_MusicMove*")},
                        Qt::CaseInsensitive);
}

} // namespace

void DeletedObjects::ShowForm(const QString &form, bool whole)
{
    // What was kept for the previous form is dropped before the new form's name and state are
    // taken.
    Forget();
    m_form = form;
    m_whole = whole;
}

void DeletedObjects::Keep(std::vector<Object> objects)
{
    // Empty batches are not stored, so IsEmpty stays true after a delete that took nothing.
    if (m_whole && !objects.empty())
        m_batches.push_back(std::move(objects));
}

void DeletedObjects::DeleteLater(const QString &resDir, const QString &relativePath, Reason reason)
{
    if (m_whole)
        m_files.push_back({resDir, relativePath, reason});
}

QStringList DeletedObjects::PutBack(TVirtualIniFile &design, TVirtualIniFile &build, const QStringList &zOrder)
{
    using formfile::objectSection;
    // Queued files are dropped at once: objects that come back may still need their files.
    m_files.clear();
    if (m_batches.empty())
        return {};
    // The form's current objects are read in section order, 1 to count.
    const int count = formfile::objectCount(design);
    std::vector<Entry> objects;
    for (int i = 1; i <= count; ++i)
        objects.push_back({design.readSectionValues(objectSection(i)), build.readSectionValues(objectSection(i))});
    // The last delete first, so that each place is counted among the objects it was counted in.
    for (auto batch = m_batches.rbegin(); batch != m_batches.rend(); ++batch) {
        // Within a batch, places are inserted in ascending order, and the stable sort keeps equal
        // places in their recorded order. For example, if A B C D lost B (place 1) and D (place
        // 3), A C gets B at 1 to give A B C, then D at 3 to give A B C D.
        std::vector<Object> byPlace = *batch;
        std::stable_sort(byPlace.begin(), byPlace.end(), [](const Object &a, const Object &b) { return a.place < b.place; });
        for (const Object &o : byPlace) {
            // A place beyond the list's end goes to the end, and a negative one to the front.
            const auto at = std::clamp<qsizetype>(o.place, 0, qsizetype(objects.size()));
            objects.insert(objects.begin() + at, Entry{o.design, o.build, true});
        }
    }
    m_batches.clear();

    const int written = int(objects.size());
    for (TVirtualIniFile *store : {&design, &build}) {
        // Every old section is erased before the rewrite, so no stale object section stays behind
        // the new count.
        for (int i = 1; i <= std::max(count, written); ++i)
            store->eraseSection(objectSection(i));
        for (int i = 0; i < written; ++i)
            writeSection(*store, objectSection(i + 1), store == &design ? objects[i].design : objects[i].build);
        // obj_count is set to the new total in both stores.
        store->writeInteger(formfile::kMainSection, formfile::key::obj_count, written);
    }

    // Names stay unique on the form: one that another object took meanwhile is given up.
    const QString nameKey = formfile::key::Name;
    QStringList names;
    // Put-back slots start empty in `names`, so an object is not judged against its own name.
    for (int i = 0; i < written; ++i)
        names << (objects[i].putBack ? QString() : design.readString(objectSection(i + 1), nameKey, QString()));
    QStringList restored;
    for (int i = 0; i < written; ++i) {
        if (!objects[i].putBack)
            continue;
        const QString section = objectSection(i + 1);
        QString name = design.readString(section, nameKey, QString());
        // An empty or taken name is replaced by the first free name with its class's paste prefix,
        // in both stores; `names[i]` then holds it, so later put-back objects avoid it too.
        if (name.isEmpty() || nameTaken(names, name)) {
            const QString className = formfile::classForTypeKey(design.readString(section, formfile::key::Type, QString()));
            name = firstFreeName(pasteNamePrefix(className), [&names](const QString &n) { return nameTaken(names, n); });
            design.writeString(section, nameKey, name);
            build.writeString(section, nameKey, name);
        }
        names[i] = name;
        restored << name;
    }

    // A zOrder entry stays only when it names an object now in the stores; an entry that starts
    // with the send-to-back mark is compared without its first character.
    QStringList stacking;
    for (const QString &entry : zOrder)
        if (nameTaken(names, entry.startsWith(formfile::kSendToBackMark) ? entry.mid(1) : entry))
            stacking << entry;
    for (TVirtualIniFile *store : {&design, &build}) {
        store->eraseSection(formfile::kZOrderSection);
        WriteIniList(*store, formfile::kZOrderSection, formfile::kZOrderPrefix, stacking);
    }
    return restored;
}

void DeletedObjects::Commit(const std::function<std::vector<bool>(const QStringList &relativePaths)> &used)
{
    // The queue is moved out and then cleared, so m_files is surely empty whatever the move left
    // behind.
    const std::vector<PendingFile> files = std::move(m_files);
    m_files.clear();
    m_batches.clear();
    if (files.empty())
        return;
    QStringList paths;
    for (const PendingFile &f : files)
        paths << f.relativePath;
    // Without an answer every file stays.
    const std::vector<bool> inUse = used ? used(paths) : std::vector<bool>();
    // When `used` gives a shorter answer or none at all, the files past its end stay.
    for (size_t i = 0; i < files.size(); ++i) {
        if (i >= inUse.size() || inUse[i])
            continue;
        const PendingFile &f = files[i];
        const QString file = resolveCaseInsensitive(f.resDir, fromStoredPath(f.relativePath));
        // The project folder is taken as the parent of Res.
        const QString project = QFileInfo(withoutTrailingSlash(f.resDir)).path();
        const QFileInfo info(file);
        // Skipped when the path is not a regular file, when it is a symbolic link, or when
        // linkOnTheWay finds a link between the file and the project folder.
        if (!info.isFile() || info.isSymLink() || !linkOnTheWay(file, project).isEmpty())
            continue;
        const Why why = f.reason == Reason::OwnCopy ? ownSoundCopies() : Why::userAgreed({file});
        // A failed removal is logged and the loop goes on with the next file.
        if (const GateResult removed = gate::removeFile(file, why); !removed)
            LogLine(removed.message);
    }
}

void DeletedObjects::Forget()
{
    m_batches.clear();
    m_files.clear();
}

} // namespace vrl

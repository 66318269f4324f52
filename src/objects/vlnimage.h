/*
 * Declares the picture object: a TMImage with the shared design properties, a resource-file
 * picture and a folder slideshow. Its state is the folder, the list of picture files found there
 * and the index of the one shown. The Q_INVOKABLE methods step through that list through the
 * private showEntry.
 */
#pragma once
// TVLNImage: the picture object: the picture painter with the common published set, a
// resource file and a folder slideshow.
#include <QPixmap>
#include <QWidget>

#include "objects/designobject.h"
#include "objects/mimage.h"

namespace vrl {

// Starts as a 60 by 60 stretched picture.
class TVLNImage : public TMImage, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(bool, AutoSize)
    VRL_PROP(bool, Center)
    VRL_PROP(bool, IncrementalDisplay)
    VRL_PROP(bool, Mosaic)
    VRL_PROP(bool, Proportional)
    VRL_PROP(bool, Stretch)
    VRL_PROP(bool, Transparent)
    VRL_PROP(QPixmap, Picture)
    VRL_PROP(bool, HandCursor) VRL_PROP(bool, AVisible) VRL_PROP(bool, Fix) VRL_PROP(bool, Hand)
    VRL_PROP(bool, FixMove) VRL_PROP(QString, Group) VRL_TIMER
    VRL_LIST(CodeMMove) VRL_LIST(CodeMDown) VRL_LIST(CodeMUp) VRL_LIST(CodeDbClick)
    VRL_LIST(CodeList) VRL_LIST(CodeDestroy) VRL_LIST(CodeCreate) VRL_LIST(CodeStay)
    VRL_LIST(CodeMEnter) VRL_LIST(CodeMLeave)
    VRL_SOUNDS
    VRL_PROP(QString, PicFile)
    VRL_PROP(QString, PicPath)
    VRL_PROP_ALIAS(QString, ImageDir)
    VRL_PROP(QString, ResFile)
    VRL_PROP_READONLY(QString, FileName)
    VRL_PROP(int, FileIndex)
    VRL_PROP(bool, AntiAlias)

public:
    explicit TVLNImage(QWidget *parent = nullptr);

    // PicPath and ImageDir are one value, set through putPicPath.
    QString getPicPath() const { return m_folder; }
    void putPicPath(const QString &folder);
    QString getImageDir() const { return m_folder; }
    void putImageDir(const QString &folder) { putPicPath(folder); }
    void putResFile(const QString &path) override;
    QString getFileName() const;
    // -1 until a folder entry has been shown.
    int getFileIndex() const { return m_fileIndex; }
    void putFileIndex(int index);
    bool getAntiAlias() const { return m_antiAlias; }
    void putAntiAlias(bool v) { m_antiAlias = v; }
    // The stored folder entries, joined with backslashes, in name order.
    QStringList folderFiles() const { return m_files; }

    // Invokable through Qt's meta-object system, so they can be called by name at run time.
    Q_INVOKABLE void FirstImage();
    Q_INVOKABLE void LastImage();
    Q_INVOKABLE void NextImage();
    Q_INVOKABLE void BackImage();
    Q_INVOKABLE void RandomImage();

private:
    void showEntry(int index);

    bool m_antiAlias = true;
    QString m_folder;
    QStringList m_files;
    // Stays -1 until showEntry runs, even when a folder list exists.
    int m_fileIndex = -1;
};

} // namespace vrl

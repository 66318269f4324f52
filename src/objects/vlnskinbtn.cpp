#include "objects/vlnskinbtn.h"

#include <QFileInfo>

#include "objects/picture.h"
#include "objects/vlnmemo.h"

namespace vrl {

TVLNSkinBtn::TVLNSkinBtn(QWidget *parent)
    : TSpriteButton(parent), DesignObject(this)
{
    setGeometry(20, 20, 153, 30);
}

void TVLNSkinBtn::LoadFromFile(const QString &path)
{
    const QString local = objectFilePath(path);
    LoadSkinFile(local);
    m_picFile = QFileInfo(local).fileName();
}

void TVLNSkinBtn::putResFile(const QString &path)
{
    QString v = path;
    v.replace(QLatin1String("\\\\"), QLatin1String("\\"));   // one pass
    m_resFile = v;
    const QString local = objectFilePath(v);
    if (v.isEmpty() || !QFileInfo(local).isFile()) {
        clearSkin();
        return;
    }
    // The picture, of any format, becomes a bitmap of its size that is loaded as the strip
    // straight from memory; PicFile takes the name such a strip has always had.
    LoadSkinBitmap(loadPicture(local).convertToFormat(QImage::Format_ARGB32));
    m_picFile = QStringLiteral("DKSJHKJHSD8976876.Bmp");
}

} // namespace vrl

#pragma once
// TSpriteButton: a button drawn entirely from pictures, one per state (normal, hover, pressed,
// disabled), given one by one or cut from a strip of one to four frames, with a caption over
// the picture. The skin-button object builds on it.
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "objects/vclenums.h"
#include "platform/colors.h"

namespace vrl {

// The grey copy of a picture: every channel 0.3 R + 0.59 G + 0.11 B, rounded halves to even.
QImage greyCopy(const QImage &image);

// A state picture with the bitmap's transparency flag: when it is on, the colour of the
// bottom-left pixel is the key colour (pictures with an alpha channel of their own keep it).
struct SpritePicture {
    QImage image;
    bool transparent = false;
    bool isEmpty() const { return image.width() == 0 || image.height() == 0; }
    // The picture as drawn.
    QImage shown() const;
};

class TSpriteButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(vrl::vcl::TAlignment Alignment READ getAlignment WRITE putAlignment)
    Q_PROPERTY(bool AutoSize READ getAutoSize WRITE putAutoSize)
    Q_PROPERTY(bool Proportional READ getProportional WRITE putProportional)
    Q_PROPERTY(QString Caption READ getCaption WRITE putCaption)
    Q_PROPERTY(QPixmap SkinImage READ getSkinImage WRITE putSkinImage)
    Q_PROPERTY(vrl::vcl::TSkinImageType SkinImageType READ getSkinImageType WRITE putSkinImageType)
    Q_PROPERTY(int SkinImageNum READ getSkinImageNum WRITE putSkinImageNum)
    Q_PROPERTY(QPixmap PictureNormal READ getPictureNormal WRITE putPictureNormal)
    Q_PROPERTY(QPixmap PictureFocused READ getPictureFocused WRITE putPictureFocused)
    Q_PROPERTY(QPixmap PicturePressed READ getPicturePressed WRITE putPicturePressed)
    Q_PROPERTY(QPixmap PictureDisabled READ getPictureDisabled WRITE putPictureDisabled)
    Q_PROPERTY(bool Transparent READ getTransparent WRITE putTransparent)
    Q_PROPERTY(bool UrlStyle READ getUrlStyle WRITE putUrlStyle)
    Q_PROPERTY(bool BoldStyle READ getBoldStyle WRITE putBoldStyle)
    Q_PROPERTY(int HotFontColor READ getHotFontColor WRITE putHotFontColor)
    Q_PROPERTY(int DownFontColor READ getDownFontColor WRITE putDownFontColor)

public:
    enum State { Normal, Hover, Pressed, Disabled };
    Q_ENUM(State)

    explicit TSpriteButton(QWidget *parent = nullptr);

    vcl::TAlignment getAlignment() const { return m_alignment; }
    void putAlignment(vcl::TAlignment v);
    bool getAutoSize() const { return m_autoSize; }
    void putAutoSize(bool v);
    bool getProportional() const { return m_proportional; }
    void putProportional(bool v) { m_proportional = v; }
    QString getCaption() const { return m_caption; }
    void putCaption(const QString &v);
    QPixmap getSkinImage() const { return QPixmap::fromImage(m_skin); }
    void putSkinImage(const QPixmap &v);
    vcl::TSkinImageType getSkinImageType() const { return m_skinType; }
    void putSkinImageType(vcl::TSkinImageType v);
    int getSkinImageNum() const { return m_skinNum; }
    // Raises "SkinImageNum is 1..4 number!" outside 1..4 and changes nothing.
    void putSkinImageNum(int v);
    QPixmap getPictureNormal() const { return QPixmap::fromImage(m_pictures[Normal].shown()); }
    void putPictureNormal(const QPixmap &v);
    QPixmap getPictureFocused() const { return QPixmap::fromImage(m_pictures[Hover].shown()); }
    void putPictureFocused(const QPixmap &v) { m_pictures[Hover] = {v.toImage(), false}; }
    QPixmap getPicturePressed() const { return QPixmap::fromImage(m_pictures[Pressed].shown()); }
    void putPicturePressed(const QPixmap &v) { m_pictures[Pressed] = {v.toImage(), false}; }
    QPixmap getPictureDisabled() const { return QPixmap::fromImage(m_pictures[Disabled].shown()); }
    void putPictureDisabled(const QPixmap &v) { m_pictures[Disabled] = {v.toImage(), false}; }
    bool getTransparent() const { return m_transparent; }
    void putTransparent(bool v);
    bool getUrlStyle() const { return m_urlStyle; }
    void putUrlStyle(bool v) { m_urlStyle = v; }
    bool getBoldStyle() const { return m_boldStyle; }
    void putBoldStyle(bool v) { m_boldStyle = v; }
    int getHotFontColor() const { return m_hotFontColor; }
    void putHotFontColor(int v) { m_hotFontColor = v; }
    int getDownFontColor() const { return m_downFontColor; }
    void putDownFontColor(int v) { m_downFontColor = v; }

    // Loads a strip from a bitmap file (the bitmap format only) and cuts it into the pictures;
    // EFOpenError or EInvalidGraphic leave everything as it was.
    void LoadSkinFile(const QString &path);
    // The same for a bitmap in memory.
    void LoadSkinBitmap(const QImage &bitmap);
    // Empties the strip and the four state pictures.
    void clearSkin();

    const SpritePicture &statePicture(State state) const { return m_pictures[state]; }
    bool isHot() const { return m_hot; }
    bool isDown() const { return m_down; }
    // The state whose picture the next paint draws.
    State shownState() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The caption's colour when neither hover nor pressed colour applies (the font's colour).
    virtual TColor captionColor() const { return clWindowText; }

private:
    void cut(const QImage &strip);
    void repaintButton();
    void normalChanged();

    vcl::TAlignment m_alignment = vcl::taCenter;
    bool m_autoSize = false, m_proportional = false, m_transparent = true;
    bool m_urlStyle = false, m_boldStyle = false;
    bool m_hot = false, m_down = false, m_painting = false;
    QString m_caption;
    QImage m_skin;
    vcl::TSkinImageType m_skinType = vcl::sitVertical;
    int m_skinNum = 3;
    SpritePicture m_pictures[4];
    TColor m_hotFontColor = clNone, m_downFontColor = clNone;
};

} // namespace vrl

#pragma once
// TMImage: the picture painter. Shows one picture unscaled, centred, stretched or scaled in
// proportion, or tiles it (Mosaic). Transparent bitmaps take the colour of their bottom-left
// pixel as the key colour; pictures that use an alpha channel keep it. The picture object
// builds on it.
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace vrl {

// True when the picture has an alpha channel that some pixel actually uses.
bool usesAlpha(const QImage &picture);
// The picture with every pixel of its bottom-left pixel's colour made fully transparent.
QImage withKeyColorTransparent(const QImage &picture);

class TMImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ getAutoSize WRITE putAutoSize)
    Q_PROPERTY(bool Center READ getCenter WRITE putCenter)
    Q_PROPERTY(bool IncrementalDisplay READ getIncrementalDisplay WRITE putIncrementalDisplay)
    Q_PROPERTY(bool Mosaic READ getMosaic WRITE putMosaic)
    Q_PROPERTY(bool Proportional READ getProportional WRITE putProportional)
    Q_PROPERTY(bool Stretch READ getStretch WRITE putStretch)
    Q_PROPERTY(bool Transparent READ getTransparent WRITE putTransparent)
    Q_PROPERTY(QPixmap Picture READ getPicture WRITE putPicture)

public:
    explicit TMImage(QWidget *parent = nullptr);

    bool getAutoSize() const { return m_autoSize; }
    void putAutoSize(bool v);
    bool getCenter() const { return m_center; }
    void putCenter(bool v);
    bool getIncrementalDisplay() const { return m_incrementalDisplay; }
    void putIncrementalDisplay(bool v) { m_incrementalDisplay = v; }
    bool getMosaic() const { return m_mosaic; }
    void putMosaic(bool v);
    bool getProportional() const { return m_proportional; }
    void putProportional(bool v);
    bool getStretch() const { return m_stretch; }
    void putStretch(bool v);
    bool getTransparent() const { return m_transparent; }
    void putTransparent(bool v);
    QPixmap getPicture() const { return QPixmap::fromImage(m_picture); }
    void putPicture(const QPixmap &picture) { setPicture(picture.toImage()); }

    const QImage &picture() const { return m_picture; }
    // Copies the picture and runs the picture-changed step.
    void setPicture(const QImage &picture);
    // Where the picture goes when it is not tiled.
    QRect destRect() const;
    // Whether the shown picture lets the background through.
    bool pictureIsTransparent() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // After every change of the picture or of a drawing option.
    virtual void pictureChanged();

private:
    void setOption(bool &field, bool v);

    QImage m_picture;
    QImage m_drawn;   // the picture as painted (key colour removed when transparent)
    bool m_autoSize = false, m_center = false, m_incrementalDisplay = false, m_mosaic = false;
    bool m_proportional = false, m_stretch = false, m_transparent = false;
    bool m_drawing = false;
};

} // namespace vrl

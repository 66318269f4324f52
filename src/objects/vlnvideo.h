#pragma once
// TVLNVideo: a video window with a player of its own. What the player cannot do here (balance,
// DVD volumes) is kept as a stored value or fails quietly. The renderer modes are kept for the
// inspector only: this player has one renderer, and no form-file key stores them.
//
// A video surface is a native window of its own, which the form cannot clip and which moves
// with the top-level window rather than with the form. So the object is a plain widget that
// draws a placeholder (a film symbol and its name) like every other object, and gets its video
// surface only while a video plays.
#include <QPointer>
#include <QWidget>

#include "objects/designobject.h"

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

namespace vrl {

class TVLNVideo : public QWidget, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(int, Color)
    VRL_LIST(CodeList) VRL_LIST(CodeCreate) VRL_LIST(CodeStay) VRL_LIST(CodeDestroy)
    VRL_LIST(CodeDbClick) VRL_MOUSE_LISTS
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER
    VRL_PROP(QString, ResFile)
    VRL_PROP_ALIAS(QString, FileName)
    VRL_PROP(QString, DVDName)
    VRL_PROP(int, Volume)
    VRL_PROP(int, Balance)
    VRL_PROP_READONLY(int, Length)
    VRL_PROP_READONLY(double, Rate)
    Q_PROPERTY(bool Active READ getActive WRITE putActive STORED false)
    VRL_PROP(vrl::vcl::TVideoMode, Mode)
    VRL_PROP(vrl::vcl::TVMRVideoMode, VMRMode)

public:
    explicit TVLNVideo(QWidget *parent = nullptr);
    ~TVLNVideo() override;

    void putResFile(const QString &path) override;
    QString getFileName() const { return m_resFile; }
    void putFileName(const QString &path) { putResFile(path); }
    QString getDVDName() const { return m_dvdName; }
    // No DVD playback here: the graph is cleared and the previous name stays.
    void putDVDName(const QString &name);
    int getVolume() const { return m_volume; }
    void putVolume(int v);
    int getBalance() const { return m_balance; }
    void putBalance(int v) { m_balance = qBound(-10000, v, 10000); }
    int getLength() const;
    double getRate() const;
    bool getActive() const { return m_active; }
    void putActive(bool v);
    vcl::TVideoMode getMode() const { return m_mode; }
    void putMode(vcl::TVideoMode mode) { m_mode = mode; }
    vcl::TVMRVideoMode getVMRMode() const { return m_vmrMode; }
    void putVMRMode(vcl::TVMRVideoMode mode) { m_vmrMode = mode; }

    // The player's linear volume for a volume of 0..10000 (hundredths of a decibel above -100 dB).
    static float linearVolume(int volume);

    Q_INVOKABLE void Play();
    Q_INVOKABLE void Pause();
    Q_INVOKABLE void Stop();
    Q_INVOKABLE void Clear();

    QMediaPlayer *player() const { return m_player; }
    // The video surface; nullptr while no video plays.
    QVideoWidget *videoSurface() const;

protected:
    void colorsChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showVideoSurface();
    void dropVideoSurface();

    QMediaPlayer *m_player;
    QAudioOutput *m_audio;   // nullptr on a system without an audio device
    QPointer<QVideoWidget> m_surface;
    QString m_dvdName;
    int m_volume = 10000, m_balance = 0;
    bool m_active = false;
    // A new video window renders through the mixing renderer.
    vcl::TVideoMode m_mode = vcl::vmVMR;
    vcl::TVMRVideoMode m_vmrMode = vcl::vmrWindowed;
};

} // namespace vrl

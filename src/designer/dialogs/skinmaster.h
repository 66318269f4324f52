#pragma once
// TSkinMaster ("Мастер скинов"): whether the built program is skinned, with which skin file
// of the program's Skins folder (ProjectSkinName), the hue offset of that skin and whether
// dialogs are skinned too. The skin files themselves cannot be drawn here: the values are
// stored and edited, and the preview tints only the dialog's own sample panel by the hue.
#include "projectfiles/projectconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <memory>

namespace vrl {

class TAnyForm;

// The dialog's own skin manager: what a skin manager needs and nothing it would draw on
// other windows.
struct SkinPreview {
    QString skinsDirectory;
    QString skinName;   // the file name up to its last "."
    int hueOffset = 0;  // degrees
    bool active = false;
};

// The skin name of a skin file name: the text up to its last "." ("" when it has none).
QString SkinNameOfFile(const QString &fileName);

class TSkinMaster : public QDialog {
    Q_OBJECT
public:
    explicit TSkinMaster(QWidget *parent = nullptr);
    ~TSkinMaster() override;

    // InfoFile UseSkin, SkinName (ProjectSkinName), HueOffset and SkinDialogs.
    void SettingsFromControls(ProjectSettings &settings) const;
    void SettingsToControls(const ProjectSettings &settings);

    const SkinPreview &preview() const { return m_preview; }

    // Handlers.
    void FormActivate();
    void CheckBox1Click();
    void ComboBox1Change();
    void sTrackBar1Change();
    void BitBtn4Click(); // "Принять"
    void BitBtn3Click(); // OK
    void BitBtn1Click(); // "Отмена"
    void sWebLabel1Click();

    QCheckBox *CheckBox1;
    QGroupBox *sGroupBox1;
    QGroupBox *GroupBox1;
    QComboBox *ComboBox1;
    QSlider *sTrackBar1;
    QCheckBox *c_SkinDialogs;
    QPushButton *BitBtn4;
    QGroupBox *sPanel1;
    QPushButton *BitBtn3, *BitBtn1;
    QLabel *sWebLabel1;

protected:
    void showEvent(QShowEvent *event) override;
    // Every close (OK, "Принять", "Отмена", Esc, the window's button) passes here.
    void done(int result) override;

private:
    QWidget *buildSamples();
    // The preview manager's state shown on the sample panel.
    void applyPreview();

    SkinPreview m_preview;
    std::unique_ptr<TAnyForm> m_anyForm;
};

inline QPointer<TSkinMaster> SkinMaster;

} // namespace vrl

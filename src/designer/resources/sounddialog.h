#pragma once
// TSound ("Звук при нажатии и наведении..."): the press and hover sounds (MusicDown,
// MusicMove) of the selected objects, each picked from the Res folder in a resource field and
// previewed on its own player. The values are kept as the objects store them: paths relative
// to the Res folder.
#include "common/anyform.h"
#include "designer/resources/soundplayer.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace vrl {

// The values being edited.
inline QString SoundDownPath, SoundMovePath;

// What PrepareSoundPreview gives the two players: the file each holds ("" none), whether its
// play and stop buttons work, and whether the hover player is closed because the press player
// holds the same file.
struct SoundPreview {
    QString downFile, moveFile;
    bool downButtons = false, moveButtons = false;
    bool moveClosed = false;
    bool operator==(const SoundPreview &) const = default;
};

// The file of a stored value: resDir + value when that exists, else the value itself when
// that exists, else none; the same file on both players plays on the press player only.
SoundPreview PlanSoundPreview(const QString &down, const QString &move, const QString &resDir);

class TSound : public QDialog {
    Q_OBJECT
public:
    explicit TSound(QWidget *parent = nullptr);
    ~TSound() override;

    // The two players and their files.
    TSoundPlayer *m1, *m2;

    // Fills the players, the buttons and the fields from two stored values or paths.
    void PrepareSoundPreview(const QString &down, const QString &move);
    // The main window's sound button: the current object's name, then the dialog modally.
    void ShowForObject();
    // Whether the field is one of the dialog's two sound fields.
    bool HoldsField(const QWidget *field) const;
    // A file brought in from outside for one of the sound fields (its resource menu's "Добавить
    // звук" or "Добавить файл"): copied into Res as the current object's own sound, under a
    // name only this dialog writes, so that it goes with the object when nothing else uses
    // it. The full path of the copy; "" when there is no object to make it for.
    QString CopyOwnSound(const QWidget *field, const QString &source);

    // Handlers.
    void FormActivate();
    void m1_ResFileSelect(const QString &path);
    void m2_ResFileSelect(const QString &path);
    void ClearClick(int player);
    void PlayClick(int player);
    void StopClick(int player);
    void OkClick();

    QLabel *l_Object;
    TKLVEditFiles *m1_ResFile, *m2_ResFile;
    QPushButton *b_Clear1, *b_Stop1, *b_Play1, *b_Clear2, *b_Stop2, *b_Play2;
    QPushButton *b_Ok, *b_Cancel;
    QCheckBox *c_ForAll;   // "Для всех выделенных": hidden, ticked, no effect

    TAnyForm &anyForm() { return *m_anyForm; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void fieldPicked(TKLVEditFiles *field, const QString &path, QString &value, bool down);

    std::unique_ptr<TAnyForm> m_anyForm;
    // The label's caption as the language left it, shown before the object's name.
    QString m_objectCaption;
};

inline QPointer<TSound> Sound;

} // namespace vrl

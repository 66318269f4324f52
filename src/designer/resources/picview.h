#pragma once
// TfmPicView ("Просмотр изображения"): the picture viewer behind the button of read-only
// picture fields. On OK the picture becomes a resource file: an identical file already in the
// Res folder is reused, otherwise the picture is copied there under a fresh RFile name.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace vrl {

class TfmPicView : public QDialog {
    Q_OBJECT
public:
    explicit TfmPicView(QWidget *parent = nullptr);

    // The picture shown; after OK, its path relative to the Res folder ("\" between elements).
    QString PicturePath;
    // The path "Копировать" kept for "Вставить".
    QString PictureClipboard;

    // Shown modally: after OK the chosen relative path ("" when cleared); nothing when cancelled.
    std::optional<QString> Pick();

    // Handlers.
    void FormActivate();
    void OpenClick();
    void SaveClick();
    void PasteClick();
    void CopyClick();
    void ClearClick();
    void OkClick();

    QLabel *Image1;
    QPushButton *b_Open, *b_Save, *b_Paste, *b_Copy, *b_Clear, *b_Cancel, *b_Ok;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The picture of a file, shown centred and scaled to fit; EInvalidGraphic or EFOpenError
    // leave the shown picture as it was.
    void loadPicture(const QString &path);
    void showPicture();

    QImage m_picture;
};

inline QPointer<TfmPicView> fmPicView;

} // namespace vrl

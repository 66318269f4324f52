#pragma once
// Td_EditButton ("Редактирование кнопки"): the three state pictures of a picture button
// (normal, hover, pressed) composed into one bitmap strip, top to bottom.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <array>

namespace vrl {

class Td_EditButton : public QDialog {
    Q_OBJECT
public:
    explicit Td_EditButton(QWidget *parent = nullptr);

    enum State { Normal, Hover, Pressed };

    // The strip the last OK built: as high as the three pictures together, as wide as the
    // pressed one.
    QImage ButtonBitmap;

    // The picture of a state ("Загрузить" of its column).
    void setStatePicture(State state, const QImage &picture);
    QImage statePicture(State state) const { return m_pictures[state]; }

    // Handlers.
    void LoadClick(State state);
    // "Открыть": one picture cut into the three states as a picture button cuts its strip.
    void OpenClick();
    void OpenPicture(const QImage &strip);
    // Without a pressed picture nothing is built and the dialog says so.
    void OkClick();

    std::array<QLabel *, 3> Images{};
    std::array<QPushButton *, 3> b_Load{};
    QPushButton *b_Open, *b_Cancel, *b_Ok;

private:
    std::array<QImage, 3> m_pictures;
};

// The text shown when OK finds no pressed picture.
inline constexpr char kMissingPressedPicture[] = "Не загружена картинка для нажатия: загрузите ее в столбце \"Нажатие\".";

inline QPointer<Td_EditButton> d_EditButton;

} // namespace vrl

#pragma once
// A number edit with arrows whose typed number stops at its bounds: 150 typed into a field of
// 0..100 gives 100, as the number fields with WholeNumberValidator do, where the plain spin box
// drops the key that went too far and keeps 15.
#include <QSpinBox>

namespace vrl {

class BoundedSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    QValidator::State validate(QString &input, int &pos) const override;
};

} // namespace vrl

#pragma once
// The validator of the number fields: they take only what they can apply, a whole number as
// the class library reads one (leading blanks, a sign, "$" hexadecimal) within a range. A key
// that would make anything else is refused as it is typed, so a field never shows a value
// that was not applied.
#include <QValidator>

#include <cstdint>
#include <limits>

namespace vrl {

class WholeNumberValidator : public QValidator {
    Q_OBJECT
public:
    explicit WholeNumberValidator(QObject *parent = nullptr, int32_t min = std::numeric_limits<int32_t>::min(),
                                  int32_t max = std::numeric_limits<int32_t>::max());

    // Acceptable: a number within the range. Intermediate: empty, or the start of one (blanks,
    // a sign, "$", or digits that more digits can bring into the range). Invalid: the rest.
    State validate(QString &input, int &pos) const override;

private:
    int32_t m_min, m_max;
};

} // namespace vrl

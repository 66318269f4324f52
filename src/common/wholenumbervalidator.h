#pragma once
// The validator of the number fields: they take only what they can apply, a whole number as
// the class library reads one (leading blanks, a sign, "$" hexadecimal) within a range. A key
// that would make anything else is refused as it is typed, so a field never shows a value
// that was not applied; a number typed beyond the range (99999 into 0..255) becomes the bound
// it passed, so the field holds the nearest value it can take, not the digits before the key
// that went too far.
#include <QValidator>

#include <cstdint>
#include <limits>
#include <optional>

namespace vrl {

// The bound a typed whole number stops at: the maximum for a number above it (a decimal one too
// long for 32 bits included), the minimum for a negative number below it. nullopt for a number
// within the range, one that further digits may still bring into it, and any other text.
std::optional<int32_t> BoundOfTypedNumber(const QString &text, int32_t min, int32_t max);

class WholeNumberValidator : public QValidator {
    Q_OBJECT
public:
    explicit WholeNumberValidator(QObject *parent = nullptr, int32_t min = std::numeric_limits<int32_t>::min(),
                                  int32_t max = std::numeric_limits<int32_t>::max());

    // Acceptable: a number within the range, or one beyond it, which becomes the bound.
    // Intermediate: empty, or the start of one (blanks, a sign, "$", or digits that more
    // digits can bring into the range). Invalid: the rest.
    State validate(QString &input, int &pos) const override;

private:
    int32_t m_min, m_max;
};

} // namespace vrl

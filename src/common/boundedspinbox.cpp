/*
 * Overrides QSpinBox's validation so that a typed number beyond the range is replaced by the bound
 * it passed, instead of being refused.
 */
#include "common/boundedspinbox.h"

#include "common/wholenumbervalidator.h"

namespace vrl {

QValidator::State BoundedSpinBox::validate(QString &input, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    // Only text the base rejects, in a box without prefix or suffix, is clamped; every other
    // answer is returned as the base gave it.
    if (state != QValidator::Invalid || !prefix().isEmpty() || !suffix().isEmpty())
        return state;
    if (const std::optional<int32_t> bound = BoundOfTypedNumber(input, minimum(), maximum())) {
        input = QString::number(*bound);
        // The caret goes to the end of the replaced text, e.g. after "100" when 150 was typed into
        // 0..100.
        pos = int(input.size());
        return QValidator::Acceptable;
    }
    return state;
}

} // namespace vrl

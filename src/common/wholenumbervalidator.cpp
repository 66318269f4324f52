#include "common/wholenumbervalidator.h"

#include "text/numbers.h"

namespace vrl {

WholeNumberValidator::WholeNumberValidator(QObject *parent, int32_t min, int32_t max)
    : QValidator(parent), m_min(min), m_max(max)
{
}

QValidator::State WholeNumberValidator::validate(QString &input, int &) const
{
    if (const std::optional<int32_t> value = tryStrToInt(input)) {
        if (*value >= m_min && *value <= m_max)
            return Acceptable;
        // Below a positive minimum, further digits may still reach the range.
        return *value >= 0 && *value < m_min ? Intermediate : Invalid;
    }
    // What is not a number yet may be the start of one: blanks, a sign and a "$".
    qsizetype i = 0;
    while (i < input.size() && input.at(i) == u' ')
        ++i;
    if (i < input.size() && (input.at(i) == u'-' || input.at(i) == u'+')) {
        if (input.at(i) == u'-' && m_min >= 0)
            return Invalid;
        ++i;
    }
    if (i < input.size() && input.at(i) == u'$')
        ++i;
    return i == input.size() ? Intermediate : Invalid;
}

} // namespace vrl

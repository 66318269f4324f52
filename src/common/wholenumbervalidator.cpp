#include "common/wholenumbervalidator.h"

#include "text/numbers.h"

namespace vrl {

namespace {

// Blanks, an optional sign and decimal digits: a number that only its size keeps from being
// read. Negative when it has a minus.
std::optional<bool> tooLongDecimal(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    if (i == text.size())
        return std::nullopt;
    for (; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    return negative;
}

} // namespace

std::optional<int32_t> BoundOfTypedNumber(const QString &text, int32_t min, int32_t max)
{
    if (const std::optional<int32_t> value = tryStrToInt(text)) {
        // More digits only take a number further from zero.
        if (*value > max && *value >= 0 && max >= 0)
            return max;
        if (*value < min && *value <= 0 && min <= 0)
            return min;
        return std::nullopt;
    }
    if (const std::optional<bool> negative = tooLongDecimal(text))
        return *negative ? (min <= 0 ? std::optional<int32_t>(min) : std::nullopt)
                         : (max >= 0 ? std::optional<int32_t>(max) : std::nullopt);
    return std::nullopt;
}

WholeNumberValidator::WholeNumberValidator(QObject *parent, int32_t min, int32_t max)
    : QValidator(parent), m_min(min), m_max(max)
{
}

QValidator::State WholeNumberValidator::validate(QString &input, int &pos) const
{
    if (const std::optional<int32_t> bound = BoundOfTypedNumber(input, m_min, m_max)) {
        input = QString::number(*bound);
        pos = int(input.size());
        return Acceptable;
    }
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

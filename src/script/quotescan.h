#pragma once
// Walks a text character by character and tells whether each one stands outside quotes.
#include <QChar>

namespace vrl::script {

class QuoteScan {
public:
    // The double and single quote always quote; the back quote only when asked.
    explicit QuoteScan(bool backQuote = true) : m_backQuote(backQuote) {}

    // Feeds the next character: true when it stands outside quotes and is no quote itself.
    bool outside(QChar c)
    {
        if (!m_quote.isNull()) {
            if (c == m_quote)
                m_quote = QChar();
            return false;
        }
        if (c == u'"' || c == u'\'' || (m_backQuote && c == u'`')) {
            m_quote = c;
            return false;
        }
        return true;
    }

private:
    bool m_backQuote;
    QChar m_quote;
};

} // namespace vrl::script

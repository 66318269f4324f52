#pragma once
// The completion pop-up of the code editor (CP). It watches the editor's keys: "." starts a
// 250 ms timer and Ctrl+Space opens it at once, on the word before the cursor. While open it
// shows the entries whose insert text begins with what has been typed since (any case); Tab
// or Enter, a double click, or one of the end-of-token characters "()[]. " typed puts the
// chosen entry in place of the typed text. The editor keeps the keyboard throughout.
#include "scripteditors/completionlist.h"

#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTimer>

#include <functional>

class QPlainTextEdit;

namespace vrl {

// Draws an entry's display text with its markup.
class CompletionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class CompletionPopup : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kItemHeight = 20;
    static constexpr int kVisibleRows = 8;
    static constexpr int kTimerInterval = 250;
    // The item role that holds the display text.
    static constexpr int DisplayRole = Qt::UserRole + 1;

    // Shown inside the editor's window, over the text.
    explicit CompletionPopup(QPlainTextEdit *editor);

    // Called with the word when the pop-up is about to open; false cancels it. The handler
    // sets the entries with setEntries.
    std::function<bool(const QString &word)> onExecute;

    void setEntries(const QList<CompletionItem> &entries) { m_entries = entries; }
    const QList<CompletionItem> &entries() const { return m_entries; }

    // Opens at the cursor (what Ctrl+Space and the timer do).
    void execute();
    // The chosen entry in place of the typed text, then closed.
    void complete();
    void cancel();
    bool isOpen() const { return isVisible(); }
    // Insert texts of the entries shown, in order.
    QStringList shownInserts() const;

    QTimer *timer() { return &m_timer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool openKey(QKeyEvent *key);
    void refilter();
    void place();
    // The text typed since the pop-up opened; false when the cursor left that stretch.
    bool typedText(QString &text) const;

    QPlainTextEdit *m_editor;
    QList<CompletionItem> m_entries;
    QTimer m_timer;
    int m_start = 0;   // document position where the typed text begins
};

} // namespace vrl

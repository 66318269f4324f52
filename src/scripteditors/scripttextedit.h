#pragma once
// The text control of the code editor (SynEdit1): a plain-text editor in a fixed-pitch font
// with line numbers in a gradient gutter at its left. Ctrl+F1 is its context-help key (the
// user's guide), so F1 is left to the window.
#include <QPlainTextEdit>
#include <QStringList>

namespace vrl {

class ScriptTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ScriptTextEdit(QWidget *parent = nullptr);

    // The text as a string list (an empty text is one empty line) and back.
    QStringList lines() const;
    void setLines(const QStringList &lines);

    // The gutter: its width follows the number of digits of the last line number.
    QWidget *gutter() const { return m_gutter; }
    int gutterWidth() const;
    static constexpr int kGutterMinWidth = 10;
    static constexpr int kGutterRightOffset = 3;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class LineNumberGutter;
    void paintGutter(QPaintEvent *event);
    void updateGutter(const QRect &rect, int dy);

    QWidget *m_gutter;
};

} // namespace vrl

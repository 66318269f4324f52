#pragma once
// TKLVTextDialog: runs the text editor (TKLVTextDialogFrm). Text is the field form of the
// text (line breaks as "{#13}"), TextNormal the text with its real line breaks.
#include <QObject>
#include <QString>

#include <memory>

namespace vrl {

class TKLVTextDialogFrm;

class TKLVTextDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ getText WRITE putText)
    Q_PROPERTY(QString TextNormal READ getTextNormal WRITE putTextNormal)

public:
    explicit TKLVTextDialog(QObject *parent = nullptr);
    ~TKLVTextDialog() override;

    // Set: "{#13}{#10}", "{#13}" and "{#10}" each become a line of the editor. Get: the
    // editor's text with every CR LF written as "{#13}".
    QString getText() const;
    void putText(const QString &text);
    // The editor's text as it is (CR LF line breaks after OK).
    QString getTextNormal() const;
    void putTextNormal(const QString &text);

    // Shows the editor modally. False exactly when the text afterwards is the cancel value
    // "@@@#$-1" (so that text confirmed with OK counts as a cancel too).
    bool Execute();

    // The editor window, made at its first use.
    TKLVTextDialogFrm *form() const;

private:
    mutable std::unique_ptr<TKLVTextDialogFrm> m_form;
};

} // namespace vrl

/*
 * A modal rich-text editing dialog: a tool row of style toggles, alignment buttons, a bullet
 * toggle, a colour button and font-family and size boxes sits above a QTextEdit, with Open, Apply,
 * OK and Cancel below. Each formatting action builds a partial QTextCharFormat and hands it to
 * mergeFormat, which applies it both to the selection and to the typing format.
 * ShowSelectionFormat works the other way, copying the format at the cursor back into the tool row
 * whenever the cursor moves or the mouse moves over the text. Loading chooses between RTF and
 * Windows-1251 plain text from the file's bytes, and each save writes one form in a single atomic
 * write. The font list is refilled every time the dialog is shown.
 */
#include "designer/resources/richeditor.h"

#include "common/klvcolordialog.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "platform/colors.h"
#include "platform/files.h"
#include "platform/rtf.h"
#include "text/cp1251.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QCursor>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTextBlock>
#include <QTextList>
#include <QVBoxLayout>

namespace vrl {

namespace {

// The sizes offered in the editable size box, in points and ascending; SizeChosen also accepts any
// other positive integer typed into the box.
constexpr const char *kSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18", "20", "22",
                                  "24", "28", "32", "40", "46", "56", "72", "88", "96"};

// Builds one auto-raised tool button whose object name is set through named. The minimum width of
// 26 keeps one-letter captions, such as the style letters, from shrinking to a sliver.
QToolButton *toolButton(const char *name, const QString &text, const QString &hint, QWidget *parent, bool checkable)
{
    auto *b = named<QToolButton>(name, parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setMinimumWidth(26);
    return b;
}

// Four lines of text set left, centred or right, drawn so that no font has to know a glyph.
QIcon alignmentIcon(Qt::Alignment alignment)
{
    // A 16x16 transparent pixmap holds four strokes 3 pixels apart (y = 3, 6, 9, 12), with widths
    // 12, 8, 12 and 6.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(0x37, 0x47, 0x4F), 1.4));
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        // Left-aligned strokes start at x = 2, and right-aligned strokes end at 14, so a stroke of
        // width 8 starts at 6. Any other value, AlignHCenter included, is centred: (16 - 8) / 2 =
        // 4.
        const int left = alignment == Qt::AlignLeft ? 2 : alignment == Qt::AlignRight ? 14 - w : (16 - w) / 2;
        const int y = 3 + i * 3;
        p.drawLine(left, y, left + w, y);
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace

// Builds the tool row, the editor and the button row, then wires the signals. The colour dialog is
// a child of this dialog and is reused for every colour pick.
TRichEditor::TRichEditor(QWidget *parent) : QDialog(parent), m_colorDialog(new TKLVColorDialog(this))
{
    setObjectName(QStringLiteral("RichEditor"));
    setWindowTitle(QStringLiteral("VLN RichEditor 1.2"));
    resize(560, 400);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    // The style toggles are checkable, so their checked state is both the command and what
    // ShowSelectionFormat displays. Each button's own font then shows the style it applies.
    b_Italic = toolButton("b_Italic", QStringLiteral("К"), QStringLiteral("Курсив"), bar, true);
    b_Bold = toolButton("b_Bold", QStringLiteral("Ж"), QStringLiteral("Жирный"), bar, true);
    b_StrikeOut = toolButton("b_StrikeOut", QStringLiteral("З"), QStringLiteral("Зачеркнутый"), bar, true);
    b_Underline = toolButton("b_Underline", QStringLiteral("Ч"), QStringLiteral("Подчеркнутый"), bar, true);
    QFont f = b_Italic->font();
    f.setItalic(true);
    b_Italic->setFont(f);
    f = b_Bold->font();
    f.setBold(true);
    b_Bold->setFont(f);
    f = b_StrikeOut->font();
    f.setStrikeOut(true);
    b_StrikeOut->setFont(f);
    f = b_Underline->font();
    f.setUnderline(true);
    b_Underline->setFont(f);
    b_Left = toolButton("b_Left", QStringLiteral("Влево"), QStringLiteral("По левому краю"), bar, false);
    b_Center = toolButton("b_Center", QStringLiteral("По центру"), QStringLiteral("По центру"), bar, false);
    b_Right = toolButton("b_Right", QStringLiteral("Вправо"), QStringLiteral("По правому краю"), bar, false);
    // The alignment buttons show only the drawn icon; their text stays set but is not displayed,
    // and the tooltip still names the action.
    for (const auto &[button, alignment] : {std::pair{b_Left, Qt::AlignLeft}, std::pair{b_Center, Qt::AlignHCenter},
                                            std::pair{b_Right, Qt::AlignRight}}) {
        button->setIcon(alignmentIcon(alignment));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    b_Bullets = toolButton("b_Bullets", QStringLiteral("•"), QStringLiteral("Маркеры"), bar, true);
    b_Color = toolButton("b_Color", QStringLiteral("Цвет"), QStringLiteral("Цвет текста"), bar, false);
    ComboBox1 = named<QComboBox>("ComboBox1", bar);
    ComboBox1->setMaxVisibleItems(30);
    ComboBox1->setMinimumWidth(170);
    ComboBox2 = named<QComboBox>("ComboBox2", bar);
    ComboBox2->setEditable(true);
    for (const char *size : kSizes)
        ComboBox2->addItem(QLatin1String(size));
    // The box starts at 8, the smallest listed size, until ShowSelectionFormat replaces it with
    // the size at the cursor.
    ComboBox2->setEditText(QStringLiteral("8"));
    ComboBox2->setMinimumWidth(56);
    for (QWidget *w : std::initializer_list<QWidget *>{b_Italic, b_Bold, b_StrikeOut, b_Underline, b_Left, b_Center,
                                                        b_Right, b_Bullets, b_Color, ComboBox1, ComboBox2})
        row->addWidget(w);
    row->addStretch(1);

    RichEdit1 = named<QTextEdit>("RichEdit1", this);
    RichEdit1->setAcceptRichText(false);   // pasted text keeps the editor's own formats
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no wrapping and both scroll bars always shown, each paragraph stays on one line however
    // long it is.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // Mouse tracking makes the viewport send MouseMove events even when no button is pressed, so
    // the event filter can refresh the tool row as the pointer passes over the text.
    RichEdit1->viewport()->setMouseTracking(true);
    RichEdit1->viewport()->installEventFilter(this);

    b_Open = named<QPushButton>("b_Open", QStringLiteral("Открыть"), this);
    b_Apply = named<QPushButton>("b_Apply", QStringLiteral("Применить"), this);
    b_Ok = named<QPushButton>("b_Ok", QStringLiteral("OK"), this);
    b_Cancel = named<QPushButton>("b_Cancel", QStringLiteral("Отмена"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b_Open);
    buttons->addStretch(1);
    buttons->addWidget(b_Apply);
    buttons->addWidget(b_Ok);
    buttons->addWidget(b_Cancel);

    auto *column = new QVBoxLayout(this);
    column->addWidget(bar);
    column->addWidget(RichEdit1, 1);
    column->addLayout(buttons);

    for (QToolButton *toggle : {b_Italic, b_Bold, b_StrikeOut, b_Underline})
        connect(toggle, &QToolButton::clicked, this, [this, toggle] { ToggleStyle(toggle); });
    connect(b_Left, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignLeft); });
    connect(b_Center, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignHCenter); });
    connect(b_Right, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignRight); });
    connect(b_Bullets, &QToolButton::clicked, this, &TRichEditor::toggleBullets);
    connect(b_Color, &QToolButton::clicked, this, &TRichEditor::ColorButtonClick);
    // textActivated fires on a user's choice but not on the programmatic index changes made in
    // FormActivate and ShowSelectionFormat.
    connect(ComboBox1, &QComboBox::textActivated, this, &TRichEditor::FontChosen);
    connect(ComboBox2, &QComboBox::textActivated, this, &TRichEditor::SizeChosen);
    // Pressing Enter in the size box's line edit also applies the typed text.
    connect(ComboBox2->lineEdit(), &QLineEdit::returnPressed, this, [this] { SizeChosen(ComboBox2->currentText()); });
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, &TRichEditor::ShowSelectionFormat);
    connect(b_Open, &QPushButton::clicked, this, &TRichEditor::OpenClick);
    connect(b_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TRichEditor::~TRichEditor() = default;

void TRichEditor::LoadFromFile(const QString &path)
{
    const QByteArray bytes = readFileBytes(path);
    // The check looks at the file's content, not its extension.
    if (rtf::isRtf(bytes)) {
        rtf::toTextDocument(rtf::read(bytes), *RichEdit1->document());
    } else {
        // Plain text is decoded from Windows-1251, split into lines and rejoined with '\n', so the
        // file's line ends become the editor's paragraph breaks.
        RichEdit1->setPlainText(splitLines(fromCp1251(bytes)).join(u'\n'));
    }
    // Moves the cursor to the start so the view opens at the top of the loaded text.
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TRichEditor::SaveRichText(const QString &path) const
{
    // The document is converted to the RTF model, serialised, and written in one atomic write.
    writeFileAtomically(path, rtf::write(rtf::fromTextDocument(*RichEdit1->document())));
}

void TRichEditor::SavePlainText(const QString &path) const
{
    const QString text = RichEdit1->toPlainText();
    // An empty editor produces an empty file. Otherwise the '\n'-separated paragraphs are rejoined
    // by joinLines and encoded to Windows-1251.
    writeFileAtomically(path, text.isEmpty() ? QByteArray() : toCp1251(joinLines(text.split(u'\n'))));
}

void TRichEditor::showEvent(QShowEvent *event)
{
    // Runs after the base class's show handling, so the font list is refilled and focus is reset
    // on every showing, not only the first.
    QDialog::showEvent(event);
    FormActivate();
}

void TRichEditor::FormActivate()
{
    // The chosen family is remembered across the refill, and signals stay blocked so that clearing
    // the list applies no font. findText gives -1, an empty selection, when that family is no
    // longer installed.
    const QString current = ComboBox1->currentText();
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(QFontDatabase::families());
    ComboBox1->setCurrentIndex(ComboBox1->findText(current));
    RichEdit1->setFocus();
}

bool TRichEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RichEdit1->viewport() && event->type() == QEvent::MouseMove)
        ShowSelectionFormat();
    return QDialog::eventFilter(watched, event);
}

void TRichEditor::ShowSelectionFormat()
{
    const QTextCharFormat format = RichEdit1->currentCharFormat();
    // Only the first family is shown; when there is none, the font box is left without a
    // selection.
    const QString family = format.fontFamilies().toStringList().value(0);
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(family.isEmpty() ? -1 : ComboBox1->findText(family));
    }
    // A format with no explicit size reports 0, so the editor's own font size is used instead. For
    // example, 10.5 pt is shown as 11 after qRound.
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : RichEdit1->font().pointSizeF();
    ComboBox2->setEditText(QString::number(qRound(size)));
    // setChecked emits toggled but not clicked, and only clicked is connected, so refreshing the
    // buttons applies no formatting.
    b_Italic->setChecked(format.fontItalic());
    // Any weight from Bold upward counts as bold, so Black text also checks the button.
    b_Bold->setChecked(format.fontWeight() >= QFont::Bold);
    b_StrikeOut->setChecked(format.fontStrikeOut());
    b_Underline->setChecked(format.fontUnderline());
    b_Bullets->setChecked(RichEdit1->textCursor().currentList() != nullptr);
}

// Merging into the cursor changes the selected text. Merging into the current char format as well
// means text typed next picks up the change when nothing is selected. Only the properties set in
// format change; all others are kept.
void TRichEditor::mergeFormat(const QTextCharFormat &format)
{
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.mergeCharFormat(format);
    RichEdit1->mergeCurrentCharFormat(format);
}

void TRichEditor::ToggleStyle(QToolButton *toggle)
{
    // The button has already flipped its checked state by the time clicked arrives, so isChecked
    // is the state to apply. The final else covers b_Underline and any other button passed in.
    const bool on = toggle->isChecked();
    QTextCharFormat format;
    if (toggle == b_Italic)
        format.setFontItalic(on);
    else if (toggle == b_Bold)
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (toggle == b_StrikeOut)
        format.setFontStrikeOut(on);
    else
        format.setFontUnderline(on);
    mergeFormat(format);
}

void TRichEditor::ColorButtonClick()
{
    // A format with no foreground brush counts as black, so the colour dialog never opens on an
    // invalid colour.
    const QBrush brush = RichEdit1->currentCharFormat().foreground();
    m_colorDialog->putColor(brush.style() == Qt::NoBrush ? clBlack : fromQColor(brush.color()));
    const QPoint at = QCursor::pos();
    // The colour dialog opens at the mouse pointer; a cancelled pick changes nothing.
    if (!m_colorDialog->Execute(at.x(), at.y()))
        return;
    QTextCharFormat format;
    format.setForeground(toQColor(m_colorDialog->getColor()));
    mergeFormat(format);
}

void TRichEditor::FontChosen(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    mergeFormat(format);
    // Focus goes back to the text so typing continues in the new family.
    RichEdit1->setFocus();
}

void TRichEditor::SizeChosen(const QString &text)
{
    // Text that is not an integer gives 10, so "abc" sets 10 pt. Zero or negative sizes are
    // ignored, though focus still returns to the text.
    const int size = strToIntDef(text, 10);
    if (size > 0) {
        QTextCharFormat format;
        format.setFontPointSize(size);
        mergeFormat(format);
    }
    RichEdit1->setFocus();
}

void TRichEditor::setAlignment(Qt::Alignment alignment)
{
    // Applies to every paragraph the selection touches, or to the cursor's paragraph when there is
    // no selection.
    RichEdit1->setAlignment(alignment);
}

void TRichEditor::toggleBullets()
{
    QTextCursor cursor = RichEdit1->textCursor();
    // When the cursor's paragraph is in a list, each paragraph from the selection's start to its
    // end that belongs to that same list leaves it; paragraphs of other lists are left alone.
    // Otherwise a disc-bulleted list is created over the selection.
    if (QTextList *list = cursor.currentList()) {
        // The paragraphs leave the list; the indent the list gave them goes too.
        for (QTextBlock block = RichEdit1->document()->findBlock(cursor.selectionStart());
             block.isValid() && block.position() <= cursor.selectionEnd(); block = block.next()) {
            if (block.textList() == list) {
                list->remove(block);
                QTextBlockFormat format = block.blockFormat();
                format.setIndent(0);
                QTextCursor(block).setBlockFormat(format);
            }
        }
    } else {
        cursor.createList(QTextListFormat::ListDisc);
    }
    // Re-reads the cursor so b_Bullets matches whether a list is present, whatever state the click
    // left it in.
    ShowSelectionFormat();
}

void TRichEditor::OpenClick()
{
    // The "All formats (*)" filter shows every file, because LoadFromFile decides the format from
    // the content. A cancelled dialog returns an empty name and the text is kept.
    const QString file = fileDialog(this, FileDialogKind::Open, QStringLiteral("OpenDialog1"), QStringLiteral("Открыть"),
                                    QString(), QStringLiteral("All formats (*)"));
    if (!file.isEmpty())
        LoadFromFile(file);
}

} // namespace vrl

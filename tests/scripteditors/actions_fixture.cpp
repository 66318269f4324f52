/*
 * Support code for the action-dialog tests: it builds a TTActionForm from a list of control specs,
 * drives those controls with simulated keys and clicks, and paints a dialog with a caption strip
 * into a PNG. ActionDialogTest saves the global run state (program and project folders, language,
 * quoting and action-editor options) in SetUp and points it at a temporary folder. TearDown puts
 * the saved values back and clears the modal hook. Its file helpers resolve relative paths inside
 * that folder. open() assigns the command text before showing the dialog and calling
 * FormActivate().
 */
#include "actions_fixture.h"

#include "common/runstate.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

namespace vrl::test {

// Controls are stacked in spec order inside GroupBox1, 26 pixels apart from y=20. With three
// controls top ends at 98, so the group is 102 high and the dialog 408×158. An unknown kind falls
// through to a QLineEdit.
std::unique_ptr<TTActionForm> composeDialog(const QString &formName, std::initializer_list<ControlSpec> controls)
{
    auto dialog = std::make_unique<TTActionForm>(formName);
    auto *group = dialog->addComponent(new QGroupBox(dialog.get()), QStringLiteral("GroupBox1"));
    int top = 20;
    for (const ControlSpec &c : controls) {
        const QString kind = QLatin1String(c.kind);
        const QString name = QLatin1String(c.name);
        // Empty segments are dropped, so the default empty items string gives no entries and
        // "a||b" gives two.
        const QStringList items = QString::fromUtf8(c.items).split(u'|', Qt::SkipEmptyParts);
        QWidget *w = nullptr;
        if (kind == QLatin1String("field")) {
            auto *field = new TKLVEditBtn(group);
            field->putCaption(QStringLiteral("..."));
            w = field;
        } else if (kind == QLatin1String("list") || kind == QLatin1String("combo")) {
            auto *combo = new QComboBox(group);
            // Both "list" and "combo" become a QComboBox, and only "combo" is editable; setAsUser
            // relies on this to choose between typing and picking by text.
            combo->setEditable(kind == QLatin1String("combo"));
            combo->addItems(items);
            w = combo;
        } else if (kind == QLatin1String("listbox")) {
            auto *list = new QListWidget(group);
            list->addItems(items);
            w = list;
        } else if (kind == QLatin1String("memo")) {
            w = new QPlainTextEdit(group);
        } else if (kind == QLatin1String("check")) {
            w = new QCheckBox(group);
        } else {
            w = new QLineEdit(group);
        }
        dialog->addComponent(w, name);
        w->setGeometry(10, top, 300, 22);
        top += 26;
    }
    group->setGeometry(8, 8, 392, top + 4);
    dialog->setFixedSize(408, top + 60);
    return dialog;
}

// The input path is chosen by the control's actual class, tested in this order: the field's inner
// edit, line edit, combo box, list widget, check box, then plain text edit. A widget of any other
// class is left unchanged.
void setAsUser(QWidget *control, const QString &value)
{
    const auto type = [](QWidget *w, const QString &text) {
        w->setFocus();
        // Ctrl+A selects everything first so the typed text replaces the old contents. An empty
        // value also needs Delete, because typing nothing would leave the selected text in place.
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(w, Qt::Key_Delete);
        // Each "\n" becomes a Return press between the pieces, so "a\nb" is sent as a, Return, b.
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClicks(w, lines[i]);
        }
    };
    if (auto *field = qobject_cast<TKLVEditBtn *>(control)) {
        type(field->edit(), value);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        type(edit, value);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // A non-editable combo is set by exact text lookup; a value that is not in the list makes
        // findText return -1, which leaves no current item.
        if (combo->isEditable())
            type(combo->lineEdit(), value);
        else
            combo->setCurrentIndex(combo->findText(value));
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        const QList<QListWidgetItem *> items = list->findItems(value, Qt::MatchExactly);
        // An ASSERT inside a void helper only returns from setAsUser, not from the calling test,
        // though the failure is still recorded with the missing value.
        ASSERT_FALSE(items.isEmpty()) << value.toStdString();
        // The click lands on the viewport at the centre of the item's rectangle, so the item is
        // selected through mouse handling as a user would select it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(items.first()).center());
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        // Only the exact text "TRUE" means checked. The box is clicked only when its state
        // differs, near its left edge at mid height.
        if (check->isChecked() != (value == QLatin1String("TRUE")))
            QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(6, check->height() / 2));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        type(memo, value);
    }
}

// The image is 24 pixels taller than the window because the title strip is painted above the
// window's own rendering. The image is both saved and returned.
QImage saveDialogScreenshot(QWidget &window, const QString &name)
{
    constexpr int caption = 24;
    QImage image(window.width(), window.height() + caption, QImage::Format_ARGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter p(&image);
    p.fillRect(QRect(0, 0, window.width(), caption), QColor(0x3A, 0x5F, 0x9F));
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, window.width() - 16, caption), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    window.render(&p, QPoint(0, caption), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    p.end();
    // The folder is created on each call, and an existing PNG with the same name is overwritten.
    const QString folder = QStringLiteral(VRL_BUILD_DIR "/screenshots/actions");
    QDir().mkpath(folder);
    image.save(folder + u'/' + name + QStringLiteral(".png"));
    return image;
}

// Each global is saved before it is replaced so TearDown can restore it. If the temporary folder
// could not be made, the fatal assertion makes gtest skip the test body.
void ActionDialogTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    m_programDir = ProgramDir;
    m_projectDir = ProjectDir;
    m_language = LanguageName;
    m_magicQuotes = MagicQuotes;
    m_options = ActionEditorOptions;
    // ProgramDir keeps a trailing slash, and ProjectDir is appended to it, giving <temp>/Project/.
    ProgramDir = dir.path() + u'/';
    ProjectDir = ProgramDir + QStringLiteral("Project/");
    LanguageName = QStringLiteral("Russian (RU)");
    MagicQuotes = true;
    ActionEditorOptions = {};
    SessionLog.clear();
    caughtErrors().clear();
}

void ActionDialogTest::TearDown()
{
    ProgramDir = m_programDir;
    ProjectDir = m_projectDir;
    LanguageName = m_language;
    MagicQuotes = m_magicQuotes;
    ActionEditorOptions = m_options;
    // Clearing the hook stops a dialog answerer set by one test from acting in the next.
    modalHook = nullptr;
}

QString ActionDialogTest::path(const QString &relative) const
{
    return dir.filePath(relative);
}

void ActionDialogTest::writeFile(const QString &relative, const QByteArray &bytes)
{
    // Missing parent folders are created first; the file is then truncated and closed when f goes
    // out of scope.
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile f(path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ActionDialogTest::read(const QString &relative) const
{
    QFile f(path(relative));
    // A missing or unreadable file gives an empty array, the same result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ActionDialogTest::exists(const QString &relative) const
{
    return QFileInfo::exists(path(relative));
}

void ActionDialogTest::open(TTActionForm &dialog, const QString &line)
{
    dialog.CommandText = line;
    dialog.show();
    dialog.FormActivate();
}

} // namespace vrl::test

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
#include <QPlainTextEdit>
#include <QTest>

namespace vrl::test {

namespace {

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const EAbort &) {
        } catch (const Exception &e) {
            caughtErrors() << e.message();
        }
        return false;
    }
};

} // namespace

QStringList &caughtErrors()
{
    static QStringList errors;
    return errors;
}

void ensureGuardedApplication()
{
    static int argc = 1;
    static char name[] = "scripteditors_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new GuardedApplication(argc, argv);
}

std::unique_ptr<TTActionForm> composeDialog(const QString &formName, std::initializer_list<ControlSpec> controls)
{
    auto dialog = std::make_unique<TTActionForm>(formName);
    auto *group = dialog->addComponent(new QGroupBox(dialog.get()), QStringLiteral("GroupBox1"));
    int top = 20;
    for (const ControlSpec &c : controls) {
        const QString kind = QLatin1String(c.kind);
        const QString name = QLatin1String(c.name);
        const QStringList items = QString::fromUtf8(c.items).split(u'|', Qt::SkipEmptyParts);
        QWidget *w = nullptr;
        if (kind == QLatin1String("field")) {
            auto *field = new TKLVEditBtn(group);
            field->putCaption(QStringLiteral("..."));
            w = field;
        } else if (kind == QLatin1String("list") || kind == QLatin1String("combo")) {
            auto *combo = new QComboBox(group);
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

void ActionDialogTest::SetUp()
{
    ensureGuardedApplication();
    ASSERT_TRUE(dir.isValid());
    m_programDir = ProgramDir;
    m_projectDir = ProjectDir;
    m_language = LanguageName;
    m_magicQuotes = MagicQuotes;
    m_options = ActionEditorOptions;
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
    modalHook = nullptr;
}

QString ActionDialogTest::path(const QString &relative) const
{
    return dir.filePath(relative);
}

void ActionDialogTest::writeFile(const QString &relative, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile f(path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ActionDialogTest::read(const QString &relative) const
{
    QFile f(path(relative));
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

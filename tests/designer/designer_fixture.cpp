/*
 * Prepares the designer tests: one QApplication on the offscreen platform unless another is
 * chosen, and a listener that snapshots the designer's process-wide stores and hooks before the
 * first test and restores them before each test's set-up. showWindow, WindowMouse and the
 * screenshot functions drive and record real windows, sending mouse events through a window's
 * QWindow so Qt routes them to the child under the point. answerRealMessageBox lets a real
 * QMessageBox appear and answers it.
 */
#include "designer_fixture.h"

#include "builder/buildglobals.h"
#include "builder/envfolders.h"
#include "builder/prebuild.h"
#include "common/anyform.h"
#include "common/editorservices.h"
#include "common/modalhook.h"
#include "common/resourcetree.h"
#include "common/runstate.h"
#include "designer/designerservices.h"
#include "designer/dialogs/errordialog.h"
#include "designer/dialogs/objecttree.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/resources/droppedfiles.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourcecommands.h"
#include "designer/resources/sounddialog.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/objclipboard.h"
#include "platform/desktop.h"
#include "projectfiles/inibox.h"
#include "scripteditors/objselect.h"
#include "modals.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace vrl::test {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The variable is only set when empty, so a run can pick another platform. It must be set
        // before the QApplication is created.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "designer_tests";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

// Registered during static initialisation. gtest takes ownership of the environment.
[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Everything the designer keeps for a whole run outside its windows, as the process had it
// before the first test: each test starts from it, whatever the tests before it left (a
// copied object in the clipboard, a project folder, a form in the stores, an option set as a
// window would).
struct ProcessStores {
    // Each field copies its store when the object is built, which happens in OnTestProgramStart
    // before any test runs.
    QString programDir = ProgramDir, projectDir = ProjectDir, languageName = LanguageName;
    int uiCharSet = UICharSet;
    QString programVersion = ProgramVersion, scriptVersion = ScriptVersion, runtimeModulePath = RuntimeModulePath;
    QStringList sessionLog = SessionLog, recentProjects = RecentProjects;
    QStringList projectPlugins = ProjectPlugins;
    QString projectSkinName = ProjectSkinName;
    bool saveAsConfirmed = SaveAsConfirmed, magicQuotes = MagicQuotes;
    ActionEditorOptionsRecord actionEditorOptions = ActionEditorOptions;
    QString projectResDir = ProjectResDir;
    QStringList resourcePaths = ResourcePaths;
    QString objectPickResult = ObjectPickResult;
    int buildAttempts = BuildAttempts;
    bool buildRunning = BuildRunning, packagesAsResources = PackagesAsResources;
    int selectedObjectIndex = SelectedObjectIndex, designGridSize = DesignGridSize;
    int surfaceOwnComponentCount = SurfaceOwnComponentCount;
    QPoint surfaceMousePos = SurfaceMousePos;
    bool clipboardFromCut = ClipboardFromCut;
    QString objectTreeNodeName = ObjectTreeNodeName, openPicFileName = OpenPicFileName,
            droppedFilePath = DroppedFilePath, soundDownPath = SoundDownPath, soundMovePath = SoundMovePath;
    // The indices hold, in order, the window state, left, top, width and height.
    int resEdit[5] = {ResEditWindowState, ResEditLeft, ResEditTop, ResEditWidth, ResEditHeight};
    EnvironmentFolders environmentFolders = ProjectEnvironmentFolders();
    // The hooks that answer for the user and the outside world, and the services installed.
    MessageBoxHook messageBox = messageBoxHook;
    ModalHook modal = modalHook;
    std::function<bool(const QString &)> desktopOpen = desktopOpenHook;
    std::function<QAction *(QMenu &)> dropMenu = dropMenuHook;
    std::function<void(const QString &)> exceptionHandler = ApplicationExceptionHandler;
    std::function<void()> haltProcess = HaltProcess;
    DesignerServices *designer = designerServices;
    EditorServices *editor = editorServices;

    // Stores with a start-up value get it back. The pasted objects, the object clipboard, the
    // active resource field, both form stores and the build constants are emptied or reset instead
    // of restored.
    void restore() const
    {
        ProgramDir = programDir;
        ProjectDir = projectDir;
        LanguageName = languageName;
        UICharSet = uiCharSet;
        ProgramVersion = programVersion;
        ScriptVersion = scriptVersion;
        RuntimeModulePath = runtimeModulePath;
        SessionLog = sessionLog;
        RecentProjects = recentProjects;
        ProjectPlugins = projectPlugins;
        ProjectSkinName = projectSkinName;
        SaveAsConfirmed = saveAsConfirmed;
        MagicQuotes = magicQuotes;
        ActionEditorOptions = actionEditorOptions;
        ProjectResDir = projectResDir;
        ResourcePaths = resourcePaths;
        ObjectPickResult = objectPickResult;
        BuildAttempts = buildAttempts;
        BuildRunning = buildRunning;
        PackagesAsResources = packagesAsResources;
        SelectedObjectIndex = selectedObjectIndex;
        DesignGridSize = designGridSize;
        SurfaceOwnComponentCount = surfaceOwnComponentCount;
        SurfaceMousePos = surfaceMousePos;
        ClipboardFromCut = clipboardFromCut;
        PastedObjects.clear();
        ObjectClipboard().Clear();
        ActiveResourceField = nullptr;
        DesignFormStore().clear();
        BuildFormStore().clear();
        ResetBuildConstants();
        ObjectTreeNodeName = objectTreeNodeName;
        OpenPicFileName = openPicFileName;
        DroppedFilePath = droppedFilePath;
        SoundDownPath = soundDownPath;
        SoundMovePath = soundMovePath;
        ResEditWindowState = resEdit[0];
        ResEditLeft = resEdit[1];
        ResEditTop = resEdit[2];
        ResEditWidth = resEdit[3];
        ResEditHeight = resEdit[4];
        ProjectEnvironmentFolders() = environmentFolders;
        messageBoxHook = messageBox;
        modalHook = modal;
        desktopOpenHook = desktopOpen;
        dropMenuHook = dropMenu;
        ApplicationExceptionHandler = exceptionHandler;
        HaltProcess = haltProcess;
        designerServices = designer;
        editorServices = editor;
    }
};

// Takes the stores as the process has them before the first test and gives them back before
// every test, ahead of its fixture's set-up.
class ResetProcessStores : public ::testing::EmptyTestEventListener {
    // OnTestStart runs ahead of every fixture's SetUp, so fixtures see restored stores. The null
    // check covers a start that came without the program-start event.
    void OnTestProgramStart(const ::testing::UnitTest &) override { m_stores = std::make_unique<ProcessStores>(); }
    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (m_stores)
            m_stores->restore();
    }
    std::unique_ptr<ProcessStores> m_stores;
};

// Appended during static initialisation. The listener list owns the new listener.
[[maybe_unused]] const bool storesReset = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetProcessStores);
    return true;
}();

} // namespace

// A window not exposed in time records a failure but the test goes on. processEvents then delivers
// what showing queued.
void showWindow(QWidget *window)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << "the window " << window->objectName().toStdString()
                                                      << " was not exposed in time";
    QApplication::processEvents();
}

// Open popups are closed first, one after another until none is active. Then every button still
// held is released at the last position, so no press leaks into the next test.
WindowMouse::~WindowMouse()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (m_held & b)
            release(m_last, b);
}

// Maps a point local to widget `of` into m_window's coordinates through global coordinates.
QPoint WindowMouse::at(const QWidget *of, QPoint local) const
{
    return m_window->mapFromGlobal(of->mapToGlobal(local));
}

void WindowMouse::press(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    m_last = pos;
    m_held |= button;
    // The event goes to the window handle, so Qt routes it to whichever child lies under pos.
    QTest::mousePress(m_window->windowHandle(), button, mods, pos);
    QApplication::processEvents();
}

void WindowMouse::move(QPoint pos)
{
    m_last = pos;
    QTest::mouseMove(m_window->windowHandle(), pos);
    QApplication::processEvents();
}

void WindowMouse::release(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    m_last = pos;
    // The cast to MouseButtons makes ~ give a flag mask that clears only this button.
    m_held &= ~Qt::MouseButtons(button);
    QTest::mouseRelease(m_window->windowHandle(), button, mods, pos);
    QApplication::processEvents();
}

void WindowMouse::click(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    press(pos, button, mods);
    release(pos, button, mods);
}

void WindowMouse::drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods)
{
    press(from, Qt::LeftButton, mods);
    const QPoint d = to - from;
    // Three moves divide the path evenly: from (0,0) to (30,60) they go to (10,20), (20,40) and
    // (30,60).
    for (int step = 1; step <= 3; ++step)
        move(from + d * step / 3);
    release(to, Qt::LeftButton, mods);
}

QString saveScreenshot(QWidget *widget, const QString &fileName)
{
    // fileName may name a subfolder ("dialogs/about.png").
    return saveAreaScreenshot(widget, QStringLiteral("designer"), fileName);
}

QString saveAreaScreenshot(QWidget *widget, const QString &area, const QString &fileName)
{
    // Screenshots go to the build folder under screenshots/area. The folders are made first, and
    // the returned path is where the image was written.
    const QString path = QStringLiteral(VRL_BUILD_DIR "/screenshots/") + area + u'/' + fileName;
    QDir().mkpath(QFileInfo(path).absolutePath());
    widget->grab().save(path);
    return path;
}

void answerRealMessageBox(const std::function<void()> &open, const std::function<void(QMessageBox &)> &answer)
{
    // The message box hook is emptied only for this call, so the real QMessageBox appears for
    // answerNextModal. The previous hook comes back on return.
    const QScopedValueRollback hook(messageBoxHook, MessageBoxHook());
    answerNextModal<QMessageBox>("the message box", open, answer);
}

} // namespace vrl::test

/*
 * Edits the press and hover sounds of the selected surface object. PlanSoundPreview resolves the
 * stored values to files, and PrepareSoundPreview pushes that plan into the two TSoundPlayer
 * objects, the play and stop buttons and the two file fields. Every change of a value (showing the
 * dialog, picking a file, clearing a field) ends in PrepareSoundPreview. The values being edited
 * live in the shared SoundDownPath and SoundMovePath; OkClick writes them to the designer's
 * selection and saves the form settings. Both players are closed whenever the dialog finishes.
 */
#include "designer/resources/sounddialog.h"

#include "common/editorservices.h"
#include "common/klveditfiles.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "common/sytax.h"
#include "designer/guarded.h"
#include "designer/named.h"
#include "designer/published.h"
#include "designer/resources/resourcefiles.h"
#include "designer/designerservices.h"
#include "designer/formio/formbridge.h"
#include "designer/surface/objectnames.h"
#include "platform/paths.h"
#include "text/exceptions.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrl {

namespace {

// An empty value yields no file. Only a regular file counts, so a directory at either location
// yields an empty result too.
QString existingFile(const QString &value, const QString &resDir)
{
    if (value.isEmpty())
        return {};
    const QString path = fromStoredPath(value);
    const QString inRes = joinPath(resDir, path);
    if (QFileInfo(inRes).isFile())
        return inRes;
    if (QFileInfo(path).isFile())
        return path;
    return {};
}

// The fields show only the file name, not its folder.
QString bareFileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

SoundPreview PlanSoundPreview(const QString &down, const QString &move, const QString &resDir)
{
    SoundPreview plan;
    plan.downFile = existingFile(down, resDir);
    plan.moveFile = existingFile(move, resDir);
    plan.downButtons = !plan.downFile.isEmpty();
    plan.moveButtons = !plan.moveFile.isEmpty();
    // Equal results include two empty ones, which also mark the hover player closed. Example: both
    // values resolve to "a.wav", giving downFile "a.wav", downButtons true, moveFile "",
    // moveButtons false and moveClosed true.
    if (plan.downFile == plan.moveFile) {
        plan.moveFile.clear();
        plan.moveClosed = true;
        plan.moveButtons = false;
    }
    return plan;
}

TSound::TSound(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Sound"));
    setWindowTitle(QStringLiteral("Звук при нажатии и наведении..."));
    // Two separate players let the press and hover sounds be previewed independently; PlayClick
    // closes the other player before playing.
    m1 = new TSoundPlayer(this);
    m1->setObjectName(QStringLiteral("m1"));
    m2 = new TSoundPlayer(this);
    m2->setObjectName(QStringLiteral("m2"));

    l_Object = named<QLabel>("l_Object", QStringLiteral("Объект: "), this);
    // Builds one group box and fills the member pointers passed by reference, so both halves of
    // the dialog share the same layout code.
    const auto group = [this](const char *name, const QString &caption, TKLVEditFiles *&field, const char *fieldName,
                              QPushButton *&clear, QPushButton *&stop, QPushButton *&play, const char *clearName,
                              const char *stopName, const char *playName) {
        auto *box = named<QGroupBox>(name, caption, this);
        field = named<TKLVEditFiles>(fieldName, box);
        field->putCaption(QStringLiteral("..."));
        field->setMinimumWidth(220);
        clear = named<QPushButton>(clearName, QStringLiteral("Очистить"), box);
        stop = named<QPushButton>(stopName, QStringLiteral("Стоп"), box);
        play = named<QPushButton>(playName, QStringLiteral("Играть"), box);
        auto *row = new QHBoxLayout(box);
        row->addWidget(field, 1);
        row->addWidget(clear);
        row->addWidget(stop);
        row->addWidget(play);
        return box;
    };
    QGroupBox *down = group("GroupBox1", QStringLiteral("Звук при нажатии"), m1_ResFile, "m1_ResFile", b_Clear1,
                            b_Stop1, b_Play1, "b_Clear1", "b_Stop1", "b_Play1");
    QGroupBox *move = group("GroupBox2", QStringLiteral("Звук при наведении"), m2_ResFile, "m2_ResFile", b_Clear2,
                            b_Stop2, b_Play2, "b_Clear2", "b_Stop2", "b_Play2");
    c_ForAll = named<QCheckBox>("c_ForAll", QStringLiteral("Для всех выделенных"), this);
    c_ForAll->setChecked(true);
    c_ForAll->hide();
    b_Ok = named<QPushButton>("b_Ok", QStringLiteral("OK"), this);
    b_Cancel = named<QPushButton>("b_Cancel", QStringLiteral("Отмена"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b_Ok);
    buttons->addWidget(b_Cancel);
    auto *column = new QVBoxLayout(this);
    column->addWidget(l_Object);
    column->addWidget(down);
    column->addWidget(move);
    column->addLayout(buttons);

    connect(m1_ResFile, &TKLVEditFiles::fileSelected, this, [this](const QString &path) {
        runGuarded([&] { m1_ResFileSelect(path); });
    });
    connect(m2_ResFile, &TKLVEditFiles::fileSelected, this, [this](const QString &path) {
        runGuarded([&] { m2_ResFileSelect(path); });
    });
    connect(b_Clear1, &QPushButton::clicked, this, [this] { ClearClick(1); });
    connect(b_Clear2, &QPushButton::clicked, this, [this] { ClearClick(2); });
    connect(b_Play1, &QPushButton::clicked, this, [this] { PlayClick(1); });
    connect(b_Play2, &QPushButton::clicked, this, [this] { PlayClick(2); });
    connect(b_Stop1, &QPushButton::clicked, this, [this] { StopClick(1); });
    connect(b_Stop2, &QPushButton::clicked, this, [this] { StopClick(2); });
    connect(b_Ok, &QPushButton::clicked, this, [this] { runGuarded([this] { OkClick(); }); });
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // After the components, so that "Create Form Sound" names the whole window.
    m_anyForm = std::make_unique<TAnyForm>(this);
    // With both values empty, the plan leaves both players without a file and disables all play
    // and stop buttons until FormActivate loads the real values.
    PrepareSoundPreview(QString(), QString());
}

TSound::~TSound()
{
    // Releases the form helper in the destructor body, before the QDialog base destroys the child
    // widgets.
    m_anyForm.reset();
}

void TSound::PrepareSoundPreview(const QString &down, const QString &move)
{
    const SoundPreview plan = PlanSoundPreview(down, move, ResetProjectResDir());
    m1->FileName = plan.downFile;
    m2->FileName = plan.moveFile;
    // When the hover player is closed because it shares the press file, the press player is
    // reopened on its own file, which also rewinds it to the start.
    if (plan.moveClosed) {
        m2->Close();
        if (!plan.downFile.isEmpty())
            m1->Open();
    }
    b_Play1->setEnabled(plan.downButtons);
    b_Stop1->setEnabled(plan.downButtons);
    b_Play2->setEnabled(plan.moveButtons);
    b_Stop2->setEnabled(plan.moveButtons);
    m1_ResFile->putText(bareFileName(plan.downFile));
    m2_ResFile->putText(bareFileName(plan.moveFile));
}

void TSound::ShowForObject()
{
    QObject *object = editorServices ? editorServices->SelectedSurfaceObject() : nullptr;
    if (!object)
        return;
    // The caption is captured only once, so repeated calls give "Объект: " plus the current name
    // rather than piling up object names.
    if (m_objectCaption.isNull())
        m_objectCaption = l_Object->text();
    l_Object->setText(m_objectCaption + object->objectName());
    execModal(*this);
}

bool TSound::HoldsField(const QWidget *field) const
{
    return field && (field == m1_ResFile || field == m2_ResFile);
}

QString TSound::CopyOwnSound(const QWidget *field, const QString &source)
{
    QObject *object = editorServices ? editorServices->SelectedSurfaceObject() : nullptr;
    // Nothing is copied, and an empty string is returned, when there is no selected object, when
    // the field is not one of the two sound fields, or when the object's name is not a valid
    // identifier.
    if (!object || !HoldsField(field) || !isValidIdent(object->objectName()))
        return {};
    // Never written through a link: the build would not find the copy there.
    if (const QString refusal = ResourceFolderRefusal(QLatin1String(kSoundCopyFolder)); !refusal.isEmpty())
        throw EFCreateError(refusal);
    // The copy folder is matched case-insensitively under the resource folder.
    const QString folder = resolveCaseInsensitive(TAnyForm::ResourceFolder(), QLatin1String(kSoundCopyFolder));
    // The form file holds the name in Windows-1251: a suffix beyond it is made storable.
    const QString suffix = StorableResourceName(QFileInfo(source).suffix());
    // The name is built from the object's name, the property it will fill and the dotted suffix. A
    // candidate counts as taken when anything exists at it, even a dangling link, so an existing
    // file is never overwritten.
    const QString name = soundCopyName(object->objectName(),
                                       field == m1_ResFile ? QStringLiteral("MusicDown") : QStringLiteral("MusicMove"),
                                       suffix.isEmpty() ? QString() : u'.' + suffix, [&folder](const QString &n) {
                                           const QFileInfo taken(joinPath(folder, n));
                                           return taken.exists() || taken.isSymLink();
                                       });
    const QString target = joinPath(folder, name);
    CopyFileForceDirs(source, target);
    return target;
}

void TSound::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TSound::FormActivate()
{
    QObject *object = editorServices ? editorServices->SelectedSurfaceObject() : nullptr;
    // A property the object does not publish reads as empty, so an object without sound properties
    // shows two empty fields.
    SoundDownPath = object && hasPublishedProperty(object, "MusicDown") ? object->property("MusicDown").toString() : QString();
    SoundMovePath = object && hasPublishedProperty(object, "MusicMove") ? object->property("MusicMove").toString() : QString();
    PrepareSoundPreview(SoundDownPath, SoundMovePath);
}

void TSound::fieldPicked(TKLVEditFiles *field, const QString &path, QString &value, bool down)
{
    // The picked path less as many leading characters as the field's folder has.
    const QString folder = field->ResPath;
    // Only a matching prefix is removed. If ResPath is "/p/Res/", the path "/p/Res/snd/a.wav" is
    // stored from "snd/a.wav"; a path outside that folder is stored whole.
    value = toStoredPath(path.startsWith(folder) ? path.mid(folder.size()) : path);
    // The preview is rebuilt from the newly picked full path on one side and the other player's
    // current file on the other.
    if (down)
        PrepareSoundPreview(path, m2->FileName);
    else
        PrepareSoundPreview(m1->FileName, path);
}

void TSound::m1_ResFileSelect(const QString &path)
{
    fieldPicked(m1_ResFile, path, SoundDownPath, true);
}

void TSound::m2_ResFileSelect(const QString &path)
{
    fieldPicked(m2_ResFile, path, SoundMovePath, false);
}

void TSound::ClearClick(int player)
{
    (player == 1 ? m1_ResFile : m2_ResFile)->putText(QString());
    (player == 1 ? SoundDownPath : SoundMovePath).clear();
    PrepareSoundPreview(SoundDownPath, SoundMovePath);
}

void TSound::PlayClick(int player)
{
    TSoundPlayer *self = player == 1 ? m1 : m2;
    TSoundPlayer *other = player == 1 ? m2 : m1;
    // The other player is stopped first so the two previews never overlap. Open rewinds to
    // position 0, so every Play starts from the beginning.
    other->Close();
    self->Open();
    self->Play();
}

void TSound::StopClick(int player)
{
    (player == 1 ? m1 : m2)->Pause();
}

void TSound::OkClick()
{
    // Without designer services nothing is written, yet the dialog still closes as accepted. The
    // filter is the selected object names, each followed by a comma, such as "Button1,Image2,".
    if (DesignerServices *designer = designerServices) {
        designer->SetProperty(QStringLiteral("MusicDown"), SoundDownPath);
        designer->SetProperty(QStringLiteral("MusicMove"), SoundMovePath);
        QString filter;
        for (const QString &name : designer->SelectedObjectNames())
            filter += name + u',';
        designer->forms().SaveINI(designer->surface(), QStringLiteral("DEF"), true, true, filter);
    }
    accept();
}

void TSound::done(int result)
{
    // OK, Cancel, Escape and closing the window all pass through done, so playback stops however
    // the dialog ends.
    m1->Close();
    m2->Close();
    QDialog::done(result);
}

} // namespace vrl

/*
 * Implements the objects the surface tests drive. The two widgets take their name as both object
 * name and text, place themselves and show at once. The services object answers the surface's
 * calls from its public fields and records what it was asked. Tests set fields such as surface,
 * textAccepted or anchorsResult first, act on the surface, then read calls, log and the other
 * records. SetProperty and DeleteObjects dereference surface without a check, so it must be set
 * before they run.
 */
#include "surface_fixture.h"

#include "designer/published.h"

namespace vrl::test {

FakeLabel::FakeLabel(const QString &name, QRect bounds, QWidget *parent) : QLabel(parent)
{
    setObjectName(name);
    setText(name);
    setGeometry(bounds);
    setAutoFillBackground(true);
    // The label fills its own background and draws a box frame, so its bounds show in a grab.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xF0, 0xC0));
    setPalette(pal);
    setFrameShape(QFrame::Box);
    show();
}

FakeEdit::FakeEdit(const QString &name, QRect bounds, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    setText(name);
    setGeometry(bounds);
    show();
}

void FakeServices::SetProperty(const QString &name, const QVariant &value)
{
    // Every selected name is looked up again on the surface, so the value reaches each selected
    // component in selection order.
    for (const QString &object : surface->SelectedObjectNames())
        setPublishedProperty(surface->FindComponent(object), name, value);
}

void FakeServices::DeleteObjects()
{
    calls << QStringLiteral("DeleteObjects");
    // As the main window does: from the last selected to the first, DelControl, then free.
    const QStringList names = surface->SelectedObjectNames();
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        auto *w = qobject_cast<QWidget *>(surface->FindComponent(names[i]));
        surface->DelControl(w);
        delete w;
    }
}

bool FakeServices::EditText(QString &text)
{
    // The incoming text is kept even when the edit is refused. With textAccepted false the
    // caller's text stays as it was and false is returned; with it true, text becomes textResult.
    lastEditedText = text;
    if (textAccepted)
        text = textResult;
    return textAccepted;
}

bool FakeServices::EditAnchors(QWidget *object, QString &anchorsText)
{
    // object is dereferenced, so it must not be null.
    calls << QStringLiteral("EditAnchors:") + object->objectName();
    // anchorsText is overwritten even when the answer is empty; only a non-empty anchorsResult
    // counts as accepted.
    anchorsText = anchorsResult;
    return !anchorsResult.isEmpty();
}

std::vector<QList<ResourcePlace>> FakeServices::ResourcePlaces(const QStringList &relativePaths)
{
    ResourceUse use(projectDir, {QStringLiteral("Shown")});
    // Without a surface the form "Shown" has no values, so only the project folder and
    // namedElsewhere can place a path.
    if (surface)
        use.setFormValues(QStringLiteral("Shown"), surface->ObjectValues());
    use.addValues({ResourcePlace::Kind::Other, QStringLiteral("elsewhere")}, namedElsewhere);
    return use.places(relativePaths);
}

void FakeServices::ClipboardPaste(TForm2 *target, int offset, QList<QPointer<QWidget>> &pasted)
{
    pasteOffset = offset;
    // Each paste makes one unnamed label offset from (10, 10). An offset of 8 gives bounds (18,
    // 18, 40, 20), parented to target.
    pasted << new FakeLabel(QString(), QRect(10 + offset, 10 + offset, 40, 20), target);
}

} // namespace vrl::test

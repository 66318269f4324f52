#pragma once
// The designer started in a temporary program folder, with objects made as the palette makes
// them and the inspector's controls used the way a person uses them: clicks, typed text with
// its key release, entries picked from open lists, and the modal choosers answered.
#include "designer/shell/mainwindow.h"
#include "platform/colors.h"
#include "startup_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

namespace vrl {
class Inspector;
class TKLVEditFiles;
class TKLVEditText;
class TUpDown;
} // namespace vrl

namespace vrl::test {

class InspectorTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new object made as the palette makes it (selected, current, inspector refreshed).
    QWidget *make(const QString &className, const QString &name);
    QWidget *object(const QString &name) const;
    // Selects the objects with the first one current, and refreshes the inspector.
    void select(const QStringList &names);

    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        return Form1->findChild<T *>(name);
    }

    // The log lines from `mark` on that start with `prefix`, without their time.
    QStringList loggedSince(qsizetype mark, const QString &prefix = QStringLiteral("Set property - ")) const;

    TForm2 *surface = nullptr;
    Inspector *inspector = nullptr;
    QStringList errors;
};

// What a person does with each kind of control.
void click(QWidget *widget);
// The text typed into the edit, then the last key released.
void typeThenRelease(QLineEdit *edit, const QString &text);
// The list opened and the entry clicked.
void chooseEntry(QComboBox *choice, const QString &text);
// The field's button, the text editor's memo filled and OK.
void chooseText(TKLVEditText *field, const QString &text);
// The button of a colour field or the colour button, and a swatch of the palette.
void chooseColor(QWidget *fieldOrButton, TColor swatch);
// The field's button and the item of the resource menu with that path below Res.
void chooseFile(TKLVEditFiles *field, const QString &relativePath);
void clickArrow(TUpDown *upDown, bool up);

} // namespace vrl::test

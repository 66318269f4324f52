#pragma once
// ImageList1 of the property picker PropObj: one 16 x 16 picture per kind of object, shared by
// every tree that shows a project's forms and objects (the property and object pickers, the
// object tree window). Image 0 is a form; the others follow the kinds of the tables below.
#include <QIcon>
#include <QList>
#include <QString>

class QTreeWidgetItem;

namespace vrl {

// The images in index order, drawn at first use (needs a GUI application).
const QList<QIcon> &ObjectKindImages();
inline constexpr int kFormImage = 0;

// The image of a design object by its class name (TVLNButton 2, TVLNBtn 1, ... TVLNVideo 16),
// as the property picker's tree shows it; -1 for a class not listed.
int ObjectImageForClass(const QString &className);
// The image of an object by its form-file type key ("btn" 1, "knk" 2, ... "sknk" 15), as the
// object picker's tree shows it; -1 for a key not listed (type keys compared exactly).
int ObjectImageForTypeKey(const QString &typeKey);

// Gives a tree node the image of that index (image and selected image alike); a negative
// index leaves the node as it is.
void SetNodeImage(QTreeWidgetItem *node, int index);

} // namespace vrl

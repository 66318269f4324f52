#pragma once
// ImageList1 of the property picker PropObj: one 16 x 16 picture per kind of object, shared by
// every tree that shows a project's forms and objects (the property and object pickers, the
// object tree window). Image 0 is a form; the others follow the kinds of the tables below.
#include <QIcon>
#include <QList>
#include <QString>

#include <array>

class QTreeWidgetItem;

namespace vrl {

// The kinds of object with their images in the two pickers' trees: the property picker goes
// by class name, the object picker by form-file type key, and the two give the push button
// and the speed button each other's picture.
struct ObjectKind {
    const char *className;
    int classImage;
    const char *typeKey;    // nullptr: the object picker has no image for the kind
    int keyImage;
};
inline constexpr std::array<ObjectKind, 14> kObjectKinds{{
    {"TVLNBtn", 1, "knk", 2},       {"TVLNButton", 2, "btn", 1},   {"TVLNLabel", 3, "lab", 3},
    {"TVLNImage", 4, "pic", 4},     {"TVLNBrowser", 4, "web", 12}, {"TVLNShape", 5, "shp", 5},
    {"TVLNEdit", 6, "edt", 6},      {"TVLNMemo", 7, "memo", 7},    {"TVLNCombo", 8, "cmb", 8},
    {"TVLNList", 9, "lst", 9},      {"TVLNProgress", 11, "prg", 11}, {"TVLNTimer", 13, "tim", 13},
    {"TVLNSkinBtn", 15, "sknk", 15}, {"TVLNVideo", 16, nullptr, -1},
}};

// The images in index order, drawn at first use (needs a GUI application).
const QList<QIcon> &ObjectKindImages();
inline constexpr int kFormImage = 0;

// The image of a design object by its class name, as the property picker's tree shows it;
// -1 for a class not listed (class names compared exactly).
int ObjectImageForClass(const QString &className);
// The image of an object by its form-file type key, as the object picker's tree shows it; -1
// for a key not listed (type keys compared exactly).
int ObjectImageForTypeKey(const QString &typeKey);

// Gives a tree node the image of that index (image and selected image alike); a negative
// index leaves the node as it is.
void SetNodeImage(QTreeWidgetItem *node, int index);

} // namespace vrl

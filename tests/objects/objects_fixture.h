#pragma once
// Shared by the object tests: one QApplication on the offscreen platform, and a folder under
// the build tree for files the tests write.
#include <QString>

namespace vrl::test {

// A fresh, empty folder under the build tree, named after the caller.
QString scratchFolder(const QString &name);
// The folder the screenshot tests write to.
QString screenshotFolder();

} // namespace vrl::test

#pragma once
// The build refuses a project whose scripts hold a loop that could never end: a WHILE that
// governs nothing or an UNTIL without its REPEAT (the compiler's refusal, script/loopblocks.h).
#include <QString>
#include <QStringList>

namespace vrl {

// One line for each script of the project (the event lists of its forms' design copies, its
// package scripts and the Res scripts they include) that holds such a loop: the script's name
// ("Form1.Button_1 (CodeList)") and the compiler's error, which names the line.
QStringList LoopsWithoutBlock(const QString &projectDir, const QStringList &forms);
// Raises, listing them, when there are any; the build then stops before it writes anything.
void RefuseLoopsWithoutBlock(const QString &projectDir, const QStringList &forms);

} // namespace vrl

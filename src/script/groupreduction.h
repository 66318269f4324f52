#pragma once
// The arithmetic evaluator's parentheses, taken in one pass over the text. The evaluator takes
// the last "(" and the first ")" after it, evaluates the group between them and writes the value
// in place of that group and of every identical group in the text at that moment; then again,
// until no "(" is left. Rewriting the whole text for each group grows with the square of its
// length; here the groups are read once as a tree and replaced in the same order, with the same
// groups sharing one evaluation, so a long or deeply nested expression costs its length.
#include <QString>

#include <functional>

namespace vrl::script {

// Whether reduceGroups reads the text as the evaluator does: the evaluator passes over brackets
// in quotes but replaces identical groups wherever they stand, so a text with a bracket in
// quotes is reduced the long way. Quotes without brackets change nothing: every bracket then
// counts, and a replaced group leaves the quotes around it as they were.
bool groupsReducibleInOnePass(const QString &text);

// The text with every group replaced as the evaluator replaces it; `evaluate` gives the value of
// a group's inner text and is called in the evaluator's order, once for each group it evaluates.
// A "(" that no ")" closes raises "\"(\" expected but \")\" not found!" when its turn comes.
QString reduceGroups(const QString &text, const std::function<QString(const QString &inner)> &evaluate);

} // namespace vrl::script

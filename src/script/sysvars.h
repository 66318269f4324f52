#pragma once
// The system variables every scope is born with.
#include <QList>
#include <QString>

namespace vrl::script {

class TVarList;

// Defines the fixed, computed and array system variables in the clearing order.
void defineSystemVariables(TVarList &scope);

// Keys of $_DIRS and the special-folder numbers behind them, in the order added.
struct SpecialFolderKey {
    const char *name;
    int csidl;
};
const QList<SpecialFolderKey> &specialFolderKeys();

} // namespace vrl::script

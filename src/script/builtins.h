#pragma once
// The built-in functions of the script language (#NAME(...)) and EvaluateFunction, the one
// entry that evaluates a call: a built-in, else a new object, an object method, a host
// function or a user function.
#include <QList>
#include <QObject>
#include <QString>

namespace vrl::script {

class ScriptEngine;

// Evaluates one call text ("#NAME(arguments)") and gives its value as text.
QString EvaluateLibraryFunction(const QString &callText);

// Whether the name (upper case, "#" included) is one of the built-in names.
bool isBuiltinName(const QString &name);

// Makes the engine evaluate calls through the built-ins and gives its object factory the
// script classes. Call after installExecutor.
void installLibrary(ScriptEngine &engine);

// What the group built-ins ask of a program with forms: the components of the active form in
// the form's component order. Hosts without it give empty groups.
class ScriptFormHost {
public:
    virtual ~ScriptFormHost() = default;
    virtual QList<QObject *> activeFormComponents() = 0;
};

} // namespace vrl::script

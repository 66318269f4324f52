#pragma once
// One built-in call being evaluated: its name and arguments as written, read by the argument
// kinds of the built-ins (text, integer, number, name, character).
#include "script/engine.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace vrl::script {

struct BuiltinCall {
    ScriptEngine &e;
    QString name;
    QStringList args;

    int count() const { return int(args.size()); }
    QString raw(int k) const { return args.value(k - 1); }   // R: as written
    QString text(int k) const;                              // T: the text value
    int64_t integer(int k) const;                           // N: the integer rule
    double number(int k) const;                             // F: the arithmetic evaluator
    QChar character(int k) const;                           // C: first character, null when empty
};

using Builtin = std::function<QString(const BuiltinCall &)>;
using BuiltinTable = QHash<QString, Builtin>;

// Adds one built-in under each of its names.
struct BuiltinAdder {
    BuiltinTable &table;
    void operator()(std::initializer_list<const char *> names, const Builtin &f) const
    {
        for (const char *n : names)
            table.insert(QString::fromLatin1(n), f);
    }
};

void addTextBuiltins(BuiltinTable &table);
void addNumberBuiltins(BuiltinTable &table);
void addObjectBuiltins(BuiltinTable &table);

// The class library's text-to-boolean rule: True or False in any case, or a number.
bool textToBool(const QString &text);

} // namespace vrl::script

// Built-ins that make objects, groups, arrays and timers, read and write files, load
// extension modules, and test what exists.
#include "script/builtincall.h"
#include "script/builtins.h"

#include "platform/files.h"
#include "script/commands.h"
#include "script/expressions.h"
#include "script/fields.h"
#include "script/publishedtext.h"
#include "script/scriptclasses.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dlfcn.h>

#include <map>

namespace vrl::script {

namespace {

// ---- groups ----

QString makeGroup(const BuiltinCall &c, const QString &property, const std::function<bool(const QString &)> &matches)
{
    // The group joins the engine's objects before it is filled. Only a host that is also a
    // ScriptFormHost supplies components, so elsewhere the group stays empty with count 0. A null
    // component, or one whose property cannot be read as text, is skipped.
    auto group = c.e.objects().add(std::make_shared<TGroup>());
    group->pattern = c.text(1);
    if (auto *forms = dynamic_cast<ScriptFormHost *>(&c.e.host()))
        for (QObject *o : forms->activeFormComponents()) {
            QString value;
            if (o && propertyText(o, property, value) && matches(value))
                group->components.append(o);
        }
    group->count = int(group->components.size());
    return referenceText(GroupMark, group.get());
}

QString groupProperty(const BuiltinCall &c)
{
    // Exactly two arguments name the compared property, as in #GROUP("1", "Tag"); one argument, or
    // three or more, compares Name.
    return c.count() == 2 ? c.text(2) : QStringLiteral("Name");
}

// ---- modules ----

// Loaded modules by small numbers; a script's number that names no module is never used.
struct ModuleTable {
    // Numbers start at 1 and only grow, so a freed number is not handed out again, and 0 is left
    // to mean failure.
    std::map<uint32_t, void *> modules;
    uint32_t next = 1;
};

ModuleTable &moduleTable()
{
    static ModuleTable table;
    return table;
}

QString loadLibrary(const BuiltinCall &c)
{
    const QString name = c.text(1);
    if (name.isEmpty())
        return QStringLiteral("0");
    // RTLD_NOW resolves every symbol at load, so a module with an unresolved symbol fails here and
    // gives 0, as an empty name does.
    void *handle = dlopen(QFile::encodeName(ScriptFilePath(name)).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return QStringLiteral("0");
    ModuleTable &t = moduleTable();
    // dlopen hands back the same handle for a module already open and raises its reference count;
    // closing once drops that extra count, and the module keeps its number.
    for (const auto &[number, module] : t.modules)
        if (module == handle) {
            dlclose(handle);   // already ours: one number per module
            return QString::number(number);
        }
    const uint32_t number = t.next++;
    t.modules.emplace(number, handle);
    return QString::number(number);
}

QString freeLibrary(const BuiltinCall &c)
{
    ModuleTable &t = moduleTable();
    const auto it = t.modules.find(uint32_t(c.integer(1)));
    // The integer is cut to 32 bits for the search, so this comparison refuses a number that only
    // lands on a stored one after the cut: 4294967297 becomes 1 but does not match.
    if (it == t.modules.end() || int64_t(it->first) != c.integer(1))
        return BoolToText(false);
    const bool ok = dlclose(it->second) == 0;
    t.modules.erase(it);
    return BoolToText(ok);
}

// Handle first, procedure name second.
QString procAddress(const BuiltinCall &c)
{
    const ModuleTable &t = moduleTable();
    const int64_t number = c.integer(1);
    const auto it = t.modules.find(uint32_t(number));
    if (it == t.modules.end() || int64_t(it->first) != number)
        return QStringLiteral("0");
    // The symbol name is passed as Latin-1; an unknown symbol gives a null address, shown as 0.
    void *address = dlsym(it->second, c.text(2).toLatin1().constData());
    return QString::number(quintptr(address));
}

// ---- arrays ----

QString newArray(const BuiltinCall &c, const std::function<void(TArrayList &)> &fill)
{
    auto array = c.e.objects().add(std::make_shared<TArrayList>());
    fill(*array);
    return referenceText(ArrayMark, array.get());
}

QString split(const BuiltinCall &c, bool matchCase)
{
    return newArray(c, [&](TArrayList &a) {
        // With two or more arguments the separator comes first and the text second; with one
        // argument the text is split at CR. Only #SPLITI passes true as the third SetStrings
        // argument.
        if (c.count() >= 2)
            a.SetStrings(c.text(2), c.text(1), matchCase);
        else
            a.SetStrings(c.text(1), QStringLiteral("\r"), matchCase);
    });
}

} // namespace

void addObjectBuiltins(BuiltinTable &t)
{
    const BuiltinAdder alias{t};

    // Objects, groups and timers.
    alias({"#OBJECT"}, [](const BuiltinCall &c) {
        auto object = c.e.objects().add(std::make_shared<PObj>(c.e));
        for (const QString &arg : c.args) {
            // The position counts from 1, so left(eq - 1) is the part before "=": for a="x" it is
            // 2. The name a is taken as written and only the part after "=" is evaluated. An
            // argument with no "=" outside quotes becomes a property with an empty value.
            const int eq = PosOutsideQuotes(arg, QStringLiteral("="));
            if (eq > 0)
                object->SetPropVal(arg.left(eq - 1), EvaluateToString(arg.mid(eq)));
            else
                object->SetPropVal(arg, QString());
        }
        return referenceText(ScriptObjectMark, object.get());
    });
    alias({"#GROUP"}, [](const BuiltinCall &c) {
        const QString value = c.text(1);
        return makeGroup(c, groupProperty(c), [&value](const QString &v) { return v == value; });
    });
    alias({"#GROUPEX"}, [](const BuiltinCall &c) {
        const QRegularExpression pattern(upperCase(c.text(1)), QRegularExpression::DotMatchesEverythingOption);
        if (!pattern.isValid())
            throw Exception(QStringLiteral("Bad regular expression: ") + pattern.errorString());
        return makeGroup(c, groupProperty(c), [&pattern](const QString &v) { return pattern.match(upperCase(v)).hasMatch(); });
    });
    alias({"#TAG"}, [](const BuiltinCall &c) {
        const QString value = c.text(1);
        return makeGroup(c, QStringLiteral("Tag"), [&value](const QString &v) { return v == value; });
    });
    alias({"#SETTIMEOUT"}, [](const BuiltinCall &c) {
        // The first argument reaches the timer as written, not evaluated; #SETTIMEOUT and
        // #SETTIMER differ only in the last CreateScriptTimer argument.
        return referenceText(ScriptObjectMark, CreateScriptTimer(c.e, c.raw(1), c.integer(2), true).get());
    });
    alias({"#SETTIMER"}, [](const BuiltinCall &c) {
        return referenceText(ScriptObjectMark, CreateScriptTimer(c.e, c.raw(1), c.integer(2), false).get());
    });
    alias({"#INIFILE"}, [](const BuiltinCall &c) {
        auto ini = c.e.objects().add(std::make_shared<TIniFileObject>(c.e));
        ini->SetPropVal(QStringLiteral("FILENAME"), c.text(1));
        return referenceText(ScriptObjectMark, ini.get());
    });
    alias({"#CREATE"}, [](const BuiltinCall &c) {
        // The type name is upper-cased and gets the prefix NEW: #CREATE("list") asks for NEWLIST.
        return CreateObjectByTypeName(QStringLiteral("NEW") + upperCase(c.text(1)));
    });
    alias({"#FIND_OBJECT", "#FIND_OBJ"}, [](const BuiltinCall &c) {
        QObject *o = c.e.host().findComponentByPath(c.text(1));
        // A found component is wrapped through the engine's object list; a missing one gives the
        // nil reference text.
        return o ? referenceText(ControlMark, c.e.objects().control(o).get()) : NilReference;
    });

    // Arrays.
    alias({"#ARRAY"}, [](const BuiltinCall &c) {
        return newArray(c, [&c](TArrayList &a) {
            for (int k = 1; k <= c.count(); ++k) {
                const QString arg = c.raw(k);
                // Both sides of a keyed argument are evaluated. An argument without "=" takes as
                // its key its position among all arguments, counted from 0, so keyed ones use up a
                // position: #ARRAY(a, "k"=b, c) has keys 0, k and 2.
                const int eq = PosOutsideQuotes(arg, QStringLiteral("="));
                if (eq > 0) {
                    a.keys.append(EvaluateToString(arg.left(eq - 1)));
                    a.values.append(EvaluateToString(arg.mid(eq)));
                } else {
                    a.keys.append(QString::number(k - 1));
                    a.values.append(EvaluateToString(arg));
                }
            }
        });
    });
    alias({"#FILE"}, [](const BuiltinCall &c) {
        const QString file = ScriptFilePath(c.text(1));
        return newArray(c, [&file](TArrayList &a) { a.SetFile(file); });
    });
    alias({"#STR_ARRAY", "#EXPLODE", "#SPLIT"}, [](const BuiltinCall &c) { return split(c, false); });
    alias({"#SPLITI"}, [](const BuiltinCall &c) { return split(c, true); });
    alias({"#IMPLODE"}, [](const BuiltinCall &c) {
        const QString separator = c.text(1);
        QString result;
        TVarList *scope = c.e.currentScope();
        // The second argument is a variable name as written, looked up in the current scope only;
        // a missing or non-array variable leaves the result empty.
        if (scope->VarExists(c.raw(2)))
            if (const auto array = scope->GetArray(c.raw(2)))
                array->Implode(separator, result);
        return result;
    });
    alias({"#COUNT", "#SIZEOF"}, [](const BuiltinCall &c) {
        TVarList *scope = c.e.currentScope();
        if (!scope->VarExists(c.raw(1)))
            return QString();
        const auto array = scope->GetArray(c.raw(1));   // raises for a variable of another kind
        return array ? QString::number(array->Count()) : QString();
    });

    // Files and modules.
    alias({"#STR_FILE"}, [](const BuiltinCall &c) {
        QString out;
        // The file is read as Windows-1251, and every line, the last included, gets CR LF,
        // whatever line breaks the file had.
        for (const QString &line : splitLines(fromCp1251(readFileBytes(ScriptFilePath(c.text(1))))))
            out += line + QStringLiteral("\r\n");
        return out;
    });
    alias({"#FILE_STR"}, [](const BuiltinCall &c) {
        const QString text = c.text(1);
        const QString file = ScriptFilePath(c.text(2));
        // Only Exception becomes 0; other failures propagate.
        try {
            writeFileAtomically(file, toCp1251(joinLines(splitLines(text))));
        } catch (const Exception &) {
            return QStringLiteral("0");
        }
        return QStringLiteral("1");
    });
    alias({"#LOAD_LIBRARY"}, loadLibrary);
    alias({"#FREE_LIBRARY"}, freeLibrary);
    alias({"#GET_PROC_ADRESS"}, procAddress);
    alias({"#PRINT_R"}, [](const BuiltinCall &c) {
        const QString name = c.raw(1);
        // The current scope is searched before the global one, so a local variable hides a global
        // of the same name; NULL when neither holds it.
        for (TVarList *scope : {c.e.currentScope(), c.e.globalScope()})
            if (scope->VarExists(name)) {
                PVariable variable;
                scope->GetAnonimVariable(name, variable);
                return FormatVariable(variable);
            }
        return QStringLiteral("NULL");
    });

    // Tests.
    alias({"#FILEEXISTS", "#FILE_EXISTS"}, [](const BuiltinCall &c) {
        return BoolToText(QFileInfo(ScriptFilePath(c.text(1))).isFile());
    });
    alias({"#DIREXISTS", "#DIRECTORYEXISTS", "#DIR_EXISTS", "#DIRECTORY_EXISTS"}, [](const BuiltinCall &c) {
        return BoolToText(QFileInfo(ScriptFilePath(c.text(1))).isDir());
    });
    alias({"#DEFINED"}, [](const BuiltinCall &c) { return BoolToText(c.e.FindConstant(c.text(1)) >= 0); });
    alias({"#ISSET"}, [](const BuiltinCall &c) {
        const QString v = c.text(1);
        // Three values count as unset: the empty text, the nil reference text and the literal
        // NULL, which #PRINT_R also gives for a missing variable.
        return BoolToText(!v.isEmpty() && v != NilReference && v != QStringLiteral("NULL"));
    });
    // Only existence in the current scope counts: a variable that holds an empty value is not
    // empty here.
    alias({"#EMPTY"}, [](const BuiltinCall &c) { return BoolToText(!c.e.currentScope()->VarExists(c.raw(1))); });
}

} // namespace vrl::script

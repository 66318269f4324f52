#pragma once
// A variable scope of the script engine and the two-column string list of the code editor.
#include "script/scriptobjects.h"
#include "text/foldedindex.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vrl::script {

class ScriptEngine;

// Variable tags.
inline constexpr char16_t TagText = u'@';
inline constexpr char16_t TagArray = u'%';
inline constexpr char16_t TagObject = u'~';
inline constexpr char16_t TagScriptObject = 0x16;
inline constexpr char16_t TagGroup = 0x17;
inline constexpr char16_t TagFunc = u'*';
inline constexpr char16_t TagFuncArray = u'!';
inline constexpr char16_t TagFreed = 0;
inline constexpr char16_t TagMissing = u' ';

// A text cell; names that share it (aliases, GLOBAL, STATIC, CLONE, by-reference parameters)
// hold the same cell.
struct TextCell {
    TextCell() = default;
    TextCell(const QString &value) : text(value) {}

    QString text;

    // The number the text reads as (the class library's rule), kept with the text it was read
    // from: a text that changes is read again. Nothing when the text is no number.
    std::optional<double> number() const;
    // The number, when it was read or told for the text the cell holds now.
    std::optional<double> knownNumber() const;
    // Tells the cell the number its text (just set) reads as.
    void knowNumber(double value) const;
    // The text becomes a whole number's digits (in its own buffer where it can be) and the
    // cell knows the number.
    void setWholeNumber(int64_t value);
    // Lets go of the text, to be used for another variable.
    void reset();

private:
    mutable QString m_numberText;
    mutable double m_number = 0;
};

using TextFunc = std::function<QString()>;
using ArrayFunc = std::function<std::shared_ptr<TArrayList>()>;

// What a slot holds. Copying it shares the cell or object.
struct VarValue {
    char16_t tag = TagFreed;
    std::shared_ptr<TextCell> cell;
    std::shared_ptr<ScriptObject> object;   // array, script object, group or control (nil allowed)
    TextFunc func;
    ArrayFunc funcArray;
    bool isNil() const;
};

// GetAnonimVariable's record.
struct PVariable {
    VarValue value;
    QString text;
    int kind = 4;   // 0 text, 1 array, 2 object, 3 script object, 4 anything else
};

// A variable name as parsed forms keep it: hashed once, with the slot it had in the scope where
// it was last found (valid while that scope keeps its stamp).
struct NameRef {
    QString name;
    uint32_t hash = 0;
    mutable uint64_t stamp = 0;
    mutable int slot = -1;
    NameRef() = default;
    explicit NameRef(const QString &text) : name(text), hash(FoldedIndex::hashOf(text)) {}
};

class TVarList {
public:
    explicit TVarList(ScriptEngine &engine);
    // A scope that holds only the system variables, for others to copy from.
    struct Prototype {};
    TVarList(ScriptEngine &engine, Prototype);
    ~TVarList();
    TVarList(const TVarList &) = delete;
    TVarList &operator=(const TVarList &) = delete;

    // Empties the scope and defines the system variables again (copied from the engine's
    // prototype scope when it has one).
    void Clear();
    // Clear, then slots for the names after the system variables, each holding nothing (as
    // if missing): the scope of a user function before its parameters are bound. The names
    // are distinct and no system variable's; `layout` stands for them (shareLayout). A scope
    // that holds that layout already keeps its slots.
    void ClearForLayout(uint64_t layout, const std::vector<NameRef> &names);

    int GetIdVar(const QString &name) const;
    int GetIdVar(const QString &name, uint32_t hash) const;
    int GetIdVar(const NameRef &name) const;
    bool VarExists(const QString &name) const;
    char16_t GetType(const QString &name) const;
    char16_t GetType(const NameRef &name) const;
    VarValue GetPtr(const QString &name) const;   // tag TagFreed when missing

    QString GetVarText(const QString &name);
    QString GetVarText(const NameRef &name);
    // The same; `number` receives the number the text reads as when the variable knows it
    // already.
    QString GetVarText(const NameRef &name, std::optional<double> *number);
    // The variable's text read as a number (EConvertError when it is none).
    double GetVarNumber(const NameRef &name);
    // SetVar of a number's text; the number is kept with it.
    void SetVarNumber(const NameRef &name, const QString &text, double value);
    // SetVarNumber of a whole number's digits, written into the variable's text where it can.
    void SetVarWhole(const NameRef &name, int64_t value);
    void SetVar(const QString &name, const QString &text);
    void SetVar(const NameRef &name, const QString &text);
    void AddVar(const QString &name, const QString &text);
    void IncVar(const QString &name, double number);
    void DecVar(const QString &name, double number);
    void MulVar(const QString &name, double number);
    void DivVar(const QString &name, double number);
    void PowerVar(const QString &name, double number);

    void SetArray(const QString &name, std::shared_ptr<TArrayList> array);
    void SetPtrVar(const QString &name, const VarValue &value);
    void SetObject(const QString &name, std::shared_ptr<ScriptObject> object);
    void SetVariable(const QString &name, std::shared_ptr<TextCell> cell);
    void SetFunc(const QString &name, TextFunc routine);
    void SetFuncArray(const QString &name, ArrayFunc routine);
    void SetCloneVar(const QString &source, const QString &target);

    std::shared_ptr<TArrayList> GetArray(const QString &name);
    std::shared_ptr<TArrayList> GetArray(const NameRef &name);
    QObject *GetObject(const QString &name);
    std::shared_ptr<ScriptObject> GetObjectRef(const QString &name);   // the "~" entry (nil allowed)
    std::shared_ptr<PObj> GetScriptObject(const QString &name) const;
    std::shared_ptr<TextCell> GetVariable(const QString &name) const;
    void GetAnonimVariable(const QString &name, PVariable &variable);

    QString GetObjectProp(const QString &path);
    void SetObjectProp(const QString &path, const QString &text);
    QString GetObjectMethodResult(const QString &objectAndMethod);
    void GetGroupMethodResult(const QString &name, const QString &method);

    void UpdateArray(const QString &name, const QStringList &strings);
    void FreeVar(const QString &name);
    void DelVar(const QString &) {}

    int count() const { return int(m_names.size()); }
    QString nameAt(int index) const { return m_names.at(size_t(index)); }
    ScriptEngine &engine() const { return m_engine; }
    // Differs for every content the scope had since its last Clear: slot numbers found while
    // it stays the same stay valid (slots are only ever appended until the next Clear).
    uint64_t stamp() const { return m_stamp; }

    // A stamp for a layout of slots (see shareLayout), differing from every other stamp.
    static uint64_t newLayoutStamp();

private:
    // Tells the scope that its first `count` slots hold the names that every scope told the
    // same stamp holds there, in the same order (the system variables, then the parameters of
    // one user function): the slots names were found at stay valid from scope to scope.
    void shareLayout(uint64_t layout, int count);
    int slotFor(const QString &name);   // creates the slot when missing
    int slotFor(const NameRef &name);
    int slotFor(const QString &name, uint32_t hash);
    std::shared_ptr<TextCell> newCell(const QString &text);
    char16_t typeAt(int slot) const;
    // The stamp under which a slot found for a name stays valid.
    uint64_t stampOf(int slot) const { return slot < m_layoutCount ? m_layoutStamp : m_stamp; }
    QString textAt(int slot, const QString &name);
    std::shared_ptr<TArrayList> arrayAt(int slot, const QString &name);
    // SetVar of a text that names an array, object, group or control, or an alias ("&$X");
    // false for plain text.
    bool setReference(const QString &name, const QString &text);
    void setText(int slot, const QString &text);
    void store(int index, VarValue value);
    void release(VarValue &value);
    // Lets go of the scope's own variables (after the system variables), keeping unshared text
    // cells for the next ones.
    void releaseOwnVariables();
    double numberOf(const QString &name);
    void setNumber(const QString &name, double value);
    // The live object a slot refers to (nullptr for nil, freed or missing).
    std::shared_ptr<ScriptObject> liveObject(int index) const;

    void copySystemVariables(const TVarList &prototype);
    // A system variable's slot that may change (or be shared and changed elsewhere): the next
    // Clear copies the system variables afresh.
    void touch(int slot) const
    {
        if (slot >= 0 && slot < m_systemCount)
            m_systemTouched = true;
    }

    ScriptEngine &m_engine;
    std::vector<QString> m_names;
    std::vector<VarValue> m_values;
    // Cells of the scope's last content that nothing else held, for its next variables: a
    // function scope is emptied and filled again at every call.
    std::vector<std::shared_ptr<TextCell>> m_spareCells;
    static constexpr size_t MaxSpareCells = 32;
    FoldedIndex m_index;   // name -> slot
    uint64_t m_stamp = 0;
    uint64_t m_layoutStamp = 0;           // the layout of the slots below m_layoutCount
    int m_layoutCount = 0;
    int m_systemCount = 0;                // the first slots, copied from the prototype
    mutable bool m_systemTouched = false;
};

// Lines 0, 2, 4, ... of its file are the items, lines 1, 3, 5, ... the second list.
class TBiStringList {
public:
    QStringList items;
    QStringList items2;
    void SetItems2(const QStringList &list) { items2 = list; }
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;
};

} // namespace vrl::script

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
    // Tells the cell the number its text (just set) reads as.
    void knowNumber(double value) const;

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

    int GetIdVar(const QString &name) const;
    int GetIdVar(const QString &name, uint32_t hash) const;
    int GetIdVar(const NameRef &name) const;
    bool VarExists(const QString &name) const;
    char16_t GetType(const QString &name) const;
    char16_t GetType(const NameRef &name) const;
    VarValue GetPtr(const QString &name) const;   // tag TagFreed when missing

    QString GetVarText(const QString &name);
    QString GetVarText(const NameRef &name);
    // The variable's text read as a number (EConvertError when it is none).
    double GetVarNumber(const NameRef &name);
    // SetVar of a number's text; the number is kept with it.
    void SetVarNumber(const NameRef &name, const QString &text, double value);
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

private:
    int slotFor(const QString &name);   // creates the slot when missing
    int slotFor(const NameRef &name);
    char16_t typeAt(int slot) const;
    QString textAt(int slot, const QString &name);
    std::shared_ptr<TArrayList> arrayAt(int slot, const QString &name);
    // SetVar of a text that names an array, object, group or control, or an alias ("&$X");
    // false for plain text.
    bool setReference(const QString &name, const QString &text);
    void setText(int slot, const QString &text);
    void store(int index, VarValue value);
    void release(VarValue &value);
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
    FoldedIndex m_index;   // name -> slot
    uint64_t m_stamp = 0;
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

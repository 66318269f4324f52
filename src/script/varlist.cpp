/*
 * Keeps the variables of one script scope and turns their texts into numbers or object references.
 * Names and tagged values sit in parallel vectors, and a folded-name index maps each name to its
 * slot. Each scope starts with the system variables copied from the engine's prototype scope, and
 * its own variables are appended after them. A NameRef remembers the slot where it was found, and
 * stampOf decides whether that slot is still valid. Text lives in TextCell objects that names may
 * share, each remembering the number its current text reads as. TBiStringList stores two string
 * lists as alternating CP1251 lines of one file.
 */
#include "script/varlist.h"

#include "platform/files.h"
#include "script/engine.h"
#include "script/expressions.h"
#include "script/sysvars.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vrl::script {

// Sharing a buffer with m_numberText proves the text was not assigned or edited since the number
// was recorded, because any change gives it a new buffer.
std::optional<double> TextCell::knownNumber() const
{
    // Only a text of its own (not raw data) keeps its characters while it is held here.
    if (m_numberText.size() == text.size() && m_numberText.isSharedWith(text) && text.capacity() > 0)
        return m_number;
    return std::nullopt;
}

// A text that reads as no number is remembered as nothing, so it is parsed again on every call.
std::optional<double> TextCell::number() const
{
    if (const auto known = knownNumber())
        return known;
    // Only a successful parse is recorded. A raw-data text is parsed but never cached.
    const auto value = tryStrToFloat(text);
    if (value && text.capacity() > 0) {
        m_numberText = text;
        m_number = *value;
    }
    return value;
}

// The caller must have just set `text` to the digits of `value`. Otherwise the cell would report a
// wrong number.
void TextCell::knowNumber(double value) const
{
    if (text.capacity() == 0)
        return;
    m_numberText = text;
    m_number = value;
}

void TextCell::setWholeNumber(int64_t value)
{
    // Let go of the number's copy first: the text may then be its buffer's only holder.
    m_numberText = QString();
    setIntegerText(text, value);
    // The cache copy is taken only now, after the digits were written, so it shares the final
    // buffer.
    knowNumber(double(value));
}

// Both strings are dropped so that a pooled cell keeps no buffer alive and holds no stale number.
void TextCell::reset()
{
    text = QString();
    m_numberText = QString();
}

// A control reference whose object pointer is empty also counts as nil, so a destroyed control
// reads as nil.
bool VarValue::isNil() const
{
    return !object || object->isFreed()
        || (object->kind() == ScriptObject::Kind::Control
            && !static_cast<ControlRef *>(object.get())->object);
}

namespace {
// The counter starts at 1, so a default NameRef stamp of 0 never matches a scope or a layout.
uint64_t nextScopeStamp()
{
    static uint64_t stamp = 0;
    return ++stamp;
}
} // namespace

TVarList::TVarList(ScriptEngine &engine) : m_engine(engine)
{
    // Requires the engine's prototype scope to exist already, because Clear copies from it.
    Clear();
}

TVarList::TVarList(ScriptEngine &engine, Prototype) : m_engine(engine), m_stamp(nextScopeStamp())
{
    // m_systemCount and m_layoutCount stay 0 here, so every slot of the prototype is checked
    // against its own m_stamp. Copies use that stamp as their layout stamp.
    defineSystemVariables(*this);
}

TVarList::~TVarList()
{
    // Each held object goes back through release, so the registry can drop objects that no name
    // uses any more.
    for (auto &v : m_values)
        release(v);
}

uint64_t TVarList::newLayoutStamp()
{
    // Uses the same counter as scope stamps, so a layout stamp never equals any scope's stamp.
    return nextScopeStamp();
}

void TVarList::shareLayout(uint64_t layout, int count)
{
    m_layoutStamp = layout;
    m_layoutCount = count;
}

void TVarList::Clear()
{
    // A fresh stamp invalidates every slot cached for the scope's own variables. Cached
    // system-variable slots stay valid through the layout stamp.
    m_stamp = nextScopeStamp();
    const TVarList &prototype = m_engine.systemVariables();
    // Every scope holds the system variables in the prototype's order.
    m_layoutStamp = prototype.m_stamp;
    m_layoutCount = int(prototype.m_names.size());
    // Example: a prototype with 40 system variables and a scope of 45 slots. Five variables are
    // released and the vectors are cut back to 40, without copying the cells again.
    if (m_systemCount > 0 && !m_systemTouched) {
        // The system variables are as they were copied: only the scope's own ones go.
        releaseOwnVariables();
        m_names.resize(size_t(m_systemCount));
        m_values.resize(size_t(m_systemCount));
        m_index = prototype.m_index;
        return;
    }
    // A system variable was touched, so its cell may be shared or changed. Everything is released
    // and copied afresh.
    for (auto &v : m_values)
        release(v);
    m_names.clear();
    m_values.clear();
    m_index.clear();
    copySystemVariables(prototype);
}

void TVarList::releaseOwnVariables()
{
    // A text cell held only by this slot is reset and pooled, up to 32 cells. A cell that aliases
    // still hold stays with them. The vectors are not shortened here.
    for (size_t i = size_t(m_systemCount); i < m_values.size(); ++i) {
        VarValue &v = m_values[i];
        if (v.tag == TagText && v.cell.use_count() == 1 && m_spareCells.size() < MaxSpareCells) {
            v.cell->reset();
            m_spareCells.push_back(std::move(v.cell));
        }
        release(v);
    }
}

void TVarList::ClearForLayout(uint64_t layout, const std::vector<NameRef> &names)
{
    // Example: 40 system variables and two parameters give count 42.
    const int count = m_systemCount + int(names.size());
    // The fast path applies when the same function's layout is still in place. The parameter slots
    // keep their numbers, so NameRefs cached under the layout stamp stay valid.
    // releaseOwnVariables leaves them tagged TagFreed, which reads as missing.
    if (m_layoutStamp == layout && m_layoutCount == count && m_systemCount > 0 && !m_systemTouched) {
        m_stamp = nextScopeStamp();
        releaseOwnVariables();
        // Local variables appended by the last call lie past `count`. They are cut off, and the
        // index is rebuilt from the system index plus the parameter names. With no locals, the
        // index already holds exactly these names.
        if (m_names.size() > size_t(count)) {
            m_names.resize(size_t(count));
            m_values.resize(size_t(count));
            m_index = m_engine.systemVariables().m_index;
            for (int i = m_systemCount; i < count; ++i)
                m_index.add(names[size_t(i - m_systemCount)].hash, i,
                            [this](int k) -> const QString & { return m_names[size_t(k)]; });
        }
        return;
    }
    // The slow path rebuilds the scope, then appends the parameters in order, so they land at
    // m_systemCount onward.
    Clear();
    for (const NameRef &name : names)
        slotFor(name.name, name.hash);
    shareLayout(layout, count);
}

// The same names, routines and texts as defining them anew; every scope gets its own text
// cells, so that a script that changes one changes it in its scope only.
void TVarList::copySystemVariables(const TVarList &prototype)
{
    m_names = prototype.m_names;
    m_values = prototype.m_values;
    m_index = prototype.m_index;
    for (VarValue &v : m_values)
        if (v.cell)
            v.cell = std::make_shared<TextCell>(*v.cell);
    // Own variables start after these slots. A fresh copy counts as untouched, so the next Clear
    // may take the fast path.
    m_systemCount = int(m_values.size());
    m_systemTouched = false;
}

int TVarList::GetIdVar(const QString &name) const
{
    return GetIdVar(name, FoldedIndex::hashOf(name));
}

int TVarList::GetIdVar(const QString &name, uint32_t hash) const
{
    // The index compares candidates through the callback against the stored names. A missing name
    // gives a negative slot.
    return m_index.find(name, hash, [this](int slot) -> const QString & { return m_names[size_t(slot)]; });
}

int TVarList::GetIdVar(const NameRef &name) const
{
    // A slot below m_layoutCount is checked against the layout stamp, others against the scope
    // stamp. A match proves the slot exists, since slots are only appended until the next Clear.
    if (name.slot >= 0 && name.stamp == stampOf(name.slot))
        return name.slot;
    const int slot = GetIdVar(name.name, name.hash);
    // A missing name leaves the cache as it was.
    if (slot >= 0) {
        name.stamp = stampOf(slot);
        name.slot = slot;
    }
    return slot;
}

char16_t TVarList::typeAt(int slot) const
{
    // A freed slot reads as missing, so VarExists and GetType treat a freed name as absent.
    if (slot < 0 || m_values[size_t(slot)].tag == TagFreed)
        return TagMissing;
    return m_values[size_t(slot)].tag;
}

char16_t TVarList::GetType(const QString &name) const
{
    return typeAt(GetIdVar(name));
}

char16_t TVarList::GetType(const NameRef &name) const
{
    return typeAt(GetIdVar(name));
}

bool TVarList::VarExists(const QString &name) const
{
    return GetType(name) != TagMissing;
}

VarValue TVarList::GetPtr(const QString &name) const
{
    const int i = GetIdVar(name);
    // The copy returned shares the cell, so a system variable may be changed through it.
    touch(i);
    return i < 0 ? VarValue{} : m_values[size_t(i)];
}

int TVarList::slotFor(const NameRef &name)
{
    if (name.slot >= 0 && name.stamp == stampOf(name.slot))
        return name.slot;
    // Unlike GetIdVar, this always yields a slot, so the cache is always written back.
    const int i = slotFor(name.name, name.hash);
    name.stamp = stampOf(i);
    name.slot = i;
    return i;
}

int TVarList::slotFor(const QString &name)
{
    return slotFor(name, FoldedIndex::hashOf(name));
}

int TVarList::slotFor(const QString &name, uint32_t hash)
{
    const int i = GetIdVar(name, hash);
    if (i >= 0)
        return i;
    // A new slot holds a default VarValue (TagFreed) until a value is stored. Appending leaves
    // m_stamp alone, so slots found earlier stay valid.
    m_names.push_back(name);
    m_values.push_back({});
    const int slot = int(m_names.size()) - 1;
    m_index.add(hash, slot, [this](int k) -> const QString & { return m_names[size_t(k)]; });
    return slot;
}

void TVarList::release(VarValue &value)
{
    if (value.object) {
        // The id is taken before this reference is dropped, so the registry can check afterwards
        // whether anything else still holds the object.
        const int64_t id = value.object->id();
        value.object.reset();
        m_engine.objects().releaseIfUnused(id);
    }
    value.tag = TagFreed;
    value.cell.reset();
    value.func = nullptr;
    value.funcArray = nullptr;
}

void TVarList::store(int index, VarValue value)
{
    // Touching first makes the next Clear copy the system variables afresh when one of them is
    // replaced.
    touch(index);
    VarValue &slot = m_values[size_t(index)];
    VarValue old = std::move(slot);
    slot = std::move(value);
    release(old);   // after the new value is in, so a shared object is not let go
}

std::shared_ptr<ScriptObject> TVarList::liveObject(int index) const
{
    if (index < 0)
        return nullptr;
    const VarValue &v = m_values[size_t(index)];
    return v.isNil() ? nullptr : v.object;
}

QString TVarList::GetVarText(const QString &name)
{
    return textAt(GetIdVar(name), name);
}

QString TVarList::GetVarText(const NameRef &name)
{
    return textAt(GetIdVar(name), name.name);
}

QString TVarList::GetVarText(const NameRef &name, std::optional<double> *number)
{
    const int i = GetIdVar(name);
    if (i >= 0 && m_values[size_t(i)].tag == TagText) {
        const TextCell &cell = *m_values[size_t(i)].cell;
        if (number)
            *number = cell.knownNumber();
        return cell.text;
    }
    return textAt(i, name.name);
}

QString TVarList::textAt(int i, const QString &name)
{
    // Reference kinds come back as marked reference texts, which setReference turns back into
    // bindings when the text is assigned.
    if (i < 0)
        return NilReference;
    if (m_values[size_t(i)].tag == TagText)
        return m_values[size_t(i)].cell->text;
    const VarValue v = m_values[size_t(i)];   // a copy: a computed value may change the scope
    switch (v.tag) {
    case TagScriptObject:
        return v.isNil() ? NilReference : static_cast<PObj *>(v.object.get())->Value;
    case TagFunc:
        return v.func ? v.func() : QString();
    case TagFuncArray:
        // A function array is computed through arrayAt, which also registers the result.
        return referenceText(ArrayMark, arrayAt(i, name).get());
    case TagObject:
        return v.isNil() ? NilReference : referenceText(ControlMark, v.object.get());
    case TagArray:
        return v.isNil() ? NilReference : referenceText(ArrayMark, v.object.get());
    case TagGroup:
        return v.isNil() ? NilReference : referenceText(GroupMark, v.object.get());
    default:
        return NilReference;
    }
}

// Uses the cell's cached number when it has one. Otherwise it parses the text, and a missing name
// parses NilReference.
double TVarList::GetVarNumber(const NameRef &name)
{
    const int i = GetIdVar(name);
    if (i >= 0 && m_values[size_t(i)].tag == TagText)
        if (const auto number = m_values[size_t(i)].cell->number())
            return *number;
    return strToFloat(textAt(i, name.name));
}

void TVarList::SetVarNumber(const NameRef &name, const QString &text, double value)
{
    if (setReference(name.name, text))
        return;
    const int i = slotFor(name);
    setText(i, text);
    // The number is kept only when the cell took this very text. A script-object slot, whose Value
    // took the text, gets no number.
    if (m_values[size_t(i)].tag == TagText && m_values[size_t(i)].cell->text.isSharedWith(text))
        m_values[size_t(i)].cell->knowNumber(value);
}

void TVarList::SetVarWhole(const NameRef &name, int64_t value)
{
    // Digits are no reference: only the slot's kind decides, as in setText.
    const int i = slotFor(name);
    // The text is written into the existing cell, so names sharing the cell see the new digits
    // too.
    if (m_values[size_t(i)].tag == TagText) {
        touch(i);
        m_values[size_t(i)].cell->setWholeNumber(value);
        return;
    }
    // A slot of another kind becomes text through SetVarNumber; a script object's Value takes the
    // digits instead.
    SetVarNumber(name, integerText(value), double(value));
}

void TVarList::SetVar(const QString &name, const QString &text)
{
    if (!setReference(name, text))
        setText(slotFor(name), text);
}

void TVarList::SetVar(const NameRef &name, const QString &text)
{
    if (!setReference(name.name, text))
        setText(slotFor(name), text);
}

bool TVarList::setReference(const QString &name, const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    // Only texts starting with a reference mark or "&" can bind. Anything else is stored as text.
    if (first != ArrayMark && first != ScriptObjectMark && first != u'&' && first != ControlMark && first != GroupMark)
        return false;
    const auto number = referenceNumber(text);
    ObjectRegistry &registry = m_engine.objects();
    // An array mark followed by "%" is never treated as a reference.
    if (first == ArrayMark && number && !(text.size() > 1 && text.at(1) == u'%')) {
        if (auto array = registry.findAs<TArrayList>(*number, ScriptObject::Kind::Array)) {
            SetArray(name, array);
            return true;
        }
        // Names no live array: plain text.
    } else if (first == ScriptObjectMark && number) {
        // A script-object number that names no live object falls through to false, so the text is
        // stored as it is.
        if (auto object = registry.findAs<PObj>(*number, ScriptObject::Kind::Object)) {
            SetPtrVar(name, {TagScriptObject, nullptr, object, {}, {}});
            return true;
        }
    } else if (first == u'&' && text.size() > 1) {
        SetCloneVar(text.mid(1), name);
        return true;
    } else if (first == ControlMark) {
        if (number) {
            // A number that names no live control gives nothing.
            SetObject(name, registry.findAs<ControlRef>(*number, ScriptObject::Kind::Control));
            return true;
        }
        // A control mark without a number stores the rest of the text. Since it goes through
        // SetVar, that rest may itself be a reference.
        SetVar(name, text.mid(1));
        return true;
    } else if (first == GroupMark) {
        if (number) {
            if (auto group = registry.findAs<TGroup>(*number, ScriptObject::Kind::Group))
                SetPtrVar(name, {TagGroup, nullptr, group, {}, {}});
            else
                SetObject(name, nullptr);
            return true;
        }
        SetVar(name, text.mid(1));
        return true;
    }
    return false;
}

void TVarList::setText(int i, const QString &text)
{
    touch(i);
    VarValue &slot = m_values[size_t(i)];
    if (slot.tag == TagText) {
        // Changing the cell in place lets every alias of the name see the new text.
        slot.cell->text = text;
    } else if (slot.tag == TagScriptObject && !slot.isNil()) {
        static_cast<PObj *>(slot.object.get())->Value = text;
    } else if (slot.tag == TagFreed && !slot.object && !slot.func && !slot.funcArray) {
        // A new or freed name holds nothing to let go of.
        slot.tag = TagText;
        // The slot already holds nothing, so store and its release are skipped.
        slot.cell = newCell(text);
    } else {
        // A name that held another kind of value becomes text.
        store(i, {TagText, newCell(text), nullptr, {}, {}});
    }
}

std::shared_ptr<TextCell> TVarList::newCell(const QString &text)
{
    // Pooled cells were reset, so a reused cell carries no stale number.
    if (m_spareCells.empty())
        return std::make_shared<TextCell>(text);
    std::shared_ptr<TextCell> cell = std::move(m_spareCells.back());
    m_spareCells.pop_back();
    cell->text = text;
    return cell;
}

void TVarList::AddVar(const QString &name, const QString &text)
{
    // A missing name starts as "0". Example: AddVar("S", "ab") on a missing S gives "0ab".
    if (!VarExists(name))
        SetVar(name, QStringLiteral("0"));
    const int i = GetIdVar(name);
    touch(i);
    VarValue &slot = m_values[size_t(i)];
    if (slot.tag == TagText)
        slot.cell->text += text;
    else
        SetVar(name, GetVarText(name) + text);
}

double TVarList::numberOf(const QString &name)
{
    // The variable is created as "0" when missing. A text that reads as no number counts as 0.
    if (!VarExists(name))
        SetVar(name, QStringLiteral("0"));
    return tryStrToFloat(GetVarText(name)).value_or(0.0);
}

void TVarList::setNumber(const QString &name, double value)
{
    SetVar(name, numberText(value));
}

void TVarList::IncVar(const QString &name, double number)
{
    // Example: X = "5", IncVar(X, 2) stores numberText(7). The result goes through SetVar, so a
    // name that held an array becomes text.
    setNumber(name, checkedArithmetic(u'+', numberOf(name), number));
}

void TVarList::DecVar(const QString &name, double number)
{
    setNumber(name, checkedArithmetic(u'-', numberOf(name), number));
}

void TVarList::MulVar(const QString &name, double number)
{
    setNumber(name, checkedArithmetic(u'*', numberOf(name), number));
}

void TVarList::DivVar(const QString &name, double number)
{
    setNumber(name, checkedArithmetic(u'/', numberOf(name), number));
}

void TVarList::PowerVar(const QString &name, double number)
{
    setNumber(name, checkedArithmetic(u'^', numberOf(name), number));
}

void TVarList::SetArray(const QString &name, std::shared_ptr<TArrayList> array)
{
    store(slotFor(name), {TagArray, nullptr, std::move(array), {}, {}});
}

void TVarList::SetPtrVar(const QString &name, const VarValue &value)
{
    store(slotFor(name), value);
}

void TVarList::SetObject(const QString &name, std::shared_ptr<ScriptObject> object)
{
    store(slotFor(name), {TagObject, nullptr, std::move(object), {}, {}});
}

void TVarList::SetVariable(const QString &name, std::shared_ptr<TextCell> cell)
{
    // The name takes the given cell itself, so it and the cell's other holders change together.
    store(slotFor(name), {TagText, std::move(cell), nullptr, {}, {}});
}

void TVarList::SetFunc(const QString &name, TextFunc routine)
{
    store(slotFor(name), {TagFunc, nullptr, nullptr, std::move(routine), {}});
}

void TVarList::SetFuncArray(const QString &name, ArrayFunc routine)
{
    store(slotFor(name), {TagFuncArray, nullptr, nullptr, {}, std::move(routine)});
}

void TVarList::SetCloneVar(const QString &source, const QString &target)
{
    const int s = GetIdVar(source);
    touch(s);
    // A missing or freed source, or a source named like the target, leaves the target unchanged.
    if (s < 0 || m_values[size_t(s)].tag == TagFreed || sameText(source, target))
        return;
    // Copied before SetPtrVar, because slotFor may append and reallocate m_values. The target then
    // shares the source's cell or object.
    const VarValue shared = m_values[size_t(s)];
    SetPtrVar(target, shared);
}

std::shared_ptr<TArrayList> TVarList::GetArray(const QString &name)
{
    return arrayAt(GetIdVar(name), name);
}

std::shared_ptr<TArrayList> TVarList::GetArray(const NameRef &name)
{
    return arrayAt(GetIdVar(name), name.name);
}

std::shared_ptr<TArrayList> TVarList::arrayAt(int i, const QString &name)
{
    if (i < 0 || m_values[size_t(i)].tag == TagFreed)
        return nullptr;
    if (const VarValue &held = m_values[size_t(i)]; held.tag == TagArray)
        return held.isNil() ? nullptr : std::static_pointer_cast<TArrayList>(held.object);
    // A copy: computing the array runs code that may change the scope.
    const VarValue v = m_values[size_t(i)];
    if (v.tag == TagFuncArray) {
        // The array computed last time is released first, so the engine keeps at most one computed
        // array alive through lastComputedArray.
        if (auto previous = std::exchange(m_engine.lastComputedArray, nullptr)) {
            const int64_t id = previous->id();
            previous.reset();
            m_engine.objects().releaseIfUnused(id);
        }
        if (!v.funcArray)
            return nullptr;
        auto array = m_engine.objects().add(v.funcArray());
        m_engine.lastComputedArray = array;
        return array;
    }
    // Texts, objects, groups and routines are not arrays. A missing or freed name is the only case
    // that gives nullptr without throwing.
    throw Exception(name + QStringLiteral(" is not Array!"));
}

std::shared_ptr<ScriptObject> TVarList::GetObjectRef(const QString &name)
{
    const int i = GetIdVar(name);
    if (i < 0 || m_values[size_t(i)].tag == TagFreed)
        return nullptr;
    // A missing name gives nullptr, but another kind throws. A nil control also gives nullptr
    // through liveObject.
    if (m_values[size_t(i)].tag != TagObject)
        throw Exception(name + QStringLiteral(" is not Object!"));
    return liveObject(i);
}

QObject *TVarList::GetObject(const QString &name)
{
    auto ref = GetObjectRef(name);
    return ref ? static_cast<ControlRef *>(ref.get())->object.data() : nullptr;
}

std::shared_ptr<PObj> TVarList::GetScriptObject(const QString &name) const
{
    const int i = GetIdVar(name);
    // Any other kind gives nullptr instead of an exception.
    if (i < 0 || m_values[size_t(i)].tag != TagScriptObject)
        return nullptr;
    return std::static_pointer_cast<PObj>(liveObject(i));
}

std::shared_ptr<TextCell> TVarList::GetVariable(const QString &name) const
{
    const int i = GetIdVar(name);
    // Touches because the returned cell is shared, and the caller may change a system variable's
    // text through it.
    touch(i);
    if (i < 0 || m_values[size_t(i)].tag != TagText)
        return nullptr;
    return m_values[size_t(i)].cell;
}

void TVarList::GetAnonimVariable(const QString &name, PVariable &variable)
{
    variable.value = GetPtr(name);
    variable.text = GetVarText(name);
    switch (GetType(name)) {
    case TagText: variable.kind = 0; break;
    case TagArray: variable.kind = 1; break;
    case TagObject: variable.kind = 2; break;
    case TagScriptObject: variable.kind = 3; break;
    default: variable.kind = 4; break;
    }
}

namespace {
void splitPath(const QString &path, QString &object, QString &member)
{
    // Only the first dot splits. Example: "Form.Edit.Text" gives object "Form" and member
    // "Edit.Text". Without a dot the member is empty.
    const qsizetype dot = path.indexOf(u'.');
    object = dot < 0 ? path : path.left(dot);
    member = dot < 0 ? QString() : path.mid(dot + 1);
}
} // namespace

QString TVarList::GetObjectProp(const QString &path)
{
    QString object, member;
    splitPath(path, object, member);
    const int i = GetIdVar(object);
    const auto live = liveObject(i);
    if (!live)
        return NilReference;
    switch (m_values[size_t(i)].tag) {
    case TagScriptObject:
        return static_cast<PObj *>(live.get())->GetPropVal(member);
    case TagGroup:
        // A live group has no readable property and gives empty text, not NilReference.
        return {};
    case TagObject:
        return m_engine.host().getControlProperty(static_cast<ControlRef *>(live.get())->object, member);
    default:
        return NilReference;
    }
}

void TVarList::SetObjectProp(const QString &path, const QString &text)
{
    QString object, member;
    splitPath(path, object, member);
    const int i = GetIdVar(object);
    const auto live = liveObject(i);
    const char16_t tag = i < 0 ? TagMissing : m_values[size_t(i)].tag;
    if (tag == TagGroup) {
        // A nil group ignores the assignment without an exception.
        if (!live)
            return;
        // Every member is tried; one that refuses the value does not stop the others.
        const auto members = static_cast<TGroup *>(live.get())->components;
        for (const QPointer<QObject> &c : members) {
            if (!c)
                continue;
            try {
                m_engine.host().setControlProperty(c, member, text);
            } catch (const Exception &) {
            }
        }
        return;
    }
    // Texts, arrays, routines, missing names and nil references all end here.
    if (!live || (tag != TagScriptObject && tag != TagObject))
        throw Exception(object + QStringLiteral(" - this object is not assigned!"));
    if (tag == TagScriptObject)
        static_cast<PObj *>(live.get())->SetPropVal(member, text);
    else
        m_engine.host().setControlProperty(static_cast<ControlRef *>(live.get())->object, member, text);
}

QString TVarList::GetObjectMethodResult(const QString &objectAndMethod)
{
    QString path = objectAndMethod;
    // A leading "#" is dropped, so "#Obj.Run" and "Obj.Run" call the same method.
    if (path.startsWith(u'#'))
        path.remove(0, 1);
    QString object, method;
    splitPath(path, object, method);
    const auto target = GetScriptObject(object);
    if (!target)
        throw Exception(QStringLiteral(" The object ") + object + QStringLiteral(" not assigned"));
    return target->RunMethod(method);
}

void TVarList::GetGroupMethodResult(const QString &name, const QString &method)
{
    const int i = GetIdVar(name);
    // Any name that is not a group does nothing, without an exception.
    if (i < 0 || m_values[size_t(i)].tag != TagGroup)
        return;
    const auto live = liveObject(i);
    if (!live)
        return;
    const auto members = static_cast<TGroup *>(live.get())->components;
    for (const QPointer<QObject> &c : members)
        if (c)
            m_engine.host().runControlMethod(c, method);
}

void TVarList::UpdateArray(const QString &name, const QStringList &strings)
{
    std::shared_ptr<TArrayList> array;
    const int i = GetIdVar(name);
    // A live array is refilled in place, so names sharing it see the new lines.
    if (i >= 0 && m_values[size_t(i)].tag == TagArray && !m_values[size_t(i)].isNil())
        array = std::static_pointer_cast<TArrayList>(m_values[size_t(i)].object);
    if (!array) {
        // Otherwise a new array is registered and bound, replacing whatever the name held.
        array = m_engine.objects().add(std::make_shared<TArrayList>());
        SetArray(name, array);
    }
    array->setLines(strings);
}

void TVarList::FreeVar(const QString &name)
{
    const int i = GetIdVar(name);
    touch(i);
    // The slot stays and m_stamp is unchanged, so cached slot numbers remain valid. The name then
    // reads as missing.
    if (i < 0)
        return;
    // Only this name's share goes; a cell or array that another name holds stays valid.
    release(m_values[size_t(i)]);
}

// ---- TBiStringList ----

void TBiStringList::LoadFromFile(const QString &fileName)
{
    items.clear();
    items2.clear();
    const QStringList lines = splitLines(fromCp1251(readFileBytes(fileName)));
    // With an odd number of lines, items ends up one entry longer than items2.
    for (qsizetype i = 0; i < lines.size(); ++i)
        (i % 2 == 0 ? items : items2).append(lines.at(i));
}

void TBiStringList::SaveToFile(const QString &fileName) const
{
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); ++i) {
        lines.append(items.at(i));
        // A missing second entry is written as an empty line. Entries of items2 past items' count
        // are not written.
        lines.append(i < items2.size() ? items2.at(i) : QString());
    }
    writeFileAtomically(fileName, toCp1251(joinLines(lines)));
}

} // namespace vrl::script

// Variable scopes, arrays, script objects and the registry of live objects.
#include "scriptengine_fixture.h"

#include "script/expressions.h"
#include "script/varlist.h"
#include "text/casefold.h"

#include <QTemporaryDir>

#include <random>

using namespace vrl::script;
using vrl::script::testing::EngineFixture;

namespace {

// The helpers register each new array or script object with engine.objects(), which gives it the
// id that reference texts such as "%id" name.
class DataModel : public EngineFixture {
protected:
    std::shared_ptr<TArrayList> newArray(const QStringList &values = {})
    {
        auto a = engine.objects().add(std::make_shared<TArrayList>());
        a->setLines(values);
        return a;
    }
    std::shared_ptr<PObj> newObject()
    {
        return engine.objects().add(std::make_shared<PObj>(engine));
    }
};

TEST_F(DataModel, UndefinedNameReadsNothing)
{
    // An undefined name reads as "~0", the same text that a reference to no control reads as.
    EXPECT_EQ(scope().GetVarText("$NOPE"), "~0");
    EXPECT_FALSE(scope().VarExists("$NOPE"));
    EXPECT_EQ(scope().GetType("$NOPE"), TagMissing);
    EXPECT_EQ(scope().GetArray("$NOPE"), nullptr);
    EXPECT_EQ(scope().GetObject("$NOPE"), nullptr);
}

TEST_F(DataModel, NamesIgnoreCaseAndNewNamesAreText)
{
    // SetVar on a new name creates it as text, and lookups fold case, Cyrillic included.
    scope().SetVar("$Abc", "1");
    EXPECT_EQ(scope().GetVarText("$ABC"), "1");
    EXPECT_EQ(scope().GetType("$abc"), TagText);
    scope().SetVar("$ЯЩИК", "x");
    EXPECT_EQ(scope().GetVarText("$ящик"), "x");
}

TEST_F(DataModel, NumberOperations)
{
    // Each row names a starting text, the TVarList operation to apply as a member-function
    // pointer, its operand, and the text expected afterwards.
    struct Case {
        const char *start;   // nullptr: the name is undefined
        void (TVarList::*op)(const QString &, double);
        double operand;
        const char *expected;
    } cases[] = {
        {nullptr, &TVarList::IncVar, 1, "1"},
        {"1", &TVarList::IncVar, 0.5, "1.5"},
        {"abc", &TVarList::IncVar, 2, "2"},   // no number counts as 0
        {"10", &TVarList::DecVar, 2.5, "7.5"},
        {"3", &TVarList::MulVar, 4, "12"},
        {"7", &TVarList::DivVar, 2, "3.5"},
        {"1", &TVarList::DivVar, 3, "0.333333333333333"},
        {"3", &TVarList::PowerVar, 2, "9"},
        {"2", &TVarList::PowerVar, -1, "0.5"},
        {"1E20", &TVarList::MulVar, 10, "1E21"},
    };
    for (const Case &c : cases) {
        // Freeing the variable first lets the nullptr row start from an undefined name. The rows
        // also show that 1/3 prints 15 significant digits and that 1E20*10 keeps exponent form as
        // "1E21".
        scope().FreeVar("$N");
        if (c.start)
            scope().SetVar("$N", c.start);
        (scope().*c.op)("$N", c.operand);
        EXPECT_EQ(scope().GetVarText("$N"), c.expected) << (c.start ? c.start : "(undefined)");
    }
}

TEST_F(DataModel, NumberOperationsRaiseInsteadOfNanOrInf)
{
    // errorOf returns the raised message. 5/0 and 0/0 raise different messages, and -8 to the
    // power 0.5 raises the same message as 0/0.
    scope().SetVar("$N", "5");
    EXPECT_EQ(errorOf([&] { scope().DivVar("$N", 0); }), "Floating point division by zero");
    scope().SetVar("$N", "0");
    EXPECT_EQ(errorOf([&] { scope().DivVar("$N", 0); }), "Invalid floating point operation");
    scope().SetVar("$N", "-8");
    EXPECT_EQ(errorOf([&] { scope().PowerVar("$N", 0.5); }), "Invalid floating point operation");
    scope().SetVar("$N", "1E300");
    EXPECT_EQ(errorOf([&] { scope().MulVar("$N", 1E300); }), "Floating point overflow");
    EXPECT_EQ(scope().GetVarText("$N"), "1E300");   // unchanged after the error
}

TEST_F(DataModel, AddVarAppendsAndStartsFromZero)
{
    // On an undefined name AddVar starts from the text "0", so appending "x" gives "0x", not "x".
    scope().AddVar("$S", "x");
    EXPECT_EQ(scope().GetVarText("$S"), "0x");
    scope().AddVar("$S", "y");
    EXPECT_EQ(scope().GetVarText("$S"), "0xy");
}

TEST_F(DataModel, AliasSharesOneCellAndSurvivesFreeingTheOtherName)
{
    // A text of "&" followed by a name makes $A share $B's cell instead of storing that text.
    // Freeing $B removes only the name: the cell lives on through $A, and $B then reads as
    // undefined.
    scope().SetVar("$B", "old");
    scope().SetVar("$A", "&$B");
    scope().SetVar("$A", "new");
    EXPECT_EQ(scope().GetVarText("$B"), "new");
    scope().FreeVar("$B");
    EXPECT_FALSE(scope().VarExists("$B"));
    EXPECT_EQ(scope().GetVarText("$A"), "new");
    scope().SetVar("$A", "still");
    EXPECT_EQ(scope().GetVarText("$A"), "still");
    EXPECT_EQ(scope().GetVarText("$B"), "~0");
}

TEST_F(DataModel, CloneOfMissingNameChangesNothing)
{
    scope().SetVar("$T", "kept");
    // Cloning from an undefined source leaves the target as it was.
    scope().SetCloneVar("$NONE", "$T");
    EXPECT_EQ(scope().GetVarText("$T"), "kept");
}

TEST_F(DataModel, ReferenceTextsNameOnlyLiveObjects)
{
    auto array = newArray({"a"});
    auto object = newObject();
    object->Value = "obj";
    // An array is named by "%" plus its registry id, and a script object by character 0x16 plus
    // its id.
    const QString arrayRef = "%" + QString::number(array->id());
    const QString objectRef = QChar(0x16) + QString::number(object->id());

    // Each row gives the text stored, the tag GetType must report and what GetVarText must return.
    // A live object of the right kind takes its tag; an array reads back as its own reference, and
    // a script object reads as its Value.
    struct Case {
        QString text;
        char16_t tag;
        QString reads;
    } cases[] = {
        {arrayRef, TagArray, arrayRef},
        {objectRef, TagScriptObject, "obj"},
        {"%12345", TagText, "%12345"},                             // no live array: text as written
        {"%%5", TagText, "%%5"},
        {QChar(0x16) + QString("77"), TagText, QChar(0x16) + QString("77")},
        {"~999", TagObject, "~0"},                                  // no live control: nothing
        {"~0", TagObject, "~0"},
        {"~abc", TagText, "abc"},                                   // no reference: marker dropped
        {QChar(0x17) + QString("42"), TagObject, "~0"},
        {QChar(0x17) + QString("x"), TagText, "x"},
        {"%" + QString::number(object->id()), TagText, "%" + QString::number(object->id())},   // wrong kind
    };
    // Each case starts from an undefined name, because SetVar on a variable that holds a script
    // object writes that object's Value instead (see ScriptObjectPropertiesAndAccessors).
    for (const Case &c : cases) {
        scope().FreeVar("$V");
        scope().SetVar("$V", c.text);
        EXPECT_EQ(scope().GetType("$V"), c.tag) << c.text.toStdString();
        EXPECT_EQ(scope().GetVarText("$V"), c.reads) << c.text.toStdString();
    }
}

TEST_F(DataModel, ControlsAreNamedThroughTheRegistryAndVanishWithTheWidget)
{
    // The registry hands out one reference per QObject, and "~" plus its id names that control.
    // After the delete, both the old variable and a newly set one read "~0".
    auto *button = new QObject;
    const auto ref = engine.objects().control(button);
    EXPECT_EQ(engine.objects().control(button), ref);   // one number per control
    scope().SetVar("$B", "~" + QString::number(ref->id()));
    EXPECT_EQ(scope().GetObject("$B"), button);
    delete button;
    EXPECT_EQ(scope().GetObject("$B"), nullptr);
    EXPECT_EQ(scope().GetVarText("$B"), "~0");
    scope().SetVar("$C", "~" + QString::number(ref->id()));
    EXPECT_EQ(scope().GetVarText("$C"), "~0");
}

TEST_F(DataModel, SharedArraySurvivesFreeingOneNameAndGoesWithTheLast)
{
    // Leaving the block drops the local pointer, so from here on the array lives only through the
    // variables that name it, and watch tells when the last one lets go.
    std::weak_ptr<TArrayList> watch;
    {
        auto array = newArray({"x", "y"});
        watch = array;
        scope().SetVar("$A", "%" + QString::number(array->id()));
    }
    // Copying the reference text makes $B name the same array, not a copy of it.
    scope().SetVar("$B", scope().GetVarText("$A"));
    ASSERT_EQ(scope().GetArray("$B"), watch.lock());
    scope().FreeVar("$A");
    ASSERT_FALSE(watch.expired());
    // Keys are positions, so "1" reads the second value.
    EXPECT_EQ(scope().GetArray("$B")->GetItem("1"), "y");
    scope().FreeVar("$B");
    EXPECT_TRUE(watch.expired());
}

TEST_F(DataModel, ReplacingAnArrayFreesTheOldOneUnlessSharedAndTextReplacesIt)
{
    std::weak_ptr<TArrayList> first;
    {
        auto a = newArray({"1"});
        first = a;
        scope().SetArray("$A", a);
    }
    // The new SetArray drops the only hold on the first array, and the text that follows drops the
    // second; liveCount then shows that nothing is registered.
    scope().SetArray("$A", newArray({"2"}));
    EXPECT_TRUE(first.expired());
    scope().SetVar("$A", "plain");
    EXPECT_EQ(scope().GetType("$A"), TagText);
    EXPECT_EQ(engine.objects().liveCount(), 0);
}

TEST_F(DataModel, KindErrors)
{
    scope().SetVar("$T", "text");
    // GetArray and GetObject on text raise errors that name the variable, and so do property
    // writes to a missing or text variable and "#" method calls on a missing one, while property
    // reads of either give "~0". The leading space in one message is part of its text.
    EXPECT_EQ(errorOf([&] { scope().GetArray("$T"); }), "$T is not Array!");
    EXPECT_EQ(errorOf([&] { scope().GetObject("$T"); }), "$T is not Object!");
    EXPECT_EQ(errorOf([&] { scope().SetObjectProp("$X.Y", "1"); }), "$X - this object is not assigned!");
    EXPECT_EQ(errorOf([&] { scope().SetObjectProp("$T.Y", "1"); }), "$T - this object is not assigned!");
    EXPECT_EQ(errorOf([&] { scope().GetObjectMethodResult("#$X.RUN"); }), " The object $X not assigned");
    EXPECT_EQ(scope().GetObjectProp("$T.Y"), "~0");
    EXPECT_EQ(scope().GetObjectProp("$X.Y"), "~0");
}

TEST_F(DataModel, ScriptObjectPropertiesAndAccessors)
{
    auto object = newObject();
    QStringList setterArgs;
    // The property write "Color" calls SetColor with the value marked by a leading 0x01 and not
    // evaluated. Afterwards COLOR reads "red" with no getter defined, "size" reads GetSize's
    // result, an unknown property reads empty, and calling an unknown method raises an error.
    object->SetMethod("SetColor", [&](HostCall &call) { setterArgs.append(call.args.value(0).toString()); }, {999});
    object->SetMethod("GetSize", [](HostCall &call) { call.result = 42; }, {});
    scope().SetVar("$O", QChar(0x16) + QString::number(object->id()));

    scope().SetObjectProp("$O.Color", "red");
    EXPECT_EQ(setterArgs, QStringList{QChar(0x01) + QString("red")});   // marked, not evaluated
    EXPECT_EQ(scope().GetObjectProp("$O.COLOR"), "red");
    EXPECT_EQ(scope().GetObjectProp("$O.size"), "42");
    EXPECT_EQ(scope().GetObjectProp("$O.missing"), "");
    EXPECT_EQ(errorOf([&] { scope().GetObjectMethodResult("$O.FLY"); }), "The object not have FLY method.");

    // Text set on a variable that holds a script object replaces the object's Value, not the
    // reference.
    scope().SetVar("$O", "own value");   // text goes to the object's own value
    EXPECT_EQ(object->Value, "own value");
    EXPECT_EQ(scope().GetVarText("$O"), "own value");
}

TEST_F(DataModel, ObjectFreedInsideItsOwnMethodLeavesTheRegistryAtOnce)
{
    std::weak_ptr<PObj> watch;
    bool registeredDuring = true, aliveDuring = false;
    {
        auto object = newObject();
        watch = object;
        // Free, run from inside the object's own method, takes it out of the registry at once. The
        // caller still holds the object, though, so it stays usable until the method returns. The
        // variable only lets it go when it is freed itself.
        object->SetMethod("Suicide", [&](HostCall &call) {
            call.self->RunMethod("Free");
            registeredDuring = call.engine.objects().find(call.self->id()) != nullptr;
            call.self->Value = "still usable";   // the object itself is not gone yet
            aliveDuring = !watch.expired();
        }, {});
        scope().SetVar("$O", QChar(0x16) + QString::number(object->id()));
    }
    scope().GetObjectMethodResult("$O.SUICIDE");
    EXPECT_FALSE(registeredDuring);
    EXPECT_TRUE(aliveDuring);
    EXPECT_EQ(scope().GetVarText("$O"), "~0");   // a freed object reads as nothing
    EXPECT_EQ(errorOf([&] { scope().GetObjectMethodResult("$O.SUICIDE"); }), " The object $O not assigned");
    scope().FreeVar("$O");
    EXPECT_TRUE(watch.expired());
}

TEST_F(DataModel, ArrayList)
{
    TArrayList a;
    EXPECT_EQ(a.GetItem("missing"), "");
    EXPECT_EQ(a.Count(), 1);   // a read of a missing key adds it
    a.SetItem("Key", "v");
    a.SetItem("KEY", "w");     // keys ignore case
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.GetItem("key"), "w");

    // The third argument makes the split case-sensitive: "aXbxc" split at "x" breaks at both X and
    // x when it is false, and only at the lowercase x when it is true. Keys are renumbered from
    // "0". Splitting at "\r" also drops the "\n" of a CRLF.
    a.SetStrings("a;b;c", ";", false);
    EXPECT_EQ(a.keys, QStringList({"0", "1", "2"}));
    EXPECT_EQ(a.values, QStringList({"a", "b", "c"}));
    a.SetStrings("aXbxc", "x", false);
    EXPECT_EQ(a.values, QStringList({"a", "b", "c"}));
    a.SetStrings("aXbxc", "x", true);
    EXPECT_EQ(a.values, QStringList({"aXb", "c"}));
    a.SetStrings("l1\r\nl2", "\r", false);
    EXPECT_EQ(a.values, QStringList({"l1", "l2"}));

    a.setLines({"1", "2", "3", "4", "5"});
    // Five items cut with SetLength(2) leave three, so n keeps the items at indices 0..n.
    a.SetLength(2);
    EXPECT_EQ(a.Count(), 3);
    a.SetLength(10);
    EXPECT_EQ(a.Count(), 3);   // never adds

    QString joined = "<";
    // Implode appends to the string it is given, so the "<" already there stays at the front.
    a.Implode(", ", joined);
    EXPECT_EQ(joined, "<1, 2, 3");

    // Finish moves the cursor to the last index (2), and GetItem("") reads the item at the cursor.
    // Next stays at 2 at the end, and Prev stays at 0 at the start.
    a.Finish();
    EXPECT_EQ(a.GetItem(""), "3");
    a.Next();
    EXPECT_EQ(a.cursor, 2);
    a.Reset();
    a.Prev();
    EXPECT_EQ(a.cursor, 0);
    // Delete matches a key, not a value: key "1" holds "2".
    a.Delete("1");
    EXPECT_EQ(a.values, QStringList({"1", "3"}));
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
}

// Keys are found through a hashed index, and keys that are their positions' numbers by
// position; lookups must agree with the plain rule (the first key equal without regard to case)
// through every way the keys change: set, read of a missing key, keys appended directly (as
// #ARRAY does), delete, SetLength, Clear. One pool of words, one of number-like keys.
TEST_F(DataModel, ArrayKeyLookupsAgreeWithTheFirstEqualKey)
{
    // The words pair upper and lower case, Cyrillic ё/Ё included, and contain the empty string.
    // The number pool adds texts that look like numbers but are not the plain form of a position,
    // such as "00", "1.0" and " 1".
    const std::vector<QStringList> pools = {
        {"a", "A", "b", "Ключ", "КЛЮЧ", "ёж", "ЁЖ", "10", "x y", ""},
        {"0", "1", "2", "3", "4", "5", "00", "01", "1.0", "-1", "+1", " 1", "x"},
    };
    for (const QStringList &pool : pools) {
        // Number-like keys are drawn without a suffix, so that runs of positions form.
        const bool numbers = pool.front() == "0";
        // Words get a suffix 0..2, so the same key comes up only now and then.
        const auto draw = [&](std::mt19937 &random) {
            const QString word = pool.at(qsizetype(random() % pool.size()));
            return numbers ? word : word + QString::number(random() % 3);
        };
        TArrayList a;
        const auto firstEqual = [&a](const QString &key) {
            for (qsizetype i = 0; i < a.keys.size(); ++i)
                if (vrl::sameText(a.keys.at(i), key))
                    return a.values.at(i);
            return QStringLiteral("<none>");
        };
        std::mt19937 random(20240611);
        for (int step = 0; step < 3000; ++step) {
            const QString key = draw(random);
            switch (random() % 6) {
            case 0:
            case 1: a.SetItem(key, QString::number(step)); break;
            // Appending straight to keys and values bypasses SetItem, so lookups must still find
            // keys added this way, duplicates of existing keys included.
            case 2: a.keys.append(key), a.values.append(QString::number(-step)); break;
            case 3: a.Delete(key); break;
            case 4: a.GetItem(key); break;
            default:
                if (random() % 20 == 0)
                    a.SetLength(int(random() % 8));
                else if (random() % 50 == 0)
                    a.Clear();
                break;
            }
            // The probe is upper-cased, so every lookup goes through case folding.
            const QString probe = draw(random).toUpper();
            const QString expected = firstEqual(probe);
            if (numbers) {
                // A number as an index: found by position, or left to GetItem.
                const double position = double(random() % 8);
                // QString::number of a whole double gives "0" to "7". When itemAtPosition returns
                // an item, it must be the first value whose key equals that digit; when it returns
                // null, the lookup is left to GetItem.
                const QString byText = firstEqual(QString::number(position));
                if (const QString *item = a.itemAtPosition(position)) {
                    ASSERT_EQ(*item, byText) << step;
                }
            }
            if (expected != "<none>") {
                // A duplicate key must give the first matching value, never a later one.
                ASSERT_EQ(a.GetItem(probe), expected) << step;
            } else if (numbers && random() % 2) {
                // A missing key reads as nothing and is added after the others.
                ASSERT_EQ(a.GetItem(probe), "") << step;
                ASSERT_EQ(a.keys.back(), probe) << step;
            }
        }
    }
}

TEST_F(DataModel, ArrayFromFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one\r\n\xcf\xf0\xe8\xe2\xe5\xf2\r\n");   // Windows-1251
    f.close();
    TArrayList a;
    // SetFile decodes Windows-1251 and splits at CRLF, the final line break adding no empty item;
    // keys are positions. A missing file raises EFOpenError.
    a.SetFile(path);
    EXPECT_EQ(a.values, QStringList({"one", "Привет"}));
    EXPECT_EQ(a.keys, QStringList({"0", "1"}));
    EXPECT_THROW(a.SetFile(dir.filePath("none.txt")), vrl::EFOpenError);
}

TEST_F(DataModel, UpdateArrayMakesOrRefillsAnArray)
{
    scope().SetVar("$L", "text");
    // On a text variable UpdateArray makes a new array; on an array it refills that same array.
    scope().UpdateArray("$L", {"x", "y"});
    ASSERT_EQ(scope().GetType("$L"), TagArray);
    EXPECT_EQ(scope().GetArray("$L")->values, QStringList({"x", "y"}));
    const auto same = scope().GetArray("$L");
    scope().UpdateArray("$L", {"z"});
    EXPECT_EQ(scope().GetArray("$L"), same);
    EXPECT_EQ(same->values, QStringList({"z"}));
}

TEST_F(DataModel, AnonymousVariableKinds)
{
    scope().SetVar("$T", "t");
    scope().SetArray("$A", newArray());
    scope().SetVar("$O", QChar(0x16) + QString::number(newObject()->id()));
    scope().SetObject("$C", nullptr);
    // The kinds as the shown rows expect them: 0 text, 1 array, 2 control (here set with nullptr),
    // 3 script object, 4 for an undefined name and for $_DATE.
    const std::pair<const char *, int> cases[] = {{"$T", 0}, {"$A", 1}, {"$C", 2}, {"$O", 3}, {"$NONE", 4}, {"$_DATE", 4}};
    for (const auto &[name, kind] : cases) {
        PVariable v;
        scope().GetAnonimVariable(name, v);
        EXPECT_EQ(v.kind, kind) << name;
    }
}

// A cleared scope (the next user-function call at that depth) starts with the system variables
// as defined, whether the last one changed a system variable or handed its cell out.
TEST_F(DataModel, ClearedScopeGetsFreshSystemVariablesAfterChangesAndSharing)
{
    // Pushing again at the same depth reuses the same TVarList, cleared, with the system variables
    // defined again.
    TVarList *s = engine.PushScope();
    s->SetVar("$N", "1");
    engine.PopScope();
    ASSERT_EQ(engine.PushScope(), s);   // the same scope, cleared
    EXPECT_FALSE(s->VarExists("$N"));
    EXPECT_EQ(s->GetVarText("$PROG_DIR$"), "/opt/app/");

    s->AddVar("$PROG_DIR$", "more");
    // GetPtr hands out the cell itself. After the pop and push the scope holds a fresh cell with
    // the engine's value, so a write through the old cell does not show.
    const VarValue shared = s->GetPtr("$EXENAME$");
    engine.PopScope();
    engine.PushScope();
    EXPECT_EQ(s->GetVarText("$PROG_DIR$"), "/opt/app/");
    shared.cell->text = "written through the old cell";
    EXPECT_NE(s->GetVarText("$EXENAME$"), "written through the old cell");
    EXPECT_EQ(s->GetVarText("$EXENAME$"), engine.systemVariables().GetPtr("$EXENAME$").cell->text);
    engine.PopScope();
}

// A variable keeps the number its text reads as; whoever changes the text in the cell (a host
// writing through a by-reference argument, text over raw characters) is read anew.
TEST_F(DataModel, VariablesReadAsNumbersFollowTheirText)
{
    scope().SetVar("$N", "5");
    EXPECT_EQ(EvaluateNumber("$N+1"), 6);
    // The cached number is read anew when the cell's text changes. That includes a fromRawData
    // string whose buffer is changed in place: "12" becomes "32", so $N+1 gives 33.
    scope().GetVariable("$N")->text = "41";
    EXPECT_EQ(EvaluateNumber("$N+1"), 42);
    QChar digits[] = {u'1', u'2'};
    scope().GetVariable("$N")->text = QString::fromRawData(digits, 2);
    EXPECT_EQ(EvaluateNumber("$N+1"), 13);
    digits[0] = u'3';
    EXPECT_EQ(EvaluateNumber("$N+1"), 33);
    scope().GetVariable("$N")->text = "x";
    EXPECT_EQ(errorOf([] { EvaluateNumber("$N+1"); }), "'x' is not a valid floating point value");
}

TEST_F(DataModel, ClearDefinesSystemVariablesAgainAndLetsGoOfArrays)
{
    std::weak_ptr<TArrayList> watch;
    {
        auto a = newArray();
        watch = a;
        scope().SetArray("$A", a);
    }
    // Clear drops the arrays a scope holds and its ordinary names, and defines the system
    // variables again with their first values.
    scope().SetVar("$PROG_DIR$", "changed");
    scope().Clear();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(scope().VarExists("$A"));
    EXPECT_EQ(scope().GetVarText("$PROG_DIR$"), "/opt/app/");
}

TEST(BiStringList, AlternatingLinesRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    // Items and items2 go out alternately, one per CRLF line, so two pairs give four line breaks.
    // Loading replaces the list's earlier contents, as the "stale" item shows.
    TBiStringList list;
    list.items = {"name1", "имя2"};
    list.SetItems2({"hint1", "подсказка2"});
    list.SaveToFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 4);
    f.close();
    TBiStringList back;
    back.items = {"stale"};
    back.LoadFromFile(path);
    EXPECT_EQ(back.items, list.items);
    EXPECT_EQ(back.items2, list.items2);
}

} // namespace

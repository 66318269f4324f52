// Value parsing and interpolation.
#include "scriptengine_fixture.h"

#include "script/expressions.h"
#include "script/values.h"

#include <QRegularExpression>

using namespace vrl::script;
using vrl::script::testing::EngineFixture;

namespace {

// A one-character string of ConcatChar, placed between operands to build concatenations.
// InterpolateText shows it as "." (see that table).
const QString C = QString(QChar(ConcatChar));

// A host whose program has a form FORM1 with a caption and that can create buttons.
struct FormHost : RecordingScriptHost {
    // Owns every QObject handed to the engine, so those objects live as long as the host.
    std::vector<std::unique_ptr<QObject>> created;
    // Only "FORM1.CAPTION" resolves. Every other path gets "%%none%%", which ConsoleScriptHost
    // also returns for an unknown path. With that answer, EvaluateToString keeps the path text.
    QString objectPathValue(const QString &path) override
    {
        return path == "FORM1.CAPTION" ? QStringLiteral("Main window") : QStringLiteral("%%none%%");
    }
    // Accepts only these two class names, in this exact case. Because NEWTFORM yields an object
    // and is counted in created, "TForm" is the name that call passes.
    QObject *createComponent(const QString &className, QObject *owner) override
    {
        if (className != "TBUTTON" && className != "TForm")
            return nullptr;
        created.push_back(std::make_unique<QObject>());
        created.back()->setObjectName(className);
        // Storing the owner as a property lets tests check which parent the engine passed in.
        created.back()->setProperty("owner", QVariant::fromValue(owner));
        return created.back().get();
    }
};

// SetUp gives each test text variables, the array "$A", the constant GREETING, and a script object
// with COLOR = red. "$O" refers to that object as 0x16 followed by its id, the same form
// NEWTOBJECT returns.
class Values : public EngineFixture {
protected:
    void SetUp() override
    {
        scope().SetVar("$NAME", "World");
        scope().SetVar("$S", "abc");
        scope().SetVar("$I", "2");
        scope().UpdateArray("$A", {"zero", "one", "two"});
        engine.SetConst("GREETING", "hi");
        // The shared_ptr is kept so tests can change the object's Value later.
        object = engine.objects().add(std::make_shared<PObj>(engine));
        object->SetPropVal("COLOR", "red");
        scope().SetVar("$O", QChar(0x16) + QString::number(object->id()));
    }
    std::shared_ptr<PObj> object;
};

// Some rows need tracing. Text indexes start at 1 ("$S[2]" is "b"), but array indexes start at 0
// ("$A[1]" is "one"), and an index out of range gives "". "1.50" keeps its written form, while
// "1/3" prints 15 digits. With a leading quote, only the first and last characters are dropped.
// "&" returns the name itself. "[]" interpolates raw, keeping spaces.
TEST_F(Values, EvaluateToStringTable)
{
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"\"quoted text\"", "quoted text"},
        {"'single'", "single"},
        {"$UNDEFINED", "~0"},
        {"$NAME", "World"},
        {QChar(RawValueMark) + QString("1+2"), "1+2"},
        {"'a'" + C + "$NAME" + C + "\"c\"", "aWorldc"},
        {"0X1F", "31"},
        {"0Xff", "255"},
        {"TRUE", "TRUE"},
        {"-5", "-5"},
        {"1.50", "1.50"},
        {"1+2", "3"},
        {"7/2", "3.5"},
        {"$I*3", "6"},
        {"1/3", "0.333333333333333"},
        {"1<2", "TRUE"},
        {"'b'<'a'", "b'<'a"},        // a leading quote makes a literal, comparison or not
        {"GREETING", "hi"},
        {"greeting", "hi"},         // constants are found without regard to case
        {"PLAINWORD", "PLAINWORD"},
        {"&$NAME", "$NAME"},
        {"$S[2]", "b"},
        {"$S[$I+1]", "c"},
        {"$S[9]", ""},
        {"$A[1]", "one"},
        {"$A[$I]", "two"},
        {"$A['missing']", ""},
        {"$O.COLOR", "red"},
        {"$O.SIZE", ""},
        {"`Hello, $NAME!`", "Hello, World!"},
        {"[] raw  $NAME . text", " raw  World . text"},
        {"$NAME" + C + "'('" + C + "$I" + C + "')'", "World(2)"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(EvaluateToString(text), expected) << text.toStdString();
}

// The messages are compared character for character. "0XZZ" reports "$ZZ", which shows that the 0X
// prefix is turned into "$" before conversion.
TEST_F(Values, ErrorsUsersSee)
{
    const std::pair<QString, QString> cases[] = {
        {"$X.Y", "$X.Y - this object is not assigned!"},
        {"$NAME.LENGTH", "$NAME.LENGTH - this object is not assigned!"},
        {"0XZZ", "'$ZZ' is not a valid integer value"},
        {"NEWTTHING", "Not found contener for TTHING"},
        {"$S[X]", "`X` has an no integer of the result"},
        {"$S*2", "'abc' is not a valid floating point value"},
        {"#NOSUCH(1)", "Unknow function #Nosuch"},
    };
    for (const auto &[text, message] : cases)
        EXPECT_EQ(errorOf([&] { EvaluateToString(text); }), message) << text.toStdString();
}

// "$G" is found in the global scope when the current scope lacks it. A missing array throws, and
// an index with no name comes back as "&[0]". Evaluating "$A" yields a reference, so "$B" ends up
// with the very same TArrayList.
TEST_F(Values, ArrayElementsFallBackToTheGlobalScope)
{
    engine.globalScope()->UpdateArray("$G", {"g0"});
    scope().SetVar("$LOCAL", "x");
    EXPECT_EQ(GetArrayElement("$G[0]"), "g0");
    EXPECT_EQ(errorOf([] { GetArrayElement("$NONE[0]"); }), "$NONE - is not assigned!");
    EXPECT_EQ(GetArrayElement("[0]"), "&[0]");
    // The array itself, so that another name can share it.
    scope().SetVar("$B", EvaluateToString("$A"));
    EXPECT_EQ(scope().GetArray("$B"), scope().GetArray("$A"));
}

// With "MYFUNC" at index 1 as the current command, a bare word with the last argument true yields
// 0x18 followed by "1". With it false, the word comes back unchanged.
TEST_F(Values, UserFunctionCommandGivesItsIndexForBareWords)
{
    engine.UserFunctionTable.push_back({"OTHER", {}, {}, {}, {}});
    engine.UserFunctionTable.push_back({"MYFUNC", {}, {}, {}, {}});
    engine.currentCommandName = "MYFUNC";
    EXPECT_EQ(EvaluateValue("WORD", true, true), QChar(0x18) + QString("1"));
    EXPECT_EQ(EvaluateValue("WORD", true, false), "WORD");
}

// Object paths resolve through the host, and an unresolved path stays as text. NEWTOBJECT makes a
// script object. NEWTFORM and NEWTBUTTON go through createComponent and return "~" references that
// GetObject resolves. A form argument becomes the owner, and 'none' gives no owner. NEWTSTRINGS
// yields "" without adding to created. NEWTGADGET raises an error.
TEST(ValuesObjects, ObjectPathsAndObjectCreation)
{
    FormHost host;
    ScriptEngine engine(&host);
    CurrentEngineScope current(engine);
    EXPECT_EQ(EvaluateToString("FORM1.CAPTION"), "Main window");
    EXPECT_EQ(EvaluateToString("FORM1.NOTHING"), "FORM1.NOTHING");

    const QString object = EvaluateToString("NEWTOBJECT");
    ASSERT_EQ(object.front(), QChar(0x16));
    engine.currentScope()->SetVar("$O", object);
    EXPECT_EQ(engine.currentScope()->GetType("$O"), TagScriptObject);

    const QString form = EvaluateToString("NEWTFORM");
    ASSERT_TRUE(form.startsWith('~'));
    engine.currentScope()->SetVar("$F", form);
    QObject *formObject = engine.currentScope()->GetObject("$F");
    ASSERT_NE(formObject, nullptr);

    const QString button = EvaluateToString("NEWTBUTTON($F)");
    engine.currentScope()->SetVar("$B", button);
    QObject *b = engine.currentScope()->GetObject("$B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->objectName(), "TBUTTON");
    EXPECT_EQ(b->property("owner").value<QObject *>(), formObject);

    const QString orphan = EvaluateToString("NEWTBUTTON('none')");
    engine.currentScope()->SetVar("$B2", orphan);
    EXPECT_EQ(engine.currentScope()->GetObject("$B2")->property("owner").value<QObject *>(), nullptr);

    EXPECT_EQ(EvaluateToString("NEWTSTRINGS"), "");
    EXPECT_EQ(host.created.size(), 3u);
    try {
        EvaluateToString("NEWTGADGET($F)");
        ADD_FAILURE();
    } catch (const vrl::Exception &e) {
        EXPECT_EQ(e.message(), "Class TGADGET not found");
    }
}

// Names are matched in any case, and anything that does not resolve is kept verbatim. The escape
// pair \n\r becomes a single carriage return. A backslash before a letter stays in the text and
// ends the variable name.
TEST_F(Values, InterpolationKeepsWhatItCannotResolve)
{
    // The live count taken before the table shows that interpolation never creates objects.
    const int live = engine.objects().liveCount();
    const std::pair<QString, QString> cases[] = {
        {"Hello $NAME", "Hello World"},
        {"Price: \\$5 and \\$NAME", "Price: $5 and $NAME"},
        {"just words, here", "just words, here"},
        {"lower $name too", "lower World too"},
        {"NEWS of NEWTOBJECT", "NEWS of NEWTOBJECT"},   // never creates objects
        {"broken $NAME.LENGTH stays", "broken $NAME.LENGTH stays"},
        {"line\\n\\rbreak", "line\rbreak"},
        {"esc \\= \\( \\) \\[ \\]", "esc = ( ) [ ]"},
        // A backslash that escapes nothing parts words: a folder variable before a path.
        {"$NAME\\Sprites\\a.png", "World\\Sprites\\a.png"},
        {"a" + C + "b", "a.b"},
        {"Кириллица $NAME", "Кириллица World"},
        {"$S[1] $S[3]", "a c"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(InterpolateText(text), expected) << text.toStdString();
    EXPECT_EQ(engine.objects().liveCount(), live);
}

// A host whose program shows the form FORM1, as a form does: a path with nothing before its
// first "." (".TXT") reads that property of the form; FORM1.CAPTION its caption.
struct ShownFormHost : RecordingScriptHost {
    // Records every path the engine asks about, so the test can check that no path starting with
    // "." was asked.
    QStringList asked;
    QString objectPathValue(const QString &path) override
    {
        asked << path;
        if (path == "FORM1.CAPTION")
            return QStringLiteral("Main window");
        // A path starting with "." gets an answer other than "%%none%%", so asking about ".txt"
        // would change the output and fail the table.
        return path.startsWith(u'.') ? QStringLiteral("~1000002") : QStringLiteral("%%none%%");
    }
};

// A ".txt" after a name, after "*", or on its own is never looked up as an object path.
// "Form1.Caption" in mixed case still resolves, and so does "$dir" in lower case.
TEST(ValuesObjects, InterpolationLeavesFileExtensionsToTheFileNames)
{
    ShownFormHost host;
    ScriptEngine engine(&host);
    CurrentEngineScope current(engine);
    engine.currentScope()->SetVar("$DIR", "D:\\Docs");
    const std::pair<QString, QString> cases[] = {
        {"C:\\Docs\\*.txt", "C:\\Docs\\*.txt"},
        {"Отчёт.txt и .TXT", "Отчёт.txt и .TXT"},
        {"$DIR\\*.txt", "D:\\Docs\\*.txt"},
        {"Form1.Caption: $dir\\.hidden", "Main window: D:\\Docs\\.hidden"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(InterpolateText(text), expected) << text.toStdString();
    EXPECT_TRUE(host.asked.filter(QRegularExpression("^\\.")).isEmpty()) << host.asked.join(' ').toStdString();
}

// The whole call, argument included, is upper-cased before it goes to functionEvaluator. The
// result is put back wrapped in single quotes.
TEST_F(Values, InterpolationEvaluatesCallsInUpperCase)
{
    QStringList calls;
    engine.functionEvaluator = [&](const QString &call) {
        calls.append(call);
        return QStringLiteral("X");
    };
    EXPECT_EQ(InterpolateText("value #len(abc) end"), "value 'X' end");
    EXPECT_EQ(calls, QStringList{"#LEN(ABC)"});
}

// Going by the table: plain names, indexes and incomplete text give 0. Arithmetic gives 1. A quote
// right after a name gives 2. Comparison and logic operators give 3.
TEST_F(Values, ClassifyExpressionTable)
{
    const std::pair<const char *, int> cases[] = {
        {"", 0}, {"$", 0}, {"$A", 0}, {"$A.TEXT", 0}, {"$A+1", 1}, {"$A[1+2]", 0},
        {"$A[1]*2", 1}, {"$A'x'", 2}, {"$A==1", 3}, {"!$A", 3}, {"$A&&$B", 3}, {"2^3", 1}, {"$A[", 0},
    };
    for (const auto &[text, kind] : cases)
        EXPECT_EQ(ClassifyExpression(text), kind) << text;
}

TEST_F(Values, TextsThatKeepEvaluatingToThemselvesEndWithAnError)
{
    // A quote after a name makes a "text expression" that evaluates to itself again.
    EXPECT_EQ(errorOf([] { EvaluateToString("$A'x'"); }), "Expression `$A'x'` not correct");
    // The depth counter is back to 0 even though evaluation left by an exception.
    EXPECT_EQ(engine.evaluationDepth, 0);
}

// Text prints as is. An array prints as "[index]=value;" for each entry. An object prints its
// Value in quotes, then " :: ", then its properties in the array form.
TEST_F(Values, FormatVariable)
{
    PVariable v;
    scope().GetAnonimVariable("$NAME", v);
    EXPECT_EQ(FormatVariable(v), "World");
    scope().GetAnonimVariable("$A", v);
    EXPECT_EQ(FormatVariable(v), "[0]=zero;[1]=one;[2]=two;");
    object->Value = "v";
    scope().GetAnonimVariable("$O", v);
    EXPECT_EQ(FormatVariable(v), "Value = \"v\"  ::  [COLOR]=red;");
}

// FloatToTextDot shows 0.1+0.2 as "0.3" and writes exponents as "E" with no "+" and no leading
// zeros. TextToFloat accepts only a dot, while TextToFloatDot returns its default when it fails.
// Both indexed names and "$_DIRS" count as array names.
TEST_F(Values, NumberHelpers)
{
    EXPECT_EQ(FloatToTextDot(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatToTextDot(1.5e20), "1.5E20");
    EXPECT_EQ(FloatToTextDot(-1e-5), "-1E-5");
    EXPECT_DOUBLE_EQ(TextToFloat("2.25"), 2.25);
    EXPECT_EQ(errorOf([] { TextToFloat("2,25"); }), "'2,25' is not a valid floating point value");
    EXPECT_DOUBLE_EQ(TextToFloatDot("x", 7), 7);
    EXPECT_EQ(BoolToText(true), "TRUE");
    EXPECT_TRUE(IsArrayName("$A[1]"));
    EXPECT_TRUE(IsArrayName("$_DIRS"));
    EXPECT_FALSE(IsArrayName("$S"));
    ShowMessageVariant("shown");
    EXPECT_EQ(host.messages, QStringList{"shown"});
}

} // namespace

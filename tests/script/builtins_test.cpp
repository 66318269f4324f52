// The built-in functions through EvaluateFunction, as the evaluators and the executor reach them.
#include "script/builtins.h"

#include "script/codecs.h"
#include "script/commandhost.h"
#include "script/executor.h"
#include "script/expressions.h"
#include "script/preprocessor.h"
#include "script/values.h"
#include "scriptengine_fixture.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <QFile>
#include <QTemporaryDir>

namespace vrl::script::testing {
namespace {

// Builds a QString from the UTF-8 bytes of a literal; every Cyrillic argument and expectation in
// this file goes through it.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// Forms for the group built-ins and timers for #SETTIMER.
class LibraryHost : public RecordingScriptHost, public ScriptFormHost, public ScriptCommandHost {
public:
    // Raw pointers to QObjects that each test creates on its own stack; lookups by the built-ins
    // see exactly this list and nothing else.
    QList<QObject *> components;
    // One entry per setTimer call, formatted as "text interval oneShot", with the bool printed as
    // 1 or 0; TimersAndIniFile compares the whole list.
    QStringList timers;
    QList<QObject *> activeFormComponents() override { return components; }
    // Index 0 is a program path and index 2 holds a blank, so #PARAM_STR returns an argument
    // whole; index 3 is past the end and gives an empty text.
    QStringList commandLineArguments() override { return {"/opt/app/Menu", "-x", "two words"}; }
    // Matches "Name.Property" paths against component names, ignoring case, and puts the part
    // after the dot into property; "button1.Caption" with a component "Button1" returns it with
    // "Caption". A path with no dot, or with no matching prefix, returns null.
    QObject *findObjectByPath(const QString &path, QString &property) override
    {
        for (QObject *o : components)
            if (path.startsWith(o->objectName() + u'.', Qt::CaseInsensitive)) {
                property = path.mid(o->objectName().size() + 1);
                return o;
            }
        return nullptr;
    }
    // The remaining host hooks do nothing, because these tests check only returned texts, scope
    // contents and files.
    void messageDialog(const QString &, MessageKind) override {}
    void messageBeep(int64_t) override {}
    void repaintActiveForm() override {}
    void closeForms() override {}
    void minimizeApplication() override {}
    void winExec(const QString &, int64_t) override {}
    void shellExecute(const QString &, const QString &, int64_t) override {}
    void showWindow(int64_t, int64_t) override {}
    void hideForm(const QString &, int64_t) override {}
    void showForm(const QString &, int64_t) override {}
    void loadForm(const QString &, int64_t) override {}
    // Records the call instead of starting a timer; the callback is dropped, so no timer ever
    // fires during a test.
    void setTimer(const QString &text, int64_t interval, bool oneShot, std::function<bool()>) override
    {
        timers.append(QStringLiteral("%1 %2 %3").arg(text).arg(interval).arg(oneShot));
    }
};

// Members are initialised in the order they are declared: engine needs host's address, and current
// needs engine. Reordering them would hand the engine an unconstructed host. The temporary
// directory is removed when the fixture is destroyed.
class Builtins : public ::testing::Test {
protected:
    LibraryHost host;
    ScriptEngine engine{&host};
    CurrentEngineScope current{engine};
    QTemporaryDir dir;

    // The executor is installed before any test body runs, so both run() and calls that reach
    // script functions find it in place.
    Builtins() { installExecutor(engine); }

    // Seeds and reads variables of the engine's current scope; the pointer is dereferenced without
    // a check, so a current scope must exist.
    TVarList &scope() { return *engine.currentScope(); }
    // The call as the compiler leaves it (blanks outside quotes gone, names upper-case).
    QString call(const QString &text)
    {
        QStringList lines{text};
        PreprocessScript(lines);
        // Takes the first preprocessed line; value(0) gives an empty text if preprocessing left no
        // line at all.
        return EvaluateFunction(lines.value(0));
    }
    QString value(const QString &expression) { return EvaluateToString(expression); }
    // Compiles a whole source as the engine loads it: split into lines, preprocess, store as
    // SourceLines, load, then execute. Tests use it to define script functions that later calls
    // reach by name.
    void run(const QString &source)
    {
        QStringList lines = splitLines(source);
        PreprocessScript(lines);
        engine.SourceLines = lines;
        engine.LoadCompiledLines();
        int status = 0;
        QString result;
        // status and result are discarded; tests check the effects afterwards through the scope,
        // files and later calls.
        ExecuteBlock(status, -1, -1, false, true, result);
    }
    // Returns the message of a vrl::Exception thrown by f, or an empty text if f returns normally,
    // so isEmpty() means "no error". Other exception types are not caught and fail the test.
    template <typename F>
    static QString errorOf(F &&f)
    {
        try {
            f();
        } catch (const vrl::Exception &e) {
            return e.message();
        }
        return {};
    }
    // A file name inside this test's temporary directory; the file itself need not exist.
    QString path(const QString &name) const { return dir.filePath(name); }
};

// One built-in call as written in script source, paired with the exact text it must return.
struct Case {
    const char *call;
    QString expected;
};

// Evaluates each case with eval and reports the call text beside any mismatch, so a failing row
// can be found in a long table.
void expectAll(Builtins *, const std::function<QString(const QString &)> &eval, std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(eval(QString::fromUtf8(c.call)), c.expected) << c.call;
}

} // namespace

TEST_F(Builtins, StringsAndCharacters)
{
    scope().SetVar("$S", "abc");
    // A six-letter Cyrillic word, so #LENGTH must count characters; counting UTF-8 bytes would
    // give 12.
    scope().SetVar("$T", q("Привет"));
    // Traced from the rows: #CENTER_STR puts the odd fill character on the right ('ab' in width 5
    // gives one '*' on the left and two on the right) and returns a text longer than the width
    // unchanged. #PARAM skips empty fields while #PARAMEX counts them, so in 'a,,b;c' field 2 is
    // 'b' for one and empty for the other. #POS is 1-based, case-sensitive, and returns 0 when
    // nothing is found. #COPY treats start 0 like 1 and stops at the end of the text. #UPPER_CASE
    // and #LOW_CASE keep the quotes of a quoted argument.
    expectAll(this, [this](const QString &t) { return call(t); }, {
        {"#STRING('1+2')", "3"},
        {"#CHAR(65)", "A"},
        {"#CHR(321)", "A"},          // the low byte
        {"#CHR(192)", q("А")},
        {"#ORD('A')", "65"},
        {"#ORD('Я')", "223"},
        {"#ORD('')", "0"},
        {"#LENGTH($T)", "6"},
        {"#LENGTH('abcd')", "4"},
        {"#REVERSE('abc')", "cba"},
        {"#STR_REVERSE('ab')", "ba"},
        {"#TRIM(' \t x ')", "x"},
        {"#LTRIM('  x ')", "x "},
        {"#RTRIM('  x ')", "  x"},
        {"#UP_CASE($s)", "$S"},       // as written, not evaluated
        {"#UPPER_CASE('жук')", q("'ЖУК'")},
        {"#UPCASE(ab)", "AB"},
        {"#LOW_CASE('ЁЖ')", q("'ёж'")},
        {"#LOWER_CASE(AB)", "ab"},
        {"#LOWCASE(AB)", "ab"},
        {"#UPLOW_STR('пРИВЕТ мир')", q("Привет мир")},
        {"#UPLOW_STR('')", ""},
        {"#DELCHAR('a-b-c', '-')", "abc"},
        {"#DELCHAR('abc', '')", "abc"},
        {"#COMPRESS_STR('  a   b  ')", "a b"},
        {"#CENTER_STR('ab', 6, '*')", "**ab**"},
        {"#CENTER_STR('ab', 5, '*')", "*ab**"},
        {"#CENTER_STR('abcdef', 3, '*')", "abcdef"},
        {"#POS('b', 'abcb')", "2"},
        {"#POSR('b', 'abcb')", "4"},
        {"#POS('x', 'abc')", "0"},
        {"#POS('B', 'abcb')", "0"},
        {"#COPY('abcdef', 2, 3)", "bcd"},
        {"#COPY('abcdef', 5, 10)", "ef"},
        {"#COPY('abc', 4, 1)", ""},
        {"#COPY('abc', 0, 2)", "ab"},
        {"#CUT('abcdef', 1, 2)", "cdef"},
        {"#CUT('abcdef', 2, 1)", "cdef"},
        {"#SYM('abc', 2)", "b"},
        {"#SYM('abc', 9)", ""},
        {"#COPY_L('key=value', '=')", "key"},
        {"#COPY_R('key=value', '=')", "value"},
        {"#COPY_R('abc', '=')", "abc"},
        {"#COPY_L('abc', '=')", ""},
        {"#COPY_L('ab::cd', '::')", "a"},     // long separators kept as they are
        {"#COPY_R('ab::cd', '::')", ":cd"},
        {"#PARAM(2, 'a,,b;c', ',;')", "b"},
        {"#PARAM(9, 'a,,b;c', ',;')", ""},
        {"#PARAMEX(2, 'a,,b;c', ',;')", ""},
        {"#PARAMEX(3, 'a,,b;c', ',;')", "b"},
        {"#PARAMEX(4, 'a,,b;c', ',;')", "c"},
        {"#PARAMEX(5, 'a,,b;c', ',;')", ""},
        {"#FUNC_PARAMS('f(a,(b))x')", "a,(b)"},
        {"#GET_IN_BR('f(1)')", "1"},
        {"#NORMALIZE_FUNC('f(a(b))c)')", "f(a(b))"},
        {"#NORMALIZE_FUNC('f(a(b')", "f(a(b"},
        {"#NORMALIZE_FUNC('abc')", "abc"},
        {"#GET_PARAM('a,\"b,c\",d', 2, ',')", "b,c"},
        {"#GET_PARAM('a,\"b,c\",d', 2, ',', 'true')", "\"b,c\""},
        {"#GET_PARAM('a,\"b,c\",d', 2, ',', 0)", "b,c"},
        {"#GET_PARAM_COUNT('a;b;c', ';')", "3"},
        {"#PARAM_STR(0)", "/opt/app/Menu"},
        {"#PARAM_STR(2)", "two words"},
        {"#PARAM_STR(3)", ""},
        {"#BOOL('1<2')", "True"},
        {"#BOOL('FALSE')", "False"},
    });
}

TEST_F(Builtins, CodePages)
{
    const QByteArray dos = QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2 \xF0", 8);   // "Привет Ё" in code page 866
    // $D holds the code page 866 bytes turned into characters through fromCp1251, and #ANSI must
    // turn them back into the readable text.
    scope().SetVar("$D", vrl::fromCp1251(dos));
    EXPECT_EQ(call("#ANSI($D)"), q("Привет Ё"));
    // #OEM goes the other way: its result, written back through toCp1251, must give the very same
    // 866 bytes.
    EXPECT_EQ(vrl::toCp1251(call(q("#OEM('Привет Ё')"))), dos);
    // Plain ASCII comes through #OEM unchanged.
    EXPECT_EQ(call(q("#OEM('abc')")), QString("abc"));
}

TEST_F(Builtins, Numbers)
{
    // #RGB packs red + green*256 + blue*65536, so (1, 2, 3) gives 1 + 512 + 196608 = 197121, and
    // (256, 0, 0) gives 0 because red keeps only its low byte. #ROUND sends halves to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. #HEX pads to six digits by default, and
    // a width below the digits needed is ignored. #INT reads hexadecimal with or without a '$' or
    // '#' prefix, so '10' is 16.
    expectAll(this, [this](const QString &t) { return call(t); }, {
        {"#RGB(1, 2, 3)", QString::number(1 + 2 * 256 + 3 * 65536)},
        {"#RGB(256, 0, 0)", "0"},
        {"#SQRT(2)", "1.4142135623731"},
        {"#SQRT(16)", "4"},
        {"#SQR(-3)", "9"},
        {"#ROUND(2.5)", "2"},
        {"#ROUND(3.5)", "4"},
        {"#ROUND(-2.5)", "-2"},
        {"#POWER(2, 10)", "1024"},
        {"#POWER(4, 0.5)", "2"},
        {"#SIN('0')", "0"},
        {"#COS('0')", "1"},
        {"#TG(0)", "0"},
        {"#CTG(1)", "0.642092615934331"},
        {"#LN(1)", "0"},
        {"#LOG(2, 8)", "3"},
        {"#LG(1000)", "3"},
        {"#MIN(3, 2)", "2"},
        {"#MAX(3, 2)", "3"},
        {"#SIGN(-7)", "-1"},
        {"#SIGN(0)", "0"},
        {"#SIGN(0.1)", "1"},
        {"#HEX(255)", "0000FF"},
        {"#HEX(255, 2)", "FF"},
        {"#HEX(-1)", "FFFFFFFF"},
        {"#HEX(-1, 2)", "FFFFFFFF"},
        {"#INT('$ff')", "255"},
        {"#INT('#FFFFFFFF')", "4294967295"},
        {"#INT('10')", "16"},
        {"#RANDOM(0)", "0"},
        {"#RANDOM(-5)", "0"},
        {"#RANDOM(1)", "0"},
        {"#RANDOM(1, 10)", "10"},
        {"#RND(0)", "0"},
        {"#RND(4, 4)", "4"},
    });
    // Random results cannot be listed, so 50 draws check their ranges instead: #RANDOM(5) stays
    // within 0 to 4 and #RND(7, 3) within 3 to 6.
    for (int i = 0; i < 50; ++i) {
        const int r = call("#RANDOM(5)").toInt();
        EXPECT_TRUE(r >= 0 && r <= 4) << r;
        const int s = call("#RND(7, 3)").toInt();
        EXPECT_TRUE(s >= 3 && s <= 6) << s;
    }
}

TEST_F(Builtins, ErrorsOfNumbersAndArguments)
{
    // Messages are compared letter for letter, spelling included. #INT accepts up to eight hex
    // digits ('#FFFFFFFF' works) and rejects nine. An unknown name is reported with its first
    // letter upper-case and the rest lower-case.
    expectAll(this, [this](const QString &t) { return errorOf([&] { call(t); }); }, {
        {"#INT('xyz')", "`xyz` is not HEXadecimal!"},
        {"#INT('')", "`` is not HEXadecimal!"},
        {"#INT('$123456789')", "`$123456789` is not HEXadecimal!"},
        {"#SQRT(-1)", "Invalid floating point operation"},
        {"#LN(0)", "Floating point division by zero"},
        {"#LN(-1)", "Invalid floating point operation"},
        {"#LOG(1, 5)", "Floating point division by zero"},
        {"#LG(0)", "Floating point division by zero"},
        {"#CTG(0)", "Floating point division by zero"},
        {"#POWER(0, -1)", "Floating point division by zero"},
        {"#CODE('a', 'k', 'maybe')", "'maybe' is not a valid boolean value"},
        {"#FOO(1)", "Unknow function #Foo"},
        {"#FOOBAR", "Unknow function #Foobar"},
    });
    // Only the presence of an error is pinned here; its wording is not.
    EXPECT_FALSE(errorOf([&] { call("#SIN('x')"); }).isEmpty());
    // Only the end of the message is fixed, because its start quotes the argument that failed.
    EXPECT_TRUE(errorOf([&] { call("#COPY('abc', 'x', 1)"); }).endsWith("` has an no integer of the result"));
    // Builds the arguments 0 to 50, which is 51 of them and one more than the call accepts.
    QStringList many;
    for (int i = 0; i < 51; ++i)
        many.append(QString::number(i));
    EXPECT_FALSE(errorOf([&] { call("#MAX(" + many.join(',') + ")"); }).isEmpty());
    many.removeLast();
    EXPECT_EQ(call("#MAX(" + many.join(',') + ")"), QString("1"));   // 50 arguments are fine
}

TEST_F(Builtins, CodecsOnWindows1251Bytes)
{
    scope().SetVar("$T", q("Ёж и кот"));
    // Coded as Windows-1251 bytes: 'Ж' is the single byte %C6 in URL form and 'xg==' in Base64.
    // #URL_ENCODE also escapes '-', '.' and '*'. #CRYPT uses only the key's low byte, so 7 and 263
    // (256 + 7) undo each other and 256 leaves the text as it is. #CODE with an empty key returns
    // an empty text.
    expectAll(this, [this](const QString &t) { return call(t); }, {
        {"#URL_ENCODE('a b,c')", "a+b%2Cc"},
        {"#URL_ENCODE('-.*')", "%2D%2E%2A"},
        {"#URL_DECODE('a+b%2cc')", "a b,c"},
        {"#URL_ENCODE('Ж')", "%C6"},
        {"#BASE64('abc')", "YWJj"},
        {"#DE_BASE64('YWI=')", "ab"},
        {"#BASE64('Ж')", "xg=="},
        {"#CRYPT(#CRYPT('abc', 7), 263)", "abc"},
        {"#CRYPT('abc', 256)", "abc"},
        {"#CODE(#CODE($T, 'key', FALSE), 'key', TRUE)", q("Ёж и кот")},
        {"#CODE('abc', '', 0)", ""},
        {"#UNPACK_RLE(#PACK_RLE('aaaaaaaaaaaaab'))", "aaaaaaaaaaaaab"},
    });
    // Three equal bytes pack into the marker byte 22 followed by the byte itself, matching the
    // codec table.
    EXPECT_EQ(vrl::toCp1251(call("#PACK_RLE('AAA')")), QByteArray("\x16" "A"));
    EXPECT_EQ(call("#CODE('a', 'ab', 0)"), q("Г"));   // 'a' + 'b' = 195, the byte of this letter
}

TEST_F(Builtins, ArraysAndObjects)
{
    // #ARRAY returns a reference text; only after it is stored in $A does GetArray resolve it. The
    // unnamed second element is keyed by its position, 1.
    const QString a = call("#ARRAY(a=1, 2)");
    scope().SetVar("$A", a);
    auto array = scope().GetArray("$A");
    ASSERT_TRUE(array);
    EXPECT_EQ(array->keys, (QStringList{"A", "1"}));   // compiled: upper case outside quotes
    EXPECT_EQ(array->values, (QStringList{"1", "2"}));

    // As these rows show, #SPLIT splits on 'X' and 'x' alike, while #SPLITI splits only on the
    // separator's exact case.
    scope().SetVar("$S", call("#SPLIT('x', 'aXbxc')"));
    EXPECT_EQ(scope().GetArray("$S")->values, (QStringList{"a", "b", "c"}));
    scope().SetVar("$S", call("#SPLITI('x', 'aXbxc')"));
    EXPECT_EQ(scope().GetArray("$S")->values, (QStringList{"aXb", "c"}));
    // With a single argument, #EXPLODE splits at CR LF.
    scope().SetVar("$L", QStringLiteral("one\r\ntwo"));
    scope().SetVar("$S", call("#EXPLODE($L)"));
    EXPECT_EQ(scope().GetArray("$S")->values, (QStringList{"one", "two"}));
    scope().SetVar("$S", call("#STR_ARRAY(';', 'a;b')"));
    // Of an undefined variable, #COUNT gives an empty text and #PRINT_R gives NULL, while a plain
    // text value makes #COUNT throw (below). #LENGTH of an array counts its elements; of an
    // element, its characters. #PRINT_R lists "[key]=value;" for each pair.
    expectAll(this, [this](const QString &t) { return call(t); }, {
        {"#IMPLODE('-', $S)", "a-b"},
        {"#IMPLODE('-', $NONE)", ""},
        {"#COUNT($S)", "2"},
        {"#SIZEOF($A)", "2"},
        {"#COUNT($NONE)", ""},
        {"#LENGTH($S)", "2"},
        {"#LENGTH($S[0])", "2"},
        {"#PRINT_R($A)", "[A]=1;[1]=2;"},
        {"#PRINT_R($NONE)", "NULL"},
    });
    scope().SetVar("$X", "text");
    EXPECT_EQ(errorOf([&] { call("#COUNT($X)"); }), QString("$X is not Array!"));

    // A property written without a value is created empty. Names are upper-cased by preprocessing,
    // but the quoted values keep their case.
    scope().SetVar("$O", call("#OBJECT(name='Вася', age=3, flag)"));
    EXPECT_EQ(scope().GetObjectProp("$O.NAME"), q("Вася"));
    EXPECT_EQ(scope().GetObjectProp("$O.AGE"), QString("3"));
    EXPECT_EQ(scope().GetObjectProp("$O.FLAG"), QString(""));
    EXPECT_EQ(call("#PRINT_R($O)"), q("Value = \"\"  ::  [NAME]=Вася; [AGE]=3; [FLAG]=;"));

    // Type names are matched ignoring case; each result is an object reference starting with
    // ScriptObjectMark.
    for (const char *type : {"tstream", "TIniFile", "tregistry", "tfile", "tobject"})
        EXPECT_TRUE(call(QStringLiteral("#CREATE('%1')").arg(type)).startsWith(QChar(ScriptObjectMark))) << type;
    // An empty type name throws, and the message ends where that name would be.
    EXPECT_EQ(errorOf([&] { call("#CREATE('')"); }), QString("Not found contener for "));
    EXPECT_TRUE(call("#NEWTSTREAM()").startsWith(QChar(ScriptObjectMark)));
}

TEST_F(Builtins, Tests)
{
    // Looked up below as 'myconst', so constant names are matched ignoring case.
    engine.SetConst("MyConst", "1");
    scope().SetVar("$V", "x");
    // "~0" is the null object reference, so #ISSET treats it as unset, just as it does 'NULL' and
    // an empty text.
    scope().SetVar("$NIL", "~0");
    // The temporary QFile is opened for writing and destroyed at once, which leaves an empty file
    // behind for #FILEEXISTS.
    QFile(path("f.txt")).open(QIODevice::WriteOnly);
    scope().SetVar("$F", path("f.txt"));
    scope().SetVar("$D", dir.path());
    run("FUNCTION USERFN($A)\n{\nRETURN $A\n}\n");
    // An empty host procedure, registered only so that #FUNCTION_EXISTS can find it by name.
    engine.RegisterHostFunction("HostProc", [](HostCall &) {}, {});
    // File tests and directory tests answer FALSE for the other kind of entry. #FUNCTION_EXISTS
    // finds script and host functions ignoring case, but not built-ins such as COPY.
    expectAll(this, [this](const QString &t) { return call(t); }, {
        {"#FILEEXISTS($F)", "TRUE"},
        {"#FILE_EXISTS($D)", "FALSE"},
        {"#DIREXISTS($D)", "TRUE"},
        {"#DIRECTORYEXISTS($F)", "FALSE"},
        {"#DIR_EXISTS($D)", "TRUE"},
        {"#DIRECTORY_EXISTS('/no/such/dir')", "FALSE"},
        {"#DEFINED('myconst')", "TRUE"},
        {"#DEFINED('other')", "FALSE"},
        {"#ISSET($V)", "TRUE"},
        {"#ISSET($NIL)", "FALSE"},
        {"#ISSET('NULL')", "FALSE"},
        {"#ISSET('')", "FALSE"},
        {"#ISSET(#FIND_OBJECT('nothing'))", "FALSE"},
        {"#EMPTY($V)", "FALSE"},
        {"#EMPTY($W)", "TRUE"},
        {"#FUNCTION_EXISTS('userfn')", "TRUE"},
        {"#FUNCTION_EXISTS('hostproc')", "TRUE"},
        {"#FUNCTION_EXISTS('copy')", "FALSE"},
        {"#OBJ_EXISTS(Button1)", "FALSE"},
    });
    // Object lookups go only through host.components: once Button1 is listed, #OBJ_EXISTS finds it
    // under the upper-cased name, and #FIND_OBJECT returns a '~' reference, or "~0" when no name
    // matches.
    QObject button;
    button.setObjectName("Button1");
    host.components = {&button};
    EXPECT_EQ(call("#OBJ_EXISTS(BUTTON1)"), QString("TRUE"));
    EXPECT_TRUE(call("#FIND_OBJECT('Button1')").startsWith(u'~'));
    EXPECT_EQ(call("#FIND_OBJ('Button2')"), QString("~0"));
}

TEST_F(Builtins, FallsBackToUserAndHostFunctions)
{
    run("FUNCTION TWICE($A)\n{\nRETURN $A*2\n}\n");
    // The script function receives 21 and returns 21*2, so 42.
    EXPECT_EQ(call("#TWICE(21)"), QString("42"));
    engine.RegisterHostValueFunction("Greet", [](HostCall &c) { c.result = "hi " + c.args.value(0).toString(); }, {256});
    EXPECT_EQ(call("#GREET('you')"), QString("hi you"));
    // A call inside an argument has its own record: the outer arguments stay.
    EXPECT_EQ(call("#COPY(#TRIM('  abcdef '), #LENGTH('ab'), #MAX(3, #MIN(4, 9)))"), QString("bcde"));
    // The same nested call, this time inside a script line. #FILE_STR appends CR LF to the four
    // letters "bcde", which is why the file holds six bytes.
    run("$X = #COPY(#TRIM('  abcdef '), 2, 4)\n#FILE_STR($X, '" + path("o.txt") + "')\n");
    EXPECT_EQ(scope().GetVarText("$X"), QString("bcde"));
    EXPECT_EQ(QFile(path("o.txt")).size(), 6);
}

TEST_F(Builtins, Files)
{
    const QString file = path("lines.txt");
    scope().SetVar("$P", file);
    scope().SetVar("$T", q("строка\r\nline2"));
    // #FILE_STR returns "1" on success and writes Windows-1251 bytes with a final CR LF; it
    // returns "0" when the directory does not exist.
    EXPECT_EQ(call("#FILE_STR($T, $P)"), QString("1"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vrl::toCp1251(q("строка\r\nline2\r\n")));
    // #STR_FILE reads that trailing CR LF back, while #FILE splits into lines and adds no empty
    // last element.
    EXPECT_EQ(call("#STR_FILE($P)"), q("строка\r\nline2\r\n"));
    scope().SetVar("$L", call("#FILE($P)"));
    EXPECT_EQ(scope().GetArray("$L")->values, (QStringList{q("строка"), "line2"}));
    EXPECT_EQ(call("#FILE_STR('x', '" + path("no/such/dir/f.txt") + "')"), QString("0"));
    // A missing file raises an error rather than giving an empty result.
    EXPECT_FALSE(errorOf([&] { call("#STR_FILE('" + path("missing.txt") + "')"); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { call("#FILE('" + path("missing.txt") + "')"); }).isEmpty());
}

TEST_F(Builtins, ModulesByHandleNumbers)
{
    // Library handles are small numbers kept by the engine: loading the same library again returns
    // the same number. After the first #FREE_LIBRARY the number resolves nothing, and freeing it a
    // second time returns FALSE.
    const QString handle = call("#LOAD_LIBRARY('libm.so.6')");
    ASSERT_NE(handle, QString("0"));
    EXPECT_LT(handle.toLongLong(), 1000);   // a small number, not an address
    EXPECT_EQ(call("#LOAD_LIBRARY('libm.so.6')"), handle);
    EXPECT_NE(call("#GET_PROC_ADRESS(" + handle + ", 'cos')"), QString("0"));
    EXPECT_EQ(call("#GET_PROC_ADRESS(" + handle + ", 'no_such_symbol')"), QString("0"));
    // A number that was never handed out resolves to "0" rather than failing.
    EXPECT_EQ(call("#GET_PROC_ADRESS(999999, 'cos')"), QString("0"));
    EXPECT_EQ(call("#FREE_LIBRARY(" + handle + ")"), QString("TRUE"));
    EXPECT_EQ(call("#FREE_LIBRARY(" + handle + ")"), QString("FALSE"));
    EXPECT_EQ(call("#GET_PROC_ADRESS(" + handle + ", 'cos')"), QString("0"));
    // A Windows module is no library here.
    QFile dll(path("ext.dll"));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    // A file that starts with the "MZ" header followed by zero bytes cannot be loaded here, so the
    // call returns "0".
    dll.write(QByteArray("MZ\x90\0", 4) + QByteArray(200, '\0'));
    dll.close();
    EXPECT_EQ(call("#LOAD_LIBRARY('" + path("ext.dll") + "')"), QString("0"));
    EXPECT_EQ(call("#LOAD_LIBRARY('')"), QString("0"));
}

TEST_F(Builtins, GroupsOfTheActiveForm)
{
    QObject a, b, c;
    a.setObjectName("Btn1");
    b.setObjectName("Label1");
    c.setObjectName("Btn2");
    a.setProperty("Tag", 13);
    c.setProperty("Tag", 7);
    host.components = {&a, &b, &c};
    // Resolves a group reference number through the engine's object table and checks that the
    // group's count field agrees with its component list.
    const auto members = [this](const QString &ref) {
        const auto group = engine.objects().findAs<TGroup>(*referenceNumber(ref), ScriptObject::Kind::Group);
        QStringList names;
        for (const auto &o : group->components)
            names.append(o->objectName());
        EXPECT_EQ(group->count, names.size());
        return names;
    };
    // #GROUP matches names exactly, case included. With a second argument it matches that
    // property's value instead (Tag 7 finds only Btn2), and #TAG(n) does the same for Tag.
    // #GROUPEX matches by pattern ('^btn' finds both buttons), and a pattern that does not compile
    // throws.
    EXPECT_EQ(members(call("#GROUP('Btn1')")), QStringList{"Btn1"});
    EXPECT_EQ(members(call("#GROUP('btn1')")), QStringList{});       // case counts
    EXPECT_EQ(members(call("#GROUP('7', 'tag')")), QStringList{"Btn2"});   // the last one is found too
    EXPECT_EQ(members(call("#TAG(13)")), QStringList{"Btn1"});
    EXPECT_EQ(members(call("#GROUPEX('^btn')")), (QStringList{"Btn1", "Btn2"}));
    EXPECT_FALSE(errorOf([&] { call("#GROUPEX('(')"); }).isEmpty());
}

TEST_F(Builtins, TimersAndIniFile)
{
    // #SETTIMEOUT asks the host for a one-shot timer and returns an object reference; #SETTIMER
    // asks for a repeating one. Both pass the call text exactly as written.
    const QString timer = call("#SETTIMEOUT(TICK(), 50)");
    EXPECT_TRUE(timer.startsWith(QChar(ScriptObjectMark)));
    call("#SETTIMER(TICK(), 100)");
    EXPECT_EQ(host.timers, (QStringList{"TICK() 50 1", "TICK() 100 0"}));

    const QString file = path("s.ini");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[a]\r\nk=v\r\n");
    f.close();
    // #INIFILE returns an object whose FILENAME property is the path it was given.
    scope().SetVar("$I", call("#INIFILE('" + file + "')"));
    EXPECT_EQ(scope().GetObjectProp("$I.FILENAME"), file);
    // Provides the argument texts 'a', 'k' and '' to the method call while record lives, taken as
    // section, key and default, so READSTRING returns v from [a].
    CallRecordScope record(engine, {"'a'", "'k'", "''"});
    EXPECT_EQ(scope().GetObjectMethodResult("$I.READSTRING"), QString("v"));
}

} // namespace vrl::script::testing

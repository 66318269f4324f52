/*
 * Drives the script object classes (streams, INI files, the registry and text files) the way a
 * script would, on an engine fixture with those classes registered. Each test makes objects
 * through the factory under a variable name and calls methods with argument texts as written. It
 * then checks the returned text, the variables the methods fill and the bytes left on disk. Files
 * live in a per-test temporary directory, and the registry test points the class at a JSON store
 * there and clears it afterwards. Texts on disk are compared as Windows-1251 bytes.
 */
#include "script/scriptclasses.h"

#include "platform/registry.h"
#include "script/values.h"
#include "scriptengine_fixture.h"
#include "text/cp1251.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstring>

using namespace vrl::script;

namespace {

// Turns a UTF-8 literal into a QString; the Cyrillic arguments and expected results need this.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// A file that cannot be opened yields the marker '<missing>' instead of empty bytes, so a
// comparison with expected content fails rather than matching an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each test gets its own temporary directory, and QTemporaryDir removes it together with the
// fixture.
class ScriptClasses : public vrl::script::testing::EngineFixture {
protected:
    QTemporaryDir dir;

    // The classes must be registered before make() can create any of them.
    void SetUp() override { registerScriptClasses(engine); }

    // The factory takes the type name prefixed with NEW, for example NEWTSTREAM. The returned
    // reference is stored in the variable so that later method calls on that name reach the
    // object.
    QString make(const QString &name, const QString &type)
    {
        const QString ref = CreateObjectByTypeName(QStringLiteral("NEW") + type);
        scope().SetVar(name, ref);
        return ref;
    }
    // OBJ.METHOD(args...) as a script calls it; arguments as written.
    QString call(const QString &objectAndMethod, const QStringList &args = {})
    {
        // The argument texts go in unevaluated and the method reads them itself, so '1<2' arrives
        // as TRUE and '$X' as a variable to fill.
        CallRecordScope record(engine, args);
        return scope().GetObjectMethodResult(objectAndMethod);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // File names are passed as script texts and so need quotes; the methods keep the path without
    // them, as the FILENAME property shows.
    QString quoted(const QString &name) const { return u'"' + path(name) + u'"'; }
};

} // namespace

TEST_F(ScriptClasses, FactoryMakesEveryClass)
{
    // All four types are made in turn under $O, each one replacing the last.
    for (const char *type : {"TSTREAM", "TINIFILE", "TREGISTRY", "TFILE"}) {
        const QString ref = make("$O", type);
        ASSERT_TRUE(ref.startsWith(QChar(ScriptObjectMark))) << type;
        EXPECT_TRUE(scope().GetScriptObject("$O")) << type;
    }
    // By now $O is the TFILE, and an unknown method name reports this fixed message.
    EXPECT_EQ(errorOf([&] { call("$O.NOSUCH"); }), QString("The object not have NOSUCH method."));
}

TEST_F(ScriptClasses, StreamWritesAndReadsBack)
{
    make("$S", "TSTREAM");
    // Reads and writes share one position. Writes start at position 4: the float takes 8 bytes, up
    // to 12; the single takes 4, up to 16; 'abc' reaches 19; 'he' (2 bytes of 'hello') reaches 21;
    // 'hi' reaches 23; and the boolean reaches 24. SEEK's second argument is the origin: 0 start,
    // 1 current, 2 end. So SEEK(-3, 2) gives 24 - 3 = 21, and SEEK(-1, 1) after reading 3 bytes
    // gives 24 - 1 = 23.
    struct Step {
        const char *method;
        QStringList args;
        const char *result;
    } steps[] = {
        {"$S.WRITEINT", {"1"}, "4"},
        {"$S.GETSIZE", {}, "4"},
        {"$S.SEEK", {"0", "0"}, "0"},
        {"$S.READINT", {"$X"}, "4"},
        {"$S.READINT", {"$Y"}, "0"},         // at the end: nothing read
        {"$S.WRITEFLOAT", {"2.5"}, "8"},
        {"$S.WRITESINGLE", {"-0.5"}, "4"},
        {"$S.WRITESTR", {"'abc'"}, "3"},
        {"$S.WRITE", {"'hello'", "2"}, "2"},
        {"$S.WRITE", {"'hi'", "9"}, "2"},    // never past the text
        {"$S.WRITEBOOL", {"1<2"}, "1"},
        {"$S.SEEK", {"4", "0"}, "4"},
        {"$S.READDOUBLE", {"$D"}, "8"},
        {"$S.READSINGLE", {"$F"}, "4"},
        {"$S.READ", {"$T", "5"}, "5"},
        {"$S.SEEK", {"-3", "2"}, "21"},
        {"$S.READSTR", {"$U", "100"}, "3"},
        {"$S.SEEK", {"-1", "1"}, "23"},
        {"$S.READBOOL", {"$B"}, "1"},
        {"$S.GETSIZE", {}, "24"},
    };
    for (const auto &s : steps)
        EXPECT_EQ(call(s.method, s.args), QString(s.result)) << s.method;
    EXPECT_EQ(scope().GetVarText("$X"), QString("1"));
    EXPECT_EQ(scope().GetVarText("$D"), QString("2.5"));
    EXPECT_EQ(scope().GetVarText("$F"), QString("-0.5"));
    // $T took 5 bytes from position 16: 'abc' followed by the 'he' written from 'hello'.
    EXPECT_EQ(scope().GetVarText("$T"), QString("abche"));
    // $U asked for 100 bytes but got the 3 that were left: 'hi' and the boolean's byte 1.
    EXPECT_EQ(scope().GetVarText("$U"), QString("hi\x01"));
    EXPECT_EQ(scope().GetVarText("$B"), QString("TRUE"));
    // Size is read through GetSize; Position is a stored value only.
    EXPECT_EQ(scope().GetObjectProp("$S.SIZE"), QString("24"));
    EXPECT_EQ(scope().GetObjectProp("$S.POSITION"), QString("0"));
    // CLEAR empties the data, so the size drops to 0.
    call("$S.CLEAR");
    EXPECT_EQ(call("$S.GETSIZE"), QString("0"));
}

TEST_F(ScriptClasses, WriteStrStoresWindows1251Bytes)
{
    make("$S", "TSTREAM");
    // The three Cyrillic letters become three bytes on disk. LOADFROMFILE and READ turn them back
    // into text, and READ asks for 10 bytes where only 3 exist.
    call("$S.WRITESTR", {q("'Жук'")});
    call("$S.SAVETOFILE", {quoted("s.bin")});
    EXPECT_EQ(fileBytes(path("s.bin")), vrl::toCp1251(q("Жук")));
    make("$R", "TSTREAM");
    call("$R.LOADFROMFILE", {quoted("s.bin")});
    call("$R.READ", {"$T", "10"});
    EXPECT_EQ(scope().GetVarText("$T"), q("Жук"));
    // Any error text is accepted for a file that is not there.
    EXPECT_NE(errorOf([&] { call("$R.LOADFROMFILE", {quoted("missing.bin")}); }), QString());
}

TEST_F(ScriptClasses, TwoStreamsAreApart)
{
    // A holds 'xyz' at position 3. LOADFROMSTREAM copies it into B, and SAVETOSTREAM then writes
    // it over B's first 3 bytes, leaving B at 3. From A's position 1, COPYFROM 2 appends 'yz';
    // COPYFROM 0 appends all of A from its start, giving 'xyzyzxyz'. A holds only 3 bytes, so
    // copying 5 fails.
    make("$A", "TSTREAM");
    make("$B", "TSTREAM");
    call("$A.WRITESTR", {"'xyz'"});
    EXPECT_EQ(call("$B.GETSIZE"), QString("0"));
    call("$B.LOADFROMSTREAM", {"$A"});
    EXPECT_EQ(call("$B.GETSIZE"), QString("3"));
    call("$A.SAVETOSTREAM", {"$B"});   // at B's position 0: overwritten in place
    EXPECT_EQ(call("$B.GETSIZE"), QString("3"));
    call("$A.SEEK", {"1", "0"});
    EXPECT_EQ(call("$B.COPYFROM", {"$A", "2"}), QString("2"));
    EXPECT_EQ(call("$B.COPYFROM", {"$A", "0"}), QString("3"));   // 0: all of it, from its start
    call("$B.SEEK", {"0", "0"});
    call("$B.READ", {"$T", "100"});
    EXPECT_EQ(scope().GetVarText("$T"), QString("xyzyzxyz"));
    EXPECT_EQ(errorOf([&] { call("$B.COPYFROM", {"$A", "5"}); }), QString("Stream read error"));
    // A stream argument that is no stream is refused, not used.
    scope().SetVar("$N", "text");
    EXPECT_NE(errorOf([&] { call("$B.LOADFROMSTREAM", {"$N"}); }), QString());
    make("$I", "TINIFILE");
    // The error names the variable as written in the argument.
    EXPECT_EQ(errorOf([&] { call("$B.LOADFROMSTREAM", {"$I"}); }), QString("$I is not a stream object!"));
}

TEST_F(ScriptClasses, StreamCarriesComponents)
{
    QObject source;
    source.setObjectName("Button1");
    // The control wraps a QObject, and its object name is what the stream carries.
    engine.currentScope()->SetObject("$C", engine.objects().control(&source));
    make("$S", "TSTREAM");
    call("$S.WRITECOMPONENTRES", {"'mybutton'", "$C"});
    const auto *s = static_cast<TStreamObject *>(scope().GetScriptObject("$S").get());
    // With a resource header the data starts with 14 fixed bytes: one marker byte, two more bytes,
    // the name in upper case ('mybutton' becomes MYBUTTON), a zero terminator and two more bytes.
    // The explicit length 14 is needed because the literal holds zero bytes.
    ASSERT_TRUE(s->data.startsWith(QByteArray("\xFF\x0A\x00MYBUTTON\x00\x30\x10", 14)));
    int32_t size = 0;
    // The 32-bit size at offset 14, read in host byte order, counts every byte after the 18 bytes
    // of header.
    std::memcpy(&size, s->data.constData() + 14, 4);
    EXPECT_EQ(size, s->data.size() - 18);

    QObject target;
    engine.currentScope()->SetObject("$T", engine.objects().control(&target));
    call("$S.SEEK", {"0", "0"});
    // Sets the target's object name from the stream and returns a reference text beginning with
    // '~'.
    const QString ref = call("$S.READCOMPONENTRESVAR", {"$T"});
    EXPECT_EQ(target.objectName(), QString("Button1"));
    EXPECT_TRUE(ref.startsWith(u'~'));
    call("$S.SEEK", {"0", "0"});
    // READCOMPONENT expects component data at the position, so the header at 0 is refused.
    EXPECT_EQ(errorOf([&] { call("$S.READCOMPONENT", {"$T"}); }), QString("Invalid stream format"));

    // Without a header; a header written by hand and fixed up afterwards.
    make("$P", "TSTREAM");
    source.setObjectName("Memo1");
    // WRITECOMPONENT writes no header, so READCOMPONENTVAR reads the component straight from 0.
    call("$P.WRITECOMPONENT", {"$C"});
    call("$P.SEEK", {"0", "0"});
    call("$P.READCOMPONENTVAR", {"$T"});
    EXPECT_EQ(target.objectName(), QString("Memo1"));
    source.setObjectName("Edit1");
    call("$P.SEEK", {"0", "0"});
    // Overwrites the stream from 0 with a header and a component; READRESHEADER then moves past
    // the header so that READCOMPONENT finds the component.
    call("$P.WRITECOMPONENTRES", {"'r'", "$C"});
    call("$P.SEEK", {"0", "0"});
    call("$P.READRESHEADER");
    call("$P.READCOMPONENT", {"$T"});
    EXPECT_EQ(target.objectName(), QString("Edit1"));
    call("$P.SEEK", {"0", "0"});
    // 'abcdef' overwrites from 0 and leaves the position at 6.
    EXPECT_EQ(call("$P.WRITESTR", {"'abcdef'"}), QString("6"));
    call("$P.FIXUPRESOURCEHEADER", {"4"});   // the size field: the 4 bytes in front of position 4
    const auto *p = static_cast<TStreamObject *>(scope().GetScriptObject("$P").get());
    int32_t fixed = 0;
    std::memcpy(&fixed, p->data.constData(), 4);
    // FIXUPRESOURCEHEADER stores the position minus 4 into bytes 0 to 3, which is 6 - 4 = 2, and
    // it does not move the position.
    EXPECT_EQ(fixed, 2);
    EXPECT_EQ(p->position, 6);
    call("$P.SEEK", {"0", "0"});
    // Bytes 0 to 3 now hold the number 2 rather than a header, so reading a header from 0 fails.
    EXPECT_EQ(errorOf([&] { call("$P.READRESHEADER"); }), QString("Invalid stream format"));
    // A component argument that names nothing is refused for writing.
    EXPECT_EQ(errorOf([&] { call("$P.WRITECOMPONENT", {"$NONE"}); }), QString("Component is not assigned"));
}

TEST_F(ScriptClasses, IniFileKeepsChangesUntilUpdate)
{
    const QString file = path("a.ini");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file holds a comment line, a key and a value padded with spaces, a hex integer and a
        // second section.
        f.write(vrl::toCp1251(q("; note\r\n[Main]\r\n Name = Вася \r\nCount=0x10\r\n\r\n[Other]\r\nx=1\r\n")));
    }
    make("$I", "TINIFILE");
    scope().SetObjectProp("$I.FILENAME", file);
    EXPECT_EQ(scope().GetObjectProp("$I.FILENAME"), file);
    // Sections and keys match without regard to case. ' Name = Вася ' reads back trimmed,
    // Count=0x10 reads as 16, and a value that is not an integer gives the default 5. WRITEBOOL
    // stores -1 for true, which READBOOL reads as TRUE. 1/4 is evaluated before WRITEFLOAT stores
    // 0.25, and the write methods return an empty text.
    struct Case {
        const char *method;
        QStringList args;
        QString result;
    } cases[] = {
        {"$I.READSTRING", {"'main'", "'NAME'", "'-'"}, q("Вася")},
        {"$I.READ", {"'Main'", "'none'", "'-'"}, "-"},
        {"$I.READINTEGER", {"'Main'", "'Count'", "5"}, "16"},
        {"$I.READINTEGER", {"'Main'", "'Name'", "5"}, "5"},
        {"$I.WRITEBOOL", {"'S'", "'b'", "1<2"}, ""},
        {"$I.READSTRING", {"'S'", "'b'", "''"}, "-1"},
        {"$I.READBOOL", {"'S'", "'b'", "FALSE"}, "TRUE"},
        {"$I.READBOOL", {"'S'", "'none'", "TRUE"}, "TRUE"},
        {"$I.WRITEFLOAT", {"'S'", "'f'", "1/4"}, ""},
        {"$I.READFLOAT", {"'S'", "'f'", "0"}, "0.25"},
        {"$I.READFLOAT", {"'S'", "'g'", "1.5"}, "1.5"},
        {"$I.WRITEINTEGER", {"'S'", "'i'", "-7"}, ""},
        {"$I.READINTEGER", {"'s'", "'I'", "0"}, "-7"},
        {"$I.WRITE", {"'Main'", "'name'", "'Петя'"}, ""},
        {"$I.READSTRING", {"'Main'", "'Name'", "''"}, q("Петя")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(call(c.method, c.args), c.result) << c.method << " " << c.args.join(',').toStdString();
    // The snapshot is taken after the writes above, which have also stayed in memory so far.
    const QByteArray before = fileBytes(file);
    call("$I.DELETEKEY", {"'Main'", "'Count'"});
    call("$I.ERASESECTION", {"'other'"});
    EXPECT_EQ(fileBytes(file), before);   // nothing written yet

    call("$I.READSECTION", {"'Main'", "$K"});
    EXPECT_EQ(scope().GetArray("$K")->values, QStringList{"name"});   // a write names the key anew
    // UPDATEFILE writes the whole content. The comment line stays, Count and the Other section are
    // gone, section S follows Main, and an empty line ends each section.
    call("$I.UPDATEFILE");
    EXPECT_EQ(fileBytes(file), vrl::toCp1251(q("; note\r\n[Main]\r\nname=Петя\r\n\r\n[S]\r\nb=-1\r\nf=0.25\r\ni=-7\r\n\r\n")));
    call("$I.GETSTRINGS", {"$L"});
    // Index 2 is the line after '; note' and '[Main]'.
    EXPECT_EQ(scope().GetArray("$L")->values.at(2), q("name=Петя"));

    // A second object on the same file reads what was written; a missing file starts empty.
    make("$J", "TINIFILE");
    call("$J.SETFILENAME", {u'"' + file + u'"'});
    // $J reads -7 because UPDATEFILE has already written the file.
    EXPECT_EQ(call("$J.READINTEGER", {"'S'", "'i'", "0"}), QString("-7"));
    call("$J.SETFILENAME", {quoted("none.ini")});
    // A file that does not exist gives the default, here 'd'.
    EXPECT_EQ(call("$J.READSTRING", {"'S'", "'i'", "'d'"}), QString("d"));
    call("$J.CLEAR");
    call("$J.GETSTRINGS", {"$M"});
    EXPECT_EQ(scope().GetArray("$M")->Count(), 0);
}

TEST_F(ScriptClasses, RegistryOnTheStore)
{
    // The store keeps its keys in a JSON file inside the temporary directory.
    vrl::RegistryStore store(path("registry.json"));
    TRegistryObject::setStoreForTests(&store);
    // The destructor clears the class's store pointer again, even when an ASSERT ends the test
    // early.
    struct Restore {
        ~Restore() { TRegistryObject::setStoreForTests(nullptr); }
    } restore;
    // The script knows HKEY_LOCAL_MACHINE only as this constant, and SETROOTKEY below evaluates it
    // to this number.
    engine.SetConst("HKEY_LOCAL_MACHINE", "2147483650");
    make("$R", "TREGISTRY");
    // A new object starts on root 2147483649, which the store files under HKEY_CURRENT_USER, as
    // the readString check below shows. No key is open yet.
    EXPECT_EQ(scope().GetObjectProp("$R.ROOTKEY"), QString("2147483649"));
    EXPECT_EQ(scope().GetObjectProp("$R.CURRENTKEY"), QString("0"));
    // OPENKEY with FALSE does not create a missing key, and with TRUE it does. Value names match
    // without regard to case, so 'name' finds 'Name'. A missing value reads as empty, with type 0
    // and size -1. A path beginning with a backslash is absolute. A second DELETEVALUE finds
    // nothing and returns FALSE.
    struct Case {
        const char *method;
        QStringList args;
        QString result;
    } cases[] = {
        {"$R.OPENKEY", {"'Software\\Test'", "FALSE"}, "FALSE"},
        {"$R.OPENKEY", {"'Software\\Test'", "TRUE"}, "TRUE"},
        {"$R.WRITE", {"'Name'", q("'Ёж'")}, ""},
        {"$R.WRITEINTEGER", {"'Count'", "42"}, ""},
        {"$R.WRITEBOOL", {"'Flag'", "1<2"}, ""},
        {"$R.WRITEFLOAT", {"'Ratio'", "0.75"}, ""},
        {"$R.READSTRING", {"'name'"}, q("Ёж")},
        {"$R.READ", {"'missing'"}, ""},
        {"$R.READINTEGER", {"'Count'"}, "42"},
        {"$R.READBOOL", {"'Flag'"}, "TRUE"},
        {"$R.READFLOAT", {"'Ratio'"}, "0.75"},
        {"$R.GETDATATYPE", {"'Name'"}, "1"},
        {"$R.GETDATATYPE", {"'Count'"}, "3"},
        {"$R.GETDATATYPE", {"'Ratio'"}, "4"},
        {"$R.GETDATATYPE", {"'missing'"}, "0"},
        {"$R.GETDATASIZE", {"'Count'"}, "4"},
        {"$R.GETDATASIZE", {"'Ratio'"}, "8"},
        {"$R.GETDATASIZE", {"'missing'"}, "-1"},
        {"$R.VALUEEXISTS", {"'Count'"}, "TRUE"},
        {"$R.CREATEKEY", {"'Sub'"}, "TRUE"},          // relative to the open key
        {"$R.KEYEXISTS", {"'\\Software\\Test\\Sub'"}, "TRUE"},
        {"$R.RENAMEVALUE", {"'Count'", "'Total'"}, ""},
        {"$R.READINTEGER", {"'Total'"}, "42"},
        {"$R.VALUEEXISTS", {"'Count'"}, "FALSE"},
        {"$R.DELETEVALUE", {"'Total'"}, "TRUE"},
        {"$R.DELETEVALUE", {"'Total'"}, "FALSE"},
        // Hive files are not available here.
        {"$R.LOADKEY", {"'X'", "'f.hiv'"}, "FALSE"},
        {"$R.SAVEKEY", {"'X'", "'f.hiv'"}, "FALSE"},
        {"$R.RESTOREKEY", {"'X'", "'f.hiv'"}, "FALSE"},
        {"$R.UNLOADKEY", {"'X'"}, "FALSE"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(call(c.method, c.args), c.result) << c.method << " " << c.args.join(',').toStdString();
    // The path is kept without a leading backslash.
    EXPECT_EQ(scope().GetObjectProp("$R.CURRENTPATH"), QString("Software\\Test"));
    EXPECT_EQ(store.readString("HKEY_CURRENT_USER", "Software\\Test", "Name"), std::optional<QString>(q("Ёж")));
    EXPECT_EQ(errorOf([&] { call("$R.READINTEGER", {"'Name'"}); }), QString("Invalid data type for 'Name'"));

    call("$R.GETVALUENAMES", {"$V"});
    // Names come back in the order they were written; Count is gone after its rename and deletion.
    EXPECT_EQ(scope().GetArray("$V")->values, (QStringList{"Name", "Flag", "Ratio"}));
    call("$R.GETKEYNAMES", {"$K"});
    EXPECT_EQ(scope().GetArray("$K")->values, QStringList{"Sub"});

    call("$R.CLOSEKEY");
    EXPECT_EQ(call("$R.KEYEXISTS", {"'Software\\Test'"}), QString("TRUE"));
    // With TRUE as the third argument the source key is removed, and its values and subkeys arrive
    // under the new path.
    call("$R.MOVEKEY", {"'Software\\Test'", "'Software\\Moved'", "TRUE"});
    EXPECT_FALSE(store.keyExists("HKEY_CURRENT_USER", "Software\\Test"));
    EXPECT_EQ(store.readInteger("HKEY_CURRENT_USER", "Software\\Moved", "Flag"), std::optional<int32_t>(1));
    EXPECT_TRUE(store.keyExists("HKEY_CURRENT_USER", "Software\\Moved\\Sub"));

    // Roots go through unsigned 32-bit values; a number that names no root opens nothing.
    EXPECT_EQ(call("$R.SETROOTKEY", {"HKEY_LOCAL_MACHINE"}), QString("2147483650"));
    EXPECT_EQ(scope().GetObjectProp("$R.ROOTKEY"), QString("2147483650"));
    EXPECT_EQ(call("$R.OPENKEY", {"'Soft'", "TRUE"}), QString("TRUE"));
    EXPECT_TRUE(store.keyExists("HKEY_LOCAL_MACHINE", "Soft"));
    // 5 names no root, so even an OPENKEY that may create fails.
    scope().SetObjectProp("$R.ROOTKEY", "5");
    EXPECT_EQ(call("$R.OPENKEY", {"'Soft'", "TRUE"}), QString("FALSE"));
    // SETACCESS returns the number it is given.
    EXPECT_EQ(call("$R.SETACCESS", {"131097"}), QString("131097"));

    // Dates, times and currency are 8-byte binary values, as the class library stores them.
    const double noonOfSecondJanuary2020 = 43832.5;
    const int64_t currency = 12345;   // 1.2345
    store.writeBinary("HKEY_CURRENT_USER", "Dates", "When",
                      QByteArray(reinterpret_cast<const char *>(&noonOfSecondJanuary2020), 8));
    store.writeBinary("HKEY_CURRENT_USER", "Dates", "Money", QByteArray(reinterpret_cast<const char *>(&currency), 8));
    // Two bytes are too short for an 8-byte value, so READFLOAT refuses this value below.
    store.writeBinary("HKEY_CURRENT_USER", "Dates", "Short", QByteArray("\1\2", 2));
    call("$R.SETROOTKEY", {"2147483649"});
    call("$R.OPENKEYREADONLY", {"'Dates'"});
    // The expected texts use the system locale's short date and long time formats.
    const QLocale locale = QLocale::system();
    EXPECT_EQ(call("$R.READDATE", {"'When'"}), locale.toString(QDate(2020, 1, 2), QLocale::ShortFormat));
    EXPECT_EQ(call("$R.READTIME", {"'When'"}), locale.toString(QTime(12, 0), QLocale::LongFormat));
    EXPECT_EQ(call("$R.READDATETIME", {"'When'"}), locale.toString(QDate(2020, 1, 2), QLocale::ShortFormat) + u' '
                                                      + locale.toString(QTime(12, 0), QLocale::LongFormat));
    // READCURRENCY shows the stored integer in units of 1/10000, so 12345 gives 1.2345.
    EXPECT_EQ(call("$R.READCURRENCY", {"'Money'"}), QString("1.2345"));
    EXPECT_EQ(errorOf([&] { call("$R.READFLOAT", {"'Short'"}); }), QString("Invalid data type for 'Short'"));
}

TEST_F(ScriptClasses, FileReportsFailuresAsFalse)
{
    make("$F", "TFILE");
    // No file is open and the file does not exist, so each action returns FALSE, EOF is TRUE and
    // FILESIZE is -1.
    scope().SetObjectProp("$F.FILENAME", path("missing.txt"));
    struct Case {
        const char *method;
        QStringList args;
        QString result;
    } missing[] = {
        {"$F.RESET", {}, "FALSE"},
        {"$F.APPEND", {}, "FALSE"},
        {"$F.READLN", {"$L"}, "FALSE"},
        {"$F.WRITELN", {"'x'"}, "FALSE"},
        {"$F.CLOSE", {}, "FALSE"},
        {"$F.ERASE", {}, "FALSE"},
        {"$F.EOF", {}, "TRUE"},
        {"$F.FILESIZE", {}, "-1"},
        {"$F.RENAME", {quoted("other.txt")}, "FALSE"},
    };
    for (const auto &c : missing)
        EXPECT_EQ(call(c.method, c.args), c.result) << c.method;

    // The quoted name sets FILENAME to the plain path.
    call("$F.SETFILENAME", {quoted("t.txt")});
    EXPECT_EQ(scope().GetObjectProp("$F.FILENAME"), path("t.txt"));
    // REWRITE creates the file. 'Строка 1' is 8 characters, one byte each in Windows-1251, and
    // CRLF makes 10 bytes; the empty line adds 2, so FILESIZE is 12. APPEND adds 'end', and RESET
    // reads the three lines back. ERASE fails while the file is open, but RENAME succeeds and
    // moves FILENAME along with it.
    const Case writeRead[] = {
        {"$F.REWRITE", {}, "TRUE"},
        {"$F.WRITELN", {q("'Строка 1'")}, "TRUE"},
        {"$F.WRITELN", {"''"}, "TRUE"},
        {"$F.FILESIZE", {}, "12"},
        {"$F.CLOSE", {}, "TRUE"},
        {"$F.APPEND", {}, "TRUE"},
        {"$F.WRITELN", {"'end'"}, "TRUE"},
        {"$F.CLOSE", {}, "TRUE"},
        {"$F.RESET", {}, "TRUE"},
        {"$F.EOF", {}, "FALSE"},
        {"$F.READLN", {"$A"}, "TRUE"},
        {"$F.READLN", {"$B"}, "TRUE"},
        {"$F.READLN", {"$C"}, "TRUE"},
        {"$F.EOF", {}, "TRUE"},
        {"$F.ERASE", {}, "FALSE"},   // still open
        {"$F.RENAME", {quoted("u.txt")}, "TRUE"},
    };
    for (const auto &c : writeRead)
        EXPECT_EQ(call(c.method, c.args), c.result) << c.method;
    EXPECT_EQ(scope().GetVarText("$A"), q("Строка 1"));
    EXPECT_EQ(scope().GetVarText("$B"), QString(""));
    EXPECT_EQ(scope().GetVarText("$C"), QString("end"));
    EXPECT_EQ(fileBytes(path("u.txt")), vrl::toCp1251(q("Строка 1\r\n\r\nend\r\n")));
    EXPECT_EQ(scope().GetObjectProp("$F.FILENAME"), path("u.txt"));
    // DELETE removes the file under its new name.
    EXPECT_EQ(call("$F.DELETE"), QString("TRUE"));
    EXPECT_FALSE(QFile::exists(path("u.txt")));
}

TEST_F(ScriptClasses, FileReadsEveryLineBreak)
{
    QFile f(path("mixed.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file mixes CR, LF and CRLF breaks, and its last line has none.
    f.write("a\rb\nc\r\nd");
    f.close();
    make("$F", "TFILE");
    call("$F.SETFILENAME", {quoted("mixed.txt")});
    call("$F.RESET");
    QStringList lines;
    // Reads until EOF, so the unterminated 'd' still has to come out as a line.
    while (call("$F.EOF") == "FALSE") {
        call("$F.READLN", {"$L"});
        lines.append(scope().GetVarText("$L"));
    }
    EXPECT_EQ(lines, (QStringList{"a", "b", "c", "d"}));
}

TEST_F(ScriptClasses, NamesWrittenWithBackslashesReachTheirFiles)
{
    // Scripts made for Windows write "\" between folders; the classes reach the same files here.
    ASSERT_TRUE(QDir().mkpath(path("sub")));
    // Replaces every '/' of the temporary path with '\' and adds quotes, so the argument reads
    // like a Windows path.
    const auto windowsName = [this](const char *name) {
        return u'"' + QString(path(name)).replace(u'/', u'\\') + u'"';
    };

    make("$S", "TSTREAM");
    call("$S.WRITESTR", {"'abc'"});
    call("$S.SAVETOFILE", {windowsName("sub/s.bin")});
    // The forward-slash path finds the file written through the backslash name.
    EXPECT_EQ(fileBytes(path("sub/s.bin")), QByteArray("abc"));
    make("$T", "TSTREAM");
    call("$T.LOADFROMFILE", {windowsName("sub/s.bin")});
    EXPECT_EQ(call("$T.GETSIZE"), QString("3"));

    make("$F", "TFILE");
    call("$F.SETFILENAME", {windowsName("sub/t.txt")});
    EXPECT_EQ(call("$F.REWRITE"), QString("TRUE"));
    EXPECT_EQ(call("$F.WRITELN", {"'x'"}), QString("TRUE"));
    EXPECT_EQ(call("$F.CLOSE"), QString("TRUE"));
    EXPECT_EQ(fileBytes(path("sub/t.txt")), QByteArray("x\r\n"));
    EXPECT_EQ(call("$F.RENAME", {windowsName("sub/u.txt")}), QString("TRUE"));
    EXPECT_TRUE(QFile::exists(path("sub/u.txt")));
    EXPECT_EQ(call("$F.ERASE"), QString("TRUE"));
    EXPECT_FALSE(QFile::exists(path("sub/u.txt")));

    {
        QFile f(path("sub/a.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Main]\r\nName=one\r\n");
    }
    make("$I", "TINIFILE");
    call("$I.SETFILENAME", {windowsName("sub/a.ini")});
    EXPECT_EQ(call("$I.READSTRING", {"'Main'", "'Name'", "'-'"}), QString("one"));
    call("$I.WRITESTRING", {"'Main'", "'Name'", "'two'"});
    call("$I.UPDATEFILE");
    // UPDATEFILE ends the section with an empty line, as in the other INI test.
    EXPECT_EQ(fileBytes(path("sub/a.ini")), QByteArray("[Main]\r\nName=two\r\n\r\n"));
}

// vrltool editors ...: the rules of the property-editor fields, one per line.
//   editors hexcolor TEXT   1 when a colour field acts on the typed text, else 0
//   editors contrast COLOR  black or white, the text colour a field uses on COLOR
//   editors colortext COLOR the colour's text ("clRed", "$00FF8000")
//   editors icon NAME       the icon index a resource field gives the file ("Mp3Index")
//   editors escape          standard input (Windows-1251) as a text field shows it, written
//                           back in Windows-1251
// COLOR is decimal or "$" hexadecimal.
#include "common/editorcolors.h"
#include "common/escapedtext.h"
#include "common/fileicons.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "tools/command.h"

#include <QFile>

namespace {

using vrl::tool::writeErr;
using vrl::tool::writeOut;

constexpr const char *kUsage =
    "usage: vrltool editors hexcolor TEXT | contrast COLOR | colortext COLOR | icon NAME | escape\n";

void line(const QString &text)
{
    writeOut(text.toUtf8() + '\n');
}

int runEditors(const QStringList &args)
{
    const QString what = args.value(0);
    const bool oneArgument = args.size() == 2;
    try {
        if (what == QLatin1String("hexcolor") && oneArgument) {
            line(vrl::IsHexColorText(args[1]) ? QStringLiteral("1") : QStringLiteral("0"));
            return 0;
        }
        if (what == QLatin1String("contrast") && oneArgument) {
            const vrl::TColor color = vrl::ContrastFontColor(vrl::strToInt(args[1]));
            line(color == vrl::clBlack ? QStringLiteral("black") : QStringLiteral("white"));
            return 0;
        }
        if (what == QLatin1String("colortext") && oneArgument) {
            line(vrl::colorToString(vrl::strToInt(args[1])));
            return 0;
        }
        if (what == QLatin1String("icon") && oneArgument) {
            line(vrl::FileIconName(vrl::FileIconForName(args[1])));
            return 0;
        }
        if (what == QLatin1String("escape") && args.size() == 1) {
            QFile in;
            if (!in.open(stdin, QIODevice::ReadOnly)) {
                writeErr(QStringLiteral("cannot read standard input\n"));
                return 1;
            }
            const QString text = vrl::fromCp1251(in.readAll());
            writeOut(vrl::toCp1251(vrl::EscapeFieldText(text)) + '\n');
            return 0;
        }
    } catch (const vrl::Exception &e) {
        writeErr(e.message() + u'\n');
        return 1;
    }
    writeErr(QString::fromLatin1(kUsage));
    return 2;
}

} // namespace

VRL_TOOL_COMMAND("editors",
                 "hexcolor TEXT | contrast COLOR | colortext COLOR | icon NAME | escape  "
                 "(rules of the property-editor fields; COLOR decimal or $hex; escape reads "
                 "Windows-1251 from standard input)",
                 vrl::tool::AppKind::Core, runEditors)

#include "scripteditors/actionline.h"

#include "script/fields.h"
#include "text/strings.h"

#include <QRegularExpression>

namespace vrl {

ActionDesignation DesignationOfName(const QString &name)
{
    const QString upper = name.toUpper();
    ActionDesignation d;
    if (upper.startsWith(QLatin1String("PRMS"))) {
        d.slot = ActionSlot::ParamText;
    } else if (upper.startsWith(QLatin1String("PR")) && upper.size() > 2 && upper.at(2) >= u'1'
               && upper.at(2) <= u'9') {
        d.slot = ActionSlot::Param;
        d.index = upper.at(2).unicode() - u'0';
    } else if (upper.startsWith(QLatin1String("OBJ1"))) {
        d.slot = ActionSlot::Object;
    } else if (upper.startsWith(QLatin1String("COMMENT"))) {
        d.slot = ActionSlot::Comment;
    }
    if (upper.contains(QLatin1String("_DLG")))
        d.picker = ActionPicker::Value;
    else if (upper.contains(QLatin1String("_PROP")))
        d.picker = ActionPicker::Property;
    else if (upper.contains(QLatin1String("_OBJ")))
        d.picker = ActionPicker::Object;
    d.quoted = name.contains(QLatin1String("cm"));
    return d;
}

ActionLineParts ParseActionLine(const QString &line)
{
    ActionLineParts parts;
    if (line.isEmpty())
        return parts;
    if (const int eq = script::PosOutsideQuotes(line, QStringLiteral("=")); eq > 0) {
        parts.shape = ActionLineParts::Assignment;
        parts.target = line.left(eq - 1);
        parts.value = line.mid(eq);
        const qsizetype dot = parts.target.lastIndexOf(u'.');
        parts.object = dot < 0 ? QString() : parts.target.left(dot);
    } else if (script::PosOutsideQuotes(line, QStringLiteral("(")) > 0) {
        parts.shape = ActionLineParts::Call;
        parts.paramText = script::GetInBr(line);
        if (!parts.paramText.isEmpty())
            parts.params = script::SplitParams(parts.paramText, u',');
    }
    if (line.startsWith(QLatin1String("//"))) {
        parts.comment = true;
        parts.commentText = trim(line.mid(2));
    } else if (parts.shape == ActionLineParts::Plain) {
        // A dialog of a method line (the video's Play) shows the object it acts on.
        const qsizetype dot = line.lastIndexOf(u'.');
        parts.object = dot < 0 ? QString() : line.left(dot);
    }
    return parts;
}

QString EscapeLineBreaks(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
    out.replace(QLatin1String("\n"), QLatin1String("\\n\\r"));
    return out;
}

QString UnescapeLineBreaks(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\\n\\r"), QLatin1String("\r\n"), Qt::CaseInsensitive);
    return out;
}

namespace {

// The language reads a quote after a backslash as part of the text, so `C:\Backup\` would
// run on past its closing quote. The executor takes the marks "[]" out of a back-quoted text,
// so C:\Backup\[] keeps the backslash off the quote and still gives C:\Backup\.
const QString kBackslashGuard = QStringLiteral("[]");

} // namespace

QString AddBackQuotes(const QString &value)
{
    return u'`' + value + (value.endsWith(u'\\') ? kBackslashGuard : QString()) + u'`';
}

QString RemoveBackQuotes(const QString &value)
{
    if (!value.startsWith(u'`') || !value.endsWith(u'`'))
        return value;
    QString inner = value.size() < 2 ? QString() : value.mid(1, value.size() - 2);
    if (inner.endsWith(u'\\' + kBackslashGuard))
        inner.chop(kBackslashGuard.size());
    return inner;
}

QString SeparateFolderVariables(const QString &value)
{
    // The variable begins a word (no word character or escaping "\" before it) and a name
    // follows at once; "$" is left out there, as "\$" would be read as an escape.
    static const QRegularExpression joined(
        QStringLiteral("(?<![A-Za-z0-9_$\\[\\].\\\\])(\\$(?:PROG_DIR|WINDOWS|TEMP|DESKTOP|FONTS|STARTUP|CD_ROM|RESDIR)\\$)"
                       "(?=[A-Za-z0-9_.])"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = value;
    for (auto it = joined.globalMatch(value); it.hasNext();)
        out.insert(it.next().capturedEnd() + (out.size() - value.size()), u'\\');
    return out;
}

bool IsFormIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    const auto letter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    if (!letter(name.front()))
        return false;
    for (QChar c : name)
        if (!letter(c) && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

} // namespace vrl

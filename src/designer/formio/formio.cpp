/*
 * Writes a design surface's form settings and objects into ini-style stores and builds the objects
 * back from a store. Saving runs SaveFormToStores, which calls storeSteps twice with the same
 * flags: once into the design store and once into the build store, where each event list is first
 * prepared for the build. storeSteps writes the main section and z-order through
 * writeFormSettings, then one numbered section per user object through writeObjectSection. Loading
 * runs LoadForm, which deletes the surface's user objects, applies the main section, creates one
 * object per numbered section through createObjectByType and loadClassKeys, then restores the
 * stacking and registers the objects. Values that were clamped or failed to load are gathered in
 * LoadFindings and logged once per form, and the Move helpers rewrite stored paths that lie in an
 * old project folder so they point into a new one.
 */
#include "designer/formio/formio.h"

#include "designer/published.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "platform/paths.h"
#include "projectfiles/inibox.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"
#include "text/exceptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaProperty>

namespace vrl {

using namespace formfile;

namespace {

// Filter value that lets every object through passesFilter; SavingWouldChange passes it to rewrite
// the whole surface.
const QString kNull = QStringLiteral("null");
// Form name that resolveName replaces with the adapter's current form.
const QString kDef = QStringLiteral("DEF");
// LoadForm hands out posted events once after every this many created objects.
constexpr int kObjectsPerEventFlush = 256;

// Only the exact text "DEF" is mapped, so "def" is taken as a form of that name; every other name
// comes back unchanged.
QString resolveName(FormIoAdapter &io, const QString &name)
{
    return name == kDef ? io.CurrentFormName() : name;
}

// ---- values of objects ----------------------------------------------------------------------

QVariant prop(const QObject *o, const char *name)
{
    // A property the object lacks gives an invalid QVariant, so the helpers below return 0, false
    // or an empty string for it.
    return o->property(name);
}
int propInt(const QObject *o, const char *name)
{
    return prop(o, name).toInt();
}
bool propBool(const QObject *o, const char *name)
{
    return prop(o, name).toBool();
}
QString propText(const QObject *o, const char *name)
{
    return prop(o, name).toString();
}
// Goes through setPublishedProperty rather than QObject::setProperty, so the same setter path is
// used as the designer's property editing.
void setProp(QObject *o, const char *name, const QVariant &value)
{
    setPublishedProperty(o, QLatin1String(name), value);
}

// Maps each anchor to its Qt edge one to one; toAnchors below is the exact inverse.
Qt::Edges toEdges(vcl::TAnchors a)
{
    Qt::Edges e;
    if (a & vcl::akLeft) e |= Qt::LeftEdge;
    if (a & vcl::akTop) e |= Qt::TopEdge;
    if (a & vcl::akRight) e |= Qt::RightEdge;
    if (a & vcl::akBottom) e |= Qt::BottomEdge;
    return e;
}
vcl::TAnchors toAnchors(Qt::Edges e)
{
    vcl::TAnchors a;
    if (e & Qt::LeftEdge) a |= vcl::akLeft;
    if (e & Qt::TopEdge) a |= vcl::akTop;
    if (e & Qt::RightEdge) a |= vcl::akRight;
    if (e & Qt::BottomEdge) a |= vcl::akBottom;
    return a;
}

// Collapses every doubled separator, as the writer compares resource paths.
QString collapseSeparators(QString path)
{
    // Converted from its stored form first. The loop is needed because one replace pass turns
    // "a///b" only into "a//b"; a second pass gives "a/b".
    path = fromStoredPath(path);
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

QString resourceFolder(FormIoAdapter &io)
{
    // The project's Res folder with a trailing slash and single separators, which is the form
    // relativeResource compares against.
    return collapseSeparators(withTrailingSlash(joinPath(io.ProjectDir(), kProjectResFolder)));
}

// The stored form of a resource path: relative (with "\") when it lies in the Res folder,
// else unchanged.
QString relativeResource(const QString &resDir, const QString &path)
{
    const QString clean = collapseSeparators(path);
    // The path must be strictly longer than the folder, so the folder itself is never turned into
    // an empty path. Example: resDir "/p/Res/" and path "/p/Res//img/a.png" give clean
    // "/p/Res/img/a.png", and "img/a.png" is returned in stored form. A path outside Res is
    // returned as it was given, not collapsed.
    if (!resDir.isEmpty() && clean.size() > resDir.size() && startsWithText(clean, resDir))
        return toStoredPath(clean.mid(resDir.size()));
    return path;
}

// ---- writer ---------------------------------------------------------------------------------

class SectionWriter {
public:
    // Binds one store and one section so that each call below names only the key.
    SectionWriter(TVirtualIniFile &store, QString section) : m_store(store), m_section(std::move(section)) {}
    void text(QLatin1StringView key, const QString &value) { m_store.writeString(m_section, key, value); }
    void integer(QLatin1StringView key, int value) { m_store.writeInteger(m_section, key, value); }
    void boolean(QLatin1StringView key, bool value) { m_store.writeBool(m_section, key, value); }
    // "1" only when set.
    void flag(QLatin1StringView key, bool value)
    {
        // A false value writes nothing, so the key is absent and reads back as the reader's
        // default of false.
        if (value)
            boolean(key, true);
    }
    // The list is written as numbered keys under the prefix by WriteIniList.
    void list(const QString &prefix, const QStringList &items) { WriteIniList(m_store, m_section, prefix, items); }
    const QString &section() const { return m_section; }

private:
    TVirtualIniFile &m_store;
    QString m_section;
};

// Shared by both passes of one save; buildCopy is false for the design store and true for the
// build store.
struct WriteContext {
    FormIoAdapter &io;
    TForm2 &form;
    QString resDir;
    bool buildCopy = false;
};

void writeFontKey(SectionWriter &w, QWidget *o)
{
    // The font text also carries the design object's font colour, which readFont later splits back
    // out.
    w.text(key::Font, FontToText(o->font(), asDesignObject(o)->fontColor()));
}

void writeResFile(SectionWriter &w, const WriteContext &c, QObject *o)
{
    // An object with no resource file gets no ResFile key at all.
    const QString path = propText(o, "ResFile");
    if (!path.isEmpty())
        w.text(key::ResFile, relativeResource(c.resDir, path));
}

void writeCommonKeys(SectionWriter &w, TVirtualIniFile &store, QWidget *o)
{
    // The section is emptied first, so a key that is now left out, such as a flag that turned
    // false, does not survive from an earlier save.
    store.eraseSection(w.section());
    DesignObject *d = asDesignObject(o);
    w.text(key::Name, o->objectName());
    w.integer(key::Left, o->x());
    w.integer(key::Top, o->y());
    w.integer(key::Width, o->width());
    w.integer(key::Height, o->height());
    // Anchors are always written. Visible, Hand, Enabled and Cursor are written only when they
    // differ from the values the reader assumes when a key is missing.
    w.text(key::Anchors, anchorsToText(toEdges(d->getAnchors())));
    if (hasPublishedProperty(o, "AVisible") && !propBool(o, "AVisible"))
        w.boolean(key::Visible, false);
    if (hasPublishedProperty(o, "HandCursor") && propBool(o, "HandCursor"))
        w.boolean(key::Hand, true);
    // The object's own switch: a disabled surface must not disable what is saved.
    if (o->testAttribute(Qt::WA_ForceDisabled))
        w.boolean(key::Enabled, false);
    // Cursor 0 is left out.
    if (d->getCursor() != 0)
        w.integer(key::Cursor, d->getCursor());
}

// The class keys of one type, in the order of the format's table.
void writeClassKeys(SectionWriter &w, const WriteContext &c, QWidget *o, const QString &type)
{
    // The color and integer helpers write the same way; they are kept apart only to match the
    // format's table.
    DesignObject *d = asDesignObject(o);
    auto color = [&](QLatin1StringView k, const char *p) { w.integer(k, propInt(o, p)); };
    auto flag = [&](QLatin1StringView k, const char *p) { w.flag(k, propBool(o, p)); };
    auto integer = [&](QLatin1StringView k, const char *p) { w.integer(k, propInt(o, p)); };
    auto boolean = [&](QLatin1StringView k, const char *p) { w.boolean(k, propBool(o, p)); };
    // Each type's branch mirrors the matching branch of loadClassKeys. A type that matches no
    // branch gets only the common keys.
    if (type == u"btn") {
        w.text(key::Caption, propText(o, "Caption"));
        writeFontKey(w, o);
        integer(key::Layout, "Layout");
        writeResFile(w, c, o);
    } else if (type == u"knk") {
        w.text(key::Caption, propText(o, "Caption"));
        writeFontKey(w, o);
        integer(key::Layout, "Layout");
        writeResFile(w, c, o);
        w.flag(key::FixMove, d->getFixMove());
    } else if (type == u"sknk") {
        w.text(key::Caption, propText(o, "Caption"));
        writeFontKey(w, o);
        writeResFile(w, c, o);
        w.flag(key::FixMove, d->getFixMove());
        color(key::HotFColor, "HotFontColor");
        color(key::DownFColor, "DownFontColor");
        boolean(key::UrlStyle, "UrlStyle");
        boolean(key::BoldStyle, "BoldStyle");
        boolean(key::AutoSize, "AutoSize");
        integer(key::Alignment, "Alignment");
    } else if (type == u"vd") {
        writeResFile(w, c, o);
        color(key::Color, "Color");
    } else if (type == u"lab") {
        w.text(key::Caption, propText(o, "Caption"));
        writeFontKey(w, o);
        w.flag(key::FixMove, d->getFixMove());
        color(key::Color, "Color");
        color(key::HotColorValue, "HotColorValue");
        color(key::DownColorValue, "DownColorValue");
        boolean(key::UrlStyle, "UrlStyle");
        boolean(key::BoldStyle, "BoldStyle");
        integer(key::Alignment, "Alignment");
        integer(key::Layout, "Layout");
        // The shadow's colour, distance and blur are written only while ShadowStyle is on.
        if (propBool(o, "ShadowStyle")) {
            w.boolean(key::ShadowStyle, true);
            color(key::ShadowColor, "ShadowColor");
            integer(key::ShadowDistance, "ShadowDistance");
            integer(key::ShadowBlurCount, "ShadowBlur");
        }
        flag(key::WordWrap, "WordWrap");
        flag(key::Transparent, "Transparent");
        flag(key::AutoSize, "AutoSize");
    } else if (type == u"pic") {
        writeResFile(w, c, o);
        w.flag(key::FixMove, d->getFixMove());
        flag(key::Transparent, "Transparent");
        flag(key::Center, "Center");
        flag(key::AutoSize, "AutoSize");
        flag(key::Stretch, "Stretch");
        flag(key::Proportional, "Proportional");
        flag(key::Mozaic, "Mosaic");
    } else if (type == u"shp") {
        w.flag(key::FixMove, d->getFixMove());
        color(key::BrushColor, "Color");
        integer(key::Shape, "Shape");
        color(key::PenColor, "OutlineColor");
        integer(key::PenWidth, "OutlineWidth");
        if (propBool(o, "Gradient")) {
            w.boolean(key::Gradient, true);
            color(key::GradientColor, "GradientColor");
            integer(key::FillDirection, "FillDirection");
        }
    } else if (type == u"edt") {
        writeFontKey(w, o);
        color(key::Color, "Color");
        w.text(key::Text, propText(o, "Text"));
        // Values equal to the reader's defaults (Filter 0, Min 0, Max kDefaultMax, Position 0) are
        // left out.
        if (propInt(o, "Filter") != 0)
            integer(key::Filter, "Filter");
        flag(key::ReadOnly, "ReadOnly");
        integer(key::CharCase, "CharCase");
        flag(key::AutoSize, "AutoSize");
    } else if (type == u"lst" || type == u"cmb") {
        // Lists and combos share one branch: ReadOnly, DropDownCount, TextStyle and AutoCloseUp
        // are written for combos only, and MultiSelect for lists only.
        const bool combo = type == u"cmb";
        writeFontKey(w, o);
        color(key::Color, "Color");
        if (combo)
            flag(key::ReadOnly, "ReadOnly");
        integer(key::ItemIndex, "ItemIndex");
        flag(key::Sorted, "Sorted");
        if (!combo)
            flag(key::MultiSelect, "MultiSelect");
        w.list(kItemsPrefix, prop(o, "Items").toStringList());
        if (combo) {
            integer(key::DropDownCount, "DropDownCount");
            flag(key::TextStyle, "TextStyle");
            flag(key::AutoCloseUp, "AutoCloseUp");
        }
    } else if (type == u"prg") {
        w.flag(key::FixMove, d->getFixMove());
        if (propInt(o, "Min") != 0)
            integer(key::Min, "Min");
        if (propInt(o, "Max") != kDefaultMax)
            integer(key::Max, "Max");
        if (propInt(o, "Position") != 0)
            integer(key::Position, "Position");
        flag(key::Smooth, "Smooth");
        integer(key::Orientation, "Orientation");
        flag(key::DragPosition, "DragPosition");
    } else if (type == u"memo") {
        writeResFile(w, c, o);
        // The colour is written only when it is not the default background colour, which the
        // reader falls back to.
        if (propInt(o, "Color") != kDefaultBackColor)
            color(key::Color, "Color");
        flag(key::ReadOnly, "ReadOnly");
        flag(key::WordWrap, "WordWrap");
        integer(key::ScrollBars, "ScrollBars");
    } else if (type == u"tim") {
        // The timer writes TimerEnabled only when it is off, and the interval only when it is not
        // the default, matching the reader's defaults of true and kDefaultTimerInterval.
        if (!propBool(o, "TimerEnabled"))
            w.boolean(key::TimerEnabled, false);
        const QString interval = propText(o, "Interval");
        if (interval != kDefaultTimerInterval)
            w.text(key::TimerInterval, interval);
    } else if (type == u"web") {
        if (!propBool(o, "Silent"))
            w.boolean(key::Silent, false);
        const QString url = propText(o, "Url");
        if (!url.isEmpty())
            w.text(key::ResFile, QFileInfo(fromStoredPath(url)).isFile() ? relativeResource(c.resDir, url) : url);
    }
}

void writeEventLists(SectionWriter &w, const WriteContext &c, QObject *o)
{
    // Lists the object does not have are skipped, so a section holds only the object's own event
    // lists.
    for (const EventList &e : kEventLists) {
        const QByteArray name = QString(e.property).toLatin1();
        const QStringList *own = scriptListByName(o, name.constData());
        if (!own)
            continue;
        // A copy, so preparing the build's version never changes the object's own script list.
        QStringList copy = *own;
        if (c.buildCopy)
            RunPrepareBuildCodeList(copy);   // compiled, with the build's names put in
        w.list(QString(e.prefix), copy);
    }
}

// A sound key is written only for objects that have that property; an empty sound is still written
// as an empty value.
void writeSounds(SectionWriter &w, QObject *o)
{
    if (hasPublishedProperty(o, "MusicMove"))
        w.text(key::mmove, propText(o, "MusicMove"));
    if (hasPublishedProperty(o, "MusicDown"))
        w.text(key::mdown, propText(o, "MusicDown"));
}

void writeObjectSection(TVirtualIniFile &store, const WriteContext &c, QWidget *o, const QString &section)
{
    // The store's current section is set before any keys of this section are written.
    store.setCurrentSection(section);
    SectionWriter w(store, section);
    // An object whose class has no type key, or that is not a design object, gets no common or
    // class keys; its section then holds only event lists and sounds.
    const QString type = typeKeyForClass(designObjectClassName(o));
    if (!type.isEmpty() && asDesignObject(o)) {
        writeCommonKeys(w, store, o);
        w.text(key::Type, type);
        writeClassKeys(w, c, o, type);
    }
    writeEventLists(w, c, o);
    writeSounds(w, o);
}

void writeZOrder(TVirtualIniFile &store, TForm2 &form)
{
    // Keeps only the entries whose object still exists; a kept entry keeps its send-to-back mark.
    QStringList kept;
    for (const QString &entry : form.ZOrderList) {
        const QString name = entry.startsWith(kSendToBackMark) ? entry.mid(1) : entry;
        if (form.FindComponent(name))
            kept << entry;
    }
    // Erased before writing, so a shorter list leaves none of the old numbered entries behind.
    store.eraseSection(kZOrderSection);
    WriteIniList(store, kZOrderSection, kZOrderPrefix, kept);
}

void writeFormSettings(TVirtualIniFile &store, const WriteContext &c)
{
    // Starts from the adapter's controls, then takes the caption, colour, size, position and
    // transparency from the surface itself.
    FormSettings s = c.io.FormSettingsFromControls();
    TForm2 &f = c.form;
    s.caption = f.windowTitle();
    s.color = surfaceColor(f);
    // The stored size is 2 less than the surface, and applyMain adds 2 back. Example: a surface
    // 402×302 is stored as w=400, h=300 and reloads as 402×302.
    s.w = f.width() - 2;
    s.h = f.height() - 2;
    s.left = f.x();
    s.top = f.y();
    s.transparent = f.property("TransparentColor").toBool();
    const QVariant tc = f.property("TransparentColorValue");
    // A surface without these properties stores the defaults of a new FormSettings.
    s.transparent_color = tc.isValid() ? tc.toInt() : FormSettings().transparent_color;
    const QVariant ab = f.property("AlphaBlendValue");
    s.alpha_blend = ab.isValid() ? ab.toInt() : FormSettings().alpha_blend;
    // A negative start position is stored as 0.
    if (s.ws < 0)
        s.ws = 0;
    s.ver = c.io.ProgramVersion();
    store.eraseSection(kMainSection);
    // How the settings are written depends on whether the window settings dialog exists.
    formfile::writeFormSettings(store, s, c.io.WindowSettingsDialogExists());
    // The z-order is rewritten whenever the main section is.
    writeZOrder(store, f);
}

bool passesFilter(const QString &name, const QString &filter)
{
    // The filter is "null", a comma-terminated list of names, or a single name. Example:
    // "Button1,Label2," lets Button1 and Label2 through, while "Button1" on its own matches only
    // that exact name.
    return filter == kNull || filter.contains(name + u',') || name == filter;
}

// writeMain controls the main section and z-order; writeObjects controls the object sections and
// obj_count.
void storeSteps(TVirtualIniFile &store, const WriteContext &c, bool writeMain, const QString &filter,
                bool writeObjects)
{
    if (writeMain)
        writeFormSettings(store, c);
    // Without objects, obj_count and the object sections stay as they were.
    if (!writeObjects)
        return;
    // count goes up for every user component, widget or not and filtered or not, so an object's
    // section number depends only on its place among the components. Example: with [own Timer1,
    // Button1, Label1] and filter "Label1", Button1 keeps its section 1 untouched and Label1 is
    // written to section 2.
    int count = 0;
    for (int i = 0; i < c.form.ComponentCount(); ++i) {
        QObject *component = c.form.Components(i);
        if (!component || componentTag(component) == kOwnComponentTag)
            continue;
        ++count;
        if (!component->isWidgetType() || !passesFilter(component->objectName(), filter))
            continue;
        const QString section = objectSection(count);
        store.eraseSection(section);
        writeObjectSection(store, c, static_cast<QWidget *>(component), section);
    }
    // obj_count goes into the main section even when writeMain is false.
    store.writeInteger(kMainSection, key::obj_count, count);
    // Sections left over from a larger earlier save are erased, up to the first empty one or
    // kLastObjectSection. Example: 5 objects before and 3 now erases sections 4 and 5, and section
    // 6, already empty, stops the loop.
    for (int n = count + 1; n <= kLastObjectSection; ++n) {
        const QString section = objectSection(n);
        if (store.readSection(section).isEmpty())
            break;
        store.eraseSection(section);
    }
}

// ---- reader ---------------------------------------------------------------------------------

// What a form file's load replaced or kept by name only, logged once per file with the count
// and the first case of each kind.
struct LoadFindings {
    // Counts every case of one kind but keeps the text of the first one only.
    struct FirstOfMany {
        int count = 0;
        QString first;
        void note(const QString &what)
        {
            // Only the first call stores its text; later calls only raise the count.
            if (count++ == 0)
                first = what;
        }
    };
    // Numbers no object can take (an enumeration's value it does not have, a position or size
    // beyond what a surface holds): the object keeps its class default or the nearest value it
    // can hold. "obj_3 Layout=4"
    FirstOfMany outOfRange;
    // Resource files that are there but do not load (a text chosen as a button's picture, a
    // damaged picture): the object keeps the path, which its setter stores first, and the load
    // goes on, so that the objects after it are still there at the next save.
    // "obj_3 ResFile=Readme.txt: <the loader's message>"
    FirstOfMany unloaded;

    // Each kind is logged only when it was seen, as one line with its count and first case.
    void log(FormIoAdapter &io, const QString &form) const
    {
        if (outOfRange.count > 0)
            io.LogLine(QStringLiteral("Form %1: %2 value(s) out of range replaced by what an object can hold, the first: %3")
                           .arg(form)
                           .arg(outOfRange.count)
                           .arg(outOfRange.first));
        if (unloaded.count > 0)
            io.LogLine(QStringLiteral("Form %1: %2 resource file(s) that do not load kept by name only, the first: %3")
                           .arg(form)
                           .arg(unloaded.count)
                           .arg(unloaded.first));
    }
};

// Reads the keys of one object section. The clamped reads and the note helpers add to the
// LoadFindings shared by the whole form load.
class SectionReader {
public:
    SectionReader(const TVirtualIniFile &store, QString section, LoadFindings &findings)
        : m_store(store), m_section(std::move(section)), m_findings(findings)
    {
    }
    // A missing key gives the default: an empty string, 0, or the value passed in.
    QString text(QLatin1StringView key, const QString &def = {}) const { return m_store.readString(m_section, key, def); }
    int integer(QLatin1StringView key, int def = 0) const { return m_store.readInteger(m_section, key, def); }
    // A position or a size, kept within what a surface holds.
    int coordinate(QLatin1StringView key) const { return kept(key, clampCoordinate); }
    int extent(QLatin1StringView key) const { return kept(key, clampExtent); }
    // Any other number an object keeps within bounds (a shadow's offset, a progress range).
    int bounded(QLatin1StringView key, int (*clamp)(int), int def) const { return kept(key, clamp, def); }
    // A number is noted as its decimal text through the text overload.
    void outOfRange(QLatin1StringView key, int value) const { outOfRange(key, QString::number(value)); }
    void outOfRange(QLatin1StringView key, const QString &value) const
    {
        m_findings.outOfRange.note(m_section + u' ' + key + u'=' + value);
    }
    void unloaded(const QString &stored, const QString &message) const
    {
        m_findings.unloaded.note(m_section + QStringLiteral(" ResFile=") + stored + QStringLiteral(": ") + message);
    }
    bool boolean(QLatin1StringView key, bool def = false) const { return m_store.readBool(m_section, key, def); }
    // True when the key is present at all, whatever its value; keys are compared with sameText.
    bool has(QLatin1StringView key) const
    {
        for (const QString &k : m_store.readSection(m_section))
            if (sameText(k, key))
                return true;
        return false;
    }
    QStringList list(const QString &prefix) const { return ReadIniList(m_store, m_section, prefix); }

private:
    // Returns the clamped value and notes the stored value whenever clamping changed it. Example:
    // if Left=5000 lies beyond clampCoordinate, "obj_2 Left=5000" is noted and the clamped
    // position is returned.
    int kept(QLatin1StringView key, int (*clamp)(int), int def = 0) const
    {
        const int value = integer(key, def);
        if (clamp(value) != value)
            outOfRange(key, value);
        return clamp(value);
    }

    const TVirtualIniFile &m_store;
    QString m_section;
    LoadFindings &m_findings;
};

// Also used to give the common keys of a section; a missing Visible or Enabled key means true.
void readCommonKeys(QWidget *o, const SectionReader &r)
{
    DesignObject *d = asDesignObject(o);
    d->putName(r.text(key::Name));
    d->putLeft(r.coordinate(key::Left));
    d->putTop(r.coordinate(key::Top));
    const QString anchors = r.text(key::Anchors, kDefaultAnchors);
    // Anchors are set only when they differ from the default text, so otherwise the object keeps
    // its own anchors.
    if (anchors != kDefaultAnchors)
        d->putAnchors(toAnchors(textToAnchors(anchors)));
    // The size is put after the position and anchors.
    d->putWidth(r.extent(key::Width));
    d->putHeight(r.extent(key::Height));
    const bool visible = r.boolean(key::Visible, true);
    d->putVisible(visible);
    // The one Visible key drives both Visible and, where the object has it, AVisible.
    if (hasPublishedProperty(o, "AVisible"))
        d->putAVisible(visible);
    d->putEnabled(r.boolean(key::Enabled, true));
    d->putCursor(r.integer(key::Cursor));
    // A Hand key of any value means the hand cursor; otherwise the screen's cursor.
    d->putCursor(r.has(key::Hand) ? crHandPoint : crDefault);
}

void readFont(QWidget *o, const SectionReader &r)
{
    // A missing Font key gives kDefaultFont. A font that boundedFont would change is noted, and
    // the parsed font and colour are then put on the object.
    const QString text = r.text(key::Font, kDefaultFont);
    const FontWithColor f = TextToFont(text);
    if (boundedFont(f.font) != f.font)
        r.outOfRange(key::Font, text);
    DesignObject *d = asDesignObject(o);
    d->putFont(f.font);
    d->setFontColor(f.color);
}

void readResFile(QObject *o, const SectionReader &r, const QString &resDir)
{
    // With no ResFile key the object's resource is left alone.
    const QString stored = r.text(key::ResFile);
    if (stored.isEmpty())
        return;
    try {
        // Found without regard to case, as the build finds it: "sprites\disc.PNG" shows Sprites/disc.png.
        setProp(o, "ResFile", resolveCaseInsensitive(resDir, fromStoredPath(stored)));
    } catch (const Exception &e) {
        r.unloaded(stored, e.message());
    }
}

void readSounds(QObject *o, const SectionReader &r)
{
    // A sound property the object has is set from its key, and to an empty string when the key is
    // missing.
    if (hasPublishedProperty(o, "MusicMove"))
        setProp(o, "MusicMove", r.text(key::mmove));
    if (hasPublishedProperty(o, "MusicDown"))
        setProp(o, "MusicDown", r.text(key::mdown));
}

// One type's loader: the common keys, then the class keys in their reading order.
void loadClassKeys(QWidget *o, const QString &type, const SectionReader &r, const QString &resDir)
{
    DesignObject *d = asDesignObject(o);
    // Sets a published boolean from a key; a missing key gives def.
    auto boolean = [&](const char *p, QLatin1StringView k, bool def = false) { setProp(o, p, r.boolean(k, def)); };
    // An enumeration keeps its class default for a number it does not have.
    auto integer = [&](const char *p, QLatin1StringView k, int def = 0) {
        const int value = r.integer(k, def);
        // A value the property does not accept is noted as out of range, and the property keeps
        // its current value.
        if (acceptsPublishedValue(o, p, value))
            setProp(o, p, value);
        else
            r.outOfRange(k, value);
    };
    // For pictures and edits AutoSize is set before readCommonKeys, so the stored size is put
    // after it.
    if (type == u"pic" || type == u"edt")
        boolean("AutoSize", key::AutoSize);
    readCommonKeys(o, r);
    if (type == u"btn") {
        // The stored caption is applied only when the new button already has a caption of its own;
        // a button created with an empty caption keeps it empty.
        const QString caption = r.text(key::Caption);
        if (!propText(o, "Caption").isEmpty())
            setProp(o, "Caption", caption);
        readFont(o, r);
        boolean("WordWrap", key::WordWrap);
        integer("ModalResult", key::ModalResult);
        integer("Layout", key::Layout);
        readResFile(o, r, resDir);
        readSounds(o, r);
    } else if (type == u"knk") {
        setProp(o, "Caption", r.text(key::Caption));
        readFont(o, r);
        integer("Layout", key::Layout);
        d->putFixMove(r.boolean(key::FixMove));
        readResFile(o, r, resDir);
        readSounds(o, r);
    } else if (type == u"sknk") {
        setProp(o, "Caption", r.text(key::Caption));
        readFont(o, r);
        // The hot and down colours default to the font colour that readFont has just set.
        integer("HotFontColor", key::HotFColor, d->fontColor());
        integer("DownFontColor", key::DownFColor, d->fontColor());
        boolean("AutoSize", key::AutoSize);
        d->putFixMove(r.boolean(key::FixMove));
        integer("Alignment", key::Alignment);
        readResFile(o, r, resDir);
        boolean("UrlStyle", key::UrlStyle);
        boolean("BoldStyle", key::BoldStyle);
        readSounds(o, r);
    } else if (type == u"vd") {
        // A missing Color key keeps the object's current colour.
        integer("Color", key::Color, propInt(o, "Color"));
        readResFile(o, r, resDir);
    } else if (type == u"lab") {
        setProp(o, "Caption", r.text(key::Caption));
        readFont(o, r);
        integer("HotColorValue", key::HotColorValue, kNoColor);
        integer("DownColorValue", key::DownColorValue, kNoColor);
        boolean("Transparent", key::Transparent);
        // A label that followed its form's colour was saved with that colour: the new label
        // follows it still, so the reload shows it as it was.
        if (r.integer(key::Color, kDefaultBackColor) != propInt(o, "Color"))
            integer("Color", key::Color, kDefaultBackColor);
        boolean("UrlStyle", key::UrlStyle);
        boolean("BoldStyle", key::BoldStyle);
        // The label's FontColor property is set from the design object's font colour that readFont
        // has just set.
        setProp(o, "FontColor", d->fontColor());
        integer("Alignment", key::Alignment);
        integer("Layout", key::Layout);
        boolean("WordWrap", key::WordWrap);
        boolean("AutoSize", key::AutoSize);
        d->putFixMove(r.boolean(key::FixMove));
        boolean("ShadowStyle", key::ShadowStyle);
        readSounds(o, r);
        // A shadow's colour, distance and blur are read only when ShadowStyle is on; otherwise
        // ShadowStyle is set on with distance and blur 0.
        if (propBool(o, "ShadowStyle")) {
            integer("ShadowColor", key::ShadowColor, propInt(o, "ShadowColor"));
            setProp(o, "ShadowDistance", r.bounded(key::ShadowDistance, clampShadowDistance, propInt(o, "ShadowDistance")));
            setProp(o, "ShadowBlur", r.bounded(key::ShadowBlurCount, clampShadowBlur, propInt(o, "ShadowBlur")));
        } else {
            setProp(o, "ShadowStyle", true);
            setProp(o, "ShadowDistance", 0);
            setProp(o, "ShadowBlur", 0);
        }
        // A label without AutoSize is given its stored size again after all its other keys have
        // been read.
        if (!propBool(o, "AutoSize")) {
            d->putWidth(r.extent(key::Width));
            d->putHeight(r.extent(key::Height));
        }
    } else if (type == u"pic") {
        boolean("Center", key::Center);
        boolean("Proportional", key::Proportional);
        boolean("Transparent", key::Transparent);
        boolean("Stretch", key::Stretch);
        boolean("Mosaic", key::Mozaic);
        // The picture file is set from its own pic key, separately from ResFile.
        setProp(o, "PicFile", r.text(key::pic));
        readResFile(o, r, resDir);
        d->putFixMove(r.boolean(key::FixMove));
        readSounds(o, r);
    } else if (type == u"shp") {
        // The brush colour is stored under BrushColor but set as the shape's Color.
        integer("Color", key::BrushColor, kDefaultBackColor);
        integer("Shape", key::Shape);
        integer("OutlineColor", key::PenColor);
        integer("OutlineWidth", key::PenWidth);
        boolean("Gradient", key::Gradient);
        integer("GradientColor", key::GradientColor);
        integer("FillDirection", key::FillDirection);
        d->putFixMove(r.boolean(key::FixMove));
        readSounds(o, r);
    } else if (type == u"edt") {
        setProp(o, "Text", r.text(key::Text));
        readFont(o, r);
        integer("Color", key::Color, kDefaultBackColor);
        integer("Filter", key::Filter);
        boolean("ReadOnly", key::ReadOnly);
        integer("CharCase", key::CharCase);
        readSounds(o, r);
    } else if (type == u"lst") {
        readFont(o, r);
        integer("Color", key::Color, kDefaultBackColor);
        boolean("Sorted", key::Sorted);
        boolean("MultiSelect", key::MultiSelect);
        // The items are set before ItemIndex, so the index is applied to the loaded list.
        setProp(o, "Items", r.list(kItemsPrefix));
        integer("ItemIndex", key::ItemIndex, kDefaultItemIndex);
        readSounds(o, r);
    } else if (type == u"cmb") {
        readFont(o, r);
        integer("Color", key::Color, kDefaultBackColor);
        boolean("TextStyle", key::TextStyle);
        boolean("Sorted", key::Sorted);
        boolean("AutoCloseUp", key::AutoCloseUp);
        boolean("ReadOnly", key::ReadOnly);
        integer("DropDownCount", key::DropDownCount, kDefaultDropDownCount);
        setProp(o, "Items", r.list(kItemsPrefix));
        // The combo's text is cleared after its items are loaded and before its index is set.
        setProp(o, "Text", QString());
        integer("ItemIndex", key::ItemIndex, kDefaultItemIndex);
        readSounds(o, r);
    } else if (type == u"prg") {
        // Min, Max and Position are each clamped on their own by clampProgressValue, with defaults
        // 0, kDefaultMax and 0.
        setProp(o, "Min", r.bounded(key::Min, clampProgressValue, 0));
        setProp(o, "Max", r.bounded(key::Max, clampProgressValue, kDefaultMax));
        setProp(o, "Position", r.bounded(key::Position, clampProgressValue, 0));
        boolean("Smooth", key::Smooth);
        boolean("DragPosition", key::DragPosition);
        integer("Orientation", key::Orientation);
        d->putFixMove(r.boolean(key::FixMove));
        readSounds(o, r);
    } else if (type == u"memo") {
        readResFile(o, r, resDir);
        integer("Color", key::Color, kDefaultBackColor);
        integer("ScrollBars", key::ScrollBars);
        boolean("WordWrap", key::WordWrap);
        boolean("ReadOnly", key::ReadOnly);
        readSounds(o, r);
    } else if (type == u"tim") {
        boolean("TimerEnabled", key::TimerEnabled, true);
        // The interval is kept as text, with the same default the writer leaves out.
        setProp(o, "Interval", r.text(key::TimerInterval, kDefaultTimerInterval));
    } else if (type == u"web") {
        // The Url is taken exactly as stored, with no search of the Res folder.
        setProp(o, "Url", r.text(key::ResFile));
        boolean("Silent", key::Silent, true);
    }
    // Every type except timers and web views gets HandCursor from the Hand key's value.
    if (type != u"tim" && type != u"web")
        setProp(o, "HandCursor", r.boolean(key::Hand));
}

// Types whose parent is the surface before their keys are read.
bool parentFirst(const QString &type)
{
    // Only these six types are created with the surface as parent; the others get it after their
    // keys are read.
    for (const char *t : {"btn", "prg", "memo", "lab", "lst", "cmb"})
        if (type == QLatin1String(t))
            return true;
    return false;
}

// The reading order of the event lists.
constexpr std::array<const char *, 12> kReadOrder{"CodeList",   "CodeKey",     "CodeStay",  "CodeCreate",
                                                  "CodeDestroy", "CodeChange", "CodeDbClick", "CodeMDown",
                                                  "CodeMMove",  "CodeMUp",     "CodeMEnter", "CodeMLeave"};

void createObjectByType(TForm2 &surface, FormIoAdapter &io, const TVirtualIniFile &store, const QString &section,
                        const QString &type, LoadFindings &findings)
{
    // Res folder used to resolve the resource paths of the objects created from this section.
    const QString resDir = withTrailingSlash(joinPath(io.ProjectDir(), kProjectResFolder));
    const QString className = classForTypeKey(type);
    // An unknown type creates nothing; it is logged unless the section has no type at all.
    if (className.isEmpty()) {
        if (!type.isEmpty())
            io.LogLine(QStringLiteral("Object section %1 of unknown type \"%2\" skipped").arg(section, type));
        return;
    }
    // If no object can be made, the section is skipped without a log line.
    QWidget *o = createDesignObject(className, parentFirst(type) ? &surface : nullptr);
    if (!o)
        return;
    try {
        const SectionReader r(store, section, findings);
        loadClassKeys(o, type, r, resDir);
        // Sounds are read again for every type, including those whose branch in loadClassKeys does
        // not read them.
        readSounds(o, r);
        // Each event list the object has is replaced, in kReadOrder, by the list of the same name
        // from the section.
        for (const char *list : kReadOrder)
            if (QStringList *own = scriptListByName(o, list))
                *own = r.list(QString(eventListPrefix(QLatin1String(list))));
    } catch (...) {
        // The surface owns what it made so far.
        if (o->parentWidget() != &surface)
            setDesignObjectParent(o, &surface);
        throw;
    }
    // After a complete read the object is placed on the surface, just as it is on the failure path
    // above.
    if (o->parentWidget() != &surface)
        setDesignObjectParent(o, &surface);
}

// The user object of that name; the surface's own components (its "Timer1" among them) never
// take part in the stacking.
QWidget *findUserObject(const TForm2 &surface, const QString &name)
{
    // The name is matched with sameText. Only widgets that are not the surface's own components
    // are matched.
    for (int i = 0; i < surface.ComponentCount(); ++i) {
        QObject *c = surface.Components(i);
        if (c && c->isWidgetType() && componentTag(c) != kOwnComponentTag && sameText(c->objectName(), name))
            return static_cast<QWidget *>(c);
    }
    return nullptr;
}

void readZOrder(TForm2 &surface, const TVirtualIniFile &store)
{
    // ZOrderList is replaced by the stored list and applied in order: marked entries are lowered
    // and the rest raised. Example: ["A","B"] leaves B on top of A. Names with no object are
    // skipped but stay in the list.
    surface.ZOrderList = ReadIniList(store, kZOrderSection, kZOrderPrefix);
    for (const QString &entry : surface.ZOrderList) {
        const bool toBack = entry.startsWith(kSendToBackMark);
        QWidget *w = findUserObject(surface, toBack ? entry.mid(1) : entry);
        if (!w)
            continue;
        if (toBack)
            w->lower();
        else
            w->raise();
    }
}

void applyMain(TForm2 &surface, FormIoAdapter &io, const TVirtualIniFile &store)
{
    // The stored settings are read according to the adapter's MakerSite.
    const FormSettings s = formfile::readFormSettings(store, io.MakerSite());
    // A MenuStyle surface keeps its size. Otherwise the height and then the width are clamped and
    // given back the 2 that the writer subtracted.
    if (!surface.MenuStyle) {
        surface.resize(surface.width(), clampFormExtent(s.h) + 2);
        surface.resize(clampFormExtent(s.w) + 2, surface.height());
    }
    setSurfaceColor(surface, s.color);
    surface.setWindowTitle(s.caption);
    surface.setProperty("TransparentColor", s.transparent);
    surface.setProperty("TransparentColorValue", s.transparent_color);
    surface.setProperty("AlphaBlendValue", s.alpha_blend);
    // The stored position is used only when the start position is Designed.
    if (s.ws == int(StartPosition::Designed))
        moveWithinSurface(&surface, {s.left, s.top});
    // The adapter's controls get the settings last, including those the surface does not hold.
    io.FormSettingsToControls(s);
}

} // namespace

// ---- public ---------------------------------------------------------------------------------

TColor surfaceColor(const TForm2 &surface)
{
    // The "Color" property set by setSurfaceColor wins; a surface without it reports its palette's
    // window colour.
    const QVariant v = surface.property("Color");
    return v.isValid() ? v.toInt() : fromQColor(surface.palette().color(QPalette::Window));
}

void setSurfaceColor(TForm2 &surface, TColor color)
{
    // Sets both the property and the palette, so surfaceColor reads back exactly the colour that
    // was set.
    surface.setProperty("Color", color);
    QPalette pal = surface.palette();
    pal.setColor(QPalette::Window, toQColor(color));
    surface.setPalette(pal);
}

// flag is ignored. The remaining arguments go on to SaveFormToStores with filter and writeObjects
// in the opposite order.
void SaveINI(TForm2 &form, FormIoAdapter &io, const QString &name, bool writeMain, bool flag, bool writeObjects,
             const QString &filter)
{
    (void)flag;
    SaveFormToStores(form, io, name, writeMain, filter, writeObjects);
}

void SaveFormToStores(TForm2 &form, FormIoAdapter &io, const QString &name, bool writeMain, const QString &filter,
                      bool writeObjects)
{
    // Without a project folder the project files would land in the working folder.
    const QString projectDir = io.ProjectDir();
    // Project.vlnpr, the form list, is written only when there is a project folder.
    const bool haveProject = !projectDir.isEmpty();
    if (haveProject)
        writeProjectFormList(joinPath(projectDir, kProjectFormListFile), io.FormNames());
    const QString storeName = resolveName(io, name);
    WriteContext c{io, form, resourceFolder(io), false};

    TVirtualIniFile &design = DesignFormStore().ini(storeName);
    // The build configuration is written only when there is a project folder and the build
    // settings exist. The grid size and MenuStyle come from the surface, not from the controls.
    if (haveProject && io.BuildSettingsExist()) {
        ProjectSettings settings = io.ProjectSettingsFromControls();
        settings.Editor.GridSize = form.SizeCtrl1->GridSize();
        settings.Compil.MenuStyle = form.MenuStyle;
        WriteProjectConfig(joinPath(projectDir, kProjectTempFolder, kProjectConfigFile), settings,
                           [&io](const QString &line) { io.LogLine(line); });
    }
    // The design store is written first with buildCopy false, then the build store with buildCopy
    // true. Both passes use the same flags and filter, so the section numbers match in both
    // stores.
    storeSteps(design, c, writeMain, filter, writeObjects);

    TVirtualIniFile &build = BuildFormStore().ini(storeName);
    c.buildCopy = true;
    storeSteps(build, c, writeMain, filter, writeObjects);
}

FormSections SectionsOf(const TVirtualIniFile &store)
{
    // Section names are upper-cased so that two stores compare equal whatever the case of their
    // section names; the values are compared as readSectionValues gives them.
    FormSections sections;
    for (const QString &section : store.readSections())
        sections.insert(section.toUpper(), store.readSectionValues(section));
    return sections;
}

void CopyStore(const TVirtualIniFile &from, TVirtualIniFile &to)
{
    // The copy goes through the store's text lines.
    QStringList lines;
    from.getLines(lines);
    to.parseLines(lines);
}

void WriteDesignCopy(TVirtualIniFile &store, TForm2 &form, FormIoAdapter &io, bool writeMain, const QString &filter,
                     bool writeObjects)
{
    // Same as the design pass of SaveFormToStores, but without the project files or the build
    // store.
    storeSteps(store, WriteContext{io, form, resourceFolder(io), false}, writeMain, filter, writeObjects);
}

// The surface is written over a copy of the store, so the store itself is never changed. Returns
// whether any section of the copy then differs from the store.
bool SavingWouldChange(const TVirtualIniFile &store, TForm2 &form, FormIoAdapter &io)
{
    TVirtualIniFile written;
    CopyStore(store, written);
    WriteDesignCopy(written, form, io, true, kNull, true);
    return SectionsOf(written) != SectionsOf(store);
}

QString MovedProjectPath(const QString &value, const QString &oldDir, const QString &newDir)
{
    // Returns a null QString when the value does not lie in oldDir; callers test isNull. A value
    // naming the folder itself without a trailing slash gets one first. Example: oldDir "C:/Old"
    // and value "C:/Old/Res/a.png" give newDir + "/Res/a.png". A folder of one character or less
    // is never matched.
    const QString from = collapseSeparators(withTrailingSlash(oldDir));
    QString path = collapseSeparators(value.trimmed());
    if (!path.endsWith(u'/') && sameText(path + u'/', from))
        path += u'/';
    if (from.size() <= 1 || !startsWithText(path, from))
        return {};
    return withTrailingSlash(newDir) + path.mid(from.size());
}

int MoveSurfacePaths(TForm2 &surface, const QString &oldDir, const QString &newDir)
{
    // Checks every writable string property of each user object; returns how many properties were
    // actually set.
    const QString oldRes = collapseSeparators(withTrailingSlash(joinPath(oldDir, kProjectResFolder)));
    int changed = 0;
    for (int i = 0; i < surface.ComponentCount(); ++i) {
        QObject *o = surface.Components(i);
        if (!o || componentTag(o) == kOwnComponentTag)
            continue;
        const QMetaObject *meta = o->metaObject();
        for (int p = 0; p < meta->propertyCount(); ++p) {
            const QMetaProperty property = meta->property(p);
            if (!property.isWritable() || property.metaType().id() != QMetaType::QString)
                continue;
            const QString value = property.read(o).toString();
            QString moved = MovedProjectPath(value, oldDir, newDir);
            if (moved.isNull())
                continue;
            // A sound is held as the sound dialog gives it: relative to Res.
            const QLatin1String name(property.name());
            // A sound lying in the old Res folder is set relative to Res instead of to a full path
            // in the new folder.
            if (const QString relative = relativeResource(oldRes, value);
                (name == QLatin1String("MusicMove") || name == QLatin1String("MusicDown")) && relative != value)
                moved = relative;
            if (setPublishedProperty(o, name, moved))
                ++changed;
        }
    }
    return changed;
}

// Checks every key of every section. ResFile and the two sound keys are written relative to Res
// when they lie in the old Res folder. Returns whether any key was rewritten.
bool MoveStorePaths(TVirtualIniFile &store, const QString &oldDir, const QString &newDir)
{
    const QString oldRes = collapseSeparators(withTrailingSlash(joinPath(oldDir, kProjectResFolder)));
    bool changed = false;
    for (const QString &section : store.readSections()) {
        for (const QString &ident : store.readSection(section)) {
            const QString value = store.readString(section, ident, {});
            QString moved = MovedProjectPath(value, oldDir, newDir);
            if (moved.isNull())
                continue;
            const bool resourceKey = sameText(ident, QString(key::ResFile)) || sameText(ident, QString(key::mmove))
                || sameText(ident, QString(key::mdown));
            if (const QString relative = relativeResource(oldRes, value); resourceKey && relative != value)
                moved = relative;
            store.writeString(section, ident, moved);
            changed = true;
        }
    }
    return changed;
}

void SaveFormFiles(const QString &name, const QString &projectDir)
{
    // Each store is written to the project folder as the form name plus its own extension.
    DesignFormStore().saveFile(name, joinPath(projectDir, name + kDesignExt));
    BuildFormStore().saveFile(name, joinPath(projectDir, name + kBuildExt));
}

void LoadFormFiles(const QString &name, const QString &projectDir)
{
    // The design file is found without regard to case. The build file is loaded only when it
    // exists; otherwise the build store is left as it is.
    DesignFormStore().loadFile(name, resolveCaseInsensitive(projectDir, name + kDesignExt));
    const QString build = resolveCaseInsensitive(projectDir, name + kBuildExt);
    if (QFileInfo::exists(build))
        BuildFormStore().loadFile(name, build);
}

void LoadForm(TForm2 &surface, FormIoAdapter &io, const QString &name, bool loadObjects, bool flag, bool loadMain)
{
    (void)flag;
    // Registrations are dropped first, so the size control is not left registered with the objects
    // deleted below.
    surface.SizeCtrl1->DropRegistrations();
    // Deleting from the end keeps the indexes of the components not yet visited valid; the
    // surface's own components are kept.
    for (int i = surface.ComponentCount() - 1; i >= 0; --i) {
        QObject *c = surface.Components(i);
        if (c && componentTag(c) != kOwnComponentTag)
            delete c;
    }
    const TVirtualIniFile &store = DesignFormStore().ini(resolveName(io, name));
    if (loadMain)
        applyMain(surface, io, store);
    // Registers the objects on the surface and refreshes the object list. It runs whether the load
    // finishes or breaks off.
    auto finish = [&surface] {
        surface.RegisterDesignObjects(&surface, surface.SizeCtrl1);
        surface.ObjectList();
    };
    if (loadObjects) {
        LoadFindings findings;
        try {
            // Sections 1 to obj_count are read in order. A section with no type or an unknown type
            // is skipped, but the numbering goes on.
            const int count = objectCount(store);
            for (int i = 1; i <= count; ++i) {
                const QString section = objectSection(i);
                // A label of the old type key makes the adapter show its loading panel.
                const QString type = store.readString(section, QStringLiteral("type"), QString());
                if (type == kOldLabelTypeKey)
                    io.ShowLoadingPanel();
                createObjectByType(surface, io, store, section, type, findings);
                // Every new control posts its polish and layout requests; Qt searches the whole
                // queue for each one it may merge, so a large form hands them out as it goes.
                if (i % kObjectsPerEventFlush == 0)
                    QCoreApplication::sendPostedEvents();
            }
            readZOrder(surface, store);
        } catch (...) {
            findings.log(io, resolveName(io, name));
            finish();
            throw;
        }
        findings.log(io, resolveName(io, name));
    }
    finish();
}

} // namespace vrl

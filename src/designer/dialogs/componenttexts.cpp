/*
 * Reads and writes a component's texts (caption, hint, text, list entries and selected index). It
 * first tries a Qt property the class publishes, then a fixed set of Qt widget and action classes.
 * For each text, the has-test, the getter and the setter check the same cases in the same order,
 * so whatever the has-test accepts is what the getter reads and the setter writes. Property
 * lookups are cached per meta-object in function-local hashes that all instances share. Incoming
 * captions and hints have their CR or CR LF breaks turned into LF first.
 */
#include "designer/dialogs/componenttexts.h"


#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace vrl {

namespace {

// The class's own Qt property for a text (design objects publish "Caption", the progress
// bar "caption"); empty when it has none.
QByteArray ownProperty(const QObject *o, std::initializer_list<const char *> names)
{
    // The first name found wins, so for captions "Caption" is chosen over "caption".
    for (const char *name : names)
        if (o->metaObject()->indexOfProperty(name) >= 0)
            return name;
    return {};
}

// Looked up once per class: translation asks every component of every window.
QByteArray cachedProperty(QHash<const QMetaObject *, QByteArray> &known, const QObject *o,
                          std::initializer_list<const char *> names)
{
    const QMetaObject *meta = o->metaObject();
    // Empty results are cached too, so a class without the property is not searched again.
    if (const auto it = known.constFind(meta); it != known.cend())
        return *it;
    // insert returns an iterator to the stored value, which gives the lookup's result in one step.
    return known.insert(meta, ownProperty(o, names)).value();
}

QByteArray captionProperty(const QObject *o)
{
    // Captions and texts keep separate caches, since one class may publish a caption property but
    // no text property.
    static QHash<const QMetaObject *, QByteArray> known;
    return cachedProperty(known, o, {"Caption", "caption"});
}

QByteArray textProperty(const QObject *o)
{
    static QHash<const QMetaObject *, QByteArray> known;
    return cachedProperty(known, o, {"Text"});
}

// A page of a tab widget: its caption is the tab's text.
QTabWidget *tabsOfPage(const QObject *o, int *index)
{
    const auto *page = qobject_cast<const QWidget *>(o);
    // Each step falls back to null. A non-widget, a widget whose parent is not a QStackedWidget,
    // or a stack not owned by a QTabWidget yields no tab widget.
    auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    if (!tabs)
        return nullptr;
    *index = tabs->indexOf(const_cast<QWidget *>(page));
    // indexOf gives -1 when the tab widget does not list this page, and then no tab widget is
    // reported.
    return *index >= 0 ? tabs : nullptr;
}

// A language file's line break reads back as CR (its CR LF is stored as one CR); Qt breaks
// lines at LF.
QString qtLineBreaks(QString text)
{
    // Text without CR comes back untouched. CR LF pairs are replaced first so each becomes one LF
    // rather than two: "a\r\nb\rc" becomes "a\nb\nc".
    if (text.contains(u'\r'))
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text;
}

// Memo lines as the class library keeps them: split at every line break.
QStringList memoLines(const QString &plain)
{
    // An empty text is no lines rather than one empty line. A trailing break still adds a final
    // empty entry, so "a\n" gives {"a", ""}.
    return plain.isEmpty() ? QStringList() : plain.split(u'\n');
}

} // namespace

bool ComponentTexts::hasCaption() const
{
    int page = -1;
    // The order matches caption() and setCaption(). A published caption property comes first, so a
    // class that has one is served through it even if it is also, say, a QLabel.
    return !captionProperty(m_object).isEmpty() || qobject_cast<QAction *>(m_object) || qobject_cast<QMenu *>(m_object)
           || qobject_cast<QAbstractButton *>(m_object) || qobject_cast<QLabel *>(m_object)
           || qobject_cast<QGroupBox *>(m_object) || tabsOfPage(m_object, &page);
}

QString ComponentTexts::caption() const
{
    if (const QByteArray p = captionProperty(m_object); !p.isEmpty())
        return m_object->property(p.constData()).toString();
    if (auto *a = qobject_cast<QAction *>(m_object))
        return a->text();
    if (auto *m = qobject_cast<QMenu *>(m_object))
        return m->title();
    if (auto *b = qobject_cast<QAbstractButton *>(m_object))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(m_object))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(m_object))
        return g->title();
    // Tab pages come last, after every class that holds a caption of its own.
    int page = -1;
    if (QTabWidget *tabs = tabsOfPage(m_object, &page))
        return tabs->tabText(page);
    return {};
}

void ComponentTexts::setCaption(const QString &value)
{
    // Writing follows the same order as reading; a component that matches no case is left
    // unchanged.
    const QString text = qtLineBreaks(value);
    if (const QByteArray p = captionProperty(m_object); !p.isEmpty())
        m_object->setProperty(p.constData(), text);
    else if (auto *a = qobject_cast<QAction *>(m_object))
        a->setText(text);
    else if (auto *m = qobject_cast<QMenu *>(m_object))
        m->setTitle(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(m_object))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(m_object))
        l->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(m_object))
        g->setTitle(text);
    else {
        int page = -1;
        if (QTabWidget *tabs = tabsOfPage(m_object, &page))
            tabs->setTabText(page, text);
    }
}

bool ComponentTexts::hasHint() const
{
    // Every widget has a tool tip. QAction is not a widget type, hence its separate check.
    return m_object->isWidgetType() || qobject_cast<QAction *>(m_object);
}

QString ComponentTexts::hint() const
{
    // An action's tool tip defaults to its text: that is no hint of its own.
    if (auto *a = qobject_cast<QAction *>(m_object))
        return a->toolTip() == a->iconText() ? QString() : a->toolTip();
    if (m_object->isWidgetType())
        return static_cast<QWidget *>(m_object)->toolTip();
    return {};
}

void ComponentTexts::setHint(const QString &value)
{
    // An object that is neither an action nor a widget is left unchanged.
    const QString text = qtLineBreaks(value);
    if (auto *a = qobject_cast<QAction *>(m_object))
        a->setToolTip(text);
    else if (m_object->isWidgetType())
        static_cast<QWidget *>(m_object)->setToolTip(text);
}

bool ComponentTexts::hasText() const
{
    // The property comes first, then line edits, then combo boxes, the same order text() and
    // setText() use.
    return !textProperty(m_object).isEmpty() || qobject_cast<QLineEdit *>(m_object) || qobject_cast<QComboBox *>(m_object);
}

QString ComponentTexts::text() const
{
    if (const QByteArray p = textProperty(m_object); !p.isEmpty())
        return m_object->property(p.constData()).toString();
    if (auto *e = qobject_cast<QLineEdit *>(m_object))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(m_object))
        return c->currentText();
    return {};
}

// Unlike captions and hints, text is written without line-break conversion. For a non-editable
// combo, findText gives -1 for an unknown text, and index -1 leaves no entry selected.
void ComponentTexts::setText(const QString &text)
{
    if (const QByteArray p = textProperty(m_object); !p.isEmpty())
        m_object->setProperty(p.constData(), text);
    else if (auto *e = qobject_cast<QLineEdit *>(m_object))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(m_object)) {
        // A drop-down list shows only its entries: the text selects the entry it names.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    }
}

ComponentTexts::ListKind ComponentTexts::listKind() const
{
    // Combo and list boxes count as Items and the two text editors as Lines; every other class has
    // no list here.
    if (qobject_cast<QComboBox *>(m_object) || qobject_cast<QListWidget *>(m_object))
        return ListKind::Items;
    if (qobject_cast<QPlainTextEdit *>(m_object) || qobject_cast<QTextEdit *>(m_object))
        return ListKind::Lines;
    return ListKind::None;
}

QStringList ComponentTexts::list() const
{
    QStringList out;
    if (auto *c = qobject_cast<QComboBox *>(m_object)) {
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    } else if (auto *l = qobject_cast<QListWidget *>(m_object)) {
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(m_object)) {
        out = memoLines(p->toPlainText());
    } else if (auto *t = qobject_cast<QTextEdit *>(m_object)) {
        out = memoLines(t->toPlainText());
    }
    return out;
}

void ComponentTexts::setList(const QStringList &entries)
{
    if (auto *c = qobject_cast<QComboBox *>(m_object)) {
        // An editable combo's edit text is saved before clear() and put back afterwards, so
        // replacing its entries keeps the typed text.
        const QString editText = c->isEditable() ? c->currentText() : QString();
        c->clear();
        c->addItems(entries);
        if (c->isEditable())
            c->setEditText(editText);
    } else if (auto *l = qobject_cast<QListWidget *>(m_object)) {
        l->clear();
        l->addItems(entries);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(m_object)) {
        // Lines are rejoined with LF, the inverse of memoLines: {"a", ""} gives "a\n".
        p->setPlainText(entries.join(u'\n'));
    } else if (auto *t = qobject_cast<QTextEdit *>(m_object)) {
        t->setPlainText(entries.join(u'\n'));
    }
}

QStringList ComponentTexts::all() const
{
    // Entries come in the order caption, hint, text, then list. Each has-test depends on the
    // component's kind, not on whether its text is empty, so an empty hint still takes its slot.
    QStringList out;
    if (hasCaption())
        out << caption();
    if (hasHint())
        out << hint();
    if (hasText())
        out << text();
    if (listKind() != ListKind::None)
        out << list();
    return out;
}

bool ComponentTexts::hasSelection() const
{
    // Only these two classes have a selection; memos have lines but no selected index.
    return qobject_cast<QComboBox *>(m_object) || qobject_cast<QListWidget *>(m_object);
}

int ComponentTexts::selectedIndex() const
{
    if (auto *c = qobject_cast<QComboBox *>(m_object))
        return c->currentIndex();
    if (auto *l = qobject_cast<QListWidget *>(m_object))
        return l->currentRow();
    return -1;
}

void ComponentTexts::setSelectedIndex(int index)
{
    // An index at or past the count becomes -1, no selection: 5 on a three-entry list clears it.
    // Negative indices are passed on as they are.
    if (auto *c = qobject_cast<QComboBox *>(m_object))
        c->setCurrentIndex(index < c->count() ? index : -1);
    else if (auto *l = qobject_cast<QListWidget *>(m_object))
        l->setCurrentRow(index < l->count() ? index : -1);
}

} // namespace vrl

#pragma once
// The one adapter between the language files and Qt: a component's Caption, Hint, Text and
// Items or Lines (the class library's published texts) read and set on the Qt widget or
// action that stands for it. A class that publishes such a Qt property itself (the design
// objects' Caption, the progress bar's caption) is served through that property.
#include <QObject>
#include <QStringList>

namespace vrl {

class ComponentTexts {
public:
    explicit ComponentTexts(QObject *component) : m_object(component) {}

    bool hasCaption() const;
    QString caption() const;
    void setCaption(const QString &text);

    bool hasHint() const;
    QString hint() const;
    void setHint(const QString &text);

    bool hasText() const;
    QString text() const;
    void setText(const QString &text);

    // Items of list boxes and combo boxes, Lines of memos; menus, list views and tree views
    // have none here.
    enum class ListKind { None, Items, Lines };
    ListKind listKind() const;
    QStringList list() const;
    void setList(const QStringList &entries);

    // Caption, hint, text and list entries, those the component has.
    QStringList all() const;

    // List boxes and combo boxes: the selected index (-1 none).
    bool hasSelection() const;
    int selectedIndex() const;
    void setSelectedIndex(int index);

private:
    QObject *m_object;
};

} // namespace vrl

/*
 * Keeps INI stores by name in two parallel containers: item i of the hashed list names the owned
 * store at position i, so lookups in any letter case go through its indexOf. put replaces a store
 * in place or appends to both; ini and loadFile create stores on demand, find and saveFile never
 * do.
 */
#include "projectfiles/inibox.h"

#include "text/exceptions.h"

namespace vrl {

TVirtualIniFile &TIniBox::put(const QString &name, std::unique_ptr<TVirtualIniFile> store)
{
    // Every slot thus holds a store, which item, ini and find dereference unchecked.
    if (!store)
        store = std::make_unique<TVirtualIniFile>();
    const int i = m_names.indexOf(name);
    if (i >= 0) {
        // Frees the old store, so references returned for it earlier must no longer be used; name
        // and position stay.
        m_stores[size_t(i)] = std::move(store);
        return *m_stores[size_t(i)];
    }
    m_stores.push_back(std::move(store));
    m_names.add(name);
    return *m_stores.back();
}

void TIniBox::clear()
{
    m_stores.clear();
    m_names.clear();
}

TVirtualIniFile &TIniBox::item(int index) const
{
    if (index < 0 || index >= count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *m_stores[size_t(index)];
}

TVirtualIniFile &TIniBox::ini(const QString &name)
{
    const int i = m_names.indexOf(name);
    return i >= 0 ? *m_stores[size_t(i)] : put(name);
}

TVirtualIniFile *TIniBox::find(const QString &name) const
{
    const int i = m_names.indexOf(name);
    return i >= 0 ? m_stores[size_t(i)].get() : nullptr;
}

void TIniBox::loadFile(const QString &name, const QString &fileName)
{
    ini(name).loadFromFile(fileName);
}

void TIniBox::saveFile(const QString &name, const QString &fileName) const
{
    const int i = m_names.indexOf(name);
    if (i >= 0)
        m_stores[size_t(i)]->saveToFile(fileName);
}

TIniBox &DesignFormStore()
{
    static TIniBox box;
    return box;
}

TIniBox &BuildFormStore()
{
    static TIniBox box;
    return box;
}

} // namespace vrl

#pragma once
// A named set of INI stores kept open together. The designer keeps the design copies (.vnf)
// and the build copies (.vnb) of the project's form files in two of them for its whole run.
#include "projectfiles/hashedstringlist.h"
#include "projectfiles/virtualinifile.h"

#include <memory>
#include <vector>

namespace vrl {

class TIniBox {
public:
    TIniBox() = default;
    TIniBox(const TIniBox &) = delete;
    TIniBox &operator=(const TIniBox &) = delete;

    // Registers a store (a new empty one when none is given) under a name; a store already
    // registered under that name (any case) is freed and the new one takes its place.
    TVirtualIniFile &put(const QString &name, std::unique_ptr<TVirtualIniFile> store = nullptr);
    void clear();
    int count() const { return int(m_stores.size()); }
    // EListError outside 0 .. count - 1.
    TVirtualIniFile &item(int index) const;
    // The store of that name, created empty when there is none. Never fails.
    TVirtualIniFile &ini(const QString &name);
    // The store of that name (any case); nullptr when there is none. Never creates one.
    TVirtualIniFile *find(const QString &name) const;
    // Replaces the content of the named store (created when missing) by the file's; the
    // file-open error reaches the caller and the store then keeps its content.
    void loadFile(const QString &name, const QString &fileName);
    // Saves the named store; nothing when the name is unknown.
    void saveFile(const QString &name, const QString &fileName) const;

private:
    std::vector<std::unique_ptr<TVirtualIniFile>> m_stores;
    TLocateHashedStringList m_names; // item i names store i
};

// The design copies and the build copies of the project's form files, one store per form.
TIniBox &DesignFormStore();
TIniBox &BuildFormStore();

} // namespace vrl

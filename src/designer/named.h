#pragma once
// Makes a component under its name: the names are the keys of the language files.
#include <QString>

#include <utility>

namespace vrl {

template <typename T, typename... Args>
T *named(const char *name, Args &&...args)
{
    auto *component = new T(std::forward<Args>(args)...);
    component->setObjectName(QLatin1String(name));
    return component;
}

} // namespace vrl

/*
 * Turns the places that use a resource file into the phrases the designer's questions show, one
 * place at a time or as a list joined for a sentence.
 */
#include "designer/resourceplaces.h"

#include <QStringList>

namespace vrl {

// Other, and any kind the switch does not return for, falls back to the place's own name.
QString resourcePlaceText(const ResourcePlace &place)
{
    using Kind = ResourcePlace::Kind;
    switch (place.kind) {
    case Kind::Form:
        return QStringLiteral("форма ") + place.name;
    case Kind::Settings:
        return QStringLiteral("настройки проекта");
    case Kind::Package:
        return QStringLiteral("пакет ") + place.name;
    case Kind::Script:
        return QStringLiteral("сценарий ") + place.name;
    case Kind::AlwaysToAdd:
        return QStringLiteral("«Всегда добавлять к ресурсам»");
    case Kind::Other:
        break;
    }
    return place.name;
}

QString resourcePlacesText(const QList<ResourcePlace> &places)
{
    QStringList texts;
    // Duplicates are dropped after rendering, so two places that give the same text show once, in
    // first-seen order.
    for (const ResourcePlace &place : places)
        if (const QString text = resourcePlaceText(place); !texts.contains(text))
            texts << text;
    return texts.join(QStringLiteral(", "));
}

} // namespace vrl

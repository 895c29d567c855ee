#pragma once

// QML's door to playback: ServerSelector.show(page, record, seasonNumber, episodeNumber, startOver)
// with the record as the list models give it (the `record` role or its JSON form), the numbers
// as numbers or undefined/null, and startOver true for a start from the beginning.

#include <QObject>
#include <QVariant>
#include <qqmlregistration.h>

#include <optional>

namespace velmora {

class ServerSelector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE void show(QObject *context, const QVariant &item, const QVariant &seasonNumber = {},
                          const QVariant &episodeNumber = {}, bool startOver = false) const;

    // A whole number from QML; none for undefined, null and anything else.
    static std::optional<int> wholeNumber(const QVariant &value);
};

} // namespace velmora

#pragma once

// The community channel's address (.env TELEGRAM_LINK) and its opening for the sheet.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class TelegramLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TelegramLink(QObject *parent = nullptr) : QObject(parent) {}

    // "" when the key is missing.
    static QString address();
    // Hands the address to the default handler without checking the outcome; an empty or
    // unparsable address opens nothing.
    Q_INVOKABLE void open();
};

} // namespace velmora

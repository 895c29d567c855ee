#pragma once

// What the storage sheet asks of the downloads without knowing that feature: how many titles
// are saved offline, deleting all of them, and listing them again. The downloads feature
// implements it over its state machine; the composition root hands one to the settings page.

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace velmora {

class OfflineTitles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the downloads feature")
public:
    using QObject::QObject;

    virtual int count() const = 0;
    // Deletes every saved title with its files and waits, at most `wait`, until none is listed;
    // whether every one of them and every file it named is gone.
    virtual QCoro::Task<bool> deleteAll(std::chrono::milliseconds wait) = 0;
    virtual void reload() = 0;

Q_SIGNALS:
    void changed();
};

} // namespace velmora

#pragma once

// Text forms shared by the players' QML: clock texts and the subtitle offset.

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

namespace velmora {

// "mm:ss" below one hour, else "h:mm:ss"; negative durations count as 0.
QString formatClock(qint64 milliseconds);

class PlaybackFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString formatClock(qint64 milliseconds) const { return velmora::formatClock(milliseconds); }
    Q_INVOKABLE QString formatOffset(int offsetMs) const;
};

} // namespace velmora

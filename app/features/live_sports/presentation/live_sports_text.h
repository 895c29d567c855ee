#pragma once

// The texts of the live sports screen that follow rules: the sport chips, the badge of an
// event, a team's initial and the two lines of a feed. Every function that names something in
// words takes the interface language's code, so bindings read it again when it changes.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class LiveSportsText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The sport chips in order, "All Sports" first: {id (the sport key; "" for all), label, emoji}.
    Q_INVOKABLE static QVariantList chips(const QString &language);
    // The event's badge: "LIVE" for a live event, else its start as "hh:mm" and AM or PM.
    Q_INVOKABLE static QString statusLabel(bool live, const QDateTime &start, const QString &language);
    // The first character of a team's name in capitals, "?" without a name.
    Q_INVOKABLE static QString teamInitial(const QString &name);
    // A feed's title: its label, else the provider and " Feed".
    Q_INVOKABLE static QString streamTitle(const QVariantMap &stream, const QString &language);
    // A feed's second line: its quality (else "HD") and language (else English), " • " between.
    Q_INVOKABLE static QString streamDetails(const QVariantMap &stream, const QString &language);
};

} // namespace velmora

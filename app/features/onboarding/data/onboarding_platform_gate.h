#pragma once

// Whether the first-run guide may be shown. It is switched off on every platform, so the
// router sends "/onboarding" on to "/"; the flow itself is complete behind it.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class OnboardingPlatformGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isSupported READ supported CONSTANT)
    Q_PROPERTY(bool isTv READ tv NOTIFY neverChanges)
public:
    explicit OnboardingPlatformGate(QObject *parent = nullptr) : QObject(parent) {}

    // False on every platform and in every session, TV or not.
    static constexpr bool isSupported() { return false; }
    // The TV check, asked anew on every read (false when the platform cannot answer).
    static bool isTv();

    bool supported() const { return isSupported(); }
    bool tv() const { return isTv(); }

Q_SIGNALS:
    void neverChanges();
};

} // namespace velmora

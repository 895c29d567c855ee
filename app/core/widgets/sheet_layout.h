#pragma once

// Geometry rules of the modal sheets.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class SheetLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The space under a sheet's content. While the on-screen keyboard is up (`keyboardInset` > 0):
    // the keyboard's height, or nothing when the window has already shrunk by more than half of
    // it from the height remembered with the keyboard down (0: none remembered). With the
    // keyboard down: 100 when the opener asks for bottom padding, else the safe-area inset + 24.
    Q_INVOKABLE static double keyboardAwareBottom(double keyboardInset, double rememberedHeight, double currentHeight,
                                                  bool bottomPadding, double safeAreaBottom);
};

} // namespace velmora

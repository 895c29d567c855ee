#pragma once

// Geometry rules of the modal sheets.

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class SheetLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The top edge of the highest open sheet in its window's overlay; -1 while none is open.
    // Messages at the bottom of the window stay above it.
    Q_PROPERTY(double openSheetTop READ openSheetTop NOTIFY openSheetTopChanged)
public:
    using QObject::QObject;

    double openSheetTop() const;
    // An open sheet and where its top is now; a closed one is forgotten.
    Q_INVOKABLE void sheetPlaced(QObject *sheet, double top);
    Q_INVOKABLE void sheetClosed(QObject *sheet);
    // A message `height` tall, at its resting place `restingY`, lifted above the top of an open
    // sheet (`sheetTop`, -1 for none), never above `minimumY`.
    Q_INVOKABLE static double messageY(double restingY, double height, double sheetTop, double minimumY);

    // The space under a sheet's content. While the on-screen keyboard is up (`keyboardInset` > 0):
    // the keyboard's height, or nothing when the window has already shrunk by more than half of
    // it from the height remembered with the keyboard down (0: none remembered). With the
    // keyboard down: 100 when the opener asks for bottom padding, else the safe-area inset + 24.
    Q_INVOKABLE static double keyboardAwareBottom(double keyboardInset, double rememberedHeight, double currentHeight,
                                                  bool bottomPadding, double safeAreaBottom);

Q_SIGNALS:
    void openSheetTopChanged();

private:
    QHash<QObject *, double> m_tops;
};

} // namespace velmora

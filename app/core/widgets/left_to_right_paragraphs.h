#pragma once

// Every label of the window runs left to right, whatever the interface language: Qt Quick
// gives a text the paragraph direction (and, unless told, the alignment) of its own first
// strong character, so an Arabic label would align right and reorder its neutral and Latin
// runs. The frame around every screen keeps one of these on its window: each label under the
// window's content, sheets and dialogs included, that would open right to left is led by a
// left-to-right mark, which leaves the Arabic runs reading right to left inside themselves.
// Typed fields are left alone: their text is the user's.

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class LeftToRightParagraphs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
    using QObject::QObject;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

Q_SIGNALS:
    void windowChanged();

private Q_SLOTS:
    void fixSender();

private:
    void track(QQuickItem *item);
    void fix(QQuickItem *label);

    QPointer<QQuickWindow> m_window;
    QSet<QQuickItem *> m_tracked;
};

} // namespace velmora

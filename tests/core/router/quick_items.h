#pragma once

// Finding items of a real QML scene by objectName (Repeater delegates are not QObject children
// of their container, so findChild misses them: this walks the visual tree).

#include <QList>
#include <QQuickItem>
#include <QVariant>

namespace velmora::test {

inline void findItems(QQuickItem *root, const QString &name, QList<QQuickItem *> &out)
{
    if (!root)
        return;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            out << child;
        findItems(child, name, out);
    }
}

inline QList<QQuickItem *> findItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    findItems(root, name, out);
    return out;
}

inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> all = findItems(root, name);
    return all.isEmpty() ? nullptr : all.constFirst();
}

// The first item of that name whose property has the value.
inline QQuickItem *findItemWhere(QQuickItem *root, const QString &name, const char *property, const QVariant &value)
{
    for (QQuickItem *item : findItems(root, name))
        if (item->property(property) == value)
            return item;
    return nullptr;
}

} // namespace velmora::test

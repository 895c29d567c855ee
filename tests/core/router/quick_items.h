#pragma once

// Finding items of a real QML scene by objectName (Repeater delegates are not QObject children
// of their container, so findChild misses them: this walks the visual tree).

#include <QList>
#include <QQuickItem>
#include <QStringList>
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

// The delegates an item view (ListView, GridView) has made, in index order. One still being
// made is in the view's item tree already with its bindings not yet applied (an item bound
// invisible reads visible): findItems finds it, this does not.
inline QList<QQuickItem *> viewItems(QQuickItem *view)
{
    QList<QQuickItem *> made;
    const int count = view ? view->property("count").toInt() : 0;
    for (int index = 0; index < count; ++index) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        if (item)
            made << item;
    }
    return made;
}

// The first item of that name whose property has the value.
inline QQuickItem *findItemWhere(QQuickItem *root, const QString &name, const char *property, const QVariant &value)
{
    for (QQuickItem *item : findItems(root, name))
        if (item->property(property) == value)
            return item;
    return nullptr;
}

// The texts a user sees under the root, in the tree's order: every visible, non-empty text item
// (labels, fields and editors) whose item and ancestors are visible and not fully transparent.
inline void visibleTexts(QQuickItem *root, QStringList &out)
{
    if (!root || !root->isVisible() || root->opacity() <= 0.0)
        return;
    if (root->inherits("QQuickText") || root->inherits("QQuickTextInput") || root->inherits("QQuickTextEdit")) {
        const QString text = root->property("text").toString();
        if (!text.trimmed().isEmpty())
            out << text;
    }
    for (QQuickItem *child : root->childItems())
        visibleTexts(child, out);
}

inline QStringList visibleTexts(QQuickItem *root)
{
    QStringList out;
    visibleTexts(root, out);
    return out;
}

} // namespace velmora::test

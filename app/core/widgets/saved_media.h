#pragma once

// The saved-item lists (watchlist, playlists): which page a saved entry opens, and the type
// filter of their chips ("All", "movie", "tv", "collection"), applied to a title list in place.

#include "core/models/media_list_model_list.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// openSavedMedia: a collection opens its collection page with its name and pictures, anything
// else its details page with the record.
class SavedMedia : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QString location(const QVariantMap &item);
    Q_INVOKABLE static QVariant argument(const QVariantMap &item);
    // Pushes location(item) with argument(item).
    Q_INVOKABLE static void open(const QVariantMap &item);
};

// The titles of `source` that pass the type filter, as a list of its own that follows the
// source and the filter in place.
class SavedMediaFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractListModel *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(QStringList filters READ filters CONSTANT)
    Q_PROPERTY(QAbstractListModel *items READ items CONSTANT)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countsChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY countsChanged)
public:
    static constexpr const char *all = "All";

    explicit SavedMediaFilter(QObject *parent = nullptr);

    QAbstractListModel *source() const { return m_source; }
    void setSource(QAbstractListModel *source);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    static QStringList filters();
    MediaListModelList *items() const { return m_items; }
    int totalCount() const;
    int shownCount() const { return m_items->count(); }

    // "All" keeps every title; any other filter the titles of exactly that media type.
    static QList<MediaListModel> apply(const QList<MediaListModel> &items, const QString &filter);

Q_SIGNALS:
    void sourceChanged();
    void filterChanged();
    void countsChanged();

private:
    void refresh();

    QPointer<MediaListModelList> m_source;
    QString m_filter = QString::fromLatin1(all);
    MediaListModelList *m_items;
};

} // namespace velmora

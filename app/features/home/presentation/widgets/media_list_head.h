#pragma once

// The first `limit` titles of another title list, kept up to date in place as that list
// changes (the mobile and TV continue-watching rows show five of up to ten).

#include "core/models/media_list_model_list.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class MediaListHead : public MediaListModelList {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractListModel *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
public:
    explicit MediaListHead(QObject *parent = nullptr);

    QAbstractListModel *source() const { return m_source; }
    void setSource(QAbstractListModel *source);
    int limit() const { return m_limit; }
    void setLimit(int limit);

Q_SIGNALS:
    void sourceChanged();
    void limitChanged();

private:
    void follow();

    QPointer<MediaListModelList> m_source;
    int m_limit = 5;
};

} // namespace velmora

#pragma once

// The progress sheet of one title: its running downloads (storage keys that begin with the
// title's id and "_") with their texts, and the moment it should close itself: the first
// loaded state in which none of them runs any more (told once).

#include "features/downloads/presentation/bloc/downloads_bloc.h"
#include "features/downloads/presentation/downloads_view.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class DownloadProgressSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::DownloadsBloc *bloc READ bloc WRITE setBloc NOTIFY changed)
    Q_PROPERTY(int mediaId READ mediaId WRITE setMediaId NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(velmora::ActiveDownloadsModel *rows READ rows CONSTANT)
public:
    explicit DownloadProgressSheetModel(QObject *parent = nullptr);

    DownloadsBloc *bloc() const { return m_bloc; }
    void setBloc(DownloadsBloc *bloc);
    int mediaId() const { return m_mediaId; }
    void setMediaId(int id);
    int count() const { return m_rows.rowCount(); }
    ActiveDownloadsModel *rows() { return &m_rows; }

    Q_INVOKABLE void cancel(const QString &storageKey);

    static bool belongsTo(const QString &storageKey, int mediaId);
    // "Starting…" until the first progress, then the percent.
    static QString progressText(const ActiveDownload &download);
    // "0 MB of 1.40 GB" once the size is known, else "".
    static QString sizeLine(const ActiveDownload &download);

Q_SIGNALS:
    void changed();
    // No running download of the title is left: the sheet closes (once).
    void finished();

private:
    void _onState(bool fromBloc);

    QPointer<DownloadsBloc> m_bloc;
    int m_mediaId = 0;
    bool m_closed = false;
    ActiveDownloadsModel m_rows;
};

} // namespace velmora

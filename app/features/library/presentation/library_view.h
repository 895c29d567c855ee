#pragma once

// What each layout of the library tab lists from the history: the titles to resume and the
// recent history, cut from the newest-first history by the layout's limits, in place.

#include "core/library/library_bloc.h"
#include "core/models/media_list_model_list.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

class LibraryView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::LibraryBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    // "tv", "desktop" or "mobile".
    Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY layoutChanged)
    Q_PROPERTY(QAbstractListModel *resumeItems READ resumeItems CONSTANT)
    Q_PROPERTY(QAbstractListModel *historyItems READ historyItems CONSTANT)
public:
    struct Limits {
        std::optional<int> resume;   // none: every record
        std::optional<int> history;
    };
    // Mobile: the newest record and five rows; desktop: every record and six cards; TV: ten
    // cards and twenty tiles. Nothing is filtered by progress.
    static Limits limitsFor(const QString &layout);

    explicit LibraryView(QObject *parent = nullptr);

    LibraryBloc *bloc() const { return m_bloc; }
    void setBloc(LibraryBloc *bloc);
    QString layout() const { return m_layout; }
    void setLayout(const QString &layout);
    MediaListModelList *resumeItems() const { return m_resume; }
    MediaListModelList *historyItems() const { return m_history; }

Q_SIGNALS:
    void blocChanged();
    void layoutChanged();

private:
    void refresh();

    QPointer<LibraryBloc> m_bloc;
    QString m_layout = QStringLiteral("mobile");
    MediaListModelList *m_resume;
    MediaListModelList *m_history;
};

} // namespace velmora

#pragma once

// QML: the update wrapper's state machine, for the screens below it (the settings screen's
// manual check goes to this one).

#include "core/version_manager/presentation/version_bloc.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class UpdateCheck : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(velmora::VersionBloc *bloc READ bloc NOTIFY blocChanged)
public:
    explicit UpdateCheck(QObject *parent = nullptr);

    static VersionBloc *appWide();
    static void setAppWide(VersionBloc *bloc);
    VersionBloc *bloc() const { return appWide(); }

Q_SIGNALS:
    void blocChanged();
};

} // namespace velmora

#include "core/version_manager/presentation/update_check.h"

namespace velmora {

namespace {
QPointer<VersionBloc> &slot()
{
    static QPointer<VersionBloc> bloc;
    return bloc;
}
QList<QPointer<UpdateCheck>> &listeners()
{
    static QList<QPointer<UpdateCheck>> all;
    return all;
}
} // namespace

UpdateCheck::UpdateCheck(QObject *parent) : QObject(parent) { listeners() << this; }

VersionBloc *UpdateCheck::appWide() { return slot().data(); }

void UpdateCheck::setAppWide(VersionBloc *bloc)
{
    slot() = bloc;
    for (const QPointer<UpdateCheck> &listener : listeners())
        if (listener)
            Q_EMIT listener->blocChanged();
}

} // namespace velmora

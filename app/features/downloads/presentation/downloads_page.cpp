#include "features/downloads/presentation/downloads_page.h"

#include "core/router/app_router.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"

namespace velmora {

void buildDownloadsPage(RoutePage &page, const std::function<QObject *(const QString &type)> &provided)
{
    auto *bloc = qobject_cast<DownloadsBloc *>(provided(QStringLiteral("DownloadsBloc")));
    page.setArgument(QStringLiteral("downloadsBloc"), QVariant::fromValue(bloc));
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/DownloadsScreens/DownloadsScreen.qml"));
    // The page asks for a fresh list each time it opens.
    if (bloc && !bloc->isClosed())
        bloc->add(DownloadsLoadRequested{});
}

} // namespace velmora

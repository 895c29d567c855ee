#include "features/media_details/presentation/media_details_page.h"

#include "core/di/service_locator.h"
#include "core/models/media_list_model_list.h"
#include "core/router/app_router.h"
#include "features/media_details/presentation/media_details_bloc.h"

namespace velmora {

void buildMediaDetailsPage(RoutePage &page, const std::function<QObject *(const QString &)> &provided)
{
    QString type = page.params().value(QStringLiteral("type")).toString();
    if (type.isEmpty())
        type = QStringLiteral("movie");
    const int id = page.startEvent().value(QStringLiteral("id")).toInt();

    // A poster hands its record over as the registered record or as its JSON form.
    const std::optional<MediaListModel> record = MediaListModelList::fromVariant(page.extra());
    const QVariant item = record ? QVariant(record->toJsonObject().toVariantMap())
                                 : QVariant(MediaListModelList::fromVariant(placeholderMediaItem(id, type))
                                                ->toJsonObject()
                                                .toVariantMap());

    MediaDetailsBloc *bloc = page.own(sl.get<MediaDetailsBloc>());
    bloc->add(MediaDetailsRequested{id, type});

    RouteArguments arguments;
    arguments.screen = {{QStringLiteral("item"), item}, {QStringLiteral("bloc"), QVariant::fromValue(bloc)}};
    for (const QString &shared : {QStringLiteral("WatchlistBloc"), QStringLiteral("LibraryBloc"),
                                  QStringLiteral("FeatureFlagBloc"), QStringLiteral("DownloadsBloc")}) {
        const QString property = shared.left(1).toLower() + shared.mid(1); // watchlistBloc, ...
        arguments.screen.insert(property, QVariant::fromValue(provided(shared)));
    }
    arguments.startEvent = {{QStringLiteral("id"), id}, {QStringLiteral("type"), type}};
    page.setArguments(std::move(arguments));
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/MediaDetails/presentation/MediaDetailsScreen.qml"));
}

} // namespace velmora

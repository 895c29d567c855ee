#include "features/player/presentation/server_selector/server_selector.h"

#include "core/models/media_list_model_list.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"

#include <QJSValue>

#include <cmath>

namespace velmora {

std::optional<int> ServerSelector::wholeNumber(const QVariant &value)
{
    const QVariant plain = value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    bool ok = false;
    const double number = plain.toDouble(&ok);
    if (!ok || !plain.isValid() || plain.isNull() || plain.typeId() == QMetaType::QString || std::floor(number) != number)
        return std::nullopt;
    return int(number);
}

void ServerSelector::show(QObject *context, const QVariant &item, const QVariant &seasonNumber,
                          const QVariant &episodeNumber, bool startOver) const
{
    const std::optional<MediaListModel> record = MediaListModelList::fromVariant(item);
    if (!context || !record)
        return;
    ServerSelectorHelper::show(context, *record, wholeNumber(seasonNumber), wholeNumber(episodeNumber),
                               startOver ? ServerSelectorHelper::Resume::StartOver
                                         : ServerSelectorHelper::Resume::FromHistory);
}

} // namespace velmora

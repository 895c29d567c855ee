#include "features/player/intro_skip/presentation/intro_skip_bloc.h"

namespace velmora {

IntroSkipBloc::IntroSkipBloc(std::shared_ptr<IntroSkipRepository> repository, QObject *parent)
    : Bloc(IntroSkipInitial{}, parent), m_repository(std::move(repository))
{
    on<IntroSkipLoadRequested>(&IntroSkipBloc::onLoad);
}

void IntroSkipBloc::loadRequested(int mediaId, const QString &mediaType, int seasonNumber, int episodeNumber,
                                  qint64 durationMs)
{
    add(IntroSkipLoadRequested{mediaId, mediaType, seasonNumber > 0 ? std::optional<int>(seasonNumber) : std::nullopt,
                               episodeNumber > 0 ? std::optional<int>(episodeNumber) : std::nullopt, durationMs});
}

QCoro::Task<> IntroSkipBloc::onLoad(IntroSkipLoadRequested event, Emitter &emit)
{
    const quint64 operation = ++m_operation;
    emit(IntroSkipLoading{});
    std::shared_ptr<IntroSkipRepository> repository = m_repository;
    try {
        auto segments = co_await repository->getSegments(event.mediaId, event.mediaType, event.seasonNumber,
                                                         event.episodeNumber, requestContext());
        if (operation == m_operation)
            emit(IntroSkipLoaded{std::move(segments), event.durationMs});
    } catch (const std::exception &error) {
        if (operation == m_operation)
            emit(IntroSkipFailure{QString::fromUtf8(error.what())});
    }
}

QVariantList IntroSkipBloc::segmentList() const
{
    QVariantList out;
    if (const auto *loaded = stateAs<IntroSkipLoaded>())
        for (const auto &s : loaded->segments)
            out << QVariantMap{{QStringLiteral("type"), s.type},
                               {QStringLiteral("startMs"), s.startMs},
                               {QStringLiteral("endMs"), s.endMs ? QVariant(*s.endMs) : QVariant()}};
    return out;
}

QVariantMap IntroSkipBloc::segmentAt(qint64 positionMs, qint64 durationMs) const
{
    const auto *loaded = stateAs<IntroSkipLoaded>();
    if (!loaded)
        return {};
    for (const auto &s : loaded->segments) {
        if (!s.contains(positionMs))
            continue;
        const qint64 end = s.endMs ? *s.endMs : (durationMs > 0 ? durationMs : loaded->durationMs);
        return {{QStringLiteral("type"), s.type},
                {QStringLiteral("startMs"), s.startMs},
                {QStringLiteral("endMs"), end},
                {QStringLiteral("skipsToEnd"), s.skipsToEnd()}};
    }
    return {};
}

} // namespace velmora

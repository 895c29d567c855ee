#include "core/feature_flags/presentation/feature_flag_bloc.h"

namespace velmora {

namespace {
QPointer<FeatureFlagBloc> &appWideBloc()
{
    static QPointer<FeatureFlagBloc> bloc;
    return bloc;
}
} // namespace

FeatureFlagBloc::FeatureFlagBloc(std::shared_ptr<FeatureFlagRepository> repository, QObject *parent)
    : Bloc(FeatureFlagInitial{}, parent), m_repository(std::move(repository))
{
    on<FetchFeatureFlagsEvent>(&FeatureFlagBloc::onFetch);
    connect(this, &BlocBase::closedChanged, this, &FeatureFlagBloc::publishIfAppWide);
}

FeatureFlagBloc::~FeatureFlagBloc()
{
    if (appWideBloc() == this)
        setAppWide(nullptr);
}

void FeatureFlagBloc::publishIfAppWide() const
{
    if (appWideBloc() != this)
        return;
    const auto *loadedState = stateAs<FeatureFlagLoaded>();
    AppFeatureFlags::publish(loadedState && !isClosed() ? std::optional(loadedState->flags) : std::nullopt);
}

QCoro::Task<> FeatureFlagBloc::onFetch(FetchFeatureFlagsEvent, Emitter &emit)
{
    const QList<FeatureFlagModel> stored = m_repository->getLocalCachedFlags();
    if (!stored.isEmpty())
        emit(FeatureFlagLoaded{toMap(stored)});
    else
        emit(FeatureFlagLoading{});
    auto repository = m_repository;
    const QList<FeatureFlagModel> fetched = co_await repository->fetchFeatureFlags();
    emit(FeatureFlagLoaded{toMap(fetched)});
}

bool FeatureFlagBloc::isFeatureEnabled(const QString &key, bool defaultValue) const
{
    if (const auto *loadedState = stateAs<FeatureFlagLoaded>()) {
        const auto it = loadedState->flags.constFind(key);
        if (it != loadedState->flags.constEnd())
            return *it;
    }
    return defaultValue;
}

QHash<QString, bool> FeatureFlagBloc::toMap(const QList<FeatureFlagModel> &flags)
{
    QHash<QString, bool> map;
    for (const FeatureFlagModel &flag : flags)
        map.insert(flag.key, flag.enabled);
    return map;
}

FeatureFlagBloc *FeatureFlagBloc::appWide() { return appWideBloc().data(); }

void FeatureFlagBloc::setAppWide(FeatureFlagBloc *bloc)
{
    appWideBloc() = bloc;
    if (bloc)
        bloc->publishIfAppWide();
    else
        AppFeatureFlags::publish(std::nullopt);
}

} // namespace velmora

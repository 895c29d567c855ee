#include "core/library/library_bloc.h"

#include <QHash>

namespace velmora {

LibraryBloc::LibraryBloc(std::shared_ptr<LibraryRepository> repository, QObject *parent)
    : Bloc(LibraryInitial{}, parent),
      m_repository(std::move(repository)),
      m_items(new MediaListModelList(this)),
      m_playlists(new PlaylistListModel(this))
{
    on<LibraryLoadRequested>(&LibraryBloc::onLoadRequested);
    on<LibraryItemRemoved>(&LibraryBloc::onItemRemoved);
    on<LibraryItemsRemoved>(&LibraryBloc::onItemsRemoved);
    on<LibraryPlaybackStarted>(&LibraryBloc::onPlaybackStarted);
    on<LibraryProgressTick>(&LibraryBloc::onProgressTick);
    on<LibraryProgressFinalized>(&LibraryBloc::onProgressFinalized);
    on<LibraryHistoryCleared>(&LibraryBloc::onHistoryCleared);
    on<PlaylistCreated>(&LibraryBloc::onPlaylistCreated);
    on<PlaylistMediaToggled>(&LibraryBloc::onPlaylistMediaToggled);
    on<PlaylistDeleted>(&LibraryBloc::onPlaylistDeleted);
    // Connected first, so the models are current when any other listener hears the change.
}

LibraryBloc::~LibraryBloc() = default;

QString LibraryBloc::errorMessage() const
{
    const auto *error = stateAs<LibraryError>();
    return error ? error->message : QString();
}

QString LibraryBloc::errorKey() const
{
    static const QHash<QString, QString> keys = {
        {QStringLiteral("Failed to load library history."), QStringLiteral("failedToLoadLibraryHistory")},
        {QStringLiteral("Failed to remove item."), QStringLiteral("failedToRemoveItem")},
        {QStringLiteral("Failed to remove items."), QStringLiteral("failedToRemoveItems")},
        {QStringLiteral("Failed to clear history."), QStringLiteral("failedToClearHistory")},
        {QStringLiteral("Failed to create playlist."), QStringLiteral("failedToCreatePlaylist")},
        {QStringLiteral("Failed to update playlist."), QStringLiteral("failedToUpdatePlaylist")},
        {QStringLiteral("Failed to delete playlist."), QStringLiteral("failedToDeletePlaylist")},
    };
    return keys.value(errorMessage());
}

bool LibraryBloc::changeFailed() const
{
    const auto *error = stateAs<LibraryError>();
    return error && error->afterChange;
}

int LibraryBloc::skippedRecords() const
{
    const auto *loadedState = stateAs<LibraryLoaded>();
    return loadedState ? loadedState->skippedRecords : 0;
}

void LibraryBloc::stateApplied()
{
    syncModels();
    if (changeFailed())
        ++m_failedChanges;
}

void LibraryBloc::syncModels()
{
    if (const auto *loadedState = stateAs<LibraryLoaded>()) {
        m_items->setItems(loadedState->items);
        m_playlists->setPlaylists(loadedState->playlists);
    }
}

void LibraryBloc::removeItems(const QVariantList &ids)
{
    QList<int> numbers;
    for (const QVariant &id : ids) {
        bool ok = false;
        const int number = id.toInt(&ok);
        if (ok)
            numbers.append(number);
    }
    add(LibraryItemsRemoved{numbers});
}

void LibraryBloc::playbackStarted(const QVariant &item)
{
    if (auto record = MediaListModelList::fromVariant(item))
        add(LibraryPlaybackStarted{*record});
}

void LibraryBloc::togglePlaylistMedia(const QString &playlistId, const QVariant &item)
{
    if (auto record = MediaListModelList::fromVariant(item))
        add(PlaylistMediaToggled{playlistId, *record});
}

bool LibraryBloc::isInPlaylist(const QString &playlistId, const QVariant &item) const
{
    const auto record = MediaListModelList::fromVariant(item);
    if (!record)
        return false;
    for (const PlaylistModel &playlist : m_playlists->playlists())
        if (playlist.id == playlistId)
            return playlist.contains(*record);
    return false;
}

QVariantMap LibraryBloc::historyItem(int id) const
{
    for (const MediaListModel &item : m_items->items())
        if (item.id == id)
            return item.toJsonObject().toVariantMap();
    return {};
}

QCoro::Task<LibraryLoaded> LibraryBloc::reload()
{
    const LibraryRead history = co_await m_repository->readLibrary();
    const PlaylistRead playlists = co_await m_playlistRepository.readPlaylists();
    co_return LibraryLoaded{history.items, playlists.playlists, history.skipped + playlists.skipped};
}

QCoro::Task<> LibraryBloc::changeThenReload(QCoro::Task<> change, const char *failure, Emitter &emit)
{
    try {
        co_await std::move(change);
        emit(co_await reload());
    } catch (const std::exception &) {
        emit(LibraryError{QString::fromLatin1(failure), true});
    }
}

QCoro::Task<> LibraryBloc::onLoadRequested(LibraryLoadRequested, Emitter &emit)
{
    emit(LibraryLoading{});
    try {
        emit(co_await reload());
    } catch (const std::exception &) {
        emit(LibraryError{QStringLiteral("Failed to load library history.")});
    }
}

QCoro::Task<> LibraryBloc::onItemRemoved(LibraryItemRemoved event, Emitter &emit)
{
    QCoro::Task<> change = m_repository->removeFromLibrary(event.id);
    co_await changeThenReload(std::move(change), "Failed to remove item.", emit);
}

QCoro::Task<> LibraryBloc::onItemsRemoved(LibraryItemsRemoved event, Emitter &emit)
{
    QCoro::Task<> change = m_repository->removeFromLibraryByIds(event.ids);
    co_await changeThenReload(std::move(change), "Failed to remove items.", emit);
}

QCoro::Task<> LibraryBloc::onPlaybackStarted(LibraryPlaybackStarted event, Emitter &emit)
{
    try {
        if (co_await m_repository->ensureProgressRecord(event.item))
            emit(co_await reload());
    } catch (const std::exception &) {
        // Dropped: the state stays as it was.
    }
}

QCoro::Task<> LibraryBloc::onProgressTick(LibraryProgressTick event, Emitter &)
{
    try {
        co_await m_repository->updateProgressById(event.id, event.progress, event.positionMs, event.durationMs,
                                                  event.seasonNumber, event.episodeNumber);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> LibraryBloc::onProgressFinalized(LibraryProgressFinalized event, Emitter &emit)
{
    try {
        co_await m_repository->updateProgressById(event.id, event.progress, event.positionMs, event.durationMs,
                                                  event.seasonNumber, event.episodeNumber);
        emit(co_await reload());
    } catch (const std::exception &) {
    }
}

QCoro::Task<> LibraryBloc::onHistoryCleared(LibraryHistoryCleared, Emitter &emit)
{
    QCoro::Task<> change = m_repository->clearLibrary();
    co_await changeThenReload(std::move(change), "Failed to clear history.", emit);
}

QCoro::Task<> LibraryBloc::onPlaylistCreated(PlaylistCreated event, Emitter &emit)
{
    QCoro::Task<> change = m_playlistRepository.createPlaylist(event.title, event.iconName);
    co_await changeThenReload(std::move(change), "Failed to create playlist.", emit);
}

QCoro::Task<> LibraryBloc::onPlaylistMediaToggled(PlaylistMediaToggled event, Emitter &emit)
{
    QCoro::Task<> change = m_playlistRepository.toggleMediaInPlaylist(event.playlistId, event.item);
    co_await changeThenReload(std::move(change), "Failed to update playlist.", emit);
}

QCoro::Task<> LibraryBloc::onPlaylistDeleted(PlaylistDeleted event, Emitter &emit)
{
    QCoro::Task<> change = m_playlistRepository.deletePlaylist(event.playlistId);
    co_await changeThenReload(std::move(change), "Failed to delete playlist.", emit);
}

} // namespace velmora

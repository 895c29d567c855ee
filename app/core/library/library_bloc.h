#pragma once

// The one library state machine of the process: the watch history and the playlists. The
// players report progress to it, the player chooser tells it a title starts, and the library,
// history and playlist screens send it their removals and playlist edits. Progress ticks
// write silently; every other event ends in a fresh LibraryLoaded.

#include "core/bloc/bloc.h"
#include "core/models/media_list_model.h"
#include "core/models/media_list_model_list.h"
#include "core/library/library_repository.h"
#include "core/playlists/playlist_repository.h"
#include "core/playlists/playlist_list_model.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace velmora {

struct LibraryLoadRequested {};
struct LibraryItemRemoved { int id = 0; };
struct LibraryItemsRemoved { QList<int> ids; };
struct LibraryPlaybackStarted { MediaListModel item; };
// What a player reports; a tick is written silently, the final report also reloads.
struct LibraryProgressReport {
    int id = 0;
    double progress = 0;
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
};
struct LibraryProgressTick : LibraryProgressReport {};
struct LibraryProgressFinalized : LibraryProgressReport {};
struct LibraryHistoryCleared {};
struct PlaylistCreated { QString title; QString iconName; };
struct PlaylistMediaToggled { QString playlistId; MediaListModel item; };
struct PlaylistDeleted { QString playlistId; };
using LibraryEvent = std::variant<LibraryLoadRequested, LibraryItemRemoved, LibraryItemsRemoved, LibraryPlaybackStarted,
                                  LibraryProgressTick, LibraryProgressFinalized, LibraryHistoryCleared, PlaylistCreated,
                                  PlaylistMediaToggled, PlaylistDeleted>;

struct LibraryInitial {};
struct LibraryLoading {};
struct LibraryLoaded {
    QList<MediaListModel> items;        // newest first
    QList<PlaylistModel> playlists;     // store order
    int skippedRecords = 0;             // stored entries that could not be read
};
struct LibraryError {
    QString message;
    // A removal, clear or playlist edit failed: nothing was changed, and the lists stay as the
    // stores held them at the last read, so screens keep showing them beside the error.
    bool afterChange = false;
};
using LibraryState = std::variant<LibraryInitial, LibraryLoading, LibraryLoaded, LibraryError>;

class LibraryBloc : public Bloc<LibraryEvent, LibraryState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per process, provided by the application roots")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The catalogue key of the error's sentence, for showing it in the interface language.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(bool changeFailed READ changeFailed NOTIFY stateChanged)
    // Loaded, or a change failed: the lists are what the stores hold.
    Q_PROPERTY(bool hasLists READ hasLists NOTIFY stateChanged)
    // How many changes failed so far, for the screens' notice of each one.
    Q_PROPERTY(int failedChanges READ failedChanges NOTIFY stateChanged)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY stateChanged)
    Q_PROPERTY(int playlistCount READ playlistCount NOTIFY stateChanged)
    Q_PROPERTY(int skippedRecords READ skippedRecords NOTIFY stateChanged)
    Q_PROPERTY(QAbstractListModel *items READ items CONSTANT)
    Q_PROPERTY(QAbstractListModel *playlists READ playlists CONSTANT)
public:
    explicit LibraryBloc(std::shared_ptr<LibraryRepository> repository, QObject *parent = nullptr);
    ~LibraryBloc() override;

    bool loading() const { return stateIs<LibraryLoading>(); }
    bool loaded() const { return stateIs<LibraryLoaded>(); }
    bool hasError() const { return stateIs<LibraryError>(); }
    QString errorMessage() const;
    QString errorKey() const;
    bool changeFailed() const;
    bool hasLists() const { return loaded() || changeFailed(); }
    int failedChanges() const { return m_failedChanges; }
    int historyCount() const { return m_items->count(); }
    int playlistCount() const { return m_playlists->count(); }
    int skippedRecords() const;
    // The lists of the last LibraryLoaded (kept while a change is applied).
    MediaListModelList *items() const { return m_items; }
    PlaylistListModel *playlists() const { return m_playlists; }

    Q_INVOKABLE void loadRequested() { add(LibraryLoadRequested{}); }
    Q_INVOKABLE void removeItem(int id) { add(LibraryItemRemoved{id}); }
    Q_INVOKABLE void removeItems(const QVariantList &ids);
    Q_INVOKABLE void playbackStarted(const QVariant &item);
    Q_INVOKABLE void clearHistory() { add(LibraryHistoryCleared{}); }
    Q_INVOKABLE void createPlaylist(const QString &title, const QString &iconName) { add(PlaylistCreated{title, iconName}); }
    Q_INVOKABLE void togglePlaylistMedia(const QString &playlistId, const QVariant &item);
    Q_INVOKABLE void deletePlaylist(const QString &playlistId) { add(PlaylistDeleted{playlistId}); }

    // Reads of the last loaded state, for the details pages and the folder sheet.
    Q_INVOKABLE bool isInPlaylist(const QString &playlistId, const QVariant &item) const;
    // The history record of that id in its JSON form; an empty map when there is none.
    Q_INVOKABLE QVariantMap historyItem(int id) const;

private:
    QCoro::Task<> onLoadRequested(LibraryLoadRequested event, Emitter &emit);
    QCoro::Task<> onItemRemoved(LibraryItemRemoved event, Emitter &emit);
    QCoro::Task<> onItemsRemoved(LibraryItemsRemoved event, Emitter &emit);
    QCoro::Task<> onPlaybackStarted(LibraryPlaybackStarted event, Emitter &emit);
    QCoro::Task<> onProgressTick(LibraryProgressTick event, Emitter &emit);
    QCoro::Task<> onProgressFinalized(LibraryProgressFinalized event, Emitter &emit);
    QCoro::Task<> onHistoryCleared(LibraryHistoryCleared event, Emitter &emit);
    QCoro::Task<> onPlaylistCreated(PlaylistCreated event, Emitter &emit);
    QCoro::Task<> onPlaylistMediaToggled(PlaylistMediaToggled event, Emitter &emit);
    QCoro::Task<> onPlaylistDeleted(PlaylistDeleted event, Emitter &emit);

    // Both stores read again, history first.
    QCoro::Task<LibraryLoaded> reload();
    // The change, then both stores read again; the event's fixed text when a step throws.
    QCoro::Task<> changeThenReload(QCoro::Task<> change, const char *failure, Emitter &emit);
    void syncModels();
    void stateApplied() override;

    std::shared_ptr<LibraryRepository> m_repository;
    PlaylistRepository m_playlistRepository;
    MediaListModelList *m_items;
    PlaylistListModel *m_playlists;
    int m_failedChanges = 0;
};

} // namespace velmora

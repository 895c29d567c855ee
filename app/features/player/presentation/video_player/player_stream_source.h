#pragma once

// The main player's stream lookup for the shared player core: the states of PlayerBloc as
// streams to open (a downloaded file as a file), its error as the error view, the servers'
// sources as the source choice of the controls, and an HLS stream's variants as the quality
// choice: a picked variant plays from a rewritten master served on the loopback.

#include "core/playback/hls_loopback_server.h"
#include "core/playback/hls_master_playlist.h"
#include "features/player/presentation/core/stream_source.h"
#include "features/player/presentation/video_player/player_bloc.h"

#include <QPair>
#include <QPointer>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace velmora {

class PlayerStreamSource : public StreamSource {
    Q_OBJECT
public:
    explicit PlayerStreamSource(std::shared_ptr<PlayerBloc> bloc, QObject *parent = nullptr);

    void sync() override;
    void start(const StreamRequest &request) override;
    void tryNext() override;
    void opened(const PlayableStream &stream, const HttpHeaders &headers) override;

    PlayerChoiceModel *options(Choice choice) override;
    QString currentLabel(Choice choice) const override;
    std::optional<QString> choose(Choice choice, int index, qint64 positionMs) override;

    static PlayableStream playable(const PlayerReady &ready);
    // "Server name • label" of one source ("Server name • quality" without a label).
    static QString sourceLabel(const ScraperServer &server, const ScraperSource &source);
    // The (server, source) pairs of the source choice, in its order.
    const QList<QPair<int, int>> &sourceEntries() const { return m_entries; }
    const QList<HlsVariant> &variants() const { return m_variants; }

private:
    // The master the variants were read from, and the variant picked from it (none: Auto).
    struct Master {
        QString url;
        QString text;
        int reloadCount = 0;
        std::optional<int> chosen;
        QString servedUrl; // the rewritten master on the loopback, for the chosen variant
        std::optional<QString> selectedAudio;
    };

    void onStateChanged();
    void refreshOptions();
    void refreshQualities();
    QCoro::Task<> readVariants(PlayableStream stream, HttpHeaders headers);
    // The bloc's ready state as the core opens it: the chosen variant's master in its place.
    PlayableStream current(const PlayerReady &ready) const;

    std::shared_ptr<PlayerBloc> m_bloc;
    QList<QPair<int, int>> m_entries;
    PlayerChoiceModel m_sourceModel;
    PlayerChoiceModel m_qualityModel;
    std::optional<Master> m_master;
    QList<HlsVariant> m_variants;
    HlsLoopbackServer m_loopback;
    QNetworkAccessManager *m_network = nullptr;
    int m_readEpoch = 0;
};

} // namespace velmora

#pragma once

// The Varavir player's stream lookup for the shared player core: the ready states of
// VaravirPlayerBloc as streams with the browser-like headers Varavir's stream hosts expect,
// its errors as red notices (the last stream stays open), its providers and sources as the
// server and source choices, and the HLS master of the stream that plays as the quality and
// audio choices, served from a loopback server when one is picked.

#include "features/player/presentation/core/hls_variant_choice.h"
#include "features/player/presentation/core/stream_source.h"
#include "features/varavir_player/presentation/varavir_player_bloc.h"

#include <memory>
#include <optional>

namespace velmora {

class VaravirStreamSource : public StreamSource {
    Q_OBJECT
public:
    explicit VaravirStreamSource(std::shared_ptr<VaravirPlayerBloc> bloc, QObject *parent = nullptr);

    void sync() override;
    void start(const StreamRequest &request) override;
    void tryNext() override;
    void close() override;
    void opened(const PlayableStream &stream, const HttpHeaders &headers) override;

    PlayerChoiceModel *options(Choice choice) override;
    QString currentLabel(Choice choice) const override;
    std::optional<QString> choose(Choice choice, int index, qint64 positionMs) override;

    HttpHeaders subtitleFileHeaders(const QString &fileUrl, const QString &streamUrl) const override;
    HttpHeaders subtitleListHeaders() const override;
    QString subtitleListOrigin() const override;

    // The request headers of a stream, in the order sent; "Accept-Encoding: identity" only
    // for MP4 and MKV files.
    static HttpHeaders streamHeaders(const QString &url);
    // HLS is opened with the format hint and has its master read: ".m3u8" or "proxy" in the
    // address, in any letter case.
    static bool isHlsAddress(const QString &url);

    const HlsVariantChoice &hls() const { return m_hls; }

private:
    void onStateChanged();
    void refreshOptions();
    void reopen(const QString &url);
    PlayableStream playable(const VaravirPlayerStreamReady &ready) const;
    // A quality of a playlist without variants: the source of that name, asked for again.
    std::optional<QString> chooseSourceByQuality(const QString &label);
    std::optional<QString> chooseSource(const varavir::ScraperSource &source);

    std::shared_ptr<VaravirPlayerBloc> m_bloc;
    HlsVariantChoice m_hls;
    // The state whose stream is open, and the address it plays from (the loopback server's
    // after a choice).
    std::optional<VaravirPlayerStreamReady> m_ready;
    QString m_playingUrl;
    // What the core sees grow: every new opening of the state machine and every reopening
    // for a choice.
    int m_reload = 0;
    PlayerChoiceModel m_serverModel;
    PlayerChoiceModel m_sourceModel;
    PlayerChoiceModel m_qualityModel;
    PlayerChoiceModel m_audioModel;
};

} // namespace velmora

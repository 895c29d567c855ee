#pragma once

// A stream lookup whose streams can be HLS masters: once the stream plays, its master's
// variants and audio renditions are the quality and audio choices, and a choice opens the
// stream again from the loopback server that serves it. The player's own lookup fills in
// the rest: its streams, its other lists, and when a new opening starts the choice over.

#include "features/player/presentation/core/hls_variant_choice.h"
#include "features/player/presentation/core/stream_source.h"

#include <optional>

namespace velmora {

class HlsStreamSource : public StreamSource {
    Q_OBJECT
public:
    // When the quality list is offered: only with two variants or more, or always (with
    // "Auto" alone for a stream without variants).
    enum class QualityList { FromTwoVariants, Always };

    void close() override;
    void opened(const PlayableStream &stream, const HttpHeaders &headers,
                const std::optional<QString> &masterText) override;

    // The quality and audio lists; the players' own lists are theirs.
    PlayerChoiceModel *options(Choice choice) override;
    QString currentLabel(Choice choice) const override;
    std::optional<QString> choose(Choice choice, int index, qint64 positionMs) override;

    const HlsVariantChoice &hls() const { return m_hls; }

protected:
    explicit HlsStreamSource(QualityList qualityList, QObject *parent = nullptr);

    // A new opening of the lookup, at this address: any quality or audio choice starts over.
    void openAt(const QString &url);
    // The address the stream plays from (the loopback server's after a choice) and what the
    // core sees grow: every new opening and every reopening for a choice.
    const QString &playingUrl() const { return m_playingUrl; }
    int reloadCount() const { return m_reload; }

    // The stream that plays, from playingUrl() and reloadCount(); none when none plays.
    virtual std::optional<PlayableStream> playingStream() const = 0;
    // Whether this opened stream has a master to read: an HLS one, not a downloaded file.
    virtual bool hasMaster(const PlayableStream &stream) const { return stream.hls && !stream.localFile; }
    // The player fills its own lists, then the quality and audio lists (setHlsOptions), and
    // tells the controls.
    virtual void refreshOptions() = 0;
    void setHlsOptions();
    // A state of the lookup without a stream to open: the lists follow, and the core hears
    // the status while it resolves, or the failure, shown as `shown`.
    template <typename Lookup>
    void reportLookup(const Lookup &lookup, StreamFailure::Shown shown)
    {
        refreshOptions();
        if (lookup.isResolving())
            Q_EMIT resolving(lookup.statusText());
        else if (lookup.isFailed())
            Q_EMIT failed(StreamFailure{lookup.statusText(), shown});
    }

private:
    void reopen(const QString &url);

    QualityList m_qualityList;
    HlsVariantChoice m_hls;
    QString m_playingUrl;
    int m_reload = 0;
    PlayerChoiceModel m_qualityModel;
    PlayerChoiceModel m_audioModel;
};

} // namespace velmora

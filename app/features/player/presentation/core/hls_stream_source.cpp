/*
 * Connects the HLS variant choice in m_hls to the player's quality and audio menus. When a stream
 * has opened, its master is read into m_hls, and setHlsOptions builds both menus from what was
 * found. A pick goes back to m_hls by its menu index, and m_hls answers through signals that
 * refresh the options, reopen on another address or report a failure. Source and server choices
 * get empty answers here.
 */
#include "features/player/presentation/core/hls_stream_source.h"

#include "core/playback/audio_language_utils.h"
#include "core/playback/server_name_helper.h"
#include "l10n/current_catalogue.h"

namespace velmora {

namespace {

// Looked up on each call and not kept, so labels built later use the catalogue current at that
// time.
const AppLocalizations &messages()
{
    return CurrentCatalogue::instance().messages();
}

} // namespace

HlsStreamSource::HlsStreamSource(QualityList qualityList, QObject *parent)
    : StreamSource(parent), m_qualityList(qualityList)
{
    connect(&m_hls, &HlsVariantChoice::changed, this, [this] { refreshOptions(); });
    connect(&m_hls, &HlsVariantChoice::reopen, this, &HlsStreamSource::reopen);
    connect(&m_hls, &HlsVariantChoice::failed, this, [this] { Q_EMIT notice(messages().streamChoiceFailed()); });
}

// Starts afresh and resets m_hls. reopen leaves it alone, because there the new address comes from
// m_hls itself.
void HlsStreamSource::openAt(const QString &url)
{
    m_playingUrl = url;
    ++m_reload;
    m_hls.reset();
}

void HlsStreamSource::reopen(const QString &url)
{
    // A reopen can arrive when nothing is playing, and the dereference below needs a stream.
    if (!playingStream())
        return;
    m_playingUrl = url;
    ++m_reload;
    Q_EMIT ready(*playingStream());
}

void HlsStreamSource::close()
{
    m_hls.close();
}

void HlsStreamSource::opened(const PlayableStream &stream, const HttpHeaders &headers,
                             const std::optional<QString> &masterText)
{
    // The master is read once. When a reopened stream comes through here again, m_hls still has
    // its master and keeps it.
    if (hasMaster(stream) && !m_hls.hasMaster())
        m_hls.read(stream.url, headers, masterText);
}

void HlsStreamSource::setHlsOptions()
{
    QList<PlayerChoice> qualities;
    // A single variant is no real choice, so only Always lists it. One variant gives two entries
    // under Always and none under FromTwoVariants; three give four under both.
    if (m_qualityList == QualityList::Always || m_hls.variants().size() > 1) {
        qualities << PlayerChoice{messages().autoLabel(), !m_hls.quality()};
        for (const HlsVariant &variant : m_hls.variants())
            qualities << PlayerChoice{variant.label, m_hls.quality() == variant.label};
    }
    QList<PlayerChoice> audio;
    // Entries must keep the order of audioRenditions, since choose uses the menu index directly on
    // that list.
    for (const HlsAudioRendition &rendition : m_hls.audioRenditions())
        audio << PlayerChoice{ServerNameHelper::friendlyLabel(rendition.name),
                              m_hls.audio() && m_hls.audio()->name == rendition.name};
    m_qualityModel.setItems(qualities);
    m_audioModel.setItems(audio);
}

PlayerChoiceModel *HlsStreamSource::options(Choice choice)
{
    switch (choice) {
    case Choice::Quality:
        return &m_qualityModel;
    case Choice::Audio:
        return &m_audioModel;
    case Choice::Source:
    case Choice::Server:
        return nullptr;
    }
    return nullptr;
}

QString HlsStreamSource::currentLabel(Choice choice) const
{
    switch (choice) {
    case Choice::Quality:
        // The same limit as in setHlsOptions, so no label is shown for a quality menu that is
        // empty.
        if (m_qualityList == QualityList::FromTwoVariants && m_hls.variants().size() <= 1)
            return {};
        return m_hls.quality().value_or(messages().autoLabel());
    case Choice::Audio:
        return m_hls.audio() ? ServerNameHelper::friendlyLabel(m_hls.audio()->name) : QString();
    case Choice::Source:
    case Choice::Server:
        return {};
    }
    return {};
}

std::optional<QString> HlsStreamSource::choose(Choice choice, int index, qint64)
{
    switch (choice) {
    // With three variants, indexes 0 to 3 are valid and 2 picks variants().at(1). Other indexes
    // are ignored.
    case Choice::Quality:
        // Entry 0 is Auto (the master itself); the others are its variants.
        if (index >= 0 && index <= m_hls.variants().size())
            m_hls.chooseQuality(index == 0 ? std::nullopt : std::optional(m_hls.variants().at(index - 1).label));
        return std::nullopt;
    case Choice::Audio: {
        if (index < 0 || index >= m_hls.audioRenditions().size())
            return std::nullopt;
        // Taken as a copy, so the fields read after chooseAudio do not depend on the list staying
        // unchanged.
        const HlsAudioRendition rendition = m_hls.audioRenditions().at(index);
        if (!m_hls.chooseAudio(rendition))
            return std::nullopt;
        // Only an accepted audio choice returns a value: the language detected from the name, or
        // from the language field when the name is empty.
        return AudioLanguageUtils::detectLanguage(rendition.name.isEmpty() ? rendition.language : rendition.name);
    }
    case Choice::Source:
    case Choice::Server:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace velmora

#include "features/varavir_player/presentation/varavir_player_page.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "features/player/presentation/core/hls_master_read_ahead.h"
#include "features/player/presentation/core/player_page.h"
#include "features/player/presentation/server_selector/early_lookups.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "features/player/presentation/overlay/player_overlay_model.h"
#include "features/varavir_player/presentation/varavir_player_bloc.h"
#include "features/varavir_player/presentation/varavir_stream_source.h"
#include "l10n/current_catalogue.h"

namespace velmora {

PlayerRules varavirPlayerRules()
{
    PlayerRules rules;
    rules.followsFocusLoss = false;
    rules.stepSeekDebounceMs = 600;
    rules.onLoadFailure = PlayerRules::LoadFailure::TryNext;
    rules.loadFailureNotice = [] { return CurrentCatalogue::instance().messages().streamTookTooLong(); };
    rules.loadWatchdogMs = 30000;
    rules.engineErrorShowsError = false;
    rules.engineErrorIsLoadFailure = true;
    rules.seekBackCancelsCountdown = false;
    rules.skipSeeksDirectly = true;
    return rules;
}

OverlayProfile varavirOverlayProfile()
{
    using Choice = StreamSource::Choice;
    using L = AppLocalizations;
    OverlayProfile profile;
    profile.engineKey = QString::fromLatin1(engines::varavir);
    profile.sections = {
        {QStringLiteral("server"), Choice::Server, QStringLiteral("dns"), &L::providersLabel, &L::providersLabel, 2,
         &L::autoLabel, &L::serverLabel},
        {QStringLiteral("source"), Choice::Source, QStringLiteral("folder_code"), &L::audioLabel, &L::audioLabel, 2,
         &L::autoLabel},
        {QStringLiteral("quality"), Choice::Quality, QStringLiteral("hd"), &L::qualityLabel, &L::qualityLabel, 0,
         &L::autoLabel},
        {QStringLiteral("audio"), Choice::Audio, QStringLiteral("music_note"), &L::audioTrack, &L::audioTrack, 2,
         &L::defaultQuality, &L::audioLabel},
    };
    profile.subtitleIsEpisodeLine = true;
    profile.tvDialogHoldsControls = true;
    profile.tvStyleHeadings = true;
    return profile;
}

std::shared_ptr<VaravirPlayerBloc> startVaravirLookup(const QVariantMap &startEvent)
{
    std::shared_ptr<VaravirPlayerBloc> bloc = sl.get<VaravirPlayerBloc>();
    HlsMasterReadAhead::follow<VaravirStreamSource>(*bloc);
    bloc->add(VaravirPlayerInitializeRequested::fromMap(startEvent));
    return bloc;
}

void buildVaravirPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings)
{
    const std::shared_ptr<VaravirPlayerBloc> bloc =
        EarlyLookups::takeOrStart<VaravirPlayerBloc>(page.path(), page.startEvent(), &startVaravirLookup);
    page.own(bloc);
    PlayerCore *core =
        buildPlayerPage(page, std::make_unique<VaravirStreamSource>(bloc), varavirPlayerRules(), std::move(settings),
                        QString::fromLatin1(PlaybackPlayerInfo::of(PlaybackPlayer::Server3).screen));
    PlayerOverlayModel::addTo(page, *core, varavirOverlayProfile());
}

} // namespace velmora

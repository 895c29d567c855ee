#include "features/varavir_player/presentation/varavir_player_page.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "features/player/presentation/core/player_page.h"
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

void buildVaravirPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings)
{
    const std::shared_ptr<VaravirPlayerBloc> bloc = sl.get<VaravirPlayerBloc>();
    page.own(bloc);
    bloc->add(VaravirPlayerInitializeRequested::fromMap(page.startEvent()));
    buildPlayerPage(page, std::make_unique<VaravirStreamSource>(bloc), varavirPlayerRules(), std::move(settings),
                    QStringLiteral("qrc:/qt/qml/Velmora/VaravirPlayer/presentation/VaravirPlayerScreen.qml"));
}

} // namespace velmora

#include "features/network_media/presentation/network_media_bloc.h"

namespace velmora {

NetworkMediaBloc::NetworkMediaBloc(std::shared_ptr<NetworkMediaRepository> repository,
                                   std::function<QString()> metadataLanguage, QObject *parent)
    : MediaGridBloc(std::move(repository), std::move(metadataLanguage), parent)
{
}

} // namespace velmora

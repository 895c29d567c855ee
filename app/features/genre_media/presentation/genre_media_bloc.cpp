#include "features/genre_media/presentation/genre_media_bloc.h"

namespace velmora {

GenreMediaBloc::GenreMediaBloc(std::shared_ptr<GenreMediaRepository> repository,
                               std::function<QString()> metadataLanguage, QObject *parent)
    : MediaGridBloc(std::move(repository), std::move(metadataLanguage), parent)
{
}

} // namespace velmora

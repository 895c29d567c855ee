/*
 * Runs a person request from event to final state and mirrors each applied state into three list
 * models. A request emits loading, waits for the repository, then emits loaded or error. The
 * getters read the person held by the current state, so outside loaded they give empty values.
 */
#include "features/person_details/presentation/person_details_bloc.h"

#include "core/models/locale_settings.h"

namespace velmora {

PersonDetailsBloc::PersonDetailsBloc(std::shared_ptr<PersonDetailsRepository> repository, QObject *parent)
    : Bloc(PersonDetailsInitial{}, parent),
      m_repository(std::move(repository)),
      m_knownFor(new MediaListModelList(this)),
      m_movies(new MediaListModelList(this)),
      m_tv(new MediaListModelList(this))
{
    on<PersonDetailsRequested>(&PersonDetailsBloc::onPersonDetailsRequested);
}

PersonDetailsBloc::~PersonDetailsBloc() = default;

QCoro::Task<> PersonDetailsBloc::onPersonDetailsRequested(PersonDetailsRequested event, Emitter &emit)
{
    emit(PersonDetailsLoading{});
    try {
        // The local copy keeps the repository alive while the coroutine is suspended.
        auto repository = m_repository;
        const std::optional<PersonDetailsModel> person =
            co_await repository->getPersonDetails(event.personId, readMetadataLocaleCode(), requestContext());
        if (person)
            emit(PersonDetailsLoaded{*person});
        else
            emit(PersonDetailsError{QStringLiteral("Failed to load cast details.")});
    } catch (const std::exception &error) {
        emit(PersonDetailsError{QStringLiteral("Network error: ") + QString::fromUtf8(error.what())});
    }
}

// Outside the loaded state person() is null and all three lists are emptied, so requesting a
// second person clears the first one's credits while loading.
void PersonDetailsBloc::syncModels()
{
    const PersonDetailsModel *p = person();
    const QList<MediaListModel> none;
    auto sync = [](MediaListModelList *model, const QList<MediaListModel> &items) {
        // Equal lists are left alone, which spares views a needless refill.
        if (model->items() != items)
            model->setItems(items);
    };
    sync(m_knownFor, p ? p->knownFor : none);
    sync(m_movies, p ? p->movies : none);
    sync(m_tv, p ? p->tv : none);
}

const PersonDetailsModel *PersonDetailsBloc::person() const
{
    // The result points into the current state, so it must not be kept across an emit or a
    // co_await.
    const auto *loadedState = stateAs<PersonDetailsLoaded>();
    return loadedState ? &loadedState->person : nullptr;
}

QString PersonDetailsBloc::status() const
{
    // Indexed by the position of the alternative in PersonDetailsState: index 2 is
    // PersonDetailsLoaded, hence "loaded". Reordering or extending the variant means changing this
    // array with it.
    static const char *const names[] = {"initial", "loading", "loaded", "error"};
    return QLatin1String(names[state().index()]);
}

QString PersonDetailsBloc::errorMessage() const
{
    const auto *error = stateAs<PersonDetailsError>();
    return error ? error->message : QString();
}

int PersonDetailsBloc::personId() const { return person() ? person()->id : 0; }
QString PersonDetailsBloc::name() const { return person() ? person()->name : QString(); }
QString PersonDetailsBloc::biography() const { return person() ? person()->biography : QString(); }
QString PersonDetailsBloc::profileUrl() const { return person() ? person()->profileUrl : QString(); }
QString PersonDetailsBloc::birthday() const { return person() ? person()->birthday : QString(); }
QString PersonDetailsBloc::placeOfBirth() const { return person() ? person()->placeOfBirth : QString(); }
QString PersonDetailsBloc::knownForDepartment() const { return person() ? person()->knownForDepartment : QString(); }

} // namespace velmora

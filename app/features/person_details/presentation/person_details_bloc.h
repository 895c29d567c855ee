/*
 * Presents the request, its outcome and the person's fields to QML. The scalar properties share
 * the stateChanged signal, while the three list models stay the same objects for the bloc's whole
 * life and only change their contents. requestPerson adds an event, the handler emits states, and
 * stateApplied refills the lists from the state.
 */
#pragma once

// The state machine of one person page: loads the person with their credits on request
// (first show and retry). Two quick requests both run and each publishes its own result.

#include "core/bloc/bloc.h"
#include "core/models/media_list_model_list.h"
#include "features/person_details/data/person_details_repository.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <variant>

namespace velmora {

struct PersonDetailsRequested {
    int personId = 0;
};
using PersonDetailsEvent = std::variant<PersonDetailsRequested>;

struct PersonDetailsInitial {};
struct PersonDetailsLoading {};
// Holds the person by value, so the state owns the data that person() points into.
struct PersonDetailsLoaded {
    PersonDetailsModel person;
};
// The message carries the cause for code that wants it; the page's own sentence comes from
// errorKey.
struct PersonDetailsError {
    QString message;
};
using PersonDetailsState = std::variant<PersonDetailsInitial, PersonDetailsLoading, PersonDetailsLoaded, PersonDetailsError>;

class PersonDetailsBloc : public Bloc<PersonDetailsEvent, PersonDetailsState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the person route")
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The catalogue key of the sentence the page shows for an error: the cause stays out of
    // the interface, in any language.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(int personId READ personId NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(QString biography READ biography NOTIFY stateChanged)
    Q_PROPERTY(QString profileUrl READ profileUrl NOTIFY stateChanged)
    Q_PROPERTY(QString birthday READ birthday NOTIFY stateChanged)
    Q_PROPERTY(QString placeOfBirth READ placeOfBirth NOTIFY stateChanged)
    Q_PROPERTY(QString knownForDepartment READ knownForDepartment NOTIFY stateChanged)
    Q_PROPERTY(velmora::MediaListModelList *knownFor READ knownForModel CONSTANT)
    Q_PROPERTY(velmora::MediaListModelList *movies READ moviesModel CONSTANT)
    Q_PROPERTY(velmora::MediaListModelList *tv READ tvModel CONSTANT)
public:
    explicit PersonDetailsBloc(std::shared_ptr<PersonDetailsRepository> repository, QObject *parent = nullptr);
    ~PersonDetailsBloc() override;

    // The id is passed on unchecked. If the repository returns nothing for it, the request ends in
    // the failed state.
    Q_INVOKABLE void requestPerson(int personId) { add(PersonDetailsRequested{personId}); }

    QString status() const;
    bool loading() const { return stateIs<PersonDetailsLoading>(); }
    bool loaded() const { return stateIs<PersonDetailsLoaded>(); }
    bool failed() const { return stateIs<PersonDetailsError>(); }
    QString errorMessage() const;
    // One key serves both error messages of the handler, and it is empty in the other states.
    QString errorKey() const { return failed() ? QStringLiteral("failedToLoadCastDetails") : QString(); }
    // Gives 0 unless a person is loaded, even during loading, so it cannot tell which person is
    // being fetched.
    int personId() const;
    QString name() const;
    QString biography() const;
    QString profileUrl() const;
    QString birthday() const;
    QString placeOfBirth() const;
    QString knownForDepartment() const;
    // The bloc keeps ownership of the model. The pointer does not change, which is what lets the
    // property be CONSTANT.
    MediaListModelList *knownForModel() const { return m_knownFor; }
    MediaListModelList *moviesModel() const { return m_movies; }
    MediaListModelList *tvModel() const { return m_tv; }

private:
    QCoro::Task<> onPersonDetailsRequested(PersonDetailsRequested event, Emitter &emit);
    void syncModels();
    // Syncing from this hook and not from the request handler lets loading and error empty the
    // lists too.
    void stateApplied() override { syncModels(); }
    const PersonDetailsModel *person() const;

    std::shared_ptr<PersonDetailsRepository> m_repository;
    // The three models are Qt children of the bloc and are deleted with it, so the destructor has
    // nothing to free.
    MediaListModelList *m_knownFor;
    MediaListModelList *m_movies;
    MediaListModelList *m_tv;
};

} // namespace velmora

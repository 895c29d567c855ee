#pragma once

// Keeps the home feed's continue-watching row with the watch history: while `active`, every
// new state of the library state machine sends the home state machine a continue-watching
// update. Each home layout says when it is active (the desktop only while its feed is shown).

#include "features/home/presentation/home_bloc.h"
#include "core/library/library_bloc.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class HistoryFollower : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::LibraryBloc *libraryBloc READ libraryBloc WRITE setLibraryBloc NOTIFY libraryBlocChanged)
    Q_PROPERTY(velmora::HomeBloc *homeBloc READ homeBloc WRITE setHomeBloc NOTIFY homeBlocChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    using QObject::QObject;

    LibraryBloc *libraryBloc() const { return m_library; }
    void setLibraryBloc(LibraryBloc *bloc);
    HomeBloc *homeBloc() const { return m_home; }
    void setHomeBloc(HomeBloc *bloc);
    bool active() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void libraryBlocChanged();
    void homeBlocChanged();
    void activeChanged();

private:
    void libraryChanged();

    QPointer<LibraryBloc> m_library;
    QPointer<HomeBloc> m_home;
    bool m_active = true;
};

} // namespace velmora

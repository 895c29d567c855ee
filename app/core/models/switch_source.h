#pragma once

// For an object that follows another one (a list made from another list, a sheet over a
// state machine): the swap of what it follows.

#include <QObject>
#include <QPointer>

namespace velmora {

// Points `followed` at `next`, dropping the signals the old one sent `follower`; false when
// `next` is followed already (nothing to do).
template <typename Source>
bool switchSource(QPointer<Source> &followed, Source *next, QObject *follower)
{
    if (followed == next)
        return false;
    if (followed)
        QObject::disconnect(followed, nullptr, follower, nullptr);
    followed = next;
    return true;
}

} // namespace velmora

#pragma once

// The lines the library and history cards show about a title, in the interface language:
// the season-and-episode or type label and the rating/type/year line. Read in QML through
// `LibraryLabels.msg`, so a binding follows a change of language.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace velmora {

struct MediaListModel;

class LibraryLabels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(velmora::LibraryLabels *msg READ msg NOTIFY languageChanged)
public:
    explicit LibraryLabels(QObject *parent = nullptr);
    LibraryLabels *msg() { return this; }

    // The mobile resume cover: "S2 • E5" when the record names an episode (whatever its type),
    // else "Series" for a series, else "Movie".
    static QString resumeCover(const MediaListModel &item);
    // The TV and desktop resume cards: "S2 E5" for a series (a missing season or episode is 1),
    // else "Movie".
    static QString resumeCard(const MediaListModel &item);
    // "S2 • E5" for a series with a known season (episode 1 when missing), else the type label.
    static QString seasonOrType(const MediaListModel &item);
    // The line after the star: the rating and "•" when the vote average is above 0, then the
    // season-aware label or the type label, then "•" and the year when asked for and known.
    static QString meta(const MediaListModel &item, bool seasonAware, bool withYear);

    Q_INVOKABLE QString resumeCover(const QVariant &record) const;
    Q_INVOKABLE QString resumeCard(const QVariant &record) const;
    Q_INVOKABLE QString meta(const QVariant &record, bool seasonAware, bool withYear) const;

Q_SIGNALS:
    void languageChanged();
};

} // namespace velmora

/*
 * Builds share texts for the application or for one title and puts them on the clipboard. The
 * shareApp and shareMedia calls each make a payload and pass it to share, which copies the text
 * and then emits the confirmation signal. Calls from QML go through one process-wide object, and
 * the static functions emit the signal on that same object.
 */
#include "core/services/app_share_service.h"

#include "core/storage/box_value.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#ifndef VELMORA_SITE_HOST
#define VELMORA_SITE_HOST "velmora.app"
#endif

namespace velmora {

QString AppShareService::siteAddress() { return QStringLiteral("https://" VELMORA_SITE_HOST); }

const QStringList &AppShareService::shareTemplates()
{
    // Built once, on the first call; later calls get a reference to the same list.
    static const QStringList templates = [] {
        const QString site = siteAddress();
        return QStringList{
            QStringLiteral("Stop paying for multiple streaming apps! 🍿🎬 Watch all your favorite movies and TV shows "
                           "in one place on Velmora. Check it out here: ") + site,
            QStringLiteral("Your new favorite streaming destination is here! 🍿 Stream movies and shows seamlessly on "
                           "Velmora: ") + site + QStringLiteral(" ✨"),
            QStringLiteral("Tired of endless searching for good streaming links? 🛋️ Velmora gives you high-quality "
                           "entertainment with zero hassle. Dive in now: ") + site + QStringLiteral(" 🚀"),
            QStringLiteral("Binging tonight? 🍿 Grab your popcorn and stream top movies and TV series instantly on "
                           "Velmora: ") + site + QStringLiteral(" 🎬"),
            QStringLiteral("All your favorite cinema, right in your pocket. 🍿✨ Discover what everyone is watching on "
                           "Velmora: ") + site,
        };
    }();
    return templates;
}

SharePayload AppShareService::appPayload(int index)
{
    const QStringList &templates = shareTemplates();
    // An index outside the list is pulled to the nearest end: with five templates, -1 gives the
    // first and 9 gives the last. The subject stays empty.
    return {templates.value(qBound(0, index, int(templates.size()) - 1)), {}, QStringLiteral("Check out Velmora!")};
}

SharePayload AppShareService::mediaPayload(const MediaListModel &media)
{
    // Case does not matter here, and any type other than "tv" is shared as a film.
    const bool series = media.mediaType.toLower() == u"tv";
    const QString type = series ? QStringLiteral("tv") : QStringLiteral("movie");
    // A missing or blank title becomes "this series" or "this movie", so the sentence still reads
    // well: "Watch this series on Velmora".
    QString name = media.title.value_or(QString()).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("this ") + (series ? QStringLiteral("series") : QStringLiteral("movie"));

    QUrl link(siteAddress());
    link.setPath(QStringLiteral("/media/") + type + u'/' + QString::number(media.id));
    // A series link carries season and episode, with 1 for whichever is missing: id 42 with season
    // 2 and no episode gives "/media/tv/42?season=2&episode=1". A film link has no query.
    if (series) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("season"), QString::number(media.seasonNumber.value_or(1)));
        query.addQueryItem(QStringLiteral("episode"), QString::number(media.episodeNumber.value_or(1)));
        link.setQuery(query);
    }
    const QString address = link.toString(QUrl::FullyEncoded);
    return {QStringLiteral("🎬 ") + name + QStringLiteral("\n\nDiscover it on Velmora:\n") + address,
            QStringLiteral("Watch ") + name + QStringLiteral(" on Velmora"), name + QStringLiteral(" | Velmora")};
}

void AppShareService::shareApp()
{
    // The upper bound is exclusive, so five templates give an index from 0 to 4.
    share(appPayload(int(QRandomGenerator::global()->bounded(quint32(shareTemplates().size())))));
}

void AppShareService::shareMedia(const MediaListModel &media)
{
    try {
        share(mediaPayload(media));
    } catch (...) {
    }
}

void AppShareService::share(const SharePayload &payload)
{
    try {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(payload.text);
        Q_EMIT instance()->shared(payload.title);
    } catch (...) {
    }
}

void AppShareService::media(const QVariantMap &record)
{
    try {
        shareMedia(MediaListModel::fromJson(BoxValue::fromVariant(record)));
    } catch (...) {
    }
}

AppShareService *AppShareService::instance()
{
    // Created on first use as a child of qApp, so the application object must exist by then.
    static AppShareService *service = new AppShareService(qApp);
    return service;
}

AppShareService *AppShareService::create(QQmlEngine *, QJSEngine *)
{
    AppShareService *service = instance();
    // Without this the QML engine could take ownership and delete the object while the static
    // pointer in instance still refers to it.
    QQmlEngine::setObjectOwnership(service, QQmlEngine::CppOwnership);
    return service;
}

} // namespace velmora

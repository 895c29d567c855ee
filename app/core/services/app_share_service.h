#pragma once

// Sharing an invitation to the application or a link to one title. Linux desktops have no
// system share sheet, so the text goes to the clipboard and `shared` tells the frame to show
// a short confirmation; the user pastes it wherever they like.

#include "core/models/media_list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace velmora {

// What one share hands over: the text and, where the platform shows them, subject and title.
struct SharePayload {
    QString text;
    QString subject;
    QString title;
};

class AppShareService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The product's web site (https, host set at build time).
    static QString siteAddress();
    static const QStringList &shareTemplates();

    // A random invitation, titled "Check out Velmora!".
    static void shareApp();
    static void shareMedia(const MediaListModel &media);

    // The texts shareMedia would hand over, and the one of template `index` for shareApp.
    static SharePayload mediaPayload(const MediaListModel &media);
    static SharePayload appPayload(int index);

    // The platform's share operation: the clipboard and a confirmation. Failures are swallowed.
    static void share(const SharePayload &payload);

    static AppShareService *instance();
    static AppShareService *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void app() { shareApp(); }
    // A title record as the screens hold it (stored or camelCase keys).
    Q_INVOKABLE void media(const QVariantMap &record);

Q_SIGNALS:
    // The text is on the clipboard; `title` names what was shared.
    void shared(const QString &title);

private:
    explicit AppShareService(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace velmora

#include "support/home_drawn.h"

#include "core/router/quick_items.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace velmora::bench {

namespace {

using velmora::test::findItem;
using velmora::test::findItems;

struct Pictures {
    bool settled = true; // none loading or fading in
    bool heroDrawn = false;
};

// Opacity as drawn: the item's own times its ancestors'; 0 when one of them is hidden.
double drawnOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (; item; item = item->parentItem()) {
        if (!item->isVisible())
            return 0;
        opacity *= item->opacity();
    }
    return opacity;
}

Pictures pictures(QQuickWindow *window)
{
    Pictures result;
    const QRectF shown(0, 0, window->width(), window->height());
    for (const QString &name : {QStringLiteral("posterImage"), QStringLiteral("heroImage"), QStringLiteral("cardImage")}) {
        for (QQuickItem *picture : findItems(window->contentItem(), name)) {
            if (picture->width() <= 0 || drawnOpacity(picture) <= 0)
                continue;
            const QRectF box = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
            if (!box.intersects(shown))
                continue;
            // The picture's own image fades from 0 to 1 once it has loaded.
            const QQuickItem *image = findItem(picture, QStringLiteral("image"));
            const bool loading = picture->property("loading").toBool();
            const bool ready = picture->property("ready").toBool();
            const bool drawn = !loading && (!ready || (image && drawnOpacity(image) >= 0.999));
            result.settled = result.settled && drawn;
            if (name == QLatin1String("heroImage") && ready && drawn)
                result.heroDrawn = true;
        }
    }
    return result;
}

} // namespace

bool homeFullyDrawn(QQuickWindow *window)
{
    QQuickItem *feed = findItem(window->contentItem(), QStringLiteral("homeFeed"));
    if (!feed || findItems(feed, QStringLiteral("mediaRowList")).isEmpty())
        return false;
    const Pictures shown = pictures(window);
    return shown.settled && shown.heroDrawn;
}

bool picturesSettled(QQuickWindow *window)
{
    return pictures(window).settled;
}

} // namespace velmora::bench

#include "core/widgets/left_to_right_paragraphs.h"

#include "l10n/bidi_text.h"

#include <QQuickItem>
#include <QTextDocument>

namespace velmora {

void LeftToRightParagraphs::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    m_window = window;
    if (m_window)
        track(m_window->contentItem());
    Q_EMIT windowChanged();
}

void LeftToRightParagraphs::track(QQuickItem *item)
{
    if (!item || m_tracked.contains(item))
        return;
    m_tracked.insert(item);
    connect(item, &QObject::destroyed, this, [this, item] { m_tracked.remove(item); });
    connect(item, &QQuickItem::childrenChanged, this, [this, item] {
        for (QQuickItem *child : item->childItems())
            track(child);
    });
    if (item->inherits("QQuickText")) {
        // The label's own binding stays: it is set again on each change of its value.
        connect(item, SIGNAL(textChanged(QString)), this, SLOT(fixSender()));
        fix(item);
    }
    for (QQuickItem *child : item->childItems())
        track(child);
}

void LeftToRightParagraphs::fixSender()
{
    if (auto *label = qobject_cast<QQuickItem *>(sender()))
        fix(label);
}

void LeftToRightParagraphs::fix(QQuickItem *label)
{
    const QString text = label->property("text").toString();
    // A mark before the first tag would show rich text as its markup.
    if (!text.isRightToLeft() || Qt::mightBeRichText(text))
        return;
    label->setProperty("text", BidiText::leftToRightParagraph(text));
}

} // namespace velmora

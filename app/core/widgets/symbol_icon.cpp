#include "core/widgets/symbol_icon.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>

namespace velmora {

SymbolIcon::SymbolIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setImplicitSize(24, 24);
    setAntialiasing(true);
}

SymbolIcon::~SymbolIcon() = default;

QString SymbolIcon::resourcePath(const QString &name, bool filled)
{
    return QStringLiteral(":/qt/qml/Velmora/Core/icons/") + name + (filled ? QStringLiteral("-fill.svg") : QStringLiteral(".svg"));
}

void SymbolIcon::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    // No name draws nothing (a placeholder without a glyph).
    m_outlined = name.isEmpty() ? nullptr : std::make_unique<QSvgRenderer>(resourcePath(name, false));
    m_filled = name.isEmpty() ? nullptr : std::make_unique<QSvgRenderer>(resourcePath(name, true));
    Q_EMIT nameChanged();
    update();
}

void SymbolIcon::setFill(double fill)
{
    fill = std::clamp(fill, 0.0, 1.0);
    if (qFuzzyCompare(m_fill + 1, fill + 1))
        return;
    m_fill = fill;
    Q_EMIT fillChanged();
    update();
}

void SymbolIcon::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

bool SymbolIcon::valid() const
{
    return m_outlined && m_outlined->isValid();
}

void SymbolIcon::paint(QPainter *painter)
{
    if (!valid() || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage image(QSize(qCeil(width() * dpr), qCeil(height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(0, 0), image.size());
        if (m_fill < 1.0) {
            p.setOpacity(1.0 - m_fill);
            m_outlined->render(&p, box);
        }
        if (m_fill > 0.0 && m_filled && m_filled->isValid()) {
            p.setOpacity(m_fill);
            m_filled->render(&p, box);
        }
        // The glyphs are single-colour shapes: keep their coverage, take our colour.
        p.setOpacity(1.0);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(box, m_color);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}

} // namespace velmora

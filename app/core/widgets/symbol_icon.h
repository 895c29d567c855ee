#pragma once

// A glyph of the rounded symbol set, tinted with one colour. `fill` runs from 0 (the outlined
// glyph) to 1 (the filled one) and cross-fades between the two, standing in for the font's
// fill axis, which this toolkit version cannot drive.

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QSvgRenderer;

namespace velmora {

class SymbolIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(double fill READ fill WRITE setFill NOTIFY fillChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY nameChanged)
public:
    explicit SymbolIcon(QQuickItem *parent = nullptr);
    ~SymbolIcon() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    double fill() const { return m_fill; }
    void setFill(double fill);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool valid() const;

    void paint(QPainter *painter) override;

    // The resource path of a glyph: outlined, or filled.
    static QString resourcePath(const QString &name, bool filled);

Q_SIGNALS:
    void nameChanged();
    void fillChanged();
    void colorChanged();

private:
    QString m_name;
    double m_fill = 0;
    QColor m_color = Qt::white;
    std::unique_ptr<QSvgRenderer> m_outlined;
    std::unique_ptr<QSvgRenderer> m_filled;
};

} // namespace velmora

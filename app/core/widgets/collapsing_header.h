#pragma once

// The geometry of a collapsing page header pinned over a scrolling page: how tall it is for a
// scroll offset, where its picture sits (moving at a fraction of the scroll as it collapses)
// and how much the picture zooms when the page is pulled past its top. The veil that covers the
// picture as it collapses is CollapseFade's (Effects::collapseFadeAmount).

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class CollapsingHeader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double expandedHeight READ expandedHeight WRITE setExpandedHeight NOTIFY changed)
    Q_PROPERTY(double collapsedHeight READ collapsedHeight WRITE setCollapsedHeight NOTIFY changed)
    // The page's scroll from its top; negative while it is pulled past the top.
    Q_PROPERTY(double scroll READ scroll WRITE setScroll NOTIFY changed)
    // Whether pulling past the top stretches the header (off with reduced effects); otherwise
    // the header moves down with the page.
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch NOTIFY changed)
    // The part of the scroll the picture follows while the header collapses.
    Q_PROPERTY(double parallax READ parallax WRITE setParallax NOTIFY changed)
    Q_PROPERTY(double extent READ extent NOTIFY changed)
    // Where the header's top lies below the page's top (only while pulled without stretching).
    Q_PROPERTY(double top READ top NOTIFY changed)
    // The picture, `expandedHeight` tall, lies this far from the header's top...
    Q_PROPERTY(double pictureOffset READ pictureOffset NOTIFY changed)
    // ...and is scaled by this about its top centre.
    Q_PROPERTY(double pictureScale READ pictureScale NOTIFY changed)
public:
    using QObject::QObject;

    double expandedHeight() const { return m_expanded; }
    void setExpandedHeight(double value) { assign(m_expanded, value); }
    double collapsedHeight() const { return m_collapsed; }
    void setCollapsedHeight(double value) { assign(m_collapsed, value); }
    double scroll() const { return m_scroll; }
    void setScroll(double value) { assign(m_scroll, value); }
    bool stretch() const { return m_stretch; }
    void setStretch(bool value);
    double parallax() const { return m_parallax; }
    void setParallax(double value) { assign(m_parallax, value); }

    double extent() const;
    double top() const;
    double pictureOffset() const;
    double pictureScale() const;

Q_SIGNALS:
    void changed();

private:
    void assign(double &field, double value);

    double m_expanded = 0;
    double m_collapsed = 56;
    double m_scroll = 0;
    bool m_stretch = true;
    double m_parallax = 0.5;
};

} // namespace velmora

#pragma once

// The TV details page's rule for its top header: the header may take focus only while focus is
// in the actions row or in the header itself, so Up reaches it from the actions row and from no
// lower row. Each time focus comes into the actions row the page is asked to scroll back to its
// top, after the next frame and again 250 and 500 ms later (rows still settling), for as long
// as focus stays there. The gate closes only after the focus change has settled: focus leaving
// the actions row for the header must not shut the header while focus enters it.

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace velmora {

class TvHeaderGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool actionsFocused READ actionsFocused WRITE setActionsFocused NOTIFY changed)
    Q_PROPERTY(bool headerFocused READ headerFocused WRITE setHeaderFocused NOTIFY changed)
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(bool scrollTopPending READ scrollTopPending NOTIFY changed)
public:
    // The checks after focus enters the actions row: the next frame, then these delays.
    static constexpr std::array<int, 3> scrollCheckDelaysMs{16, 250, 500};

    explicit TvHeaderGate(QObject *parent = nullptr);

    bool actionsFocused() const { return m_actions; }
    void setActionsFocused(bool inside);
    bool headerFocused() const { return m_header; }
    void setHeaderFocused(bool inside);
    bool open() const { return m_open; }
    bool scrollTopPending() const { return m_scrollTopPending; }

    // Whether a scheduled check scrolls a page now at this offset.
    Q_INVOKABLE static bool scrollsAt(bool pending, double offset) { return pending && offset > 0.5; }

Q_SIGNALS:
    void changed();
    void openChanged();
    // A scheduled check while focus is still in the actions row: scroll to the top if not there.
    void scrollTopCheck();

private:
    void sync();

    bool m_actions = false;
    bool m_header = false;
    bool m_open = false;
    bool m_scrollTopPending = false;
    std::array<QTimer *, 3> m_checks{};
    QTimer *m_closing = nullptr;
};

} // namespace velmora

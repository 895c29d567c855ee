#include "features/player/intro_skip/presentation/intro_skip_offer.h"

#include "l10n/current_catalogue.h"

namespace velmora {

IntroSkipOffer::IntroSkipOffer(QObject *parent) : QObject(parent)
{
    connect(this, &IntroSkipOffer::inputsChanged, this, &IntroSkipOffer::reevaluate);
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &IntroSkipOffer::offerChanged);
}

void IntroSkipOffer::setBloc(IntroSkipBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    disconnect(m_blocConnection);
    m_bloc = bloc;
    // New segments are a new offer at the same position.
    if (bloc)
        m_blocConnection = connect(bloc, &BlocBase::stateChanged, this, &IntroSkipOffer::reevaluate);
    Q_EMIT inputsChanged();
}

void IntroSkipOffer::setPosition(int ms)
{
    if (ms == m_position)
        return;
    m_position = ms;
    Q_EMIT inputsChanged();
}

void IntroSkipOffer::setDuration(int ms)
{
    if (ms == m_duration)
        return;
    m_duration = ms;
    Q_EMIT inputsChanged();
}

void IntroSkipOffer::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT inputsChanged();
}

void IntroSkipOffer::reevaluate()
{
    std::optional<Offered> next;
    if (m_bloc && m_shown && m_duration - m_position > minimumRemainingMs) {
        const QVariantMap segment = m_bloc->segmentAt(m_position, m_duration);
        if (!segment.isEmpty())
            next = Offered{segment.value(QStringLiteral("type")).toString(),
                           segment.value(QStringLiteral("endMs")).toInt(),
                           segment.value(QStringLiteral("skipsToEnd")).toBool()};
    }
    if (next == m_segment)
        return;
    m_segment = next;
    if (next)
        m_lastType = next->type;
    Q_EMIT offerChanged();
}

QString IntroSkipOffer::label() const
{
    const AppLocalizations &messages = CurrentCatalogue::instance().messages();
    if (m_lastType == u"intro")
        return messages.skipIntro();
    if (m_lastType == u"recap")
        return messages.skipRecap();
    if (m_lastType == u"credits")
        return messages.skipCredits();
    if (m_lastType == u"preview")
        return messages.skipPreview();
    return {};
}

void IntroSkipOffer::skip()
{
    if (!m_segment)
        return;
    if (m_segment->skipsToEnd)
        Q_EMIT skipEndRequested();
    else
        Q_EMIT seekRequested(m_segment->endMs > 0 ? m_segment->endMs : m_duration);
}

} // namespace velmora

#include "features/live_sports/presentation/live_sports_text.h"
#include "l10n/bidi_text.h"

#include "l10n/current_catalogue.h"

#include <QLocale>

namespace velmora {

namespace {

const AppLocalizations &messages() { return CurrentCatalogue::instance().messages(); }

QString textOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

QVariantList LiveSportsText::chips(const QString &)
{
    const AppLocalizations &m = messages();
    struct Category { const char *id; QString label; const char *emoji; };
    const Category table[] = {
        {"", m.allSports(), "⚡"},
        {"soccer", m.sportFootball(), "⚽"},   {"cricket", m.sportCricket(), "🏏"},
        {"basketball", m.sportBasketball(), "🏀"}, {"tennis", m.sportTennis(), "🎾"},
        {"racing", m.sportRacing(), "🏎️"},    {"combat", m.sportFight(), "🥊"},
        {"hockey", m.sportHockey(), "🏒"},     {"baseball", m.sportBaseball(), "⚾"},
        {"rugby", m.sportRugby(), "🏉"},       {"golf", m.sportGolf(), "⛳"},
    };
    QVariantList out;
    for (const Category &c : table)
        out.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(c.id)},
                               {QStringLiteral("label"), c.label},
                               {QStringLiteral("emoji"), QString::fromUtf8(c.emoji)}});
    return out;
}

QString LiveSportsText::statusLabel(bool live, const QDateTime &start, const QString &language)
{
    if (live)
        return messages().liveBadge();
    return QLocale(language).toString(start.time(), QStringLiteral("hh:mm AP"));
}

QString LiveSportsText::teamInitial(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // One whole character, also when it takes two UTF-16 units.
    const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

QString LiveSportsText::streamTitle(const QVariantMap &stream, const QString &)
{
    const QString label = textOf(stream, "label");
    return label.isEmpty() ? messages().feedLabel(textOf(stream, "provider")) : label;
}

QString LiveSportsText::streamDetails(const QVariantMap &stream, const QString &)
{
    const QString quality = textOf(stream, "quality");
    const QString language = textOf(stream, "language");
    return BidiText::joinParts({quality.isEmpty() ? QStringLiteral("HD") : quality,
                                language.isEmpty() ? messages().languageEnglish() : language});
}

} // namespace velmora

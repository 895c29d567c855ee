#include "features/library/presentation/widgets/folder_name.h"

#include "core/playlists/playlist_model.h"

#include <QVariantMap>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace velmora {

namespace {

// Offsets (in UTF-16 units) where each user-perceived character ends.
QList<int> graphemeEnds(const QString &text)
{
    QList<int> ends;
    if (text.isEmpty())
        return ends;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator) {
        // Without ICU's rules, fall back to code points.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!text.at(i).isHighSurrogate())
                ends.append(int(i + 1));
        }
        return ends;
    }
    const icu::UnicodeString unicode(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    iterator->setText(unicode);
    iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next())
        ends.append(int(end));
    return ends;
}

} // namespace

int FolderName::length(const QString &text) { return int(graphemeEnds(text).size()); }

QString FolderName::left(const QString &text, int count)
{
    if (count <= 0)
        return {};
    const QList<int> ends = graphemeEnds(text);
    return count >= ends.size() ? text : text.left(ends.at(count - 1));
}

QString FolderName::limited(const QString &before, const QString &after)
{
    if (length(after) <= maxLength)
        return after;
    if (length(before) >= maxLength)
        return before;
    return left(after, maxLength);
}

const QStringList &FolderName::suggestions()
{
    static const QStringList names{QStringLiteral("Weekend Binge"), QStringLiteral("Watch Later"),
                                   QStringLiteral("Favorites"), QStringLiteral("Horror Nights")};
    return names;
}

QVariantList FolderName::icons()
{
    // The labels are fixed English texts, as the stored icon names are.
    static const QStringList labels{QStringLiteral("Folder"),    QStringLiteral("Binge"),
                                    QStringLiteral("Sci-Fi"),    QStringLiteral("Action"),
                                    QStringLiteral("Favorites"), QStringLiteral("Saved")};
    QVariantList icons;
    const QStringList &names = PlaylistModel::offeredIconNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        icons.append(QVariantMap{{QStringLiteral("name"), names.at(i)},
                                 {QStringLiteral("symbol"), PlaylistModel::iconSymbol(names.at(i))},
                                 {QStringLiteral("label"), labels.value(i)}});
    }
    return icons;
}

} // namespace velmora

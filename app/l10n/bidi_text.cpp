/*
 * Keeps mixed-direction text in order by adding invisible Unicode controls, and only where the
 * text needs them.
 */
#include "l10n/bidi_text.h"

#include <algorithm>

namespace velmora::BidiText {

namespace {
constexpr QChar firstStrongIsolate(0x2068);
constexpr QChar popDirectionalIsolate(0x2069);
constexpr QChar leftToRightMark(0x200E);
} // namespace

bool hasRightToLeft(const QString &text)
{
    for (const QChar c : text) {
        const auto direction = c.direction();
        // Covers Hebrew-type letters, Arabic-type letters and Arabic digits; the first match
        // settles the answer.
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN)
            return true;
    }
    return false;
}

QString isolate(const QString &part)
{
    return part.isEmpty() ? QString() : firstStrongIsolate + part + popDirectionalIsolate;
}

QString joinParts(const QStringList &parts, const QString &separator)
{
    // Parts without a right-to-left character keep their order as they are.
    if (std::none_of(parts.cbegin(), parts.cend(), hasRightToLeft))
        return parts.join(separator);
    QStringList isolated;
    // An empty part stays empty but keeps its separator.
    for (const QString &part : parts)
        isolated << isolate(part);
    return isolated.join(separator);
}

QString leftToRightParagraph(const QString &text)
{
    // The mark is a strong left-to-right character, so placed first it sets the paragraph's
    // direction without reordering the words inside.
    return text.isRightToLeft() ? leftToRightMark + text : text;
}

} // namespace velmora::BidiText

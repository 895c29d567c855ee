#pragma once

// Which language an audio label names, and how well a stream or rendition fits the user's
// audio-language preference.

#include <QString>

#include <functional>
#include <optional>

namespace velmora {

class AudioLanguageUtils {
public:
    static constexpr const char *originalLanguage = "Original Language";
    static constexpr const char *sameAsLast = "Same as last";

    // "Original Language", one of the nine languages by English or native name, or none.
    static std::optional<QString> detectLanguage(const QString &label);
    static bool isOriginalLabel(const QString &label);
    // The language to aim for, given the last picked one and the setting.
    static QString resolvePreference(const QString &lastSelected, const QString &preference);
    // True when the label names that language (by its names, or by containing it).
    static bool labelMatches(const QString &label, const QString &language);

    // Lower is better: preferred language 0, original audio 1, other 2; with no particular
    // language asked for, original audio 0 and the rest 1.
    template <typename Item>
    static int preferenceRank(const Item &item, const QString &preference, const QString &label,
                              const std::function<bool(const Item &)> &isOriginal = {})
    {
        const bool original = isOriginal ? isOriginal(item) : isOriginalLabel(label);
        return rank(original, preference, label);
    }
    static int rank(bool isOriginal, const QString &preference, const QString &label);

private:
    static QString normalize(const QString &label);
};

} // namespace velmora

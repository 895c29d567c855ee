#pragma once

// Reads the language tables as data, for tests that check them against each other.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <ostream>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(", ").toStdString() << ']'; }
inline void PrintTo(const std::optional<QString> &s, std::ostream *os)
{
    *os << (s ? '"' + s->toStdString() + '"' : std::string("none"));
}

namespace velmora::test {

inline const QStringList &allLanguageCodes()
{
    static const QStringList codes = {"ar", "bn", "de", "en", "es", "fr", "gu", "hi", "id", "it", "ja",
                                      "kn", "ko", "ml", "mr", "pa", "pt", "ru", "ta", "te", "tr", "zh"};
    return codes;
}

inline QJsonObject readTable(const QString &code)
{
    QFile f(QStringLiteral(VELMORA_L10N_TABLES_DIR "/app_%1.json").arg(code));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

inline const QMap<QString, QJsonObject> &allTables()
{
    static const QMap<QString, QJsonObject> tables = [] {
        QMap<QString, QJsonObject> m;
        for (const auto &code : allLanguageCodes())
            m.insert(code, readTable(code));
        return m;
    }();
    return tables;
}

inline QStringList messageKeys(const QJsonObject &table)
{
    QStringList keys;
    for (auto it = table.begin(); it != table.end(); ++it)
        if (!it.key().startsWith(u'@'))
            keys << it.key();
    return keys;
}

// The argument slots of a text, in the order they appear.
inline QList<int> slotOrder(const QString &text)
{
    static const QRegularExpression slot(QStringLiteral("\\{(\\d+)\\}"));
    QList<int> out;
    for (auto it = slot.globalMatch(text); it.hasNext();)
        out << it.next().captured(1).toInt();
    return out;
}

} // namespace velmora::test

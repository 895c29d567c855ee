#pragma once

// The box store's own dynamic value. Unlike QVariant it keeps what the file format needs:
// maps keep their insertion order, lists keep their kind (a list of whole numbers stays one
// even when empty), and whole numbers stay apart from real numbers.

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

namespace velmora {

class BoxMap;
class BoxValue;

// A whole number from a double by truncation, clamped to the 64-bit range (NaN gives 0).
qint64 truncateToWhole(double value);
using BoxList = QList<BoxValue>;

class BoxValue {
public:
    // One per encoding of the file format.
    enum class Type {
        Null,
        Int,              // whole number (kept as a double in the file)
        Double,           // real number
        Bool,
        String,
        Bytes,            // byte list
        IntList,          // list of whole numbers
        DoubleList,       // list of real numbers
        BoolList,         // list of truth values
        StringList,       // list of texts
        List,             // list of any values
        Map,              // ordered map, keys and values of any kind
        DateTime,         // date and time with zone (UTC or local)
        DateTimeNoZone,   // date and time without zone (read back as local time)
        BigInt,           // decimal text of an arbitrary-size integer
    };

    BoxValue() = default;                   // null
    BoxValue(std::nullptr_t) {}
    BoxValue(bool value);
    BoxValue(int value);
    BoxValue(unsigned int value);
    BoxValue(qint64 value);
    BoxValue(long value) : BoxValue(qint64(value)) {}
    BoxValue(quint64 value);
    BoxValue(unsigned long value) : BoxValue(quint64(value)) {}
    BoxValue(double value);
    BoxValue(const QString &value);
    BoxValue(QString &&value);
    BoxValue(const char *utf8);
    BoxValue(QLatin1StringView value);
    BoxValue(const QByteArray &bytes);
    BoxValue(const QStringList &texts);
    BoxValue(const BoxList &values);        // list of any values
    BoxValue(std::initializer_list<BoxValue> values); // list of any values
    BoxValue(const BoxMap &map);
    BoxValue(BoxMap &&map);
    BoxValue(const QDateTime &when);        // with zone

    static BoxValue intList(const QList<qint64> &values);
    static BoxValue doubleList(const QList<double> &values);
    static BoxValue boolList(const QList<bool> &values);
    static BoxValue stringList(const QStringList &values);
    static BoxValue list(const BoxList &values);
    static BoxValue dateTimeWithoutZone(const QDateTime &when);
    static BoxValue bigInt(const QString &decimalText);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isInt() const { return m_type == Type::Int; }
    bool isDouble() const { return m_type == Type::Double; }
    bool isNumber() const { return m_type == Type::Int || m_type == Type::Double; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isString() const { return m_type == Type::String; }
    bool isBytes() const { return m_type == Type::Bytes; }
    bool isMap() const { return m_type == Type::Map; }
    // Any of the list kinds (not a byte list).
    bool isList() const;
    bool isDateTime() const { return m_type == Type::DateTime || m_type == Type::DateTimeNoZone; }

    // Lenient readers: the value converted when it has a fitting kind, else the fallback.
    qint64 toInt(qint64 fallback = 0) const;      // a real number is truncated; a numeric text is parsed
    double toDouble(double fallback = 0) const;
    bool toBool(bool fallback = false) const;
    // Texts as they are; numbers as decimal text (whole numbers without ".0"); truth values
    // as "true"/"false"; big integers as their text; anything else the fallback.
    QString toString(const QString &fallback = {}) const;
    QByteArray toBytes() const;
    // The elements of any list kind as values (empty for a non-list).
    BoxList toList() const;
    QList<qint64> toIntList() const;
    QList<double> toDoubleList() const;
    QList<bool> toBoolList() const;
    QStringList toStringList() const;
    // The map, or an empty map.
    const BoxMap &toMap() const;
    QDateTime toDateTime() const;

    // Map and list shortcuts: value(key) on a map (null when absent or not a map),
    // at(index) on any list kind (null when out of range).
    BoxValue value(const QString &key) const;
    BoxValue operator[](const QString &key) const { return value(key); }
    BoxValue at(qsizetype index) const;
    qsizetype size() const;   // elements of a list or map, bytes of a byte list, else 0

    // Edges. JSON: objects become maps in their order, arrays of only texts / only whole numbers
    // / only truth values become the typed list kinds, other arrays lists of any values;
    // integral JSON numbers become whole numbers.
    static BoxValue fromJson(const QJsonValue &json);
    QJsonValue toJson() const;
    // QVariant: QVariantMap/QVariantHash/QVariantList/QStringList/QByteArray/QDateTime and scalars.
    static BoxValue fromVariant(const QVariant &variant);
    QVariant toVariant() const;

    // Name of the kind, for messages.
    static const char *typeName(Type type);

    friend bool operator==(const BoxValue &a, const BoxValue &b);
    friend bool operator!=(const BoxValue &a, const BoxValue &b) { return !(a == b); }

private:
    friend class BoxValueCodec;
    struct Payload;
    Type m_type = Type::Null;
    union {
        qint64 m_int;
        double m_double;
        bool m_bool;
    } m_scalar {0};
    std::shared_ptr<const Payload> m_payload;   // texts, lists, maps, dates (shared, immutable)
};

// An ordered map: iteration in insertion order; insert on an existing key replaces the value in place.
class BoxMap {
public:
    using Entry = std::pair<BoxValue, BoxValue>;
    using const_iterator = QList<Entry>::const_iterator;

    BoxMap() = default;
    BoxMap(std::initializer_list<Entry> entries);

    void insert(const BoxValue &key, const BoxValue &value);
    bool remove(const BoxValue &key);
    bool contains(const BoxValue &key) const { return indexOf(key) >= 0; }
    BoxValue value(const BoxValue &key, const BoxValue &fallback = {}) const;
    BoxValue value(const QString &key, const BoxValue &fallback = {}) const;
    qsizetype indexOf(const BoxValue &key) const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void reserve(qsizetype n) { m_entries.reserve(n); }
    // Appends without looking for an existing key (the reader uses it; keys are unique there).
    void append(BoxValue key, BoxValue value) { m_entries.emplaceBack(std::move(key), std::move(value)); }
    const QList<Entry> &entries() const { return m_entries; }
    QList<BoxValue> keys() const;
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    friend bool operator==(const BoxMap &a, const BoxMap &b) { return a.m_entries == b.m_entries; }

private:
    QList<Entry> m_entries;
};

} // namespace velmora

Q_DECLARE_METATYPE(velmora::BoxValue)

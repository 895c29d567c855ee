/*
 * Holds a single tagged value, from null and plain scalars to nested lists and maps, and converts
 * it to and from JSON and QVariant. Int, Double and Bool sit in m_scalar, while the larger types
 * sit in an immutable shared payload; m_type decides which of the two is read, so every path that
 * builds a value must set both to match. The accessors do not fail on a type mismatch but give a
 * fallback or an empty result. JSON and QVariant trees are converted by recursion. Maps are entry
 * lists searched in order, with the value equality defined here deciding whether two keys are the
 * same.
 */
#include "core/storage/box_value.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>

#include <cmath>
#include <limits>
#include <variant>

namespace velmora {

// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. The limits are tested before the
// cast because converting NaN or an out-of-range double to an integer is undefined behaviour in
// C++.
qint64 truncateToWhole(double value)
{
    if (std::isnan(value))
        return 0;
    // As a double this literal rounds up to 2^63, one past the largest qint64. Hence >= and not >:
    // 2^63 itself must be caught, and the next smaller double, 2^63 - 1024, still fits the cast.
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// The alternative in use must agree with m_type, as std::get throws on a mismatch. The alternative
// alone does not identify the type: String and BigInt both hold a QString, and both date types
// hold a QDateTime. The payload is built const, so several values can share one without seeing
// changes.
struct BoxValue::Payload {
    std::variant<QString, QByteArray, QList<qint64>, QList<double>, QList<bool>, QStringList, BoxList, BoxMap, QDateTime> data;
};

namespace {

// Gives toMap() something that outlives the call, since it returns a reference even when the value
// is not a map.
const BoxMap &emptyMap()
{
    static const BoxMap map;
    return map;
}

} // namespace

// Payload is private to BoxValue; this helper builds one.
#define VELMORA_PAYLOAD(expr) std::make_shared<const Payload>(Payload{expr})

BoxValue::BoxValue(bool value) : m_type(Type::Bool) { m_scalar.m_bool = value; }
BoxValue::BoxValue(int value) : m_type(Type::Int) { m_scalar.m_int = value; }
BoxValue::BoxValue(unsigned int value) : m_type(Type::Int) { m_scalar.m_int = value; }
BoxValue::BoxValue(qint64 value) : m_type(Type::Int) { m_scalar.m_int = value; }
// A qint64 is the widest integer held, so larger inputs stop at its maximum instead of wrapping to
// a negative number: 18446744073709551615 is stored as 9223372036854775807.
BoxValue::BoxValue(quint64 value) : m_type(Type::Int)
{
    m_scalar.m_int = value > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(value);
}
BoxValue::BoxValue(double value) : m_type(Type::Double) { m_scalar.m_double = value; }
BoxValue::BoxValue(const QString &value) : m_type(Type::String), m_payload(VELMORA_PAYLOAD(value)) {}
BoxValue::BoxValue(QString &&value) : m_type(Type::String), m_payload(VELMORA_PAYLOAD(std::move(value))) {}
// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a built-in conversion and beats the one through QString.
BoxValue::BoxValue(const char *utf8) : BoxValue(QString::fromUtf8(utf8)) {}
BoxValue::BoxValue(QLatin1StringView value) : BoxValue(QString(value)) {}
BoxValue::BoxValue(const QByteArray &bytes) : m_type(Type::Bytes), m_payload(VELMORA_PAYLOAD(bytes)) {}
BoxValue::BoxValue(const QStringList &texts) : m_type(Type::StringList), m_payload(VELMORA_PAYLOAD(texts)) {}
BoxValue::BoxValue(const BoxList &values) : m_type(Type::List), m_payload(VELMORA_PAYLOAD(values)) {}
// A braced list becomes the general List type even when its elements are alike. {1, 2} is
// therefore a List and does not equal intList({1, 2}). The inner BoxList is passed in parentheses
// because braces would select this same constructor again.
BoxValue::BoxValue(std::initializer_list<BoxValue> values) : BoxValue(BoxList(values)) {}
BoxValue::BoxValue(const BoxMap &map) : m_type(Type::Map), m_payload(VELMORA_PAYLOAD(map)) {}
BoxValue::BoxValue(BoxMap &&map) : m_type(Type::Map), m_payload(VELMORA_PAYLOAD(std::move(map))) {}
BoxValue::BoxValue(const QDateTime &when) : m_type(Type::DateTime), m_payload(VELMORA_PAYLOAD(when)) {}

BoxValue BoxValue::intList(const QList<qint64> &values)
{
    BoxValue v;
    v.m_type = Type::IntList;
    v.m_payload = VELMORA_PAYLOAD(values);
    return v;
}

BoxValue BoxValue::doubleList(const QList<double> &values)
{
    BoxValue v;
    v.m_type = Type::DoubleList;
    v.m_payload = VELMORA_PAYLOAD(values);
    return v;
}

BoxValue BoxValue::boolList(const QList<bool> &values)
{
    BoxValue v;
    v.m_type = Type::BoolList;
    v.m_payload = VELMORA_PAYLOAD(values);
    return v;
}

BoxValue BoxValue::stringList(const QStringList &values) { return BoxValue(values); }
BoxValue BoxValue::list(const BoxList &values) { return BoxValue(values); }

// Stores the same instant expressed in local time, so the zone or offset that the caller's value
// carried is not kept.
BoxValue BoxValue::dateTimeWithoutZone(const QDateTime &when)
{
    BoxValue v;
    v.m_type = Type::DateTimeNoZone;
    v.m_payload = VELMORA_PAYLOAD(when.toLocalTime());
    return v;
}

BoxValue BoxValue::bigInt(const QString &decimalText)
{
    BoxValue v(decimalText);
    v.m_type = Type::BigInt;
    return v;
}

bool BoxValue::isList() const
{
    switch (m_type) {
    case Type::IntList:
    case Type::DoubleList:
    case Type::BoolList:
    case Type::StringList:
    case Type::List:
        return true;
    default:
        return false;
    }
}

// Numbers and numeric text convert; other types, Bool included, give the fallback. Doubles and
// text beyond the qint64 range are clamped by truncateToWhole().
qint64 BoxValue::toInt(qint64 fallback) const
{
    switch (m_type) {
    case Type::Int:
        return m_scalar.m_int;
    case Type::Double:
        return truncateToWhole(m_scalar.m_double);
    case Type::String:
    case Type::BigInt: {
        bool ok = false;
        const QString &text = std::get<QString>(m_payload->data);
        // The integer parse comes first to keep every digit: "9007199254740993" is exact here but
        // would end in 2 after passing through a double. Text that fails goes on to the double
        // parse, so "12.7" gives 12 and "9223372036854775808" gives the qint64 maximum.
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
        const double d = text.toDouble(&ok);
        return ok ? truncateToWhole(d) : fallback;
    }
    default:
        return fallback;
    }
}

// An Int beyond 2^53 may be rounded, since a double cannot hold every integer of that size.
double BoxValue::toDouble(double fallback) const
{
    switch (m_type) {
    case Type::Int:
        return double(m_scalar.m_int);
    case Type::Double:
        return m_scalar.m_double;
    case Type::String:
    case Type::BigInt: {
        bool ok = false;
        const double d = std::get<QString>(m_payload->data).toDouble(&ok);
        return ok ? d : fallback;
    }
    default:
        return fallback;
    }
}

// No truthiness is applied: an Int 1 or the text "true" gives the fallback.
bool BoxValue::toBool(bool fallback) const
{
    return m_type == Type::Bool ? m_scalar.m_bool : fallback;
}

// Scalars and text have a text form; null, bytes, lists, maps and dates give the fallback.
QString BoxValue::toString(const QString &fallback) const
{
    switch (m_type) {
    case Type::String:
    case Type::BigInt:
        return std::get<QString>(m_payload->data);
    case Type::Int:
        return QString::number(m_scalar.m_int);
    case Type::Double: {
        const double d = m_scalar.m_double;
        // Whole doubles keep a ".0" so that their text differs from an Int's: 3.0 gives "3.0" and
        // Int 3 gives "3". The 1e15 bound keeps the cast to qint64 well in range. Other values use
        // 17 significant digits, enough to read the same double back, so 0.1 gives
        // "0.10000000000000001".
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d)) + QStringLiteral(".0");
        return QString::number(d, 'g', 17);
    }
    case Type::Bool:
        return m_scalar.m_bool ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return fallback;
    }
}

QByteArray BoxValue::toBytes() const
{
    return m_type == Type::Bytes ? std::get<QByteArray>(m_payload->data) : QByteArray();
}

// A typed list is boxed element by element into a new list on each call, so use at() to read a
// single element. A value that is not a list gives an empty result.
BoxList BoxValue::toList() const
{
    BoxList out;
    switch (m_type) {
    case Type::List:
        return std::get<BoxList>(m_payload->data);
    case Type::IntList:
        for (qint64 v : std::get<QList<qint64>>(m_payload->data))
            out.append(BoxValue(v));
        break;
    case Type::DoubleList:
        for (double v : std::get<QList<double>>(m_payload->data))
            out.append(BoxValue(v));
        break;
    case Type::BoolList:
        for (bool v : std::get<QList<bool>>(m_payload->data))
            out.append(BoxValue(v));
        break;
    case Type::StringList:
        for (const QString &v : std::get<QStringList>(m_payload->data))
            out.append(BoxValue(v));
        break;
    default:
        break;
    }
    return out;
}

// An IntList is returned directly. Other lists go through toList(), and elements that are not
// numbers are dropped, not replaced, so the result may be shorter and its indexes may not match
// the source. Doubles that pass are truncated by toInt().
QList<qint64> BoxValue::toIntList() const
{
    if (m_type == Type::IntList)
        return std::get<QList<qint64>>(m_payload->data);
    QList<qint64> out;
    for (const BoxValue &v : toList())
        if (v.isNumber())
            out.append(v.toInt());
    return out;
}

// Filters like toIntList(), so positions can shift here too.
QList<double> BoxValue::toDoubleList() const
{
    if (m_type == Type::DoubleList)
        return std::get<QList<double>>(m_payload->data);
    QList<double> out;
    for (const BoxValue &v : toList())
        if (v.isNumber())
            out.append(v.toDouble());
    return out;
}

QList<bool> BoxValue::toBoolList() const
{
    if (m_type == Type::BoolList)
        return std::get<QList<bool>>(m_payload->data);
    QList<bool> out;
    for (const BoxValue &v : toList())
        if (v.isBool())
            out.append(v.toBool());
    return out;
}

QStringList BoxValue::toStringList() const
{
    if (m_type == Type::StringList)
        return std::get<QStringList>(m_payload->data);
    QStringList out;
    for (const BoxValue &v : toList())
        if (v.isString())
            out.append(v.toString());
    return out;
}

// The reference points into the shared payload and stays valid only while some value still holds
// that payload. Keep the owning value alive while using it.
const BoxMap &BoxValue::toMap() const
{
    return m_type == Type::Map ? std::get<BoxMap>(m_payload->data) : emptyMap();
}

QDateTime BoxValue::toDateTime() const
{
    return isDateTime() ? std::get<QDateTime>(m_payload->data) : QDateTime();
}

// Looks up string keys only; a value that is not a map answers with a default BoxValue.
BoxValue BoxValue::value(const QString &key) const
{
    return m_type == Type::Map ? std::get<BoxMap>(m_payload->data).value(key) : BoxValue();
}

// Reads straight from the stored list without boxing the rest of it. A bad index or a value that
// is not a list gives a default BoxValue.
BoxValue BoxValue::at(qsizetype index) const
{
    // size() also counts bytes and map entries, so an index in range does not by itself prove that
    // there is a list to read.
    if (index < 0 || index >= size() || !isList())
        return {};
    switch (m_type) {
    case Type::List:
        return std::get<BoxList>(m_payload->data).at(index);
    case Type::IntList:
        return BoxValue(std::get<QList<qint64>>(m_payload->data).at(index));
    case Type::DoubleList:
        return BoxValue(std::get<QList<double>>(m_payload->data).at(index));
    case Type::BoolList:
        return BoxValue(bool(std::get<QList<bool>>(m_payload->data).at(index)));
    case Type::StringList:
        return BoxValue(std::get<QStringList>(m_payload->data).at(index));
    default:
        return {};
    }
}

// Counts bytes, list elements or map entries. Everything else is 0, including text: the String
// "abc" has size 0.
qsizetype BoxValue::size() const
{
    switch (m_type) {
    case Type::Bytes:
        return std::get<QByteArray>(m_payload->data).size();
    case Type::IntList:
        return std::get<QList<qint64>>(m_payload->data).size();
    case Type::DoubleList:
        return std::get<QList<double>>(m_payload->data).size();
    case Type::BoolList:
        return std::get<QList<bool>>(m_payload->data).size();
    case Type::StringList:
        return std::get<QStringList>(m_payload->data).size();
    case Type::List:
        return std::get<BoxList>(m_payload->data).size();
    case Type::Map:
        return std::get<BoxMap>(m_payload->data).size();
    default:
        return 0;
    }
}

namespace {

// Picks the narrowest list type that fits all elements. [1, 2] becomes an IntList and [true,
// false] a BoolList, while mixed arrays and arrays with fractions, such as [1.5, 2.5], become a
// List converted element by element.
BoxValue fromJsonArray(const QJsonArray &array)
{
    // With no elements all three flags below would stay true and the array would turn into a
    // StringList. An empty typed list written by toJson() therefore comes back as a plain List.
    if (array.isEmpty())
        return BoxValue(BoxList());
    bool allText = true, allInt = true, allBool = true;
    for (const QJsonValue &v : array) {
        allText = allText && v.isString();
        allBool = allBool && v.isBool();
        // QJsonValue reports whole and fractional numbers alike as Double; the variant's type
        // shows whether it holds an integer.
        allInt = allInt && v.isDouble() && v.toVariant().typeId() == QMetaType::LongLong;
    }
    if (allText) {
        QStringList texts;
        texts.reserve(array.size());
        for (const QJsonValue &v : array)
            texts.append(v.toString());
        return BoxValue(texts);
    }
    if (allInt) {
        QList<qint64> ints;
        ints.reserve(array.size());
        for (const QJsonValue &v : array)
            ints.append(v.toInteger());
        return BoxValue::intList(ints);
    }
    if (allBool) {
        QList<bool> bools;
        for (const QJsonValue &v : array)
            bools.append(v.toBool());
        return BoxValue::boolList(bools);
    }
    BoxList list;
    list.reserve(array.size());
    for (const QJsonValue &v : array)
        list.append(BoxValue::fromJson(v));
    return BoxValue(list);
}

// Gives the text that stands for a map key in JSON and QVariant maps. Distinct keys can share one
// text: Int 1 and String "1" both give "1", and the later entry then replaces the earlier one in
// the output.
QString keyText(const BoxValue &key)
{
    return key.isString() ? key.toString() : key.toString(QString());
}

} // namespace

BoxValue BoxValue::fromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return BoxValue(json.toBool());
    case QJsonValue::Double:
        if (json.toVariant().typeId() == QMetaType::LongLong)
            return BoxValue(qint64(json.toInteger()));
        return BoxValue(json.toDouble());
    case QJsonValue::String:
        return BoxValue(json.toString());
    case QJsonValue::Array:
        return fromJsonArray(json.toArray());
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        BoxMap map;
        map.reserve(object.size());
        // Object keys are already unique, so entries are appended; insert() would search the whole
        // map again for each one.
        for (auto it = object.begin(); it != object.end(); ++it)
            map.append(BoxValue(it.key()), fromJson(it.value()));
        return BoxValue(std::move(map));
    }
    default:
        return {};
    }
}

// Some types are not recovered by fromJson(): BigInt and dates are written as text and return as
// String, and bytes return as a list.
QJsonValue BoxValue::toJson() const
{
    switch (m_type) {
    case Type::Null:
        return QJsonValue(QJsonValue::Null);
    case Type::Int:
        return QJsonValue(m_scalar.m_int);
    case Type::Double:
        return QJsonValue(m_scalar.m_double);
    case Type::Bool:
        return QJsonValue(m_scalar.m_bool);
    case Type::String:
    case Type::BigInt:
        return QJsonValue(std::get<QString>(m_payload->data));
    case Type::Bytes: {
        QJsonArray array;
        // The cast to quint8 keeps bytes in 0 to 255. Where char is signed, byte 0xFF would
        // otherwise be written as -1.
        for (char c : std::get<QByteArray>(m_payload->data))
            array.append(int(quint8(c)));
        return array;
    }
    case Type::IntList:
    case Type::DoubleList:
    case Type::BoolList:
    case Type::StringList:
    case Type::List: {
        QJsonArray array;
        for (const BoxValue &v : toList())
            array.append(v.toJson());
        return array;
    }
    case Type::Map: {
        QJsonObject object;
        for (const auto &[key, value] : std::get<BoxMap>(m_payload->data))
            object.insert(keyText(key), value.toJson());
        return object;
    }
    case Type::DateTime:
    case Type::DateTimeNoZone:
        return QJsonValue(std::get<QDateTime>(m_payload->data).toString(Qt::ISODateWithMs));
    }
    return {};
}

// Built-in types are matched by id first, then BoxValue itself, then anything that converts to a
// list, and last anything with a text form.
BoxValue BoxValue::fromVariant(const QVariant &variant)
{
    if (!variant.isValid() || variant.isNull())
        return {};
    switch (variant.typeId()) {
    case QMetaType::Bool:
        return BoxValue(variant.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return BoxValue(variant.toLongLong());
    // Goes through the quint64 constructor so that values above the qint64 range are clamped.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return BoxValue(quint64(variant.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return BoxValue(variant.toDouble());
    case QMetaType::QString:
        return BoxValue(variant.toString());
    case QMetaType::QByteArray:
        return BoxValue(variant.toByteArray());
    case QMetaType::QStringList:
        return BoxValue(variant.toStringList());
    case QMetaType::QDateTime:
        return BoxValue(variant.toDateTime());
    case QMetaType::QVariantList: {
        BoxList list;
        for (const QVariant &v : variant.toList())
            list.append(fromVariant(v));
        return BoxValue(list);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap source = variant.toMap();
        BoxMap map;
        for (auto it = source.begin(); it != source.end(); ++it)
            map.append(BoxValue(it.key()), fromVariant(it.value()));
        return BoxValue(std::move(map));
    }
    case QMetaType::QVariantHash: {
        const QVariantHash source = variant.toHash();
        BoxMap map;
        // QHash has no fixed iteration order, so the order of the resulting entries can differ
        // between runs.
        for (auto it = source.begin(); it != source.end(); ++it)
            map.append(BoxValue(it.key()), fromVariant(it.value()));
        return BoxValue(std::move(map));
    }
    case QMetaType::QJsonValue:
        return fromJson(variant.toJsonValue());
    case QMetaType::QJsonObject:
        return fromJson(variant.toJsonObject());
    case QMetaType::QJsonArray:
        return fromJson(variant.toJsonArray());
    default:
        break;
    }
    // This test stands outside the switch because the id of a custom type is assigned at run time
    // and cannot be a case label.
    if (variant.typeId() == qMetaTypeId<BoxValue>())
        return variant.value<BoxValue>();
    // Catches other containers, such as QList<int>. They become a List, not an IntList, even when
    // all elements are whole numbers.
    if (variant.canConvert<QVariantList>() && variant.typeId() != QMetaType::QString) {
        BoxList list;
        for (const QVariant &v : variant.value<QVariantList>())
            list.append(fromVariant(v));
        return BoxValue(list);
    }
    // A type with no text conversion ends up here as an empty String, not as null.
    return BoxValue(variant.toString());
}

// Int, double and bool lists become a QVariantList, so fromVariant() returns them as a List; a
// StringList keeps its type. Maps come out sorted by key text, which loses their entry order.
QVariant BoxValue::toVariant() const
{
    switch (m_type) {
    case Type::Null:
        // A nullptr variant is valid but null, so fromVariant() turns it back into a default
        // BoxValue.
        return QVariant::fromValue(nullptr);
    case Type::Int:
        return QVariant(m_scalar.m_int);
    case Type::Double:
        return QVariant(m_scalar.m_double);
    case Type::Bool:
        return QVariant(m_scalar.m_bool);
    case Type::String:
    case Type::BigInt:
        return QVariant(std::get<QString>(m_payload->data));
    case Type::Bytes:
        return QVariant(std::get<QByteArray>(m_payload->data));
    case Type::StringList:
        return QVariant(std::get<QStringList>(m_payload->data));
    case Type::IntList:
    case Type::DoubleList:
    case Type::BoolList:
    case Type::List: {
        QVariantList list;
        for (const BoxValue &v : toList())
            list.append(v.toVariant());
        return list;
    }
    case Type::Map: {
        QVariantMap map;
        for (const auto &[key, value] : std::get<BoxMap>(m_payload->data))
            map.insert(keyText(key), value.toVariant());
        return map;
    }
    case Type::DateTime:
    case Type::DateTimeNoZone:
        return QVariant(std::get<QDateTime>(m_payload->data));
    }
    return {};
}

// The names are not unique: both date types give "DateTime", so a name cannot be mapped back to
// one type.
const char *BoxValue::typeName(Type type)
{
    switch (type) {
    case Type::Null: return "Null";
    case Type::Int: return "int";
    case Type::Double: return "double";
    case Type::Bool: return "bool";
    case Type::String: return "String";
    case Type::Bytes: return "Uint8List";
    case Type::IntList: return "List<int>";
    case Type::DoubleList: return "List<double>";
    case Type::BoolList: return "List<bool>";
    case Type::StringList: return "List<String>";
    case Type::List: return "List";
    case Type::Map: return "Map";
    case Type::DateTime: return "DateTime";
    case Type::DateTimeNoZone: return "DateTime";
    case Type::BigInt: return "BigInt";
    }
    return "unknown";
}

// Types must match before contents are compared, so Int 1 differs from Double 1.0, and an IntList
// differs from a List with the same numbers. Map lookups depend on this rule.
bool operator==(const BoxValue &a, const BoxValue &b)
{
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case BoxValue::Type::Null:
        return true;
    case BoxValue::Type::Int:
        return a.m_scalar.m_int == b.m_scalar.m_int;
    case BoxValue::Type::Double:
        // NaN counts as equal to NaN, unlike plain double comparison; otherwise a NaN map key
        // could never be found again.
        return a.m_scalar.m_double == b.m_scalar.m_double
            || (std::isnan(a.m_scalar.m_double) && std::isnan(b.m_scalar.m_double));
    case BoxValue::Type::Bool:
        return a.m_scalar.m_bool == b.m_scalar.m_bool;
    default:
        // Values sharing one payload are equal without looking inside, which saves a deep
        // comparison of large lists and maps.
        return a.m_payload == b.m_payload || a.m_payload->data == b.m_payload->data;
    }
}

// Goes through insert(), so when a key is repeated the last value wins but stays at the position
// of the first.
BoxMap::BoxMap(std::initializer_list<Entry> entries)
{
    for (const Entry &e : entries)
        insert(e.first, e.second);
}

// An existing key keeps its place and gets the new value; a new key goes to the end. Each call
// searches from the start, so filling a large map this way takes quadratic time.
void BoxMap::insert(const BoxValue &key, const BoxValue &value)
{
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_entries[i].second = value;
    else
        m_entries.emplaceBack(key, value);
}

// Later entries move up by one, so the order is kept but indexes from an earlier indexOf() may no
// longer fit.
bool BoxMap::remove(const BoxValue &key)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        return false;
    m_entries.removeAt(i);
    return true;
}

BoxValue BoxMap::value(const BoxValue &key, const BoxValue &fallback) const
{
    const qsizetype i = indexOf(key);
    return i >= 0 ? m_entries.at(i).second : fallback;
}

// Compares the text directly and skips keys that are not strings: looking up "5" does not find an
// Int key 5.
BoxValue BoxMap::value(const QString &key, const BoxValue &fallback) const
{
    for (const Entry &e : m_entries)
        if (e.first.isString() && e.first.toString() == key)
            return e.second;
    return fallback;
}

// Returns the first match, or -1 if there is none.
qsizetype BoxMap::indexOf(const BoxValue &key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).first == key)
            return i;
    return -1;
}

// Keys come in entry order, not sorted.
QList<BoxValue> BoxMap::keys() const
{
    QList<BoxValue> out;
    out.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        out.append(e.first);
    return out;
}

} // namespace velmora

// Build-time generator of the message catalogue: reads the language tables (JSON, one per
// language, the English one carrying the argument types) and writes the C++ catalogue and
// its QML object. Any table that lacks a key, carries an unknown one, or disagrees with the
// English arguments stops the build with a message naming the table and the key.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

enum class Kind { Text, Method, Plural };
enum class ArgType { Text, Int, Object };

const QStringList kPluralForms = {"zero", "one", "two", "few", "many", "other"};

struct Key {
    QString name;   // the key in the tables
    QString member; // the name of its C++ member and QML property
    Kind kind = Kind::Text;
    std::vector<ArgType> args;
};

// Names a key cannot take as a C++ member or QML property: C++ keywords and the names the
// generated classes (and QObject) use themselves. Such a key is reached as its name followed
// by an underscore (`delete` as `delete_()`, `L10n.delete_`).
const QSet<QString> &reservedNames()
{
    static const QSet<QString> names = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
        "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
        "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
        "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
        "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
        "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
        "emit", "signals", "slots", "foreach",
        "language", "setLanguage", "languageChanged", "msg", "t", "localeName",
        "parent", "children", "objectName", "destroyed", "deleteLater", "tr", "event", "thread", "property",
        "sender", "metaObject", "staticMetaObject", "connect", "disconnect"};
    return names;
}

struct Piece {
    bool isArg = false;
    QString literal;
    int arg = 0; // 1-based
};

struct Table {
    QString code;     // "de"
    QString suffix;   // "De"
    QJsonObject values;
};

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "catalogue_generator: %s\n", qPrintable(message));
    std::exit(1);
}

std::vector<Piece> splitPieces(const QString &text)
{
    static const QRegularExpression slot(QStringLiteral("\\{(\\d+)\\}"));
    std::vector<Piece> pieces;
    qsizetype at = 0;
    auto it = slot.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() > at)
            pieces.push_back({false, text.mid(at, m.capturedStart() - at), 0});
        pieces.push_back({true, {}, m.captured(1).toInt()});
        at = m.capturedEnd();
    }
    if (at < text.size())
        pieces.push_back({false, text.mid(at), 0});
    return pieces;
}

std::vector<int> slotsOf(const QString &text)
{
    std::vector<int> out;
    for (const auto &p : splitPieces(text))
        if (p.isArg)
            out.push_back(p.arg);
    return out;
}

QString cppLiteral(const QString &text)
{
    // UTF-8 stays as it is in the generated source; only C++ escapes are written.
    QByteArray bytes = "QStringLiteral(\"";
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': bytes += "\\\""; break;
        case '\\': bytes += "\\\\"; break;
        case '\n': bytes += "\\n"; break;
        case '\t': bytes += "\\t"; break;
        case '?': bytes += "\\?"; break; // no trigraphs
        default: bytes += c; break;
        }
    }
    bytes += "\")";
    return QString::fromUtf8(bytes);
}

QString paramType(ArgType t)
{
    switch (t) {
    case ArgType::Int: return QStringLiteral("int");
    case ArgType::Object: return QStringLiteral("const QVariant &");
    case ArgType::Text: break;
    }
    return QStringLiteral("const QString &");
}

QString argExpr(ArgType t, int index)
{
    const QString name = QStringLiteral("a%1").arg(index);
    switch (t) {
    case ArgType::Int: return QStringLiteral("QString::number(%1)").arg(name);
    case ArgType::Object: return name + QStringLiteral(".toString()");
    case ArgType::Text: break;
    }
    return name;
}

// Tables of languages written right to left. Their screens still lay out left to right, so
// each argument is a directional isolate (FSI ... PDI): a number, a size with its unit or a
// Latin title keeps its place beside the message's own words instead of being reordered.
bool writtenRightToLeft(const QString &code)
{
    static const QSet<QString> codes = {"ar", "fa", "he", "ur"};
    return codes.contains(code);
}

QString joinExpr(const QString &text, const std::vector<ArgType> &args, bool isolateArgs)
{
    QStringList parts;
    for (const auto &p : splitPieces(text)) {
        if (!p.isArg)
            parts << cppLiteral(p.literal);
        else if (isolateArgs)
            parts << QStringLiteral("QStringLiteral(\"\\u2068\") + %1 + QStringLiteral(\"\\u2069\")").arg(argExpr(args[p.arg - 1], p.arg));
        else
            parts << argExpr(args[p.arg - 1], p.arg);
    }
    if (parts.isEmpty())
        return QStringLiteral("QString()");
    return parts.join(QStringLiteral(" + "));
}

QString signature(const Key &key, const QString &qualifier = {})
{
    QStringList params;
    if (key.kind == Kind::Plural) {
        params << QStringLiteral("int a1");
    } else {
        for (size_t i = 0; i < key.args.size(); ++i)
            params << paramType(key.args[i]) + (key.args[i] == ArgType::Int ? QStringLiteral(" a") : QStringLiteral("a"))
                          + QString::number(qsizetype(i) + 1);
    }
    return QStringLiteral("QString %1%2(%3) const").arg(qualifier, key.member, params.join(QStringLiteral(", ")));
}

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        fail(QStringLiteral("%1: invalid JSON at offset %2: %3").arg(path).arg(error.offset).arg(error.errorString()));
    return doc.object();
}

void writeIfChanged(const QString &path, const QString &content)
{
    const QByteArray bytes = content.toUtf8();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return;
    existing.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // usage: catalogue_generator OUTPUT_DIR [--set key=value]... TABLE.json...
    if (args.size() < 2)
        fail(QStringLiteral("usage: catalogue_generator OUTPUT_DIR [--set key=value]... TABLE.json..."));
    const QString outDir = args.takeFirst();
    std::map<QString, QString> overrides;
    QStringList files;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QStringLiteral("--set")) {
            if (args.isEmpty())
                fail(QStringLiteral("--set needs key=value"));
            const QString kv = args.takeFirst();
            const auto eq = kv.indexOf(u'=');
            if (eq < 1)
                fail(QStringLiteral("--set needs key=value, got %1").arg(kv));
            overrides[kv.left(eq)] = kv.mid(eq + 1);
        } else {
            files << a;
        }
    }

    std::vector<Table> tables;
    static const QRegularExpression fileName(QStringLiteral("^app_([a-z]{2,3})\\.json$"));
    for (const auto &file : files) {
        const auto m = fileName.match(QFileInfo(file).fileName());
        if (!m.hasMatch())
            fail(QStringLiteral("%1: table files are named app_<code>.json").arg(file));
        Table t;
        t.code = m.captured(1);
        t.suffix = t.code.left(1).toUpper() + t.code.mid(1);
        t.values = readJson(file);
        if (t.values.value(QStringLiteral("@@locale")).toString() != t.code)
            fail(QStringLiteral("%1: \"@@locale\" must be \"%2\"").arg(file, t.code));
        tables.push_back(std::move(t));
    }
    std::sort(tables.begin(), tables.end(), [](const Table &a, const Table &b) { return a.code < b.code; });
    const auto en = std::find_if(tables.begin(), tables.end(), [](const Table &t) { return t.code == u"en"; });
    if (en == tables.end())
        fail(QStringLiteral("the English table app_en.json is the reference and must be given"));

    // Keys, their kinds and argument types come from the English table.
    std::vector<Key> keys;
    static const QRegularExpression identifier(QStringLiteral("^[a-z][A-Za-z0-9]*$"));
    for (auto it = en->values.begin(); it != en->values.end(); ++it) {
        if (it.key().startsWith(u'@'))
            continue;
        if (!identifier.match(it.key()).hasMatch())
            fail(QStringLiteral("app_en.json: key \"%1\" is not a lowerCamelCase identifier").arg(it.key()));
        Key key;
        key.name = it.key();
        key.member = reservedNames().contains(key.name) ? key.name + u'_' : key.name;
        const QJsonObject meta = en->values.value(u'@' + key.name).toObject();
        if (it.value().isObject()) {
            key.kind = Kind::Plural;
        } else if (!it.value().isString()) {
            fail(QStringLiteral("app_en.json: \"%1\" must be a text or an object of plural forms").arg(key.name));
        } else {
            const auto found = slotsOf(it.value().toString());
            const int count = found.empty() ? 0 : *std::max_element(found.begin(), found.end());
            const QJsonArray types = meta.value(QStringLiteral("args")).toArray();
            if (!types.isEmpty() && types.size() != count)
                fail(QStringLiteral("app_en.json: \"%1\" lists %2 argument types for %3 slots").arg(key.name).arg(types.size()).arg(count));
            for (int i = 0; i < count; ++i) {
                const QString t = types.isEmpty() ? QStringLiteral("text") : types.at(i).toString();
                if (t == u"int") key.args.push_back(ArgType::Int);
                else if (t == u"object") key.args.push_back(ArgType::Object);
                else if (t == u"text") key.args.push_back(ArgType::Text);
                else fail(QStringLiteral("app_en.json: \"%1\": unknown argument type \"%2\"").arg(key.name, t));
            }
            key.kind = count ? Kind::Method : Kind::Text;
        }
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.name < b.name; });

    // Every table: every key, nothing else, the same slots, well-formed plural forms.
    QStringList problems;
    for (auto &t : tables) {
        std::set<QString> known;
        for (const auto &key : keys) {
            known.insert(key.name);
            if (overrides.count(key.name))
                t.values[key.name] = overrides[key.name];
            const QJsonValue v = t.values.value(key.name);
            const QString where = QStringLiteral("app_%1.json: \"%2\"").arg(t.code, key.name);
            if (v.isUndefined()) {
                problems << where + QStringLiteral(" is missing");
                continue;
            }
            if (key.kind == Kind::Plural) {
                if (!v.isObject()) {
                    problems << where + QStringLiteral(" must be an object of plural forms");
                    continue;
                }
                const QJsonObject forms = v.toObject();
                if (!forms.value(QStringLiteral("other")).isString())
                    problems << where + QStringLiteral(" has no \"other\" form");
                for (auto f = forms.begin(); f != forms.end(); ++f) {
                    if (!kPluralForms.contains(f.key()) || !f.value().isString()) {
                        problems << where + QStringLiteral(" has an unknown form \"%1\"").arg(f.key());
                        continue;
                    }
                    const auto s = slotsOf(f.value().toString());
                    if (s.size() > 1 || (s.size() == 1 && s[0] != 1))
                        problems << where + QStringLiteral(" form \"%1\" may hold {1} at most once").arg(f.key());
                }
                continue;
            }
            if (!v.isString()) {
                problems << where + QStringLiteral(" must be a text");
                continue;
            }
            auto s = slotsOf(v.toString());
            std::sort(s.begin(), s.end());
            std::vector<int> expected;
            for (size_t i = 0; i < key.args.size(); ++i)
                expected.push_back(int(i) + 1);
            if (s != expected)
                problems << where + QStringLiteral(" must hold each of its %1 argument slots exactly once").arg(key.args.size());
        }
        for (auto it = t.values.begin(); it != t.values.end(); ++it)
            if (!it.key().startsWith(u'@') && !known.count(it.key()))
                problems << QStringLiteral("app_%1.json: \"%2\" is not a key of the English table").arg(t.code, it.key());
    }
    if (!problems.isEmpty())
        fail(QStringLiteral("%1 problem(s) in the language tables:\n  ").arg(problems.size()) + problems.join(QStringLiteral("\n  ")));

    // ---- app_localizations.h
    QString h;
    QTextStream hs(&h);
    hs << "// Generated from app/l10n/tables by catalogue_generator. Do not edit.\n"
          "#pragma once\n\n"
          "#include <QLocale>\n#include <QString>\n#include <QStringList>\n#include <QVariant>\n\n"
          "#include <memory>\n#include <stdexcept>\n\n"
          "namespace velmora {\n\n"
          "// The message catalogue: one member per key, one subclass per interface language.\n"
          "class AppLocalizations\n{\npublic:\n"
          "    explicit AppLocalizations(QString localeName) : m_localeName(std::move(localeName)) {}\n"
          "    virtual ~AppLocalizations() = default;\n"
          "    AppLocalizations(const AppLocalizations &) = delete;\n"
          "    AppLocalizations &operator=(const AppLocalizations &) = delete;\n\n"
          "    // Canonical language code of this table (\"ar\" ... \"zh\").\n"
          "    const QString &localeName() const { return m_localeName; }\n\n";
    for (const auto &key : keys)
        hs << "    virtual " << signature(key) << " = 0;\n";
    hs << "\nprivate:\n    QString m_localeName;\n};\n\n";
    for (const auto &t : tables) {
        hs << "class AppLocalizations" << t.suffix << " final : public AppLocalizations\n{\npublic:\n"
           << "    AppLocalizations" << t.suffix << "() : AppLocalizations(QStringLiteral(\"" << t.code << "\")) {}\n";
        for (const auto &key : keys)
            hs << "    " << signature(key) << " override;\n";
        hs << "};\n\n";
    }
    hs << "// Raised for a locale whose language has no table; the message names the locale.\n"
          "class UnsupportedLocaleError : public std::invalid_argument\n{\npublic:\n"
          "    explicit UnsupportedLocaleError(const QString &locale);\n"
          "    const QString &locale() const { return m_locale; }\n\n"
          "private:\n    QString m_locale;\n};\n\n"
          "// The language codes that have a table, in lookup order.\n"
          "const QStringList &supportedLanguageCodes();\n\n"
          "// The language code of a locale name (\"pt_BR\", \"zh-Hans-CN\", \"in\"), lower-cased and with\n"
          "// deprecated codes mapped to current ones; country and script are dropped.\n"
          "QString catalogueLanguageCode(const QString &localeName);\n\n"
          "// A new table for the locale's language; throws UnsupportedLocaleError for any other.\n"
          "std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &localeName);\n"
          "std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale);\n\n"
          "// The catalogue's localisation delegate: synchronous loading, never reloads.\n"
          "struct AppLocalizationsDelegate\n{\n"
          "    static bool isSupported(const QString &localeName);\n"
          "    static bool isSupported(const QLocale &locale) { return isSupported(locale.name()); }\n"
          "    static std::unique_ptr<AppLocalizations> load(const QString &localeName) { return lookupAppLocalizations(localeName); }\n"
          "    static bool shouldReload() { return false; }\n"
          "};\n\n"
          "} // namespace velmora\n";

    // ---- app_localizations.cpp
    QString c;
    QTextStream cs(&c);
    cs << "// Generated from app/l10n/tables by catalogue_generator. Do not edit.\n"
          "#include \"l10n/app_localizations.h\"\n#include \"l10n/plural.h\"\n\n"
          "namespace velmora {\n\n";
    for (const auto &t : tables) {
        for (const auto &key : keys) {
            const QJsonValue v = t.values.value(key.name);
            cs << signature(key, QStringLiteral("AppLocalizations") + t.suffix + QStringLiteral("::")) << "\n{\n";
            if (key.kind == Kind::Plural) {
                const QJsonObject forms = v.toObject();
                cs << "    PluralForms forms;\n";
                for (const auto &f : kPluralForms)
                    if (forms.contains(f))
                        cs << "    forms." << f << " = " << joinExpr(forms.value(f).toString(), {ArgType::Int}, writtenRightToLeft(t.code)) << ";\n";
                cs << "    return selectPluralForm(a1, localeName(), forms);\n";
            } else {
                cs << "    return " << joinExpr(v.toString(), key.args, writtenRightToLeft(t.code)) << ";\n";
            }
            cs << "}\n\n";
        }
    }
    cs << "UnsupportedLocaleError::UnsupportedLocaleError(const QString &locale)\n"
          "    : std::invalid_argument(QStringLiteral(\"AppLocalizations.delegate failed to load unsupported locale \\\"%1\\\". \"\n"
          "                                           \"This is likely an issue with the localizations generation tool.\")\n"
          "                                .arg(locale).toStdString())\n"
          "    , m_locale(locale)\n{\n}\n\n"
          "const QStringList &supportedLanguageCodes()\n{\n    static const QStringList codes = {";
    {
        QStringList quoted;
        for (const auto &t : tables)
            quoted << QStringLiteral("QStringLiteral(\"%1\")").arg(t.code);
        cs << quoted.join(QStringLiteral(", "));
    }
    cs << "};\n    return codes;\n}\n\n"
          "QString catalogueLanguageCode(const QString &localeName)\n{\n"
          "    QString code = localeName.section(u'_', 0, 0).section(u'-', 0, 0).section(u'.', 0, 0).toLower();\n"
          "    if (code == u\"in\")\n        code = QStringLiteral(\"id\");\n"
          "    return code;\n}\n\n"
          "std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &localeName)\n{\n"
          "    const QString code = catalogueLanguageCode(localeName);\n";
    for (const auto &t : tables)
        cs << "    if (code == u\"" << t.code << "\")\n        return std::make_unique<AppLocalizations" << t.suffix << ">();\n";
    cs << "    throw UnsupportedLocaleError(localeName);\n}\n\n"
          "std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale)\n{\n"
          "    return lookupAppLocalizations(locale.name());\n}\n\n"
          "bool AppLocalizationsDelegate::isSupported(const QString &localeName)\n{\n"
          "    return supportedLanguageCodes().contains(catalogueLanguageCode(localeName));\n}\n\n"
          "} // namespace velmora\n";

    // ---- l10n.h: the QML-facing object
    QString qh;
    QTextStream qs(&qh);
    qs << "// Generated from app/l10n/tables by catalogue_generator. Do not edit.\n"
          "#pragma once\n\n#include <QObject>\n#include <QString>\n#include <QVariant>\n#include <qqmlregistration.h>\n\n"
          "#include \"l10n/app_localizations.h\"\n\n"
          "namespace velmora {\n\n"
          "// The catalogue's messages with arguments, reached from QML only as `L10n.msg`: a binding that\n"
          "// calls one reads that property first, so it depends on the language like any text does.\n"
          "class L10nMessages : public QObject\n{\n    Q_OBJECT\n    QML_ANONYMOUS\n"
          "public:\n    using QObject::QObject;\n\n";
    for (const auto &key : keys)
        if (key.kind != Kind::Text)
            qs << "    Q_INVOKABLE " << signature(key) << ";\n";
    qs << "\nprivate:\n    const AppLocalizations &t() const;\n};\n\n"
          "// The catalogue for QML, following the process-wide interface language (CurrentCatalogue).\n"
          "// Texts are properties (`L10n.search`); messages with arguments are `L10n.msg.episodes(n)`.\n"
          "// Both rebind when the language changes.\n"
          "class L10n : public QObject\n{\n    Q_OBJECT\n    QML_ELEMENT\n    QML_SINGLETON\n"
          "    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)\n"
          "    Q_PROPERTY(velmora::L10nMessages *msg READ msg NOTIFY languageChanged)\n";
    for (const auto &key : keys)
        if (key.kind == Kind::Text)
            qs << "    Q_PROPERTY(QString " << key.member << " READ " << key.member << " NOTIFY languageChanged)\n";
    qs << "public:\n    explicit L10n(QObject *parent = nullptr);\n\n"
          "    QString language() const;\n    void setLanguage(const QString &code);\n"
          "    L10nMessages *msg() { return &m_messages; }\n\n";
    for (const auto &key : keys)
        if (key.kind == Kind::Text)
            qs << "    " << signature(key) << ";\n";
    qs << "\nQ_SIGNALS:\n    void languageChanged();\n\nprivate:\n    const AppLocalizations &t() const;\n"
          "    L10nMessages m_messages;\n};\n\n} // namespace velmora\n";

    QString qc;
    QTextStream qcs(&qc);
    qcs << "// Generated from app/l10n/tables by catalogue_generator. Do not edit.\n"
           "#include \"l10n/l10n.h\"\n#include \"l10n/current_catalogue.h\"\n\n"
           "namespace velmora {\n\n"
           "L10n::L10n(QObject *parent) : QObject(parent)\n{\n"
           "    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &L10n::languageChanged);\n}\n\n"
           "QString L10n::language() const { return CurrentCatalogue::instance().language(); }\n"
           "void L10n::setLanguage(const QString &code) { CurrentCatalogue::instance().setLanguage(code); }\n"
           "const AppLocalizations &L10n::t() const { return CurrentCatalogue::instance().messages(); }\n"
           "const AppLocalizations &L10nMessages::t() const { return CurrentCatalogue::instance().messages(); }\n\n";
    for (const auto &key : keys) {
        QStringList callArgs;
        const size_t n = key.kind == Kind::Plural ? 1 : key.args.size();
        for (size_t i = 0; i < n; ++i)
            callArgs << QStringLiteral("a%1").arg(i + 1);
        const QString owner = key.kind == Kind::Text ? QStringLiteral("L10n::") : QStringLiteral("L10nMessages::");
        qcs << signature(key, owner) << " { return t()." << key.member << "(" << callArgs.join(QStringLiteral(", ")) << "); }\n";
    }
    qcs << "\n} // namespace velmora\n";

    QDir().mkpath(outDir + QStringLiteral("/l10n"));
    writeIfChanged(outDir + QStringLiteral("/l10n/app_localizations.h"), h);
    writeIfChanged(outDir + QStringLiteral("/l10n/app_localizations.cpp"), c);
    writeIfChanged(outDir + QStringLiteral("/l10n/l10n.h"), qh);
    writeIfChanged(outDir + QStringLiteral("/l10n/l10n.cpp"), qc);
    return 0;
}

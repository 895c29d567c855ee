#pragma once

// The TV-session check: asks libcouchmode_plugin's is_tv on every call. The library is
// opened by its bare file name once; a failed load is not remembered, the next check retries.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace velmora {

// Raised when the plug-in or its symbol cannot be had.
class IsTvLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IsTv {
public:
    virtual ~IsTv() = default;
    virtual bool isTv() = 0;

    // The process-wide check, created on first use.
    static IsTv &instance();
};

// The binding to the native function; resolves is_tv once and keeps the callable.
class CouchModeNativePlugin {
public:
    using SymbolLookup = std::function<void *(const char *)>;
    explicit CouchModeNativePlugin(SymbolLookup lookup) : m_lookup(std::move(lookup)) {}
    bool is_tv();

private:
    using IsTvFunction = unsigned char (*)(); // a one-byte boolean
    SymbolLookup m_lookup;
    IsTvFunction m_isTv = nullptr;
};

class IsTvNative : public IsTv {
public:
    // Opens a library by file name; returns the handle or throws with the loader's text.
    using LibraryOpener = std::function<void *(const QString &)>;

    explicit IsTvNative(QString libraryFileName, LibraryOpener opener = defaultOpener());
    bool isTv() override;

    static LibraryOpener defaultOpener();

private:
    CouchModeNativePlugin &bindings();
    QString m_libraryFileName;
    LibraryOpener m_opener;
    std::unique_ptr<CouchModeNativePlugin> m_bindings;
};

std::unique_ptr<IsTv> getIsTvInstance();

// The facade screens read; QML asks CouchMode.isTv().
class CouchMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE bool isTv() const { return IsTv::instance().isTv(); }
};

} // namespace velmora

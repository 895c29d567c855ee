#include "couchmode/is_tv.h"

#include <dlfcn.h>

namespace velmora {

namespace {

constexpr char kLoadErrorPrefix[] = "Unable to resolve the native is_tv symbol: ";
constexpr char kSymbol[] = "is_tv";

std::string loaderError()
{
    const char *text = dlerror();
    return text ? text : "unknown dynamic loader error";
}

} // namespace

IsTv &IsTv::instance()
{
    static std::unique_ptr<IsTv> instance = getIsTvInstance();
    return *instance;
}

std::unique_ptr<IsTv> getIsTvInstance()
{
    return std::make_unique<IsTvNative>(QStringLiteral("libcouchmode_plugin.so"));
}

bool CouchModeNativePlugin::is_tv()
{
    if (!m_isTv) {
        void *address = m_lookup(kSymbol);
        if (!address)
            throw IsTvLoadError(kLoadErrorPrefix + loaderError());
        m_isTv = reinterpret_cast<IsTvFunction>(address);
    }
    // Only the low byte of the native answer counts.
    const unsigned char answer = m_isTv();
    return (answer & 0xFF) != 0;
}

IsTvNative::IsTvNative(QString libraryFileName, LibraryOpener opener)
    : m_libraryFileName(std::move(libraryFileName)), m_opener(std::move(opener))
{
}

IsTvNative::LibraryOpener IsTvNative::defaultOpener()
{
    return [](const QString &fileName) -> void * {
        void *handle = dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw IsTvLoadError(loaderError());
        return handle;
    };
}

CouchModeNativePlugin &IsTvNative::bindings()
{
    if (m_bindings)
        return *m_bindings;
    void *handle = nullptr;
    try {
        handle = m_opener(m_libraryFileName);
    } catch (const std::exception &error) {
        throw IsTvLoadError(kLoadErrorPrefix + std::string(error.what()));
    }
    dlerror();
    if (!dlsym(handle, kSymbol))
        throw IsTvLoadError(kLoadErrorPrefix + loaderError());
    m_bindings = std::make_unique<CouchModeNativePlugin>([handle](const char *name) {
        dlerror();
        return dlsym(handle, name);
    });
    return *m_bindings;
}

bool IsTvNative::isTv()
{
    return bindings().is_tv();
}

} // namespace velmora

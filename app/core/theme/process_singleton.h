#pragma once

// The application's QML singletons are process-wide C++ objects: C++ reaches them through
// instance(), and every QML engine gets the same object without taking ownership of it.

#include <QQmlEngine>

namespace velmora {

template <typename T>
T *cppOwnedSingleton(T &object)
{
    QQmlEngine::setObjectOwnership(&object, QQmlEngine::CppOwnership);
    return &object;
}

} // namespace velmora

// In the class body: instance() (made on first use, never destroyed) and QML's create().
#define VELMORA_PROCESS_SINGLETON(Type)                                                         \
public:                                                                                          \
    static Type &instance()                                                                      \
    {                                                                                            \
        static Type *object = new Type;                                                          \
        return *object;                                                                          \
    }                                                                                            \
    static Type *create(QQmlEngine *, QJSEngine *) { return ::velmora::cppOwnedSingleton(instance()); }

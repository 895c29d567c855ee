#pragma once

// The process-wide registry `sl`: lazy singletons kept until reset(), factories that hand a
// new object to whoever asks. Recipes look up their own dependencies, so a dependency is
// made at the moment its first user is made.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace velmora {

class BlocBase;

class ServiceLocator {
public:
    template <typename T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> recipe)
    {
        Entry entry;
        entry.singleton = true;
        entry.recipe = [recipe = std::move(recipe)]() -> std::shared_ptr<void> { return recipe(); };
        m_entries[std::type_index(typeid(T))] = std::move(entry);
    }

    template <typename T>
    void registerFactory(std::function<std::shared_ptr<T>()> recipe)
    {
        Entry entry;
        entry.recipe = [recipe = std::move(recipe)]() -> std::shared_ptr<void> { return recipe(); };
        m_entries[std::type_index(typeid(T))] = std::move(entry);
    }

    // A lazy singleton is made once and shared; a factory makes a new object per call.
    template <typename T>
    std::shared_ptr<T> get()
    {
        auto found = m_entries.find(std::type_index(typeid(T)));
        if (found == m_entries.end())
            throw std::logic_error(std::string("type not registered in sl: ") + typeid(T).name());
        Entry &entry = found->second;
        if (!entry.singleton)
            return std::static_pointer_cast<T>(entry.recipe());
        if (!entry.instance) {
            entry.instance = entry.recipe();
            m_creationOrder.push_back(entry.instance);
        }
        return std::static_pointer_cast<T>(entry.instance);
    }

    template <typename T>
    bool isRegistered() const { return m_entries.count(std::type_index(typeid(T))) > 0; }

    // Drops every registration and singleton, newest first (tests and process exit).
    void reset();

private:
    struct Entry {
        bool singleton = false;
        std::function<std::shared_ptr<void>()> recipe;
        std::shared_ptr<void> instance;
    };
    std::unordered_map<std::type_index, Entry> m_entries;
    std::vector<std::shared_ptr<void>> m_creationOrder;
};

// Made by the recipes: owners of a factory-made bloc close it instead of deleting it.
template <typename T, typename... Args>
std::shared_ptr<T> makeBloc(Args &&...args)
{
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [](T *bloc) { bloc->close(); });
}

ServiceLocator &serviceLocator();
inline ServiceLocator &sl = serviceLocator();

} // namespace velmora

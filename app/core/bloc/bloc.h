#pragma once

// State machines: a Bloc maps typed events to states through coroutine handlers;
// a Cubit changes its state through plain methods. Both tell QML through stateChanged.
//
// Lifetime: a bloc is never deleted while one of its handlers is suspended. close()
// marks it closed (later emits are ignored) and the object deletes itself once the
// last running handler has finished, so a handler may touch `this` after every co_await.

#include <QObject>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace velmora {

class BlocBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)
public:
    explicit BlocBase(QObject *parent = nullptr);
    ~BlocBase() override;

    bool isClosed() const { return m_closed; }
    // Ends the bloc: no state is emitted afterwards; deletes itself when idle.
    Q_INVOKABLE void close();
    int runningHandlers() const { return m_running; }
    // The context of the requests this bloc's handlers make (RequestOptions::withContext): it
    // goes at close(), so closing the page that owns the bloc aborts them and the handlers
    // end at once. Null once closed.
    QObject *requestContext() const { return m_requestContext; }

Q_SIGNALS:
    void stateChanged();
    void closedChanged();

protected:
    // Runs after each new state, before stateChanged reaches anyone: QML bindings hear a signal
    // before C++ connections do, so list models the screens read are brought up to date here.
    virtual void stateApplied() {}
    // Keeps a started coroutine's bloc alive until it completes.
    QCoro::Task<> track(QCoro::Task<> task);
    bool m_closed = false;

private:
    void deleteWhenIdle();
    int m_running = 0;
    QObject *m_requestContext;
};

// Deleter for owners of a bloc: closing instead of deleting keeps running handlers safe.
struct BlocCloser {
    void operator()(BlocBase *bloc) const { if (bloc) bloc->close(); }
};
template <typename T>
using BlocPtr = std::unique_ptr<T, BlocCloser>;

template <typename State>
class Cubit : public BlocBase {
public:
    explicit Cubit(State initial, QObject *parent = nullptr) : BlocBase(parent), m_state(std::move(initial)) {}

    const State &state() const { return m_state; }
    template <typename S>
    const S *stateAs() const { return std::get_if<S>(&m_state); }
    template <typename S>
    bool stateIs() const { return std::holds_alternative<S>(m_state); }

protected:
    void emit(State next)
    {
        if (m_closed)
            return;
        m_state = std::move(next);
        stateApplied();
        Q_EMIT stateChanged();
    }

private:
    State m_state;
};

template <typename Event, typename State>
class Bloc : public Cubit<State> {
public:
    // What a handler emits through; silent once the bloc is closed.
    class Emitter {
    public:
        explicit Emitter(Bloc *bloc) : m_bloc(bloc) {}
        void operator()(State next) const { m_bloc->Cubit<State>::emit(std::move(next)); }
        bool isDone() const { return m_bloc->isClosed(); }
    private:
        Bloc *m_bloc;
    };

    explicit Bloc(State initial, QObject *parent = nullptr) : Cubit<State>(std::move(initial), parent)
    {
        m_handlers.resize(std::variant_size_v<Event>);
    }

    // Runs the handler registered for the event's alternative; ignored once closed.
    void add(Event event)
    {
        if (this->m_closed)
            return;
        auto &handler = m_handlers[event.index()];
        if (handler)
            this->track(handler(std::move(event)));
    }

protected:
    template <typename E, typename Owner>
    void on(QCoro::Task<> (Owner::*handler)(E, Emitter &))
    {
        constexpr auto index = indexOf<E>();
        auto *owner = static_cast<Owner *>(this);
        m_handlers[index] = [owner, handler](Event event) -> QCoro::Task<> {
            // The event and emitter live in this frame for the whole handler.
            Emitter emitter(owner);
            E typed = std::get<E>(std::move(event));
            co_await (owner->*handler)(std::move(typed), emitter);
        };
    }

private:
    template <typename E, std::size_t I = 0>
    static constexpr std::size_t indexOf()
    {
        static_assert(I < std::variant_size_v<Event>, "event type is not an alternative of the bloc's events");
        if constexpr (std::is_same_v<E, std::variant_alternative_t<I, Event>>)
            return I;
        else
            return indexOf<E, I + 1>();
    }

    std::vector<std::function<QCoro::Task<>(Event)>> m_handlers;
};

} // namespace velmora

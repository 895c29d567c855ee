// What a state machine brings up to date for a new state is ready before QML hears of it:
// QML handlers of a signal run before every C++ connection to it.
#include "core/bloc/bloc.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

namespace {

class CountingCubit : public velmora::Cubit<int> {
    Q_OBJECT
    Q_PROPERTY(int synced READ synced NOTIFY stateChanged)
public:
    CountingCubit() : Cubit(0) {}
    void increment() { emit(state() + 1); }
    int synced() const { return m_synced; }

protected:
    void stateApplied() override { m_synced = state(); }

private:
    int m_synced = 0;
};

TEST(BlocStateApplied, QmlHandlersReadWhatTheNewStateBroughtUpToDate)
{
    QQmlEngine engine;
    auto cubit = std::make_unique<CountingCubit>();
    engine.rootContext()->setContextProperty(QStringLiteral("cubit"), cubit.get());
    QQmlComponent component(&engine);
    component.setData("import QtQml\n"
                      "QtObject {\n"
                      "    property int seen: -1\n"
                      "    property Connections watcher: Connections {\n"
                      "        target: cubit\n"
                      "        function onStateChanged() { seen = cubit.synced }\n"
                      "    }\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();

    for (int expected = 1; expected <= 3; ++expected) {
        cubit->increment();
        EXPECT_EQ(root->property("seen").toInt(), expected);
    }
}

} // namespace

#include "state_applied_test.moc"

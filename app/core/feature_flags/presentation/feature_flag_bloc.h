#pragma once

// The app-wide switches: read once per start, the stored list first, then the fresh one. The
// root's bloc publishes what it has loaded to AppFeatureFlags, which isFeatureEnabled reads.

#include "core/bloc/bloc.h"
#include "core/feature_flags/data/feature_flag_repository.h"
#include "core/feature_flags/data/feature_flags.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <variant>

namespace velmora {

struct FetchFeatureFlagsEvent {};
using FeatureFlagEvent = std::variant<FetchFeatureFlagsEvent>;

struct FeatureFlagInitial {};
struct FeatureFlagLoading {};
struct FeatureFlagLoaded {
    QHash<QString, bool> flags;
};
using FeatureFlagState = std::variant<FeatureFlagInitial, FeatureFlagLoading, FeatureFlagLoaded>;

class FeatureFlagBloc : public Bloc<FeatureFlagEvent, FeatureFlagState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application roots")
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
public:
    explicit FeatureFlagBloc(std::shared_ptr<FeatureFlagRepository> repository, QObject *parent = nullptr);
    ~FeatureFlagBloc() override;

    bool loaded() const { return stateIs<FeatureFlagLoaded>(); }
    Q_INVOKABLE void fetchFeatureFlags() { add(FetchFeatureFlagsEvent{}); }
    // The stored value of the key when loaded and present, else defaultValue.
    Q_INVOKABLE bool isFeatureEnabled(const QString &key, bool defaultValue = false) const;

    // The one the root made, whose switches isFeatureEnabled reads; null before that (and
    // after it is gone).
    static FeatureFlagBloc *appWide();
    static void setAppWide(FeatureFlagBloc *bloc);

    // In list order; a key met twice takes its last value.
    static QHash<QString, bool> toMap(const QList<FeatureFlagModel> &flags);

private:
    QCoro::Task<> onFetch(FetchFeatureFlagsEvent event, Emitter &emit);
    void publishIfAppWide() const;
    void stateApplied() override { publishIfAppWide(); }
    std::shared_ptr<FeatureFlagRepository> m_repository;
};

} // namespace velmora

#pragma once

// The storage sheet's view of the downloads, over the downloads state machine: deleting goes
// through it one record at a time, which removes each record with its files.

#include "core/services/offline_titles.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"

#include <QPointer>

namespace velmora {

class DownloadsOfflineTitles : public OfflineTitles {
    Q_OBJECT
public:
    explicit DownloadsOfflineTitles(DownloadsBloc *bloc, QObject *parent = nullptr);

    int count() const override;
    QCoro::Task<bool> deleteAll(std::chrono::milliseconds wait) override;
    void reload() override;

private:
    QPointer<DownloadsBloc> m_bloc;
};

} // namespace velmora

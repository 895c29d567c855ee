#include "program/keyring_wait.h"

#include "core/storage/secret_store.h"
#include "core/storage/secure_box_service.h"
#include "l10n/app_localizations.h"
#include "program/app_providers.h"
#include "program/startup.h"
#include "program/velmora_application.h"

#include <QCoroSignal>
#include <QQuickWindow>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <cstdio>
#include <optional>

namespace velmora {

namespace {

// A key that comes at once (an unlocked keyring, or a new key stored in one) never shows the
// notice, so the first frame stays as it was; a prompt or a slow service shows it.
constexpr std::chrono::milliseconds noticeDelay(1000);

// The stored interface language lies inside the boxes: until they open, the system's.
std::unique_ptr<AppLocalizations> noticeMessages() { return lookupAppLocalizations(AppProviders::tvLanguage()); }

QVariantMap failureView(const SecretStoreError &error, const AppLocalizations &m)
{
    return {{QStringLiteral("text"),
             error.kind() == SecretStoreError::Kind::Unavailable ? m.keyringMissing() : m.keyringRefused()},
            {QStringLiteral("close"), m.closeLabel()}};
}

} // namespace

QString keyringFailureLine(const SecretStoreError &error)
{
    if (error.kind() == SecretStoreError::Kind::Unavailable)
        return QStringLiteral("No system keyring answers: Velmora keeps its box key in a Secret Service on the session "
                              "bus (such as the desktop's keyring) and none runs there (%1)")
            .arg(error.message());
    return QStringLiteral("The system keyring did not give Velmora its box key (%1)").arg(error.message());
}

QCoro::Task<> awaitBoxKeyShowingTheWait(QPointer<QQuickWindow> window)
{
    const std::unique_ptr<AppLocalizations> messages = noticeMessages();
    QTimer notice;
    notice.setSingleShot(true);
    QObject::connect(&notice, &QTimer::timeout, [&] {
        showApplicationIcon();
        if (window)
            window->setProperty("keyringNotice", QVariantMap{{QStringLiteral("text"), messages->keyringWaiting()},
                                                             {QStringLiteral("hint"), messages->keyringWaitingHint()}});
    });
    notice.start(noticeDelay);
    std::optional<SecretStoreError> failure;
    try {
        co_await SecureBoxService::awaitKey();
    } catch (const SecretStoreError &error) {
        failure = error;
    }
    notice.stop();
    if (window)
        window->setProperty("keyringNotice", QVariant());
    if (!failure)
        co_return;

    const QString line = keyringFailureLine(*failure);
    std::fprintf(stderr, "velmora: %s\n", qPrintable(line));
    std::fflush(stderr);
    if (window && window->isVisible()) {
        showApplicationIcon();
        window->setProperty("keyringFailure", failureView(*failure, *messages));
        while (window && window->isVisible())
            co_await qCoro(window.data(), &QWindow::visibleChanged);
    }
    throw StartupError::reported(line.toStdString());
}

} // namespace velmora

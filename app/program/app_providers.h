#pragma once

// The app-wide state machines a root provides to every screen, in the root's order. Each
// is taken from `sl` when first read (or when the root is built, for the eager ones), gets
// its first event at creation and is closed with the root.

#include "core/bloc/bloc.h"

#include <QLocale>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class AppProviders : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY tvChanged)
    Q_PROPERTY(QStringList types READ types NOTIFY tvChanged)
    Q_PROPERTY(QStringList created READ created NOTIFY createdChanged)
public:
    struct Row {
        QString type;
        bool lazy = true;
        // Looks the type up in sl and adds its first event.
        std::function<std::shared_ptr<BlocBase>()> create;
    };

    explicit AppProviders(QObject *parent = nullptr);
    ~AppProviders() override;

    bool tv() const { return m_tv; }
    void setTv(bool tv);
    QStringList types() const;
    QStringList created() const;

    // The provided state machine of that type, made at its first read; null when this root
    // does not provide it (SettingsBloc and DownloadsBloc on TV).
    Q_INVOKABLE QObject *read(const QString &type);

    // The providers of the root made last (null once it is gone): what code outside the
    // component tree, such as the router's page builders, reads of the root.
    static AppProviders *current();

    void classBegin() override {}
    void componentComplete() override;

    static std::vector<Row> tvRows();
    static std::vector<Row> desktopRows();

    // The supported languages of each root, in the roots' orders.
    static const QStringList &tvLanguages();
    static const QStringList &desktopLanguages();
    // The TV root follows the platform's language among the supported ones, else English.
    static QString tvLanguage(const QLocale &system = QLocale::system());

Q_SIGNALS:
    void tvChanged();
    void createdChanged();

private:
    struct Slot {
        Row row;
        std::shared_ptr<BlocBase> object;
    };
    std::vector<Slot> m_slots;
    bool m_tv = false;
};

} // namespace velmora

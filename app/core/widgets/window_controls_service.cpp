#include "core/widgets/window_controls_service.h"

#include "core/theme/process_singleton.h"
#include "core/widgets/gsettings.h"


namespace velmora {

namespace {
const QString schema = QStringLiteral("org.gnome.desktop.wm.preferences");
const QString key = QStringLiteral("button-layout");
} // namespace

WindowControlsService &WindowControlsService::instance()
{
    static WindowControlsService *service = new WindowControlsService;
    return *service;
}

WindowControlsService *WindowControlsService::create(QQmlEngine *, QJSEngine *)
{
    instance().prefetch();
    return cppOwnedSingleton(instance());
}

bool WindowControlsService::parseShowMinMax(const QString &gsettingsOutput)
{
    const QString text = gsettingsOutput.toLower();
    return text.contains(QLatin1String("minimize")) || text.contains(QLatin1String("maximize"));
}

QStringList WindowControlsService::buttonsFor(bool showMinMax)
{
    if (showMinMax)
        return {QStringLiteral("minimize"), QStringLiteral("maximize"), QStringLiteral("close")};
    return {QStringLiteral("close")};
}

bool WindowControlsService::showMinMax()
{
    WindowControlsService &service = instance();
    if (!service.m_showMinMax)
        service.settle(service.m_reader ? service.m_reader() : gsettings::get(schema, key, timeoutMs));
    return *service.m_showMinMax;
}

void WindowControlsService::prefetch()
{
    if (m_showMinMax || m_asking)
        return;
    if (m_reader) {
        settle(m_reader());
        return;
    }
    m_asking = true;
    const int generation = m_generation;
    gsettings::getAsync(this, schema, key, timeoutMs, [this, generation](std::optional<QString> output) {
        if (generation != m_generation)
            return; // a newer reader took over
        m_asking = false;
        if (!m_showMinMax)
            settle(output);
    });
}

void WindowControlsService::setLayoutReader(LayoutReader reader)
{
    m_reader = std::move(reader);
    ++m_generation;
    m_asking = false;
    m_showMinMax.reset();
    Q_EMIT layoutChanged();
}

void WindowControlsService::settle(const std::optional<QString> &output)
{
    m_showMinMax = output ? parseShowMinMax(*output) : false;
    Q_EMIT layoutChanged();
}

} // namespace velmora

#include "core/widgets/motion.h"

#include "core/theme/process_singleton.h"
#include "core/widgets/gsettings.h"


namespace velmora {

Motion &Motion::instance()
{
    static Motion *motion = new Motion;
    return *motion;
}

Motion *Motion::create(QQmlEngine *, QJSEngine *)
{
    instance().readPlatformSetting();
    return cppOwnedSingleton(instance());
}

void Motion::setDisableAnimations(bool value)
{
    m_overridden = true;
    if (m_disable == value)
        return;
    m_disable = value;
    Q_EMIT disableAnimationsChanged();
}

void Motion::readPlatformSetting()
{
    if (m_read)
        return;
    m_read = true;
    gsettings::getAsync(this, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), 1500,
                        [this](std::optional<QString> output) {
                            if (m_overridden || !output)
                                return;
                            const bool disable = output->trimmed() == QLatin1String("false");
                            if (disable != m_disable) {
                                m_disable = disable;
                                Q_EMIT disableAnimationsChanged();
                            }
                        });
}

} // namespace velmora

#include "core/widgets/spring_simulation.h"

#include <cmath>

namespace velmora {

SpringSimulation::SpringSimulation(double mass, double stiffness, double damping, double start, double target,
                                   double velocity)
    : m_target(target)
{
    // Solve m x'' + c x' + k x = 0 for the offset x = value - target.
    const double x0 = start - target;
    const double cmk = damping * damping - 4 * mass * stiffness;
    if (std::abs(cmk) < 1e-9) {
        m_kind = Kind::critical;
        m_r1 = -damping / (2 * mass);
        m_c1 = x0;
        m_c2 = velocity - m_r1 * x0;
    } else if (cmk > 0) {
        m_kind = Kind::over;
        m_r1 = (-damping - std::sqrt(cmk)) / (2 * mass);
        m_r2 = (-damping + std::sqrt(cmk)) / (2 * mass);
        m_c2 = (velocity - m_r1 * x0) / (m_r2 - m_r1);
        m_c1 = x0 - m_c2;
    } else {
        m_kind = Kind::under;
        m_w = std::sqrt(4 * mass * stiffness - damping * damping) / (2 * mass);
        m_r1 = -damping / (2 * mass);
        m_c1 = x0;
        m_c2 = (velocity - m_r1 * x0) / m_w;
    }
}

double SpringSimulation::x(double t) const
{
    switch (m_kind) {
    case Kind::critical:
        return m_target + (m_c1 + m_c2 * t) * std::exp(m_r1 * t);
    case Kind::over:
        return m_target + m_c1 * std::exp(m_r1 * t) + m_c2 * std::exp(m_r2 * t);
    case Kind::under:
        return m_target + std::exp(m_r1 * t) * (m_c1 * std::cos(m_w * t) + m_c2 * std::sin(m_w * t));
    }
    return m_target;
}

double SpringSimulation::dx(double t) const
{
    switch (m_kind) {
    case Kind::critical: {
        const double e = std::exp(m_r1 * t);
        return m_r1 * (m_c1 + m_c2 * t) * e + m_c2 * e;
    }
    case Kind::over:
        return m_c1 * m_r1 * std::exp(m_r1 * t) + m_c2 * m_r2 * std::exp(m_r2 * t);
    case Kind::under: {
        const double e = std::exp(m_r1 * t);
        const double c = std::cos(m_w * t), s = std::sin(m_w * t);
        return e * ((m_c2 * m_w + m_r1 * m_c1) * c + (m_r1 * m_c2 - m_c1 * m_w) * s);
    }
    }
    return 0;
}

bool SpringSimulation::isDone(double t) const
{
    return std::abs(x(t) - m_target) < 0.001 && std::abs(dx(t)) < 0.01;
}

} // namespace velmora

#pragma once

// A damped spring from a start value and velocity to a target, solved in closed form.

namespace velmora {

class SpringSimulation {
public:
    SpringSimulation(double mass, double stiffness, double damping, double start, double target, double velocity);

    double x(double seconds) const;
    double dx(double seconds) const;
    // At rest within the tolerances (value 0.001, velocity 0.01 per second).
    bool isDone(double seconds) const;
    double target() const { return m_target; }

private:
    enum class Kind { critical, over, under };
    Kind m_kind;
    double m_target;
    double m_r1 = 0, m_r2 = 0, m_c1 = 0, m_c2 = 0, m_w = 0;
};

} // namespace velmora

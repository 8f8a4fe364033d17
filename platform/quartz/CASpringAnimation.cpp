/*
 * Computes a spring animation's progress from the closed-form motion of a damped oscillator.
 * oscillatorOf turns mass, stiffness, damping and initial velocity into a natural frequency ω, a
 * damping ratio ζ and a starting velocity. progressAt and progressAfter report one minus the
 * displacement. settlingDuration steps through time to find when the motion stops.
 */
#include "platform/quartz/CASpringAnimation.h"

#include <algorithm>
#include <cmath>
#include <optional>

OBJC_CLASS_IMPLEMENTATION(CASpringAnimation);

namespace {

// The spring counts as at rest once |x| stays under 0.1 % of the change. Settling is searched in 1
// ms steps up to 60 s.
constexpr double kSettledDisplacement = 0.001;
constexpr double kLongestSettling = 60;
constexpr double kSettlingStep = 0.001;

// The displacement x(t) of x'' + 2ζω x' + ω² x = 0 with x(0) = 1, x'(0) = v0, and a bound on |x|
// from t on that shrinks to 0 (for settling).
struct Oscillator {
    double omega = 0, zeta = 0, v0 = 0;

    double displacement(double t) const {
        if (zeta < 1) {
            // Underdamped case: the motion oscillates at ωd = ω√(1−ζ²) inside an exponential
            // envelope, and b makes x'(0) equal v0.
            const double wd = omega * std::sqrt(1 - zeta * zeta);
            const double b = (zeta * omega + v0) / wd;
            return std::exp(-zeta * omega * t) * (std::cos(wd * t) + b * std::sin(wd * t));
        }
        if (zeta == 1) return std::exp(-omega * t) * (1 + (v0 + omega) * t);
        // Overdamped case: the motion is the sum of two decaying exponentials. c2 is chosen so
        // that x(0) = 1 and x'(0) = v0, and r1 is the slower-decaying root.
        const double root = omega * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * omega + root, r2 = -zeta * omega - root;
        const double c2 = (v0 - r1) / (r2 - r1);
        return (1 - c2) * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }

    double bound(double t) const {
        if (zeta < 1) {
            const double wd = omega * std::sqrt(1 - zeta * zeta);
            const double b = (zeta * omega + v0) / wd;
            // √(1+b²)·e^(−ζωt) is at least the size of the cosine-plus-sine sum at every t. Once
            // it drops below the threshold, the displacement cannot exceed the threshold again.
            return std::sqrt(1 + b * b) * std::exp(-zeta * omega * t);
        }
        if (zeta == 1) return std::exp(-omega * t) * (1 + std::fabs(v0 + omega) * t);
        const double root = omega * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * omega + root, r2 = -zeta * omega - root;
        const double c2 = (v0 - r1) / (r2 - r1);
        return std::fabs(1 - c2) * std::exp(r1 * t) + std::fabs(c2) * std::exp(r2 * t);
    }
};

// The spring of these parameters, or nothing for one without mass or stiffness (no motion).
std::optional<Oscillator> oscillatorOf(double mass, double stiffness, double damping, double initialVelocity) {
    if (mass <= 0 || stiffness <= 0) return std::nullopt;
    // ω = √(k/m) and ζ = c/(2√(km)), with negative damping treated as none. The velocity is
    // negated because the displacement runs from 1 towards 0. The defaults 1, 100 and 10 give ω =
    // 10 and ζ = 0.5.
    return Oscillator{std::sqrt(stiffness / mass), std::max(0.0, damping) / (2 * std::sqrt(stiffness * mass)),
                      -initialVelocity};
}

}  // namespace

CASpringAnimation::CASpringAnimation() {
    _mass = 1;
    _stiffness = 100;
    _damping = 10;
}


void CASpringAnimation::takeValuesFrom(const CAAnimation& other) {
    CABasicAnimation::takeValuesFrom(other);
    const auto& o = static_cast<const CASpringAnimation&>(other);
    _mass = o._mass;
    _stiffness = o._stiffness;
    _damping = o._damping;
    _initialVelocity = o._initialVelocity;
}

double CASpringAnimation::progressAfter(double seconds) const {
    const auto spring = oscillatorOf(_mass, _stiffness, _damping, _initialVelocity);
    // Negative times are clamped to the start. Without a spring, the whole change shows at once.
    return spring ? 1 - spring->displacement(std::max(0.0, seconds)) : 1;
}

double CASpringAnimation::settlingDuration() const {
    const auto spring = oscillatorOf(_mass, _stiffness, _damping, _initialVelocity);
    if (!spring) return 0;
    double lastMoving = 0;
    for (double t = 0; t <= kLongestSettling; t += kSettlingStep) {
        // lastMoving marks the end of the last step where the displacement was still visible. The
        // loop stops at the first time the bound falls below the threshold. A spring without
        // damping never gets there, so it runs to the 60 s cap.
        if (std::fabs(spring->displacement(t)) >= kSettledDisplacement) lastMoving = t + kSettlingStep;
        if (spring->bound(t) < kSettledDisplacement) return lastMoving;
    }
    return kLongestSettling;
}

// Progress is read straight at at.time, not scaled by the duration.
double CASpringAnimation::progressAt(const CAAnimationTime& at) const { return progressAfter(at.time); }

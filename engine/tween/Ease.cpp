/*
 * Maps a progress value to an eased one by a closed formula for each kind. Evaluate settles the
 * ends and the linear case itself and passes the rest to Curve, which may therefore assume 0 < t <
 * 1. Nothing is stored between calls, so the same kind and t give the same result.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double backC1 = 1.70158;
constexpr double backC2 = backC1 * 1.525; // the in-out back overshoot
// The extra 1 makes InBack end at 1: backC3 - backC1 = 1 when t = 1.
constexpr double backC3 = backC1 + 1;
constexpr double elasticC4 = 2 * pi / 3;   // period 0.3
constexpr double elasticC5 = 2 * pi / 4.5; // period 0.45 for in-out

double P2(double x) { return x * x; }
double P3(double x) { return x * x * x; }
double P4(double x) { return P2(x) * P2(x); }
double P5(double x) { return P4(x) * x; }

// Four parabolas with the same steepness that meet at height 1. As n is d squared, the first
// reaches 1 at t = 1 / d. Each later one is shifted to its own low point and raised: t = 0.5 falls
// in the second and gives 0.015625 + 0.75 = 0.765625.
double OutBounce(double t)
{
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// An Out curve is its In curve turned round, 1 - In(1 - t), and an InOut curve joins the two at
// half size. InOutCubic shows it: 0.25 gives 0.0625 and 0.75 gives 0.9375.
double Curve(Ease::Kind kind, double t)
{
    switch (kind) {
    case Ease::Linear: return t;

    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - P2(-2 * t + 2) / 2;

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - P3(1 - t);
    case Ease::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - P3(-2 * t + 2) / 2;

    case Ease::InQuart: return P4(t);
    case Ease::OutQuart: return 1 - P4(1 - t);
    case Ease::InOutQuart: return t < 0.5 ? 8 * P4(t) : 1 - P4(-2 * t + 2) / 2;

    case Ease::InQuint: return P5(t);
    case Ease::OutQuint: return 1 - P5(1 - t);
    case Ease::InOutQuint: return t < 0.5 ? 16 * P5(t) : 1 - P5(-2 * t + 2) / 2;

    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5 ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;

    // The square roots need t within [0, 1]; beyond it they would yield NaN.
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - P2(-2 * t + 2)) + 1) / 2;

    // Dips to about -0.1 near t = 0.42 before it climbs.
    case Ease::InBack: return backC3 * t * t * t - backC1 * t * t;
    case Ease::OutBack: return 1 + backC3 * P3(t - 1) + backC1 * P2(t - 1);
    case Ease::InOutBack:
        return t < 0.5 ? (P2(2 * t) * ((backC2 + 1) * 2 * t - backC2)) / 2
                       : (P2(2 * t - 2) * ((backC2 + 1) * (t * 2 - 2) + backC2) + 2) / 2;

    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75) * elasticC4);
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((t * 10 - 0.75) * elasticC4) + 1;
    case Ease::InOutElastic:
        return t < 0.5 ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125) * elasticC5)) / 2
                       : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125) * elasticC5)) / 2 + 1;

    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Only a value outside the enum gets here; it is treated as linear.
    return t;
}

} // namespace

float Ease::Evaluate(Ease ease, float t)
{
    // The equations only meet their ends approximately (expo never reaches 0); pin them.
    if (!(t > 0))
        return 0;
    // The test above is written as a negation so that NaN also ends there, giving 0.
    if (t >= 1)
        return 1;
    if (ease._kind == Linear)
        return t;
    return static_cast<float>(Curve(ease._kind, t));
}

} // namespace engine

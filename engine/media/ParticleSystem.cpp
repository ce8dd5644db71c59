/*
 * Simulates particles on the CPU and keeps a list of the enabled systems. Each Update hands the
 * frame's time to Step, which ages and moves the living particles, then lets EmitOverTime add new
 * ones through Emit and EmitOne, and last checks whether the system has come to its end. Play and
 * Stop only set flags and counters, which later steps act on. The stop action therefore runs from
 * Step, once playing has ended and no particle is left.
 */
#include "engine/media/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

// --- MinMaxCurve -----------------------------------------------------------------------------

MinMaxCurve MinMaxCurve::Curve(float multiplier, std::vector<Vector2> keys)
{
    MinMaxCurve c;
    c.mode = ParticleSystemCurveMode::Curve;
    c.curveMultiplier = multiplier;
    c.curve = std::move(keys);
    std::sort(c.curve.begin(), c.curve.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
    return c;
}

// Keys must be in ascending time, which Curve sees to by sorting. Before the first key and after
// the last the end values hold, and an empty curve gives 0. With keys (0, 0), (0.5, 1), (1, 0) and
// a multiplier of 2, time 0.25 lies halfway along the first piece and gives 2 * 0.5 = 1.
float MinMaxCurve::Evaluate(float normalizedTime, float random) const
{
    switch (mode) {
    case ParticleSystemCurveMode::Constant: return constant;
    case ParticleSystemCurveMode::TwoConstants: return math::Lerp(constantMin, constantMax, math::Clamp01(random));
    case ParticleSystemCurveMode::Curve: break;
    }
    if (curve.empty())
        return 0;
    if (normalizedTime <= curve.front().x)
        return curveMultiplier * curve.front().y;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const Vector2 a = curve[i - 1], b = curve[i];
        if (normalizedTime <= b.x) {
            const float t = b.x > a.x ? (normalizedTime - a.x) / (b.x - a.x) : 1.0f;
            return curveMultiplier * math::Lerp(a.y, b.y, t);
        }
    }
    return curveMultiplier * curve.back().y;
}

float MinMaxCurve::Max() const
{
    switch (mode) {
    case ParticleSystemCurveMode::Constant: return constant;
    case ParticleSystemCurveMode::TwoConstants: return std::max(constantMin, constantMax);
    case ParticleSystemCurveMode::Curve: break;
    }
    // The first key replaces the starting 0, so a curve that lies wholly below zero does not
    // report 0 as its peak.
    float best = 0;
    for (std::size_t i = 0; i < curve.size(); ++i)
        best = i == 0 ? curve[i].y : std::max(best, curve[i].y);
    return best * curveMultiplier;
}

// --- ParticleSystem --------------------------------------------------------------------------

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren)
{
    if (!withChildren || !gameObject())
        return {this};
    // The search skips inactive objects; this system answers for itself either way.
    auto all = GetComponentsInChildren<ParticleSystem>();
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* ps : Targets(withChildren)) {
        // A system already playing keeps its place in the cycle; a stopped one starts from 0,
        // keeps the particles still in flight and drops a stop action that was waiting for them.
        if (ps->_playing)
            continue;
        ps->_playing = true;
        ps->_emitting = true;
        ps->_stopActionPending = false;
        ps->_time = 0;
        ps->_emitAccumulator = 0;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior)
{
    for (ParticleSystem* ps : Targets(withChildren)) {
        // Clearing comes before the playing check so that leftovers of a system stopped earlier go
        // too.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
            ps->_particles.clear();
        if (!ps->_playing)
            continue;
        ps->_playing = false;
        ps->_emitting = false;
        ps->_stopActionPending = true;
    }
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* ps : Targets(withChildren))
        ps->_particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (_playing || !_particles.empty())
        return true;
    if (!withChildren || !gameObject())
        return false;
    // The search already reaches the whole subtree, so each system found is asked only about
    // itself.
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>())
        if (ps != this && ps->IsAlive(false))
            return true;
    return false;
}

// The floor keeps the division by the duration in EmitOne finite and lets each pass of
// EmitOverTime's loop move forward.
void ParticleSystem::duration(float value) { _duration = std::max(0.05f, value); }

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        EmitOne();
}

namespace {

// Effects draw from a generator of their own: how many particles a frame spawns depends on the
// frame's length, and the game's draws (reels, bonus picks, cards) must not.
std::mt19937& EffectGenerator()
{
    thread_local std::mt19937 generator(0x5EEDu);
    return generator;
}

// In [0, 1], both ends included.
float EffectValue() { return static_cast<float>(EffectGenerator()() >> 8) / static_cast<float>(0xFFFFFF); }

float EffectRange(float min, float max) { return min + (max - min) * EffectValue(); }

} // namespace

void ParticleSystem::EmitOne()
{
    if (static_cast<int>(_particles.size()) >= _maxParticles)
        return;
    const float t = _time / _duration;
    Particle p;
    p.lifetime = _startLifetime.Evaluate(t, EffectValue());
    // Step divides age by lifetime, so a particle without a positive lifetime must not get into
    // the list.
    if (p.lifetime <= 0)
        return;
    p.size = _startSize.Evaluate(t, EffectValue());
    p.startColor = _startColor;
    p.color = _startColor;

    Vector3 origin;
    float heading = 0;
    if (Transform* tr = transform()) {
        origin = tr->position();
        heading = tr->eulerAngles().z;
    }
    if (_shapeRadius > 0) {
        // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half
        // the radius, and the inner half holds a quarter of the area. Without it they would crowd
        // the centre.
        const float r = _shapeRadius * std::sqrt(EffectValue());
        const float a = EffectRange(0.0f, 2 * math::PI);
        origin += Vector3(r * std::cos(a), r * std::sin(a), 0);
    }
    p.position = origin;
    // Up rotated by the object's z angle and a random spread; positive angles turn left.
    const float angle = (heading + EffectRange(-_shapeAngle, _shapeAngle)) * math::Deg2Rad;
    const float speed = _startSpeed.Evaluate(t, EffectValue());
    p.velocity = Vector3(-std::sin(angle), std::cos(angle), 0) * speed;
    _particles.push_back(p);
}

void ParticleSystem::EmitOverTime(float dt)
{
    // Walk the frame in pieces that end at cycle boundaries, so bursts and looping line up
    // whatever the frame length.
    float remaining = dt;
    while (remaining > 0 && _emitting) {
        // With a duration of 5, a time of 4.9 and a frame of 0.3, a looping system walks 0.1 to
        // the end of the cycle, then 0.2 into the next.
        const float step = std::min(remaining, _duration - _time);
        const float from = _time, to = _time + step;
        for (const Burst& b : _bursts)
            if (b.time >= from && b.time < to)
                Emit(b.count);
        _emitAccumulator += _rateOverTime * step;
        // The fraction is carried over, so the rate holds at any frame length: 10 per second over
        // 0.25 s makes 2.5, which emits 2 now and leaves 0.5 for the next step.
        const int count = static_cast<int>(_emitAccumulator);
        _emitAccumulator -= static_cast<float>(count);
        Emit(count);
        // Moved on only after emitting, so particles of this piece evaluate their curves at the
        // time it began.
        _time = to;
        remaining -= step;
        if (_time >= _duration) {
            if (_loop) {
                _time = 0;
            } else {
                _time = _duration;
                _emitting = false;
            }
        }
    }
}

void ParticleSystem::Step(float dt)
{
    if (dt <= 0)
        return;
    // Ageing and removal share one pass, which leaves age below lifetime for the colour blend that
    // follows.
    std::erase_if(_particles, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : _particles) {
        p.velocity += _gravity * dt;
        p.position += p.velocity * dt;
        p.color = p.startColor * Color::Lerp(Color::white(), _endColor, p.age / p.lifetime);
    }
    // Emission follows the movement, so new particles are first seen at their birthplace with age
    // 0.
    if (_emitting)
        EmitOverTime(dt);

    // The natural end of a system that does not loop: emission ran out earlier, and playing lasts
    // until the last particle is gone.
    if (_playing && !_emitting && _particles.empty()) {
        _playing = false;
        _stopActionPending = true;
    }
    if (_stopActionPending && !_playing && _particles.empty())
        Finish();
}

void ParticleSystem::Finish()
{
    // Reset first, so the action runs once per stop.
    _stopActionPending = false;
    switch (_stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Object::Destroy(gameObject()); break;
    }
}

namespace {
std::vector<Ref<ParticleSystem>>& Registry()
{
    static std::vector<Ref<ParticleSystem>> systems;
    return systems;
}

// Particles on show or on their way move every frame.
[[maybe_unused]] const EventToken activity = Engine::AddActivity([] {
    for (const auto& ref : Registry())
        if (const ParticleSystem* ps = ref.get(); ps && ps->isActiveAndEnabled() && (ps->isPlaying() || ps->particleCount() > 0))
            return 0.0;
    return static_cast<double>(INFINITY);
});
} // namespace

std::vector<ParticleSystem*> ParticleSystem::ActiveSystems()
{
    std::vector<ParticleSystem*> result;
    for (auto& ref : Registry())
        if (ParticleSystem* ps = ref.get(); ps && ps->isActiveAndEnabled())
            result.push_back(ps);
    return result;
}

void ParticleSystem::OnEnable()
{
    // Appending keeps the order of enabling that ActiveSystems returns.
    Registry().emplace_back(this);
    if (_playOnAwake)
        Play(false);
}

void ParticleSystem::OnDisable()
{
    // References whose system is gone are swept out along with this one.
    std::erase_if(Registry(), [this](const Ref<ParticleSystem>& p) { return !p || p.get() == this; });
    // Switched off objects show nothing and start afresh when switched on again.
    _playing = false;
    _emitting = false;
    // Being switched off cancels a waiting stop action instead of running it.
    _stopActionPending = false;
    _particles.clear();
}

void ParticleSystem::Update()
{
    Step(_useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

} // namespace engine

#pragma once
// A simple particle emitter. Particles are plain records simulated in world space on the
// game's scaled time (or real time when asked); the renderer draws each with `sprite`, or with
// the texture "_MainTex" of `material` when that is set, tinted by the particle's colour.
//
// Playback: Play starts a cycle of `duration` seconds during which particles are emitted
// (`rateOverTime` per second plus `bursts`). A looping system starts the next cycle; one that
// does not loop stops emitting and stays playing until its last particle has died. Stop ends
// playing at once and lets the particles live out their lifetime unless asked to clear them.
// Play, Stop and Clear act on the systems below this object too unless told otherwise.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/media/Material.h"
#include "engine/media/Sprite.h"

#include <memory>
#include <vector>

namespace engine {

enum class ParticleSystemCurveMode { Constant, TwoConstants, Curve };

// A value drawn when a particle is born: a constant, a random value between two constants, or
// a curve over the cycle's normalised time (piecewise linear keys (time, value), times 0..1).
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;
    float curveMultiplier = 1;
    std::vector<Vector2> curve;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) { }
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) { }
    static MinMaxCurve Curve(float multiplier, std::vector<Vector2> keys);

    // `random` in 0..1 picks between the two constants.
    float Evaluate(float normalizedTime, float random) const;
    // The largest value it can give.
    float Max() const;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size = 1;
    Color startColor;
    Color color;
    float age = 0;
    float lifetime = 1;
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
// What happens to the object once the system has stopped and its last particle has died.
enum class ParticleSystemStopAction { None, Disable, Destroy };

class ParticleSystem final : public Behaviour {
public:
    struct Burst {
        float time = 0; // seconds into the cycle
        int count = 0;
    };

    // Playback.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits at once, whether playing or not.
    void Emit(int count);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    // Playing or still showing particles.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }

    // Main settings.
    float duration() const { return _duration; }
    // At least 0.05 s.
    void duration(float value);
    bool loop() const { return _loop; }
    void loop(bool value) { _loop = value; }
    bool playOnAwake() const { return _playOnAwake; }
    void playOnAwake(bool value) { _playOnAwake = value; }
    bool useUnscaledTime() const { return _useUnscaledTime; }
    void useUnscaledTime(bool value) { _useUnscaledTime = value; }
    const MinMaxCurve& startLifetime() const { return _startLifetime; }
    void startLifetime(MinMaxCurve value) { _startLifetime = std::move(value); }
    const MinMaxCurve& startSpeed() const { return _startSpeed; }
    void startSpeed(MinMaxCurve value) { _startSpeed = std::move(value); }
    const MinMaxCurve& startSize() const { return _startSize; }
    void startSize(MinMaxCurve value) { _startSize = std::move(value); }
    Color startColor() const { return _startColor; }
    void startColor(Color value) { _startColor = value; }
    // The start colour is multiplied towards this over a particle's life (clear fades out).
    Color endColor() const { return _endColor; }
    void endColor(Color value) { _endColor = value; }
    // Acceleration in world units per second squared.
    Vector3 gravity() const { return _gravity; }
    void gravity(Vector3 value) { _gravity = value; }
    int maxParticles() const { return _maxParticles; }
    void maxParticles(int value) { _maxParticles = value < 0 ? 0 : value; }
    ParticleSystemStopAction stopAction() const { return _stopAction; }
    void stopAction(ParticleSystemStopAction value) { _stopAction = value; }

    // Emission.
    float rateOverTime() const { return _rateOverTime; }
    void rateOverTime(float value) { _rateOverTime = value < 0 ? 0 : value; }
    const std::vector<Burst>& bursts() const { return _bursts; }
    void bursts(std::vector<Burst> value) { _bursts = std::move(value); }

    // Shape: particles leave a disc of `shapeRadius` around the object, heading within
    // `shapeAngle` degrees either side of the object's up direction (180 sends them all round).
    float shapeAngle() const { return _shapeAngle; }
    void shapeAngle(float value) { _shapeAngle = value; }
    float shapeRadius() const { return _shapeRadius; }
    void shapeRadius(float value) { _shapeRadius = value; }

    // Enabled systems on active objects, in the order they were enabled. The UI draw order
    // (Canvas.h) places each in the tree: drawn in sibling order among the graphics of its
    // canvas, or under the whole UI when no canvas is above it.
    static std::vector<ParticleSystem*> ActiveSystems();

    // Rendering.
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void sprite(std::shared_ptr<Sprite> value) { _sprite = std::move(value); }
    const std::shared_ptr<Material>& material() const { return _material; }
    void material(std::shared_ptr<Material> value) { _material = std::move(value); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void Step(float dt);
    void EmitOverTime(float dt);
    void EmitOne();
    void Finish();

    float _duration = 5;
    bool _loop = true;
    bool _playOnAwake = true;
    bool _useUnscaledTime = false;
    MinMaxCurve _startLifetime{5.0f};
    MinMaxCurve _startSpeed{5.0f};
    MinMaxCurve _startSize{1.0f};
    Color _startColor = Color::white();
    Color _endColor = Color::white();
    Vector3 _gravity;
    int _maxParticles = 1000;
    ParticleSystemStopAction _stopAction = ParticleSystemStopAction::None;
    float _rateOverTime = 10;
    std::vector<Burst> _bursts;
    float _shapeAngle = 25;
    float _shapeRadius = 0;
    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Material> _material;

    bool _playing = false;
    bool _emitting = false;
    bool _stopActionPending = false;
    float _time = 0;
    float _emitAccumulator = 0;
    std::vector<Particle> _particles;
};

} // namespace engine

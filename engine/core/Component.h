#pragma once
// Components live on game objects. `Behaviour` adds the lifecycle the engine drives:
//   Awake      once, when the component first sits on an object active in the hierarchy (in a
//              scene or template being built: once the whole tree is built)
//   OnEnable   each time it becomes enabled and active (right after Awake the first time)
//   Start      once, in the frame after it was first enabled, before its first Update
//   Update     every frame while enabled and active; LateUpdate after the frame's tweens
//   OnDisable  each time it stops being enabled and active (and before OnDestroy)
//   OnDestroy  once, when it is destroyed, if Awake ran
// The frame order itself is written down in engine/core/Engine.h.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& tag() const;

    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait, then once per frame as its waits end.
    // Routines stop when stopped, when this object is deactivated and when this is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Behaviour() = default;

    virtual void Awake() { }
    virtual void OnEnable() { }
    virtual void Start() { }
    virtual void Update() { }
    virtual void LateUpdate() { }
    virtual void OnDisable() { }
    virtual void OnDestroy() { }

private:
    friend class World;

    bool _enabled = true;
    bool _awoken = false;
    bool _enableNotified = false; // OnEnable was delivered and OnDisable not yet
    bool _started = false;
    bool _destroyNotified = false;
    int _updateIndex = -1;
};

} // namespace engine

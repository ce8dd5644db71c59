#pragma once
// The asynchronous scene loader of the loading screens: first a purge of unused assets, then
// the scene load with its activation held back until it is ready, each counting for half of
// the progress. A load lasts at least `minsec` seconds; requests while one runs are ignored.
// The progress callback is not called on completion.

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class RCSceneManager final : public engine::Behaviour {
public:
    using Callback = std::function<void(float progress, bool done)>;

    static inline engine::Ref<RCSceneManager> instance;

    // Starts a load by name when the scene can be loaded and no load runs. With an `owner`
    // the callback is called only while the owner lives: the loading screen that asked goes
    // down with its scene while the loader keeps counting.
    void LoadScene(const std::string& sceneName, Callback callback, const engine::Object* owner = nullptr);
    // The same by build index.
    void LoadScene(int idx, Callback callback, const engine::Object* owner = nullptr);

    bool loading() const { return _enable; }
    // Minimum duration of a load in seconds (scene data).
    float minsec() const { return _minsec; }
    void minsec(float value) { _minsec = value; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Begin(std::optional<std::string> sceneName, int idx, Callback callback, const engine::Object* owner);
    void Finish();

    Callback _callback;
    engine::ObjectId _callbackOwner;
    bool _callbackOwned = false;
    std::shared_ptr<engine::AsyncOperation> _sceneAsync;
    std::shared_ptr<engine::AsyncOperation> _assetAsync;
    float _minsec = 0;
    float _elapsed = 0;
    std::optional<std::string> _sceneName;
    int _sceneIdx = 0;
    float _sceneProgress = 0;
    float _assetProgress = 0;
    bool _sceneComplete = false;
    bool _assetComplete = false;
    bool _enable = false;
};

#include "Game/RCSceneManager.h"

#include "Game/FloatText.h"
#include "Game/Singleton.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace {

float Half(float progress) { return 0.5f * engine::math::Clamp(progress / 0.9f, 0.0f, 1.0f); }

} // namespace

void RCSceneManager::Awake() { RegisterKeptInstance(instance, this); }

void RCSceneManager::LoadScene(const std::string& sceneName, Callback callback, const engine::Object* owner)
{
    if (!engine::SceneManager::CanStreamedLevelBeLoaded(sceneName) || _callback)
        return;
    Begin(sceneName, 0, std::move(callback), owner);
}

void RCSceneManager::LoadScene(int idx, Callback callback, const engine::Object* owner)
{
    // An index the engine does not know would leave the loader waiting forever.
    if (idx < 0 || idx >= engine::SceneManager::sceneCountInBuildSettings() || _callback)
        return;
    Begin(std::nullopt, idx, std::move(callback), owner);
}

void RCSceneManager::Begin(std::optional<std::string> sceneName, int idx, Callback callback,
                           const engine::Object* owner)
{
    _sceneName = std::move(sceneName);
    _sceneIdx = idx;
    // A caller without a receiver still gets its load; the callback marks the load as running.
    _callback = callback ? std::move(callback) : [](float, bool) { };
    _callbackOwned = owner != nullptr;
    _callbackOwner = owner ? owner->id() : engine::ObjectId{};
    _assetAsync = engine::Resources::UnloadUnusedAssets();
    _sceneAsync.reset();
    _elapsed = 0;
    _sceneProgress = 0;
    _assetProgress = 0;
    _sceneComplete = false;
    _assetComplete = false;
    _enable = true;
}

void RCSceneManager::Update()
{
    if (!_enable || !_callback)
        return;

    if (_assetAsync) {
        _assetProgress = Half(_assetAsync->progress());
        engine::Log::Info("_assetAsync " + FloatText(_assetAsync->progress()));
        if (_assetAsync->isDone())
            _assetComplete = true;
    }

    if (_assetAsync && _assetAsync->isDone() && !_sceneAsync) {
        _assetAsync.reset();
        _sceneAsync = _sceneName ? engine::SceneManager::LoadSceneAsync(*_sceneName)
                                 : engine::SceneManager::LoadSceneAsync(_sceneIdx);
        if (!_sceneAsync) {
            // The scene went away since the request (the engine has said why): give up the
            // load rather than wait for it forever.
            Finish();
            return;
        }
        _sceneAsync->allowSceneActivation(false);
    }

    if (_sceneAsync) {
        _sceneProgress = Half(_sceneAsync->progress());
        if (_sceneAsync->progress() >= 0.9f) {
            _sceneComplete = true;
            _sceneAsync->allowSceneActivation(true);
        }
    }

    // Real time, so that a paused or slowed game cannot stretch a load without end.
    _elapsed += engine::Time::unscaledDeltaTime();

    if (_elapsed >= _minsec && _assetComplete && _sceneComplete) {
        engine::Log::Info("completed");
        Finish();
        return;
    }

    if (_callbackOwned && !engine::Object::Resolve(_callbackOwner))
        return;
    // Copy: the receiver may start another load or destroy things while it runs.
    Callback callback = _callback;
    callback(engine::math::Clamp(_sceneProgress + _assetProgress, 0.0f, 1.0f), false);
}

void RCSceneManager::Finish()
{
    _enable = false;
    _callback = nullptr;
    _callbackOwned = false;
    _callbackOwner = {};
    _sceneAsync.reset();
    _assetAsync.reset();
    _sceneName.reset();
    _sceneComplete = false;
    _assetComplete = false;
}

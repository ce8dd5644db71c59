#pragma once
// Scenes and their loading. Scenes are registered by name with a builder function; the build
// index is the order of registration. Loading a scene replaces every object of the active scene;
// objects kept across loads live in a scene of their own and survive. Like a template, a scene is
// built whole before anything in it wakes; then its roots are activated in the order they were
// made (see Prefab).

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    friend class GameObject;
    friend class Transform;
    friend class World;

    std::string _name;
    int _buildIndex;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

// A background operation that reports progress; scene loads and asset purges.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // Scene loads stop at progress 0.9 until activation is allowed.
    bool allowSceneActivation() const { return _allowSceneActivation; }
    void allowSceneActivation(bool value) { _allowSceneActivation = value; }
    Event<AsyncOperation&> completed;

private:
    friend class World;
    friend class SceneManager;
    friend class Resources;

    float _progress = 0;
    bool _done = false;
    bool _allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Registers a scene; its build index is the number of scenes registered before it.
    static int AddScene(std::string name, Builder builder);
    static void ClearScenes();
    static int sceneCountInBuildSettings();

    // Replaces the active scene at the start of the next frame. Unknown scenes log an error.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    // Loads over a few frames; progress climbs to 0.9 and waits there while activation is
    // held back, then the scene replaces the active one and the operation completes.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static bool CanStreamedLevelBeLoaded(std::string_view name);

    static Scene& GetActiveScene();

    // Frames a background load takes to reach 0.9 (tests and the loading screens tune it).
    static int loadFrames();
    static void loadFrames(int frames);

    // Raised after a scene was built and became active.
    static Event<Scene&>& sceneLoaded();
};

// Assets shared between scenes. Purging drops what no live object uses any more; the asset
// caches subscribe to `unloadingUnusedAssets`.
class Resources {
public:
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static Event<>& unloadingUnusedAssets();
};

} // namespace engine

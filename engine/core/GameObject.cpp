/*
 * Builds, links and tears down the nodes of the scene tree, and searches the loaded scenes for
 * them by name, path or tag. Ownership runs downwards: a scene owns its roots, a node its children
 * and components, while parent, scene and gameObject links are plain back pointers. Waking is left
 * to World, so creating, attaching and activating first put the links and flags in place and
 * notify World as their last step.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <stdexcept>

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent)
{
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->name(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = go;
    go->_transform = transform.get();
    // The Transform goes in first, so it holds slot 0 and is the last component the destructor
    // frees.
    go->_components.push_back(std::move(transform));

    if (parent) {
        GameObject* p = parent->gameObject();
        go->_parent = p;
        // A new object's own flag is true, so its state in the hierarchy is simply its parent's.
        go->_activeInHierarchy = p->_activeInHierarchy;
        p->_children.push_back(std::move(owned));
    } else {
        Scene& scene = World::Get().activeScene();
        // Only a root stores its scene; scene() climbs to the root to read it.
        go->_scene = &scene;
        scene._roots.push_back(std::move(owned));
    }
    World::Get().ObjectCreated(go);
    return go;
}

GameObject::~GameObject()
{
    // Children first, then components: a component may still look at its children.
    _children.clear();
    // Newest first, so a component's destructor can still reach those added before it, the
    // Transform included.
    while (!_components.empty())
        _components.pop_back();
}

Scene* GameObject::scene() const
{
    const GameObject* root = this;
    while (root->_parent)
        root = root->_parent;
    return root->_scene;
}

void GameObject::SetActive(bool value)
{
    if (_activeSelf == value)
        return;
    _activeSelf = value;
    World::Get().HierarchyActivationChanged(this);
}

void GameObject::Attach(std::unique_ptr<Component> component, const std::function<void()>& beforeWaking)
{
    Component* raw = component.get();
    // Linked before `beforeWaking` runs, so the callback can already reach the object and its
    // other components.
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    if (beforeWaking)
        beforeWaking();
    World::Get().ComponentAttached(raw);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform)
{
    transform->_gameObject = this;
    // Copy while the old Transform still exists: the assignment in the loop destroys it, and
    // pointers to it held elsewhere dangle from then on.
    transform->CopyFrom(*_transform);
    for (auto& c : _components) {
        if (c.get() == _transform) {
            c = std::move(transform);
            _transform = static_cast<Transform*>(c.get());
            break;
        }
    }
}

namespace {
GameObject* FindInScene(Scene& scene, std::string_view name)
{
    // "Root/A/B" splits into the root name "Root" and the path "A/B", which is resolved below that
    // root.
    const auto slash = name.find('/');
    const std::string_view first = name.substr(0, slash);
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (!root->activeInHierarchy() || root->destroyRequested())
            continue;
        if (slash == std::string_view::npos) {
            if (root->name() == name)
                return root;
            continue;
        }
        if (root->name() == first) {
            Transform* t = root->transform()->Find(name.substr(slash + 1));
            // A root of the right name without an active match does not end the search; a later
            // root of the same name may have one.
            if (t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* FindByName(GameObject* o, std::string_view name)
{
    // Rejecting a node rejects its whole subtree, so nothing below an object awaiting destruction
    // is found.
    if (!o->activeInHierarchy() || o->destroyRequested())
        return nullptr;
    if (o->name() == name)
        return o;
    for (int i = 0; i < o->transform()->childCount(); ++i)
        if (GameObject* found = FindByName(o->transform()->GetChild(i)->gameObject(), name))
            return found;
    return nullptr;
}

GameObject* FindByTag(GameObject* o, std::string_view tag)
{
    if (!o->activeInHierarchy() || o->destroyRequested())
        return nullptr;
    if (o->CompareTag(tag))
        return o;
    for (int i = 0; i < o->transform()->childCount(); ++i)
        if (GameObject* found = FindByTag(o->transform()->GetChild(i)->gameObject(), tag))
            return found;
    return nullptr;
}
} // namespace

std::vector<GameObject*> detail::LoadedRoots()
{
    std::vector<GameObject*> roots;
    World::Get().ForEachLoadedScene([&](Scene& scene) {
        for (GameObject* r : scene.GetRootGameObjects())
            roots.push_back(r);
    });
    return roots;
}

GameObject* GameObject::Find(std::string_view name)
{
    GameObject* result = nullptr;
    World::Get().ForEachLoadedScene([&](Scene& scene) {
        // The callback cannot stop the walk over the scenes, so once there is a result the
        // remaining calls do nothing.
        if (result)
            return;
        if (name.find('/') != std::string_view::npos) {
            result = FindInScene(scene, name);
            return;
        }
        for (GameObject* root : scene.GetRootGameObjects())
            if ((result = FindByName(root, name)))
                return;
    });
    return result;
}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    GameObject* result = nullptr;
    World::Get().ForEachLoadedScene([&](Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects())
            if (!result && (result = FindByTag(root, tag)))
                return;
    });
    return result;
}

} // namespace engine

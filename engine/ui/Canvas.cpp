/*
 * Keeps the enabled canvases in a registry, fits the root ones to the screen and works out the
 * order in which UI graphics and particle systems draw. Enabling a canvas registers it and hooks
 * up the per-frame update, which refits the roots and then rebuilds marked layout. DrawOrder hands
 * out one shared result and has DrawOrderBuilder refill it when the hierarchy version or the
 * sorting counter has moved. Entries point into the group and mask lists by index; a parent's node
 * is stored before its children's, so both Resolve methods finish in one forward pass.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Cast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace {

// Enabled canvases in the order they were enabled. A Ref here can have gone null, so readers check
// it before use.
std::vector<Ref<Canvas>>& Registry()
{
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// On first use; systems stay across Engine::Reset.
void EnsureUpdateSystem()
{
    // The initializer of a function-local static runs once, so enabling more canvases does not add
    // the update step again.
    [[maybe_unused]] static const EventToken system =
        Engine::AddSystem(FramePhase::Late, [] { Canvas::ForceUpdateCanvases(); });
}

GameObject* ParentObject(const GameObject* o)
{
    Transform* p = o->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Looks at the component's own enabled flag only, not at whether the object is active in the
// hierarchy.
Canvas* EnabledCanvasOn(const GameObject* o)
{
    for (auto& component : o->components())
        if (auto* c = Cast<Canvas>(component.get()); c && c->enabled())
            return c;
    return nullptr;
}

// Starts above the canvas's own object and skips disabled canvases, so disabling a middle canvas
// links its children to the next enabled one further up.
Canvas* ParentCanvas(const Canvas* canvas)
{
    for (GameObject* o = ParentObject(canvas->gameObject()); o; o = ParentObject(o))
        if (Canvas* c = EnabledCanvasOn(o))
            return c;
    return nullptr;
}

// Scene, then sibling indices from the root: orders canvases of equal sorting order.
std::vector<int> HierarchyKey(const GameObject* o)
{
    // Built leaf to root, then reversed. An object at sibling index 0 under a root at index 2 of
    // the active scene gets {0, 2, 0}; its parent's key {0, 2} is a prefix and so compares lower,
    // which puts parents before children.
    std::vector<int> key;
    for (const GameObject* g = o; g; g = ParentObject(g))
        key.push_back(g->transform()->GetSiblingIndex());
    key.push_back(o->scene() == &SceneManager::GetActiveScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

// The cached order with the two counters it was built from; a mismatch in either makes it stale.
// The build count only grows and lets callers notice a rebuild.
struct KeptDrawOrder {
    UIDrawOrder order;
    bool valid = false;
    std::uint64_t hierarchy = 0;
    std::uint64_t sorting = 0;
    std::uint64_t builds = 0;
};

KeptDrawOrder& Kept()
{
    static KeptDrawOrder kept;
    return kept;
}

// Bumped by changes of sorting order or overriding, which reorder canvases without changing the tree.
std::uint64_t sortingChanges = 0;

// The draw order, from scratch: the one walk of the UI trees that looks at every component.
class DrawOrderBuilder {
public:
    explicit DrawOrderBuilder(UIDrawOrder& order) : _order(order) { }

    void Build()
    {
        _order = {};
        // One sorting root and its place in the hierarchy. Nested canvases that do not override
        // sorting are drawn inside their sorting root's batch.
        struct Batch {
            Canvas* canvas;
            std::vector<int> key;
        };
        std::vector<Batch> batches;
        for (Canvas* c : Canvas::ActiveCanvases())
            if (c->isSortingRoot())
                batches.push_back({c, HierarchyKey(c->gameObject())});
        // Keys are compared only when sorting orders tie: a canvas of order 1 draws after one of
        // order 0 wherever the two sit in the tree.
        std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
            if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
                return a.canvas->sortingOrder() < b.canvas->sortingOrder();
            return a.key < b.key;
        });

        // Particle systems under no canvas first: under the whole UI, in hierarchy order.
        std::vector<std::pair<std::vector<int>, ParticleSystem*>> loose;
        std::unordered_set<const ParticleSystem*> underCanvas;
        // A nested canvas that overrides sorting starts its own batch but still sits under its
        // ancestors' groups and masks, so their nodes are collected first and passed in.
        for (const Batch& batch : batches)
            Visit(batch.canvas->gameObject(), batch.canvas, nullptr, Above(batch.canvas->gameObject()), true,
                  &underCanvas);
        for (ParticleSystem* ps : ParticleSystem::ActiveSystems())
            if (!underCanvas.contains(ps))
                loose.emplace_back(HierarchyKey(ps->gameObject()), ps);
        std::stable_sort(loose.begin(), loose.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });

        // The loose systems can be told apart only after every batch was visited, yet must come
        // first in the list, so the canvas entries are set aside and appended again. Their group
        // and mask indices stay valid because those two lists only grow meanwhile.
        const std::vector<UIDrawOrder::Entry> inCanvases = std::move(_order.entries);
        _order.entries.clear();
        for (auto& [key, ps] : loose) {
            const Nodes nodes = Above(ps->gameObject());
            const Nodes own = Own(ps->gameObject(), nodes);
            _order.entries.push_back({nullptr, ps, nullptr, nullptr, own.group, own.mask});
        }
        _order.entries.insert(_order.entries.end(), inCanvases.begin(), inCanvases.end());
    }

private:
    struct Nodes {
        int group = -1;
        int mask = -1;
    };

    // The group and mask nodes of an object's ancestors, root first.
    Nodes Above(const GameObject* o)
    {
        // Collected from the nearest ancestor up, then walked backwards, so each ancestor's node
        // can name the one above it as its parent.
        std::vector<const GameObject*> chain;
        for (const GameObject* a = ParentObject(o); a; a = ParentObject(a))
            chain.push_back(a);
        Nodes nodes;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            nodes = Own(*it, nodes);
        return nodes;
    }

    // The nodes for `o` itself, given those above it.
    Nodes Own(const GameObject* o, Nodes above)
    {
        // All groups of an object share one node, disabled ones included, since ResolveGroups
        // checks their state later. An object with neither groups nor a mask adds no node and
        // passes on the indices from above. Of several masks on one object the first counts.
        UIDrawOrder::GroupNode group{{}, above.group};
        RectMask2D* mask = nullptr;
        for (auto& c : o->components()) {
            if (auto* g = Cast<CanvasGroup>(c.get()))
                group.groups.emplace_back(g);
            else if (auto* m = Cast<RectMask2D>(c.get()); m && !mask)
                mask = m;
        }
        Nodes nodes = above;
        if (!group.groups.empty()) {
            // The index is taken before the push, so it is the new node's position. A parent index
            // is therefore always smaller than its child's, which the Resolve methods rely on.
            nodes.group = static_cast<int>(_order.groups.size());
            _order.groups.push_back(std::move(group));
        }
        if (mask) {
            nodes.mask = static_cast<int>(_order.masks.size());
            _order.masks.push_back({mask, above.mask});
        }
        return nodes;
    }

    // Depth first, an object before its children and siblings by index, so whatever comes later in
    // the tree draws on top. `batch` stays the same for the whole walk, while `nearest` changes at
    // each nested canvas. `isStart` keeps the batch's own canvas from being skipped as a separate
    // sorting root.
    void Visit(GameObject* o, Canvas* batch, Canvas* nearest, Nodes above, bool isStart,
               std::unordered_set<const ParticleSystem*>* underCanvas)
    {
        if (!o->activeInHierarchy())
            return;
        if (Canvas* c = EnabledCanvasOn(o)) {
            if (!isStart && c->isSortingRoot())
                return; // drawn as a batch of its own
            nearest = c;
        }
        // Called once per object, so all its graphics and particle systems share the same nodes.
        const Nodes nodes = Own(o, above);
        for (auto& c : o->components()) {
            if (auto* g = Cast<Graphic>(c.get())) {
                if (g->isActiveAndEnabled())
                    _order.entries.push_back({g, nullptr, batch, nearest, nodes.group, nodes.mask});
            } else if (auto* ps = Cast<ParticleSystem>(c.get())) {
                if (ps->isActiveAndEnabled()) {
                    _order.entries.push_back({nullptr, ps, batch, nearest, nodes.group, nodes.mask});
                    // Remembered so that Build does not list the system a second time among the
                    // loose ones.
                    underCanvas->insert(ps);
                }
            }
        }
        Transform* t = o->transform();
        for (int i = 0; i < t->childCount(); ++i)
            Visit(t->GetChild(i)->gameObject(), batch, nearest, nodes, false, underCanvas);
    }

    UIDrawOrder& _order;
};

} // namespace

std::vector<CanvasGroup::State> UIDrawOrder::ResolveGroups() const
{
    std::vector<CanvasGroup::State> states(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const GroupNode& node = groups[i];
        CanvasGroup::State state;
        bool stop = false;
        for (const Ref<CanvasGroup>& ref : node.groups) {
            const CanvasGroup* g = ref.get();
            if (!g || !g->isActiveAndEnabled())
                continue;
            state.alpha *= g->alpha();
            state.interactable = state.interactable && g->interactable();
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts();
            stop = stop || g->ignoreParentGroups();
        }
        // The parent's state already holds everything above it, so one step up is enough. When a
        // group ignores its parents, nothing from above is applied.
        if (!stop && node.parent >= 0) {
            const CanvasGroup::State& above = states[static_cast<std::size_t>(node.parent)];
            state.alpha *= above.alpha;
            state.interactable = state.interactable && above.interactable;
            state.blocksRaycasts = state.blocksRaycasts && above.blocksRaycasts;
        }
        states[i] = state;
    }
    return states;
}

// Returns one clip per mask node, at the same index; no value means unclipped. A mask that is gone
// or disabled passes on its parent's clip unchanged.
std::vector<std::optional<Rect>> UIDrawOrder::ResolveClips() const
{
    std::vector<std::optional<Rect>> clips(masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i) {
        const MaskNode& node = masks[i];
        std::optional<Rect> clip;
        if (node.parent >= 0)
            clip = clips[static_cast<std::size_t>(node.parent)];
        if (const RectMask2D* mask = node.mask.get(); mask && mask->isActiveAndEnabled()) {
            const auto corners = mask->rectTransform()->GetWorldCorners();
            // A rotated mask has no axis-aligned edges, so the bounds of its four corners are
            // used.
            float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
            for (const Vector3& c : corners) {
                x0 = std::min(x0, c.x);
                y0 = std::min(y0, c.y);
                x1 = std::max(x1, c.x);
                y1 = std::max(y1, c.y);
            }
            if (clip) {
                x0 = std::max(x0, clip->xMin());
                y0 = std::max(y0, clip->yMin());
                x1 = std::min(x1, clip->xMax());
                y1 = std::min(y1, clip->yMax());
            }
            // Masks that do not overlap must hide everything rather than give a negative size: x
            // from 0 to 100 over x from 120 to 150 leaves x0 = 120 and x1 = 100, so the width
            // becomes 0.
            clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        clips[i] = clip;
    }
    return clips;
}

// Zero and negative factors become 1, since FitToScreen divides by this value.
void Canvas::scaleFactor(float value) { _scaleFactor = value > 0 ? value : 1; }

void Canvas::sortingOrder(int value)
{
    // Only a real change counts, so setting the same value every frame does not force a new draw
    // order.
    if (_sortingOrder != value)
        ++sortingChanges;
    _sortingOrder = value;
}

void Canvas::overrideSorting(bool value)
{
    if (_overrideSorting != value)
        ++sortingChanges;
    _overrideSorting = value;
}

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const
{
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c))
        c = p;
    return const_cast<Canvas*>(c);
}

// Climbs to the first canvas that overrides sorting, or to the root when none does.
Canvas* Canvas::sortingCanvas() const
{
    const Canvas* c = this;
    while (!c->_overrideSorting) {
        Canvas* p = ParentCanvas(c);
        if (!p)
            break;
        c = p;
    }
    return const_cast<Canvas*>(c);
}

void Canvas::OnEnable()
{
    EnsureUpdateSystem();
    Registry().emplace_back(this);
    // Forgets the previous fit, so a canvas enabled again is set up anew even if the screen is the
    // same. Fitting here gives a root its size before the next update step.
    _fitted.reset();
    if (isRootCanvas())
        FitToScreen();
}

void Canvas::OnDisable()
{
    // Also drops entries whose canvas is gone.
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

std::vector<Canvas*> Canvas::ActiveCanvases()
{
    std::vector<Canvas*> result;
    for (auto& ref : Registry())
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled())
            result.push_back(c);
    return result;
}

// Lays the canvas out so that its world space matches screen pixels. A 1920x1080 screen at factor
// 2 gives a size of 960x540, scaled by 2 around a centre at (960, 540), which covers 0 to 1920 and
// 0 to 1080. An enabled CanvasScaler overwrites the factor first; without one the last value set
// stays.
void Canvas::FitToScreen()
{
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        _scaleFactor = scaler->ScaleFactorFor(screen);
    const Fit fit{screen, _scaleFactor, Transform::hierarchyVersion()};
    if (_fitted && _fitted->screen == fit.screen && _fitted->scaleFactor == fit.scaleFactor
        && _fitted->hierarchy == fit.hierarchy)
        return;
    // Setters that change nothing mark no layout, so a refit for a tree change costs none.
    RectTransform* rt = rectTransform();
    rt->anchorMin({0, 0});
    rt->anchorMax({0, 0});
    rt->pivot({0.5f, 0.5f});
    rt->sizeDelta(screen / _scaleFactor);
    rt->localScale({_scaleFactor, _scaleFactor, 1});
    rt->localEulerAngles({});
    rt->anchoredPosition3D(Vector3(screen * 0.5f));
    // Reads the hierarchy version again, so a change made by the setters above is not taken for a
    // new one at the next step.
    _fitted = Fit{screen, _scaleFactor, Transform::hierarchyVersion()};
}

// Roots are fitted first, because the layout rebuilt afterwards has to see their current size.
void Canvas::ForceUpdateCanvases()
{
    for (Canvas* c : ActiveCanvases())
        if (c->isRootCanvas())
            c->FitToScreen();
    LayoutRebuilder::RebuildMarked();
}

// The returned reference is to the one kept object, which is refilled in place: a later call after
// a tree change alters what an earlier caller still holds.
const UIDrawOrder& Canvas::DrawOrder()
{
    KeptDrawOrder& kept = Kept();
    const std::uint64_t hierarchy = Transform::hierarchyVersion();
    if (!kept.valid || kept.hierarchy != hierarchy || kept.sorting != sortingChanges) {
        DrawOrderBuilder(kept.order).Build();
        kept.valid = true;
        kept.hierarchy = hierarchy;
        kept.sorting = sortingChanges;
        ++kept.builds;
    }
    return kept.order;
}

// Does not bring the order up to date itself; call DrawOrder first when the count has to reflect
// the current tree.
std::uint64_t Canvas::drawOrderBuilds() { return Kept().builds; }

// --- CanvasScaler --------------------------------------------------------------------------

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const
{
    if (_mode == ScaleMode::ConstantPixelSize)
        return _scaleFactor > 0 ? _scaleFactor : 1;
    // Keeps zero and negative sizes away from the logarithms and the division below.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1;
    // Blending in log space treats doubling and halving alike: a screen twice as wide and half
    // as high at match 0.5 keeps scale 1.
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    // With reference 800x600 and a 1600x600 screen the logs are 1 and 0: match 0 gives 2, match 1
    // gives 1 and match 0.5 gives about 1.41.
    return std::pow(2.0f, math::Lerp(logWidth, logHeight, _match));
}

} // namespace engine

#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<Ref<Canvas>>& Registry()
{
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// On first use; systems stay across Engine::Reset.
void EnsureUpdateSystem()
{
    [[maybe_unused]] static const EventToken system =
        Engine::AddSystem(FramePhase::Late, [] { Canvas::ForceUpdateCanvases(); });
}

GameObject* ParentObject(const GameObject* o)
{
    Transform* p = o->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

Canvas* EnabledCanvasOn(const GameObject* o)
{
    for (Canvas* c : o->GetComponents<Canvas>())
        if (c->enabled())
            return c;
    return nullptr;
}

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
    std::vector<int> key;
    for (const GameObject* g = o; g; g = ParentObject(g))
        key.push_back(g->transform()->GetSiblingIndex());
    key.push_back(o->scene() == &SceneManager::GetActiveScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace

void Canvas::scaleFactor(float value) { _scaleFactor = value > 0 ? value : 1; }

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const
{
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c))
        c = p;
    return const_cast<Canvas*>(c);
}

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
    if (isRootCanvas())
        FitToScreen();
}

void Canvas::OnDisable()
{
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

void Canvas::FitToScreen()
{
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        _scaleFactor = scaler->ScaleFactorFor(screen);
    RectTransform* rt = rectTransform();
    rt->anchorMin({0, 0});
    rt->anchorMax({0, 0});
    rt->pivot({0.5f, 0.5f});
    rt->sizeDelta(screen / _scaleFactor);
    rt->localScale({_scaleFactor, _scaleFactor, 1});
    rt->localEulerAngles({});
    rt->anchoredPosition3D(Vector3(screen * 0.5f));
}

void Canvas::ForceUpdateCanvases()
{
    std::vector<Canvas*> roots;
    for (Canvas* c : ActiveCanvases())
        if (c->isRootCanvas())
            roots.push_back(c);
    for (Canvas* c : roots)
        c->FitToScreen();
    for (Canvas* c : roots)
        LayoutRebuilder::Rebuild(c->rectTransform());
}

std::vector<Canvas::DrawEntry> Canvas::GraphicsInDrawOrder()
{
    struct Batch {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Batch> batches;
    for (Canvas* c : ActiveCanvases())
        if (c->isSortingRoot())
            batches.push_back({c, HierarchyKey(c->gameObject())});
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        return a.key < b.key;
    });

    std::vector<DrawEntry> entries;
    for (const Batch& batch : batches) {
        auto visit = [&](auto&& self, GameObject* o, bool isStart) -> void {
            if (!o->activeInHierarchy())
                return;
            if (!isStart)
                if (Canvas* c = EnabledCanvasOn(o); c && c->isSortingRoot())
                    return; // drawn as a batch of its own
            for (Graphic* g : o->GetComponents<Graphic>())
                if (g->isActiveAndEnabled())
                    entries.push_back({g, batch.canvas});
            Transform* t = o->transform();
            for (int i = 0; i < t->childCount(); ++i)
                self(self, t->GetChild(i)->gameObject(), false);
        };
        visit(visit, batch.canvas->gameObject(), true);
    }
    return entries;
}

// --- CanvasScaler --------------------------------------------------------------------------

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const
{
    if (_mode == ScaleMode::ConstantPixelSize)
        return _scaleFactor > 0 ? _scaleFactor : 1;
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1;
    // Blending in log space treats doubling and halving alike: a screen twice as wide and half
    // as high at match 0.5 keeps scale 1.
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    return std::pow(2.0f, math::Lerp(logWidth, logHeight, _match));
}

} // namespace engine

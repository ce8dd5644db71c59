#pragma once
// Canvases are the roots of UI trees, drawn over the scene in screen space. A root canvas sizes
// its rectangle to the screen divided by its scale factor and scales by that factor, so its
// world space is screen pixels with the origin at the lower-left corner, like input positions.
// Canvases draw in the order of their sorting order, ties in hierarchy order; a nested canvas
// draws with its parent unless it overrides sorting.
//
// The canvas update step (`ForceUpdateCanvases`) fits root canvases to the screen when its size
// changed and lays out what was marked since the last step (Layout.h). It runs once per frame in
// FramePhase::Late, and on demand: before the event system hit-tests, before the renderer builds
// its draw list, and wherever code reads positions the layout gives (a paged scroll view).
//
// What the UI draws, and in which order, is worked out once and kept (`DrawOrder`) until the
// tree changes: objects moved, reordered, switched on or off, components enabled or disabled,
// canvas sorting changed. Graphics and particle systems draw in that one order, each in its
// place in the tree, so a panel above a particle system in sibling order covers it. Particle
// systems under no canvas draw before (under) every canvas.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIBehaviour.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class ParticleSystem;

// The kept draw order (Canvas::DrawOrder). Entries refer to canvas groups and masks by index,
// parents before children, so their alpha and clip are worked out once per frame for all.
struct UIDrawOrder {
    struct Entry {
        Ref<Graphic> graphic;          // set for a graphic,
        Ref<ParticleSystem> particles; // or for a particle system
        Ref<Canvas> sortingCanvas;     // null for particles under no canvas
        Ref<Canvas> canvas;            // the nearest canvas (Graphic::canvas); null as above
        int group = -1;                // the nearest object at or above with canvas groups
        int mask = -1;                 // the nearest object at or above with a mask
    };
    struct GroupNode {
        std::vector<Ref<CanvasGroup>> groups; // the groups on one object
        int parent = -1;
    };
    struct MaskNode {
        Ref<RectMask2D> mask;
        int parent = -1;
    };
    std::vector<Entry> entries;
    std::vector<GroupNode> groups;
    std::vector<MaskNode> masks;

    // What CanvasGroup::Resolve gives for every group node, and RectMask2D::Resolve for every
    // mask node, worked out parents first in one pass.
    std::vector<CanvasGroup::State> ResolveGroups() const;
    std::vector<std::optional<Rect>> ResolveClips() const;
};

class Canvas : public UIBehaviour {
public:
    int sortingOrder() const { return _sortingOrder; }
    void sortingOrder(int value);
    // A nested canvas that overrides sorting draws with its own sorting order.
    bool overrideSorting() const { return _overrideSorting; }
    void overrideSorting(bool value);

    // Screen pixels per canvas unit. A CanvasScaler on a root canvas sets it every update.
    float scaleFactor() const { return _scaleFactor; }
    void scaleFactor(float value);

    bool isRootCanvas() const;
    // The topmost enabled canvas of this tree.
    Canvas* rootCanvas() const;
    // The canvas whose sorting order this one draws with (itself when root or overriding).
    Canvas* sortingCanvas() const;
    bool isSortingRoot() const { return sortingCanvas() == this; }

    // Fits root canvases to the screen and lays out what was marked.
    static void ForceUpdateCanvases();

    // Graphics and particle systems in draw order, worked out again only when the tree changed.
    static const UIDrawOrder& DrawOrder();
    // How often the draw order was worked out: a change tells what was built on it (the event
    // system's hover) that the tree changed; tests check that a quiet frame keeps it.
    static std::uint64_t drawOrderBuilds();
    // Enabled canvases in the loaded scenes, in the order they were enabled.
    static std::vector<Canvas*> ActiveCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitToScreen();

    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1;
    // What the rectangle was last fitted to: refitted when the screen or the tree changes.
    struct Fit {
        Vector2 screen;
        float scaleFactor;
        std::uint64_t hierarchy;
    };
    std::optional<Fit> _fitted;
};

// Sets the scale factor of the root canvas on its object.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode() const { return _mode; }
    void uiScaleMode(ScaleMode value) { _mode = value; }
    // ConstantPixelSize: the factor itself.
    float scaleFactor() const { return _scaleFactor; }
    void scaleFactor(float value) { _scaleFactor = value; }
    // ScaleWithScreenSize: the resolution the layout was designed for.
    Vector2 referenceResolution() const { return _referenceResolution; }
    void referenceResolution(Vector2 value) { _referenceResolution = value; }
    // 0 matches the width, 1 the height; values between blend the two on a log scale.
    float matchWidthOrHeight() const { return _match; }
    void matchWidthOrHeight(float value) { _match = math::Clamp01(value); }

    // The canvas scale factor for a screen of this size.
    float ScaleFactorFor(Vector2 screenSize) const;

private:
    ScaleMode _mode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1;
    Vector2 _referenceResolution{800, 600};
    float _match = 0;
};

// Marks a canvas whose graphics the event system hit-tests. Graphics belong to their nearest
// canvas: a nested canvas needs its own raycaster.
class GraphicRaycaster : public UIBehaviour {
};

} // namespace engine

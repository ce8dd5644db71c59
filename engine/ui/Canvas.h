#pragma once
// Canvases are the roots of UI trees, drawn over the scene in screen space. A root canvas sizes
// its rectangle to the screen divided by its scale factor and scales by that factor, so its
// world space is screen pixels with the origin at the lower-left corner, like input positions.
// Canvases draw in the order of their sorting order, ties in hierarchy order; a nested canvas
// draws with its parent unless it overrides sorting.
//
// The canvas update step (`ForceUpdateCanvases`) fits root canvases to the screen and then runs
// the layout pass. It runs once per frame in FramePhase::Late, and on demand before the event
// system hit-tests and before the renderer builds its draw list.

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace engine {

class Graphic;

class Canvas : public UIBehaviour {
public:
    int sortingOrder() const { return _sortingOrder; }
    void sortingOrder(int value) { _sortingOrder = value; }
    // A nested canvas that overrides sorting draws with its own sorting order.
    bool overrideSorting() const { return _overrideSorting; }
    void overrideSorting(bool value) { _overrideSorting = value; }

    // Screen pixels per canvas unit. A CanvasScaler on a root canvas sets it every update.
    float scaleFactor() const { return _scaleFactor; }
    void scaleFactor(float value);

    bool isRootCanvas() const;
    // The topmost enabled canvas of this tree.
    Canvas* rootCanvas() const;
    // The canvas whose sorting order this one draws with (itself when root or overriding).
    Canvas* sortingCanvas() const;
    bool isSortingRoot() const { return sortingCanvas() == this; }

    // Fits root canvases to the screen and runs the layout pass.
    static void ForceUpdateCanvases();

    struct DrawEntry {
        Graphic* graphic;
        Canvas* sortingCanvas;
    };
    // Every active graphic under a canvas, in draw order: sorting order of the canvas it
    // draws with, then hierarchy order.
    static std::vector<DrawEntry> GraphicsInDrawOrder();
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

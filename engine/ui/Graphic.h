#pragma once
// Something the UI draws. A graphic describes itself as a mesh in its rectangle's local space:
// parts of triangles, each showing a texture, a run of text the renderer rasterises with its
// font, or plain colour. Mesh effects on the same object (shadow, outline, gradients) rewrite
// that mesh; the draw list (UIDrawList.h) takes it to screen space and applies the tint and the
// canvas groups' alpha.

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Material;
class Texture;

struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv; // texture coordinates, (0, 0) at the top-left corner
};

// A run of text drawn as one quad; uv (0, 0)-(1, 1) covers the rasterised string.
struct UIGlyphRun {
    std::string text; // UTF-8, one line
    std::string font; // empty: the renderer's default UI font
    float fontSize = 14;
    bool bold = false;
    bool italic = false;
};

struct UIMeshPart {
    enum class Source { Color, Texture, Text };

    Source source = Source::Color;
    std::shared_ptr<Texture> texture; // Source::Texture
    UIGlyphRun glyphs;                // Source::Text
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles

    // A quad over `r` (y up) showing `uv` (top-left origin) of the source.
    void AddQuad(Rect r, Color color, Rect uv = {0, 0, 1, 1});
    // A triangle fan around vertices[first]: first, i, i + 1 for each later vertex.
    void AddFan(std::uint32_t first);
};

struct UIMesh {
    std::vector<UIMeshPart> parts;

    std::size_t vertexCount() const;
};

class Graphic : public UIBehaviour {
public:
    Color color() const { return _color; }
    void color(Color value) { _color = value; }
    // Whether the event system hits this graphic.
    bool raycastTarget() const { return _raycastTarget; }
    void raycastTarget(bool value) { _raycastTarget = value; }
    // Null draws with the renderer's default UI material.
    const std::shared_ptr<Material>& material() const { return _material; }
    void material(std::shared_ptr<Material> value) { _material = std::move(value); }

    // The nearest enabled canvas up the hierarchy, or null.
    Canvas* canvas() const;

    // A tint the controls fade over `color` (button states, toggle marks); applied at draw time.
    Color tintColor() const;
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Sizes the rectangle to the content's own pixel size; nothing for plain graphics.
    virtual void SetNativeSize() { }
    // Whether a screen point hits this graphic (inside its rectangle).
    virtual bool Raycast(Vector2 screenPoint) const;

    // The local-space mesh with the enabled mesh effects of this object applied in order.
    UIMesh BuildMesh() const;

protected:
    Graphic() = default;
    // Default: a plain quad over the rectangle in `color`.
    virtual void PopulateMesh(UIMesh& mesh) const;

private:
    struct Fade {
        Color from = Color::white();
        Color to = Color::white();
        double start = 0;
        float duration = 0;
        bool unscaled = true;
    };

    Color _color = Color::white();
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
    Fade _fade;
};

// A component that rewrites the mesh of the graphic on its object.
class BaseMeshEffect : public UIBehaviour {
public:
    virtual void ModifyMesh(UIMesh& mesh) = 0;
    Graphic* graphic() const { return GetComponent<Graphic>(); }

protected:
    BaseMeshEffect() = default;
};

// Draws a copy of the mesh behind it, offset by `effectDistance` in `effectColor`.
class Shadow : public BaseMeshEffect {
public:
    Color effectColor() const { return _effectColor; }
    void effectColor(Color value) { _effectColor = value; }
    Vector2 effectDistance() const { return _effectDistance; }
    void effectDistance(Vector2 value) { _effectDistance = value; }
    // Multiply the effect colour's alpha by each vertex's own alpha.
    bool useGraphicAlpha() const { return _useGraphicAlpha; }
    void useGraphicAlpha(bool value) { _useGraphicAlpha = value; }

    void ModifyMesh(UIMesh& mesh) override;

protected:
    // Copies of `source` at `offset`, to be drawn before the original parts.
    void AppendCopy(const std::vector<UIMeshPart>& source, Vector2 offset, std::vector<UIMeshPart>& out) const;

private:
    Color _effectColor{0, 0, 0, 0.5f};
    Vector2 _effectDistance{1, -1};
    bool _useGraphicAlpha = true;
};

// Four shadows, one towards each diagonal, ringing the mesh.
class Outline : public Shadow {
public:
    void ModifyMesh(UIMesh& mesh) override;
};

} // namespace engine

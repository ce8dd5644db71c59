#pragma once
// Something the UI draws. A graphic describes itself as a mesh in its rectangle's local space:
// parts of triangles, each showing a texture, a run of text the renderer rasterises with its
// font, or plain colour. Mesh effects on the same object (shadow, outline, gradients) rewrite
// that mesh; the draw list (UIDrawList.h) takes it to screen space and applies the tint and the
// canvas groups' alpha.
//
// The mesh is kept between frames: every property that shapes it (of the graphic, its subclass
// or a mesh effect) marks it dirty, and so does a change of the rectangle, so a frame in which
// nothing changed builds no mesh. `meshVersion` names what the mesh shows; renderers key their
// caches by it instead of looking at the vertices.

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

    bool operator==(const UIVertex&) const = default;
};

// A run of text drawn as one quad; uv (0, 0)-(1, 1) covers the rasterised string.
struct UIGlyphRun {
    std::string text; // UTF-8, one line
    std::string font; // empty: the renderer's default UI font
    float fontSize = 14;
    bool bold = false;
    bool italic = false;

    bool operator==(const UIGlyphRun&) const = default;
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

    bool operator==(const UIMeshPart&) const = default;
};

struct UIMesh {
    std::vector<UIMeshPart> parts;

    std::size_t vertexCount() const;
    bool operator==(const UIMesh&) const = default;
};

// Below this alpha a vertex rounds to 0 in an 8-bit target.
inline constexpr float InvisibleAlpha = 0.5f / 255;

// A graphic's mesh in screen space (pixels, origin lower-left, y up), tint and group alpha in
// its vertex colours, parts no 8-bit target would show left out.
struct UIScreenMesh {
    UIMesh mesh;
    Rect bounds;                  // of the vertices; empty when there are none
    std::uint64_t meshVersion = 0; // of the local mesh it was made from
    std::uint64_t version = 0;     // changes whenever any of it does
};

class Graphic : public UIBehaviour {
public:
    Color color() const { return _color; }
    void color(Color value)
    {
        if (!(value == _color))
            _color = value, SetVerticesDirty();
    }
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

    // The local-space mesh with the enabled mesh effects of this object applied in order,
    // built afresh.
    UIMesh BuildMesh() const;
    // The same mesh, built again only when it was marked dirty or the rectangle changed.
    const UIMesh& mesh() const;
    // Names what `mesh` shows: it changes when the mesh does (a rebuild giving the same mesh
    // keeps it), and no two meshes of any graphics share one.
    std::uint64_t meshVersion() const;
    // Makes the next `mesh` build again. Every property that shapes the mesh calls it.
    void SetVerticesDirty() { _meshDirty = true; }

    // The mesh taken to screen space by `toWorld`, its colours times `tint` and its alpha times
    // `alpha`; kept while none of these nor the mesh change.
    const std::shared_ptr<const UIScreenMesh>& ScreenMesh(const Matrix4x4& toWorld, Color tint, float alpha) const;

protected:
    Graphic() = default;
    void OnEnable() override { SetVerticesDirty(); }
    // Default: a plain quad over the rectangle in `color`.
    virtual void PopulateMesh(UIMesh& mesh) const;
    // Sets a property that shapes the mesh (only SetVerticesDirty when it changes).
    template <typename T> void SetShaping(T& field, const T& value)
    {
        if (!(field == value))
            field = value, SetVerticesDirty();
    }
    // What the mesh depends on beyond the rectangle and the properties that mark it dirty
    // (for text, the measurer); a change of it rebuilds the mesh.
    virtual std::uint64_t MeshDependencies() const { return 0; }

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

    mutable UIMesh _mesh;
    mutable bool _meshDirty = true;
    mutable Rect _meshRect;
    mutable std::uint64_t _meshDependencies = 0;
    mutable std::uint64_t _meshVersion = 0;
    struct ScreenKey {
        std::uint64_t meshVersion = 0;
        Matrix4x4 toWorld;
        Color tint;
        float alpha = 0;
    };
    mutable ScreenKey _screenKey;
    mutable std::shared_ptr<const UIScreenMesh> _screenMesh;
};

// A component that rewrites the mesh of the graphic on its object.
// Its properties mark the graphic's mesh dirty when they change, and so does turning it on or off.
class BaseMeshEffect : public UIBehaviour {
public:
    virtual void ModifyMesh(UIMesh& mesh) = 0;
    Graphic* graphic() const { return GetComponent<Graphic>(); }

protected:
    BaseMeshEffect() = default;
    void OnEnable() override { MarkGraphic(); }
    void OnDisable() override { MarkGraphic(); }
    void MarkGraphic() const;
    // Sets a property that shapes the mesh.
    template <typename T> void Change(T& field, const T& value)
    {
        if (!(field == value))
            field = value, MarkGraphic();
    }
};

// Draws a copy of the mesh behind it, offset by `effectDistance` in `effectColor`.
class Shadow : public BaseMeshEffect {
public:
    Color effectColor() const { return _effectColor; }
    void effectColor(Color value) { Change(_effectColor, value); }
    Vector2 effectDistance() const { return _effectDistance; }
    void effectDistance(Vector2 value) { Change(_effectDistance, value); }
    // Multiply the effect colour's alpha by each vertex's own alpha.
    bool useGraphicAlpha() const { return _useGraphicAlpha; }
    void useGraphicAlpha(bool value) { Change(_useGraphicAlpha, value); }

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

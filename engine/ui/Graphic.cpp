/*
 * Turns a graphic's rectangle and colour into triangles, and caches the result at two levels. The
 * local mesh is built on demand by PopulateMesh and then rewritten by each active mesh effect.
 * ScreenMesh asks for that mesh first, then bakes the transform, tint and alpha into a separate
 * copy. Both levels take version numbers from one counter, so a rebuild that yields an equal mesh
 * keeps its version and the screen copy stays valid. Colour fades store only their end points and
 * start time, and are evaluated when read.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

void UIMeshPart::AddQuad(Rect r, Color color, Rect uv)
{
    // Taken before the pushes, so the indices stay right in a part that already holds vertices.
    // Positions run y up but uv runs y down, hence the bottom corners take uv.yMax().
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({Vector3(r.xMin(), r.yMin()), color, {uv.xMin(), uv.yMax()}});
    vertices.push_back({Vector3(r.xMin(), r.yMax()), color, {uv.xMin(), uv.yMin()}});
    vertices.push_back({Vector3(r.xMax(), r.yMax()), color, {uv.xMax(), uv.yMin()}});
    vertices.push_back({Vector3(r.xMax(), r.yMin()), color, {uv.xMax(), uv.yMax()}});
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

// The fan's vertices must already be in the part, as its last ones: with first = 4 and 8 vertices
// it adds (4, 5, 6) and (4, 6, 7). Fewer than three vertices add nothing.
void UIMeshPart::AddFan(std::uint32_t first)
{
    const auto count = static_cast<std::uint32_t>(vertices.size());
    for (std::uint32_t i = first + 1; i + 1 < count; ++i)
        indices.insert(indices.end(), {first, i, i + 1});
}

std::size_t UIMesh::vertexCount() const
{
    std::size_t n = 0;
    for (auto& p : parts)
        n += p.vertices.size();
    return n;
}

// --- Graphic -------------------------------------------------------------------------------

Canvas* Graphic::canvas() const
{
    for (const GameObject* o = gameObject(); o; ) {
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->enabled())
                return c;
        Transform* p = o->transform()->parent();
        o = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

namespace {
double Now(bool unscaled) { return unscaled ? Time::unscaledTime() : Time::timeAsDouble(); }
} // namespace

Color Graphic::tintColor() const
{
    // Also keeps the division below from seeing a zero duration.
    if (_fade.duration <= 0)
        return _fade.to;
    // The subtraction is done in double, so a large clock value does not cost precision. A 0.2 s
    // fade read 0.05 s after its start gives t = 0.25.
    const float t = math::Clamp01(static_cast<float>((Now(_fade.unscaled) - _fade.start) / _fade.duration));
    return Color::Lerp(_fade.from, _fade.to, t);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    if (!useRGB && !useAlpha)
        return;
    // Read before _fade is replaced, so a fade that interrupts another starts from the colour
    // shown now. Channels left out stop at their present value.
    const Color current = tintColor();
    Color to = useRGB ? target : current;
    to.a = useAlpha ? target.a : current.a;
    _fade = {current, to, Now(ignoreTimeScale), duration, ignoreTimeScale};
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    CrossFadeColor({1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

bool Graphic::Raycast(Vector2 screenPoint) const { return rectTransform()->ContainsWorldPoint(screenPoint); }

void Graphic::PopulateMesh(UIMesh& mesh) const
{
    UIMeshPart& part = mesh.parts.emplace_back();
    part.AddQuad(rectTransform()->rect(), _color);
}

UIMesh Graphic::BuildMesh() const
{
    UIMesh mesh;
    PopulateMesh(mesh);
    // Effects run in component order, each working on the output of the one before.
    for (BaseMeshEffect* effect : GetComponents<BaseMeshEffect>())
        if (effect->isActiveAndEnabled())
            effect->ModifyMesh(mesh);
    return mesh;
}

namespace {
// Versions come from one counter, so that no two meshes share one.
std::uint64_t NextMeshVersion()
{
    // Incremented before use, so 0 is never handed out and can mean "not built yet".
    static std::uint64_t last = 0;
    return ++last;
}
} // namespace

const UIMesh& Graphic::mesh() const
{
    const Rect rect = rectTransform()->rect();
    const std::uint64_t dependencies = MeshDependencies();
    if (!_meshDirty && _meshVersion != 0 && rect == _meshRect && dependencies == _meshDependencies)
        return _mesh;
    UIMesh built = BuildMesh(); // a throw leaves it dirty, to be tried again
    _meshDirty = false;
    _meshRect = rect;
    _meshDependencies = dependencies;
    // A property set back and forth, or a rectangle that moved and came back, shows the same.
    if (_meshVersion == 0 || !(built == _mesh)) {
        // The first build is stored even if it equals the empty default mesh; otherwise the
        // version would stay 0 and every call would build again.
        _mesh = std::move(built);
        _meshVersion = NextMeshVersion();
    }
    return _mesh;
}

std::uint64_t Graphic::meshVersion() const
{
    mesh();
    return _meshVersion;
}

const std::shared_ptr<const UIScreenMesh>& Graphic::ScreenMesh(const Matrix4x4& toWorld, Color tint, float alpha) const
{
    // Must come first: it brings _mesh up to date before it is copied below.
    const std::uint64_t version = meshVersion();
    const ScreenKey key{version, toWorld, tint, alpha};
    if (_screenMesh && key.meshVersion == _screenKey.meshVersion && key.tint == _screenKey.tint
        && key.alpha == _screenKey.alpha && std::equal(std::begin(key.toWorld.m), std::end(key.toWorld.m), std::begin(_screenKey.toWorld.m)))
        return _screenMesh;
    // A new object each time, so holders of the previous pointer keep an unchanged mesh.
    auto screen = std::make_shared<UIScreenMesh>();
    screen->mesh = _mesh;
    screen->meshVersion = version;
    screen->version = NextMeshVersion();
    for (UIMeshPart& part : screen->mesh.parts)
        for (UIVertex& v : part.vertices) {
            v.position = toWorld.MultiplyPoint(v.position);
            v.color = v.color * tint;
            v.color.a *= alpha;
        }
    // Parts no 8-bit target would show cost the renderer a full pass over their pixels.
    std::erase_if(screen->mesh.parts, [](const UIMeshPart& part) {
        // Tested after tint and alpha are applied: a vertex alpha of 0.1 under a group alpha of
        // 0.01 gives 0.001, below the limit of about 0.002. A part without vertices is dropped
        // too.
        return std::all_of(part.vertices.begin(), part.vertices.end(),
                           [](const UIVertex& v) { return v.color.a < InvisibleAlpha; });
    });
    // Inverted limits: with no vertices left they stay inverted, the test below fails and the
    // bounds keep their default.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const UIMeshPart& part : screen->mesh.parts)
        for (const UIVertex& v : part.vertices) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
    if (x1 >= x0 && y1 >= y0)
        screen->bounds = {x0, y0, x1 - x0, y1 - y0};
    _screenKey = key;
    _screenMesh = std::move(screen);
    return _screenMesh;
}

// --- Mesh effects --------------------------------------------------------------------------

void BaseMeshEffect::MarkGraphic() const
{
    if (Graphic* g = graphic())
        g->SetVerticesDirty();
}

// --- Shadow and Outline --------------------------------------------------------------------

void Shadow::AppendCopy(const std::vector<UIMeshPart>& source, Vector2 offset, std::vector<UIMeshPart>& out) const
{
    for (const UIMeshPart& part : source) {
        // Copying the whole part keeps its indices, texture and glyphs; indices count within a
        // part, so they need no shift.
        UIMeshPart copy = part;
        for (UIVertex& v : copy.vertices) {
            v.position += Vector3(offset);
            Color c = _effectColor;
            // With an effect alpha of 0.5, a vertex of alpha 0.5 casts a shadow of alpha 0.25.
            if (_useGraphicAlpha)
                c.a *= v.color.a;
            v.color = c;
        }
        out.push_back(std::move(copy));
    }
}

void Shadow::ModifyMesh(UIMesh& mesh)
{
    std::vector<UIMeshPart> parts;
    // Copies go in ahead of the originals because later parts draw on top.
    AppendCopy(mesh.parts, effectDistance(), parts);
    parts.insert(parts.end(), mesh.parts.begin(), mesh.parts.end());
    mesh.parts = std::move(parts);
}

void Outline::ModifyMesh(UIMesh& mesh)
{
    const Vector2 d = effectDistance();
    std::vector<UIMeshPart> parts;
    // Each copy is made from the untouched mesh.parts, not from earlier copies, so one part
    // becomes five.
    for (Vector2 offset : {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)})
        AppendCopy(mesh.parts, offset, parts);
    parts.insert(parts.end(), mesh.parts.begin(), mesh.parts.end());
    mesh.parts = std::move(parts);
}

} // namespace engine

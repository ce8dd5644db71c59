/*
 * Builds a graphic's mesh, lets effects rewrite it, and keeps a tint that fades over time.
 * BuildMesh has the virtual PopulateMesh fill an empty mesh, then passes it through the active
 * effects in turn, so a later effect works on an earlier one's output. Shadow and Outline place
 * recoloured copies ahead of the parts they receive, which puts them behind. The tint stays out of
 * the mesh: CrossFadeColor stores a fade and tintColor evaluates it against the clock when asked.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The rectangle has y up but uv runs down, so yMin pairs with uv.yMax. Indices start at the
// current vertex count, letting quads share a part: a second quad adds 4, 5, 6, 6, 7, 4.
void UIMeshPart::AddQuad(Rect r, Color color, Rect uv)
{
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({Vector3(r.xMin(), r.yMin()), color, {uv.xMin(), uv.yMax()}});
    vertices.push_back({Vector3(r.xMin(), r.yMax()), color, {uv.xMin(), uv.yMin()}});
    vertices.push_back({Vector3(r.xMax(), r.yMax()), color, {uv.xMax(), uv.yMin()}});
    vertices.push_back({Vector3(r.xMax(), r.yMin()), color, {uv.xMax(), uv.yMax()}});
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void UIMeshPart::AddFan(std::uint32_t first)
{
    const auto count = static_cast<std::uint32_t>(vertices.size());
    // Five vertices from first = 0 give (0,1,2), (0,2,3), (0,3,4); fewer than three give no
    // triangle.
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
    // Also keeps a zero duration out of the division below.
    if (_fade.duration <= 0)
        return _fade.to;
    const float t = math::Clamp01(static_cast<float>((Now(_fade.unscaled) - _fade.start) / _fade.duration));
    return Color::Lerp(_fade.from, _fade.to, t);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    if (!useRGB && !useAlpha)
        return;
    // Sampled before _fade is overwritten, so a new fade starts from the tint showing now.
    // Unselected channels take this value as their target: an RGB fade started while alpha is at
    // 0.5 holds alpha there.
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
    for (BaseMeshEffect* effect : GetComponents<BaseMeshEffect>())
        if (effect->isActiveAndEnabled())
            effect->ModifyMesh(mesh);
    return mesh;
}

// --- Shadow and Outline --------------------------------------------------------------------

void Shadow::AppendCopy(const std::vector<UIMeshPart>& source, Vector2 offset, std::vector<UIMeshPart>& out) const
{
    for (const UIMeshPart& part : source) {
        UIMeshPart copy = part;
        for (UIVertex& v : copy.vertices) {
            v.position += Vector3(offset);
            // The effect colour replaces the vertex colour; just its alpha is scaled, so 0.5 over
            // a vertex alpha of 0.5 gives 0.25.
            Color c = _effectColor;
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
    AppendCopy(mesh.parts, effectDistance(), parts);
    parts.insert(parts.end(), mesh.parts.begin(), mesh.parts.end());
    mesh.parts = std::move(parts);
}

void Outline::ModifyMesh(UIMesh& mesh)
{
    const Vector2 d = effectDistance();
    std::vector<UIMeshPart> parts;
    // The copies read the untouched mesh.parts, so one part becomes five, the original last.
    for (Vector2 offset : {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)})
        AppendCopy(mesh.parts, offset, parts);
    parts.insert(parts.end(), mesh.parts.begin(), mesh.parts.end());
    mesh.parts = std::move(parts);
}

} // namespace engine

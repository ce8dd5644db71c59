#pragma once
// Draws the UI of the loaded scenes with an SDL_Renderer: the UI draw list (UIDrawList.h) in
// order, clipped by its masks, with the particle systems of each canvas over that canvas. A material's shader effect (Shader.h) is drawn here: Blur9
// blurs the texture on the CPU, ShineBand adds a bright diagonal band across the image.
//
// Graphics made of several quads, of colours that vary across them or of textures drawn at
// another size (panels with gradients, sliced frames, scaled sprites) are baked: composed
// once on the CPU into a texture of their size on screen and copied from then on, 1:1, until
// their mesh changes. Group alpha is applied when the bake is copied, so a fade does not
// bake again; a graphic whose mesh changes frame after frame is drawn directly until it holds
// still. Opaque textures drawn at full alpha are copied without blending. A bake, and a texture
// copied untinted at its own size, goes tile by tile: its wholly opaque tiles without blending,
// its wholly clear ones not at all, and leaves out what an opaque bake drawn later in the
// frame covers. A frame is cleared only when its first draw does not replace every pixel.
// Tinted single-quad copies are baked too, since SDL's software renderer modulates colours on
// a path many times slower than a plain copy. The pixels of small bakes are kept by what they
// show, for any graphic that comes to show the same (a reel's symbols).
//
// Text lines are rasterised by the fonts the layout measured them with (FontSet.h) at the size
// they have on screen, in the run's colour and alpha, and copied 1:1 at the nearest whole
// pixel of their box (the line is its width rounded up); only a group's fade is left to the
// copy, since SDL blends a copy of reduced alpha several times slower. Uploaded textures
// (by texture uid and version), blurred copies and text lines are cached; entries not drawn
// for EvictAfterFrames frames are freed unless what last drew them is still on screen as it was
// (a picture left standing is never drawn again just to keep its textures), and so is
// everything unused when the game purges its unused assets.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/media/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Graphic;
class Material;
class ParticleSystem;
class Texture;
struct UIDrawItem;
struct UIMeshPart;

class SdlRenderer {
public:
    static constexpr int EvictAfterFrames = 120;
    // Larger graphics are drawn directly, never baked.
    static constexpr std::int64_t MaxBakedPixels = 4096 * 4096;
    // The pixels of bakes up to this size are kept by what they show, for any graphic that
    // comes to show the same.
    static constexpr std::int64_t MaxKeptBakePixels = 256 * 256;

    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // A rectangle of the target in pixels, rows downwards.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
        bool empty() const { return w <= 0 || h <= 0; }
        bool operator==(const Area&) const = default;
    };

    // Clears the current render target (width x height pixels) and draws the frame into it;
    // returns the whole target.
    //
    // With `onlyIfChanged` the target must still hold the last frame drawn: then only the
    // parts that changed since are drawn again, and returned (none when the picture is the
    // same). Items compare by their fingerprint (UIDrawList.h); where the list itself changed
    // (items came, went or changed places) the whole frame is drawn.
    std::vector<Area> Draw(int width, int height, Color background, bool onlyIfChanged = false);

    struct Stats {
        int textures = 0; // uploaded textures, blurred and shine copies included
        int texts = 0;    // rasterised lines of text
        int drawCalls = 0; // in the last frame
        int baked = 0;     // graphics kept as baked textures
        int bakes = 0;     // graphics baked (again) in the last frame
    };
    Stats stats() const;
    // Frees every cached texture and text.
    void ClearCaches();

private:
    // An item as the last frame drawn showed it.
    struct Shown {
        std::uint64_t object = 0; // the graphic's or particle system's id
        std::uint64_t fingerprint = 0;
        Area box; // what it may touch, in target pixels
    };
    // Which tiles of a texture are wholly clear, wholly opaque or neither, row by row.
    struct Coverage {
        static constexpr int Tile = 16;
        enum Kind : std::uint8_t { Clear, Opaque, Mixed };
        int columns = 0, rows = 0;
        std::vector<Kind> tiles;

        // From straight-alpha RGBA pixels, width x height.
        static Coverage Of(const std::uint8_t* rgba, int width, int height);
        // The texture (width x height) in rectangles of one kind, its clear ones left out, few:
        // tiles of one kind side by side and rows of the same layout are joined. `faded`: its
        // opaque tiles count as mixed.
        struct Run {
            Area area;
            Kind kind;
        };
        std::vector<Run> Runs(int width, int height, bool faded) const;
    };
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::int64_t lastUsed = 0;
        Shown user; // the item that drew with it last, as it was then
        Coverage coverage; // of an uploaded texture's pixels
    };
    struct TextKey {
        std::string text, font;
        int size64; // pixels per em, in 1/64 pixel
        bool bold, italic, tintEmoji;
        std::uint32_t rgb;
        std::uint8_t alpha; // of the ink
        auto operator<=>(const TextKey&) const = default;
    };
    enum class Variant { Plain, Blur, White };
    using EffectKey = std::tuple<std::uint64_t, Variant, int>; // texture uid, variant, blur in 1/100 px

    struct Vertex {
        float x, y;   // target pixels, rows downwards
        Color color;
        float u, v;
        float s;      // 0..1 across the graphic's diagonal, for the shine band
    };

    // A graphic's bake, kept by graphic id. `key` names the mesh version, tint and scale it was
    // looked at for, `hash` the mesh's vertices seen from its corner; only a new key makes the
    // renderer look at the vertices again.
    struct Baked {
        SDL_Texture* texture = nullptr;
        std::uint64_t key = 0;
        bool bakeable = false; // for `key`
        std::uint64_t hash = 0;
        bool current = false; // the texture shows `hash`
        Coverage coverage;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
        Shown user;
        std::int64_t changedAt = 0;
    };

    // Where an item's bake goes (target pixels) and what it must show.
    struct BakePlace {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int width = 0, height = 0;
        std::uint64_t key = 0;  // of the mesh version, tint and scale
        std::uint64_t slot = 0; // the graphic's id
    };
    BakePlace PlaceOf(const UIDrawItem& item) const;
    // Called before each draw: clears the target first when the frame asked for it, unless
    // this draw replaces every pixel of it (`replaced`, in target pixels; null: it blends).
    void BeforeDraw(const SDL_Rect* replaced);
    void DrawItem(const UIDrawItem& item);
    // Copies a texture at its own size to (x, y): the opaque tiles without blending when `alpha`
    // is 255, the clear ones not at all, the rest blended.
    // What the occluders of this frame hide (below) is left out.
    void CopyCovered(SDL_Texture* texture, const Coverage& coverage, int width, int height, float x, float y,
                     std::uint8_t alpha);
    // The large opaque parts of the items whose bakes will be copied as they stand.
    void FindOccluders(const std::vector<UIDrawItem>& items);
    bool DrawBaked(const UIDrawItem& item);
    void DrawParticles(const UIDrawItem& item);
    void DrawPart(const UIMeshPart& part, std::vector<Vertex>& vertices, const std::vector<int>& indices,
                  const Material* material, const Graphic& graphic, float pixelsPerUnit, float groupAlpha);
    void DrawShine(SDL_Texture* white, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                   float location, float width);
    // `opaque`: every texel of the texture has alpha 255.
    // `coverage`: of the texture's pixels, when known.
    bool DrawRect(SDL_Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                  bool opaque, const Coverage* coverage);
    void Submit(SDL_Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                bool opaque = false, const Coverage* coverage = nullptr);

    // Uploads (or refreshes) a texture, its blurred copy or its white silhouette.
    SDL_Texture* TextureFor(const Texture& texture, Variant variant = Variant::Plain, float blur = 0);
    const Cached* CachedTexture(const Texture& texture, Variant variant, float blur);
    const Cached* TextFor(const TextKey& key);
    SDL_Texture* WhitePixel();
    SDL_Texture* ParticleDisc();
    // Marks a cache entry used by this frame and by the item being drawn.
    template <class Entry>
    void Use(Entry& entry) const;
    void Evict(std::int64_t olderThan);

    SDL_Renderer* _renderer;
    std::map<EffectKey, Cached> _textures;
    std::map<TextKey, Cached> _texts;
    std::unordered_map<std::uint64_t, Baked> _baked;
    struct KeptBake {
        std::vector<Color32> pixels;
        Coverage coverage;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, KeptBake> _keptBakes; // by the hash of what they show
    SDL_Texture* _white = nullptr;
    SDL_Texture* _disc = nullptr;
    int _width = 0, _height = 0;
    Color _background;
    bool _clearPending = false;
    bool _clipped = false; // the draw under way is clipped
    // Rectangles of the target that an item (by draw-list index) replaces with opaque pixels
    // this frame: what lies under them is not drawn.
    struct Occluder {
        std::size_t item;
        Area area;
    };
    std::vector<Occluder> _occluders;
    std::size_t _item = 0; // the one being drawn
    std::int64_t _frame = 0;
    int _drawCalls = 0;
    int _bakes = 0;
    EventToken _purgeToken = 0;
    bool _toldDrawListFailure = false;
    // What the last frame drawn showed, item by item in draw order.
    std::vector<Shown> _shown;
    const Shown* _drawing = nullptr; // the item being drawn
    int _shownWidth = 0, _shownHeight = 0;
    Color _shownBackground;
    // The part of the target drawn this frame; null when the whole of it is.
    const Area* _damage = nullptr;
};

} // namespace engine

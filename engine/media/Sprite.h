#pragma once
// A sprite is a rectangle of a texture with a pivot and an optional 9-slice border. The rect is
// in texture pixels with the texture's orientation: (x, y) is its top-left corner and y counts
// rows downwards. The pivot is normalised within the rect with y upwards, as the UI has it:
// (0, 0) is the bottom-left corner, (0.5, 0.5) the centre.

#include "engine/core/Math.h"
#include "engine/media/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Widths of the 9-slice margins in pixels; all zero means the sprite stretches whole.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;

    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    // Throws when the texture is null, the rect is empty or leaves the texture, or the border
    // is negative or wider than the rect.
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100, SpriteBorder border = {});

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          SpriteBorder border = {});
    // The whole texture, named after it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SpriteBorder border = {});

    const std::string& name() const { return _name; }
    void name(std::string value) { _name = std::move(value); }

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    Rect rect() const { return _rect; }
    // Where the pixels sit in `texture`; sprites are not packed, so this equals `rect`.
    Rect textureRect() const { return _rect; }
    // `rect` in 0..1 texture coordinates (top-left origin).
    Rect uv() const;
    Vector2 pivot() const { return _pivot; }
    // The pivot in pixels from the rect's bottom-left corner.
    Vector2 pivotPixels() const { return Vector2::Scale(_pivot, _rect.size()); }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    SpriteBorder border() const { return _border; }
    bool hasBorder() const { return !_border.empty(); }
    // The size an image takes when set to the sprite's native size.
    Vector2 nativeSize() const { return _rect.size(); }

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    SpriteBorder _border;
    std::string _name;
};

// Named, ordered sprites for inline images in rich text: `<sprite=N>` picks by index,
// `<sprite name="coin">` by name.
class SpriteSet {
public:
    explicit SpriteSet(std::string name = {}) : _name(std::move(name)) { }

    const std::string& name() const { return _name; }
    void name(std::string value) { _name = std::move(value); }

    // Appends the sprite and returns its index; the entry takes the sprite's own name when
    // none is given.
    int Add(std::shared_ptr<Sprite> sprite, std::string name = {});
    int count() const { return static_cast<int>(_entries.size()); }
    // Null when the index is out of range.
    std::shared_ptr<Sprite> GetSprite(int index) const;
    // -1 when no entry has the name.
    int IndexOf(std::string_view name) const;
    std::shared_ptr<Sprite> Find(std::string_view name) const { return GetSprite(IndexOf(name)); }

private:
    struct Entry {
        std::string name;
        std::shared_ptr<Sprite> sprite;
    };

    std::string _name;
    std::vector<Entry> _entries;
};

} // namespace engine

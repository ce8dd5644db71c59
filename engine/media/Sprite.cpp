/*
 * Checks that a rectangle and its border fit a texture, converts the rectangle to texture
 * coordinates, and keeps ordered lists of named sprites. Both Create overloads end in the Sprite
 * constructor, so its checks apply to them too, and a sprite shares ownership of its texture.
 * SpriteSet finds an entry by index, or by name through IndexOf followed by GetSprite.
 */
#include "engine/media/Sprite.h"

#include <stdexcept>

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, SpriteBorder border)
    : _texture(std::move(texture))
    , _rect(rect)
    , _pivot(pivot)
    , _pixelsPerUnit(pixelsPerUnit)
    , _border(border)
{
    // Must come first: the name and the messages below read the texture.
    if (!_texture)
        throw std::invalid_argument("sprite needs a texture");
    _name = _texture->name();
    const auto where = [&] { return "sprite of texture \"" + _texture->name() + "\": "; };
    if (rect.width <= 0 || rect.height <= 0)
        throw std::invalid_argument(where() + "rect is empty");
    // Touching the far edge is allowed: a rect at x = 96 and 32 wide ends at 128, which still fits
    // a texture 128 wide.
    if (rect.x < 0 || rect.y < 0 || rect.xMax() > static_cast<float>(_texture->width())
        || rect.yMax() > static_cast<float>(_texture->height()))
        throw std::invalid_argument(where() + "rect leaves the texture");
    if (pixelsPerUnit <= 0)
        throw std::invalid_argument(where() + "pixels per unit must be positive");
    if (border.left < 0 || border.right < 0 || border.top < 0 || border.bottom < 0
        || border.left + border.right > rect.width || border.top + border.bottom > rect.height)
        throw std::invalid_argument(where() + "border does not fit the rect");
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border)
{
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, SpriteBorder border)
{
    if (!texture)
        throw std::invalid_argument("sprite needs a texture");
    // The size is read before the next line moves the texture away.
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, 100, border);
}

Rect Sprite::uv() const
{
    // Never zero, since a texture refuses such sizes. A rect of (64, 32, 128, 64) in a 256x128
    // texture gives (0.25, 0.25, 0.5, 0.5).
    const float w = static_cast<float>(_texture->width());
    const float h = static_cast<float>(_texture->height());
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

int SpriteSet::Add(std::shared_ptr<Sprite> sprite, std::string name)
{
    if (!sprite)
        throw std::invalid_argument("sprite set \"" + _name + "\": cannot add a null sprite");
    // The entry keeps its own copy, so renaming the sprite later does not change how it is found
    // here.
    if (name.empty())
        name = sprite->name();
    _entries.push_back({std::move(name), std::move(sprite)});
    return count() - 1;
}

std::shared_ptr<Sprite> SpriteSet::GetSprite(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return _entries[static_cast<std::size_t>(index)].sprite;
}

// Duplicate names are accepted by Add; the earliest entry wins.
int SpriteSet::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace engine

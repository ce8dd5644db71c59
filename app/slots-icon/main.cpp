// Draws the game's desktop icon: a ruby tile with a gold rim and the slot machine on it.
//
//     slots-icon 256 slots.png
#include "content/art/Paint.h"
#include "content/tools/EmojiSprite.h"

#include "engine/device/ScreenCapture.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

using engine::Color;
namespace paint = content::paint;

content::Image DrawIcon(int size)
{
    const float s = static_cast<float>(size);
    content::Image icon(size, size);
    // A tile a little inside the square, as desktop icons leave a margin for their shadow.
    const float half = s * 0.44f, radius = s * 0.2f, c = s / 2;
    const auto tile = paint::RoundedRect(c, c, half, half, radius);
    paint::Glow(icon, tile, s * 0.04f, Color(0, 0, 0, 0.35f));
    paint::FillShape(icon, tile, content::Fill(Color::FromBytes(235, 50, 90), Color::FromBytes(110, 6, 40)));
    paint::Glow(icon, tile, s * 0.12f, Color(1, 0.85f, 0.5f, 0.35f), true);
    paint::StrokeShape(icon, tile, std::max(1.0f, s * 0.035f), Color::FromBytes(255, 206, 84));
    // The slot machine itself, from the emoji font at the strike's own size, then scaled.
    const auto emoji = paint::FromTexture(*content::EmojiSprite::RenderTexture("\U0001F3B0", 136));
    const float art = s * 0.64f;
    paint::Place(icon, emoji, {c - art / 2, c - art / 2 + s * 0.01f, art, art});
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUT.png\n", argv[0]);
        return 2;
    }
    try {
        const int size = std::stoi(argv[1]);
        if (size < 16 || size > 1024)
            throw std::invalid_argument("the size must be 16 to 1024 pixels");
        const auto texture = DrawIcon(size).ToTexture("Icon");
        const std::string why = engine::ScreenCapture::SaveAsPng(*texture, argv[2]);
        if (!why.empty())
            throw std::runtime_error(why);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "slots-icon: %s\n", e.what());
        return 1;
    }
    return 0;
}

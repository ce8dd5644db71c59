#pragma once
// UI scenes for the frame benchmarks, built headless the way the game builds its screens: a root
// canvas scaled to the 1080x1920 reference, panels laid out by layout groups, images and labels.

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace bench_ui {

using namespace engine;

inline RectTransform* Box(const std::string& name, Transform* parent, Vector2 position, Vector2 size)
{
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->sizeDelta(size);
    rt->anchoredPosition(position);
    return rt;
}

inline Text* Label(const std::string& name, Transform* parent, std::string content, int fontSize)
{
    auto* text = Box(name, parent, {}, {300, 60})->gameObject()->AddComponent<Text>();
    text->text(std::move(content));
    text->fontSize(fontSize);
    return text;
}

inline std::shared_ptr<Sprite> SolidSprite(int size)
{
    auto texture = Texture::Create(size, size, "bench");
    return Sprite::Create(texture);
}

inline Canvas* RootCanvas()
{
    Screen::width(540);
    Screen::height(960);
    RectTransform* rt = RectTransform::Create("Canvas");
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    auto* scaler = rt->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1080, 1920});
    return canvas;
}

// The title screen: a backdrop, a column with the game's name, a coin balance and a button.
inline void BuildTitle()
{
    Canvas* canvas = RootCanvas();
    Transform* root = canvas->transform();
    RectTransform* backdrop = Box("Backdrop", root, {}, {});
    backdrop->Stretch();
    backdrop->gameObject()->AddComponent<Image>()->color({0.1f, 0.1f, 0.2f, 1});
    RectTransform* column = Box("Column", root, {}, {900, 1500});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing(30);
    group->childAlignment(TextAnchor::MiddleCenter);
    group->childControlWidth(false);
    group->childControlHeight(false);
    Label("Title", column, "Crown Slots", 96);
    Label("Coins", column, "Coins: 12,345", 48);
    RectTransform* button = Box("Play", column, {}, {400, 120});
    button->gameObject()->AddComponent<Image>();
    Label("Caption", button, "PLAY", 56);
}

struct Big {
    std::vector<GameObject*> rows;
    std::vector<Text*> amounts;
};

// About a thousand objects: 20 panels in a grid, each a column of 10 rows; a row is an icon, a
// name, an amount and a badge laid out in a line. Every fourth panel fades in a canvas group,
// every fifth clips to a mask, and a few emitters sit among the rows.
inline Big BuildBig(int panels = 20, int rowsPerPanel = 10)
{
    Big big;
    Canvas* canvas = RootCanvas();
    auto sprite = SolidSprite(32);
    for (int p = 0; p < panels; ++p) {
        RectTransform* panel = Box("Panel" + std::to_string(p), canvas->transform(),
                                   {-400.0f + 200.0f * static_cast<float>(p % 5), -600.0f + 400.0f * static_cast<float>(p / 5)},
                                   {200, 380});
        panel->gameObject()->AddComponent<Image>()->color({0, 0, 0, 0.5f});
        auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
        column->spacing(4);
        column->padding({4, 4, 4, 4});
        if (p % 4 == 0)
            panel->gameObject()->AddComponent<CanvasGroup>()->alpha(0.9f);
        if (p % 5 == 0)
            panel->gameObject()->AddComponent<RectMask2D>();
        for (int r = 0; r < rowsPerPanel; ++r) {
            RectTransform* row = Box("Row" + std::to_string(r), panel, {}, {200, 32});
            auto* line = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
            line->spacing(2);
            line->childForceExpandWidth(false);
            row->gameObject()->AddComponent<LayoutElement>()->preferredHeight(32);
            Box("Icon", row, {}, {32, 32})->gameObject()->AddComponent<Image>()->sprite(sprite);
            Label("Name", row, "Row " + std::to_string(r), 20);
            big.amounts.push_back(Label("Amount", row, std::to_string(r * 100), 20));
            Box("Badge", row, {}, {16, 16})->gameObject()->AddComponent<Image>()->sprite(sprite);
            big.rows.push_back(row->gameObject());
            if (r == 5 && p % 3 == 0) {
                auto* emitter = GameObject::Create("Sparkles", row)->AddComponent<ParticleSystem>();
                emitter->rateOverTime(0);
                emitter->Emit(8);
            }
        }
    }
    return big;
}

} // namespace bench_ui

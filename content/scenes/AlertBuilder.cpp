/*
 * Builds an alert's object tree under a canvas and returns pointers to the pieces that are wired
 * or filled in later. It attaches no alert logic: the caller adds its component, then WireAlert
 * and WireAlertButtons connect it to these parts. Parts that the content doesn't ask for stay
 * null.
 */
#include "content/scenes/AlertBuilder.h"

#include "content/art/CrownArt.h"
#include "content/shaders/GameShaders.h"

namespace content {

namespace ui = uikit;
using engine::Color;

AlertParts BuildAlert(engine::Transform* canvas, std::string name, std::string title, engine::Vector2 boardSize,
                      const AlertStyle& style, const AlertContent& content)
{
    AlertParts parts;
    parts.root = ui::Box(std::move(name), canvas, ui::Frame::Fill());
    // Starts fully clear, so building the alert darkens nothing by itself.
    if (content.dim)
        parts.root->gameObject()->AddComponent<engine::Image>()->color(Color(0, 0, 0, 0));
    // This group covers the whole alert, while the inner one below covers only the board;
    // WireAlert hands them over as canvas and innerCanvas.
    parts.group = parts.root->gameObject()->AddComponent<engine::CanvasGroup>();

    // Offsets are from the screen's centre, y upwards: a board 560 high puts the ribbon and title
    // at 320, and the board itself at -60.
    const float boardTop = boardSize.y / 2;
    auto* ribbon = ui::Panel(parts.root, "Ribbon", ui::Frame::At(ui::anchors::Center, {1040, 150}, {0, boardTop + 40}),
                             style.ribbon);
    parts.ribbon = engine::RectTransform::Of(ribbon->gameObject());
    // WireAlert passes on the holder, not the label, so the alert can move it while the label just
    // fills it. The board has a holder for the same reason.
    parts.titleHolder = ui::Box("TitleHolder", parts.root, ui::Frame::At(ui::anchors::Center, {1000, 150}, {0, boardTop + 40}));
    parts.title = ui::Label(parts.titleHolder, "Title", ui::Frame::Fill(), std::move(title), style.title);
    // The alert turns the title's shine on while it is open.
    AddShine(parts.title);

    parts.boardHolder = ui::Box("BoardHolder", parts.root, ui::Frame::At(ui::anchors::Center, boardSize, {0, -60}));
    parts.board = ui::Panel(parts.boardHolder, "Board", ui::Frame::Fill(), style.board);
    parts.inner = parts.board->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* b = parts.board->transform();
    if (content.reward) {
        auto* plate = ui::Panel(b, "RewardPlate", ui::Frame::At(ui::anchors::Center, {560, 120}, {0, style.plateY}),
                                style.plate);
        ui::Image(plate->transform(), "Coin", ui::Frame::At(ui::anchors::Left, {90, 90}, {14, 0}), art::Coin(96));
        parts.reward = ui::Label(plate->transform(), "Reward", ui::Frame::Fill({.left = 100, .right = 20}), "0",
                                 {.size = 64, .color = Color::FromBytes(255, 230, 120), .bold = true, .minSize = 32,
                                  .shadow = Color(0, 0, 0, 0.6f)});
    }
    auto* layout = ui::Box("Layout", b, ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 40, .right = 40, .bottom = 36}, 120));
    // An explicit name wins; otherwise a caption such as "GREAT!" still gives "Collect".
    const std::string buttonName =
        !content.buttonName.empty() ? content.buttonName : content.button == "START" ? "Start" : "Collect";
    if (content.reward) {
        parts.main = ui::Button(layout, buttonName, ui::Frame::At(ui::anchors::Left, {360, 116}), content.button, nullptr,
                                style.main);
        parts.twice = ui::Button(layout, "Double", ui::Frame::At(ui::anchors::Right, {360, 116}), "x2  \U0001F3AC", nullptr,
                                 style.twice);
        parts.share = ui::Button(layout, "Share", ui::Frame::At(ui::anchors::Right, {360, 116}), "SHARE", nullptr,
                                 style.share);
        // Share has the same place and size as Double, so the two must not show together; Share
        // starts hidden.
        parts.share->gameObject()->SetActive(false);
    } else {
        // A single button sits in the middle.
        parts.main = ui::Button(layout, buttonName, ui::Frame::At(ui::anchors::Center, {420, 116}), content.button,
                                nullptr, style.main);
    }
    // Double and Share are null unless this is a reward alert.
    for (engine::Button* button : {parts.main, parts.twice, parts.share})
        if (button)
            button->gameObject()->AddComponent<RCButtonTap>();
    return parts;
}

} // namespace content

/*
 * Builds the sandbox purchase sheet from uikit parts and takes it down again. Opening lays the
 * product's texts out on a modal board and wires Buy, Cancel and the back action to one answer
 * callback; a click only reports the choice and leaves the sheet up. The caller therefore passes
 * the returned root to the closing function, which runs the panel's closing animation and destroys
 * the root once the panel reports that it is closed.
 */
#include "sdk/purchasing/PurchaseSheet.h"

#include "sdk/purchasing/SandboxStore.h"

#include "uikit/Kit.h"

#include "engine/core/GameObject.h"

namespace sdk::purchasing::detail {

namespace ui = uikit;
using engine::Color;

namespace {

ui::ModalPanel* PanelOf(engine::GameObject* sheet)
{
    return sheet ? sheet->GetComponentInChildren<ui::ModalPanel>(true) : nullptr;
}

} // namespace

engine::GameObject* OpenPurchaseSheet(const Product& product, std::function<void(bool)> answer)
{
    // The sheet's order of 32000 is below the consent form's 32100, so a consent form still covers
    // an open sheet.
    auto* canvas = ui::Canvas(SandboxStore::SheetName, {.sortingOrder = SheetSortingOrder});
    engine::GameObject* root = canvas->gameObject();
    engine::Object::DontDestroyOnLoad(root);

    const Color ink = Color::FromBytes(30, 30, 36);
    auto* modal = ui::Modal(canvas->transform(), "Sheet", ui::Frame::At(ui::anchors::Center, {940, 860}),
                            {.board = {.fill = {Color::FromBytes(250, 250, 252), Color::FromBytes(226, 228, 234)},
                                       .radius = 36,
                                       .outlineWidth = 4,
                                       .outlineColor = Color::FromBytes(150, 155, 170),
                                       .shadowColor = Color(0, 0, 0, 0.4f),
                                       .shadowOffset = {0, -12}},
                             .backdrop = Color(0, 0, 0, 0.6f),
                             .duration = 0.25f});
    engine::Transform* board = modal->board();

    // A product without a store title is headed by its game id, so the sheet still says what is
    // being bought.
    const std::string title =
        product.metadata.localizedTitle.empty() ? product.definition.id : product.metadata.localizedTitle;
    ui::Label(board, "Title", ui::Frame::At(ui::anchors::Top, {860, 100}, {0, -60}), title,
              {.size = 54, .color = ink, .bold = true, .minSize = 30});
    ui::Label(board, "Description", ui::Frame::At(ui::anchors::Top, {860, 120}, {0, -170}),
              product.metadata.localizedDescription, {.size = 36, .color = Color::FromBytes(80, 82, 92), .minSize = 24});
    ui::Label(board, "Price", ui::Frame::At(ui::anchors::Center, {860, 120}, {0, 40}),
              product.metadata.localizedPriceString, {.size = 84, .color = ink, .bold = true});
    ui::Panel(board, "NotePlate", ui::Frame::At(ui::anchors::Center, {820, 90}, {0, -90}),
              {.fill = Color::FromBytes(255, 236, 200), .radius = 20});
    ui::Label(board, "Note", ui::Frame::At(ui::anchors::Center, {800, 90}, {0, -90}), SandboxStore::NoChargeText,
              {.size = 34, .color = Color::FromBytes(150, 80, 0), .bold = true, .minSize = 22});

    // Both buttons and the back action reach the same callback through this pointer, which lives
    // as long as one of their closures does. Nothing here stops a second call, so the callback has
    // to cope with several answers; the store's controller does so by checking its open sheet.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    const ui::ButtonStyle cancelStyle{
        .face = {.fill = {Color::FromBytes(200, 202, 210), Color::FromBytes(170, 172, 182)}, .radius = 24},
        .caption = {.size = 44, .color = ink, .bold = true}};
    const ui::ButtonStyle buyStyle{
        .face = {.fill = {Color::FromBytes(60, 170, 90), Color::FromBytes(30, 130, 60)}, .radius = 24},
        .caption = {.size = 44, .bold = true}};
    // The button centres are 420 apart and each button is 380 wide, which leaves a gap of 40
    // between them.
    ui::Button(board, "Cancel", ui::Frame::At(ui::anchors::Bottom, {380, 130}, {-210, 70}), "Cancel",
               [shared] { (*shared)(false); }, cancelStyle);
    ui::Button(board, "Buy", ui::Frame::At(ui::anchors::Bottom, {380, 130}, {210, 70}), "Buy",
               [shared] { (*shared)(true); }, buyStyle);

    // Escape is Cancel, as on a store's own sheet.
    modal->back = [shared] { (*shared)(false); };
    modal->Open();
    return root;
}

void ClosePurchaseSheet(engine::GameObject* sheet)
{
    if (!sheet)
        return;
    ui::ModalPanel* panel = PanelOf(sheet);
    // Without a panel there is no animation to wait for and no closed event to come, so the root
    // goes at once.
    if (!panel) {
        engine::Object::Destroy(sheet);
        return;
    }
    const engine::Ref<engine::GameObject> root(sheet);
    // Subscribed before Close so that the event cannot be missed. The handle is asked again when
    // the event comes, because the root may have been destroyed by other means during the
    // animation.
    panel->onClosed.Subscribe(panel, [root] {
        if (auto* object = root.get())
            engine::Object::Destroy(object);
    });
    panel->Close();
}

} // namespace sdk::purchasing::detail

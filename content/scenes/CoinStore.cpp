/*
 * Builds the coin store as a closed panel with one row per pack, read from a JSON ladder whose ids
 * are matched to known products. A touch on a row goes through its toggle to the store component.
 * If there is a bank panel, a purchase alert and a layer for flying coins are added to the same
 * canvas. A ladder that can't be loaded is logged and leads to a store with a "closed" message
 * instead of rows.
 */
#include "content/scenes/CoinStore.h"

#include "content/ContentFolder.h"
#include "content/art/CrownArt.h"
#include "content/scenes/AlertBuilder.h"
#include "content/store/StoreData.h"
#include "uikit/Kit.h"

#include "Game/RCGameStore.h"
#include "Game/RCStoreCoinPack.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCButtonTap.h"
#include "SlotUI/RCPurchaseAlert.h"

#include "sdk/SandboxFiles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

#include "engine/core/JsonReader.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace content {

namespace ui = uikit;

namespace {

using engine::Color;
using nlohmann::json;

engine::Transform* T(engine::Component* c) { return c->transform(); }

// A pill-shaped button face with a soft shadow.
ui::PanelStyle Pill(Color top, Color bottom, Color rim)
{
    return {.fill = {top, bottom},
            .radius = 200,
            .outlineWidth = 4,
            .outlineColor = rim,
            .shadowColor = Color(0, 0, 0, 0.4f),
            .shadowOffset = {0, -6}};
}

// Bigger packs get grander icons.
const char* const PackIcons[] = {"\U0001F4B0", "\U0001F48E", "\U0001F3E6", "\U0001F451", "\U0001F3F0"};

// The first pack, or an only pack, gets the plain coin; the others are spread over PackIcons by
// their position.
std::shared_ptr<engine::Sprite> PackIcon(std::size_t index, std::size_t count)
{
    const auto& icons = PackIcons;
    if (index == 0 || count < 2)
        return art::Coin(128);
    // Six packs use icons 0 to 4 in turn, while three packs use 0 and 2. The division rounds down,
    // and the cap at 4 keeps the index inside the five icons.
    const std::size_t step = std::min<std::size_t>((index - 1) * 5 / std::max<std::size_t>(count - 1, 1), 4);
    return art::Icon(icons[step], 128);
}

// Builds one row and connects it to the store. The pack must have a product, as its coins are read
// here; LoadStoreLadder refuses packs without one.
void BuildPack(engine::Transform* parent, RCGameStore* store, const StorePack& pack, std::size_t index,
               std::size_t count, const CoinStoreStyle& style)
{
    // Rows form a single column of count cells, and object names count from 1.
    auto* face = ui::Panel(parent, "Pack" + std::to_string(index + 1),
                           ui::GridCell(0, static_cast<int>(index), 1, static_cast<int>(count), {0, 18}), style.pack);
    auto* f = T(face);
    // The pictures and panels on the row don't take touches, so that these reach the row's own
    // toggle.
    ui::Image(f, "Icon", ui::Frame::At(ui::anchors::Left, {130, 130}, {24, 0}), PackIcon(index, count))
        ->raycastTarget(false);
    // The amount comes from the product itself, while the price and badge are texts from the
    // ladder file, so changing the file can't change how many coins the row promises.
    auto* total = ui::Label(f, "Total", ui::Frame::Fill({.left = 180, .right = 300, .top = 14, .bottom = 56}),
                            GroupedCoins(pack.product->coins),
                            {.size = 66, .color = style.accent, .bold = true, .alignment = engine::TextAnchor::MiddleLeft,
                             .minSize = 30, .shadow = Color(0, 0, 0, 0.6f)});
    ui::Label(f, "Coins", ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 184, .right = 300, .bottom = 18}, 40),
              "COINS", {.size = 30, .color = style.text, .bold = true, .alignment = engine::TextAnchor::MiddleLeft});
    auto* pill = ui::Panel(f, "Buy", ui::Frame::At(ui::anchors::Right, {250, 104}, {-24, 0}),
                           Pill(Color::FromBytes(120, 226, 96), Color::FromBytes(24, 132, 46), Color::FromBytes(230, 255, 220)));
    pill->raycastTarget(false);
    auto* price = ui::Label(T(pill), "Price", ui::Frame::Fill({.left = 12, .right = 12}), pack.price,
                            {.size = 46, .color = Color::white(), .bold = true, .minSize = 24, .shadow = Color(0, 0, 0, 0.5f)});
    if (!pack.badge.empty()) {
        auto* badge = ui::Panel(f, "Badge", ui::Frame::At(ui::anchors::TopRight, {250, 44}, {-24, 18}),
                                {.fill = {Color::FromBytes(255, 90, 110), Color::FromBytes(190, 20, 50)},
                                 .radius = 22,
                                 .outlineWidth = 2,
                                 .outlineColor = Color::white()});
        badge->raycastTarget(false);
        ui::Label(T(badge), "Text", ui::Frame::Fill({.left = 8, .right = 8}), pack.badge,
                  {.size = 24, .color = Color::white(), .bold = true, .minSize = 14});
    }

    // The whole row is the pack's toggle; the store sets it back to off after each touch.
    auto* toggle = face->gameObject()->AddComponent<engine::Toggle>();
    toggle->targetGraphic(face);
    // Sets the starting state without raising onValueChanged.
    toggle->SetIsOnWithoutNotify(false);
    face->gameObject()->AddComponent<RCToggleTap>();
    // The fields are set in the configure step, so the component has its labels and product before
    // it wakes.
    auto* entry = face->gameObject()->AddComponentWith<RCStoreCoinPack>([&](RCStoreCoinPack& p) {
        p.price = price;
        p.total = total;
        p.product = pack.product;
    });
    // The handler holds Refs, not raw pointers, and looks the store up at each touch; once the
    // store is gone a touch does nothing.
    engine::Ref<RCGameStore> shop(store);
    engine::Ref<RCStoreCoinPack> self(entry);
    // The new value is ignored: a change either way counts as choosing this pack.
    toggle->onValueChanged += [shop, self](bool) {
        if (RCGameStore* s = shop.get())
            s->OnPack(self.get());
    };
}

// Says what a purchase bought, in the store's colours; the bought coins fly out of its middle.
// It dims nothing, so the bank counting up under the top bar stays in plain sight.
RCPurchaseAlert* BuildPurchaseAlert(engine::Transform* canvas, RCBankCoinPanel* bank, RCGameStore* store,
                                    const CoinStoreStyle& style)
{
    // The empty plate, twice and share styles are never used, because the alert below is not a
    // reward alert.
    const AlertStyle look{.ribbon = {.fill = style.pack.fill,
                                     .radius = 30,
                                     .outlineWidth = 5,
                                     .outlineColor = style.accent,
                                     .shadowColor = Color(0, 0, 0, 0.5f)},
                          .title = {.size = 76, .color = style.accent, .bold = true, .minSize = 36,
                                    .shadow = Color(0, 0, 0, 0.6f)},
                          .board = style.board,
                          .plate = {},
                          .plateY = 0,
                          .main = {.face = Pill(Color::FromBytes(120, 226, 96), Color::FromBytes(24, 132, 46),
                                                Color::FromBytes(230, 255, 220)),
                                   .caption = {.size = 50, .color = Color::white(), .bold = true,
                                               .shadow = Color(0, 0, 0, 0.5f)}},
                          .twice = {},
                          .share = {}};
    // With reward left false, BuildAlert makes a single centred button, named "Collect" because
    // its caption isn't START. The coin plate is built by hand below.
    const AlertParts parts = BuildAlert(canvas, "PurchaseAlert", "PURCHASE COMPLETE", {900, 560}, look, {.button = "GREAT!", .dim = false});
    auto* b = T(parts.board);
    ui::Label(b, "Thanks", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 60}, 60),
              "Thank you for your purchase!", {.size = 42, .color = style.text, .bold = true, .minSize = 22});
    auto* plate = ui::Panel(b, "Plate", ui::Frame::At(ui::anchors::Center, {640, 130}, {0, 40}),
                            {.fill = Color(0, 0, 0, 0.35f), .radius = 65});
    ui::Image(T(plate), "Coin", ui::Frame::At(ui::anchors::Left, {100, 100}, {16, 0}), art::Coin(128))->raycastTarget(false);
    // Left empty here; the alert component receives this label as amountLabel.
    auto* amount = ui::Label(T(plate), "Amount", ui::Frame::Fill({.left = 120, .right = 24}), "",
                             {.size = 60, .color = style.accent, .bold = true, .minSize = 28, .shadow = Color(0, 0, 0, 0.6f)});
    ui::Label(b, "Where", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 322}, 50),
              "are in your bank", {.size = 36, .color = Color(style.text.r, style.text.g, style.text.b, 0.85f), .minSize = 20});
    // Fixed in the middle: the board itself is still sliding in when the coins set off.
    auto* from = ui::Box("CoinsFrom", parts.root, ui::Frame::At(ui::anchors::Center, {10, 10}, {0, -50}));
    // Writes to the bank without a check, so this function must only be called with one;
    // BuildCoinStore sees to that.
    bank->purchaseArrival = from;

    // Added to the alert's root after all the parts exist, since WireAlert copies their pointers.
    auto* alert = parts.root->gameObject()->AddComponentWith<RCPurchaseAlert>([&](RCPurchaseAlert& a) {
        WireAlert(a, parts, art::CoinParticle());
        a.coinPanel = bank;
        a.store = store;
        a.amountLabel = amount;
    });
    // Only the main button exists here; the null double and share are skipped by WireAlertButtons.
    WireAlertButtons(alert, parts, [](RCPurchaseAlert& a) { a.OnCollect(); });
    return alert;
}

} // namespace

// Reads the whole ladder or throws std::invalid_argument at the first problem, so a caller never
// gets half a list. Messages name the file and the field, as in "store_packs.json: packs[2].price:
// missing". Packs keep the order of the file, which is also the order of the rows.
StoreLadder LoadStoreLadder(const std::filesystem::path& file,
                            const std::vector<std::shared_ptr<const RCIAPProduct>>& products)
{
    const std::string name = file.filename().string();
    // Always throws, so the code after a failed check can rely on the check having passed.
    const auto fail = [&](const std::string& field, const std::string& problem) {
        throw std::invalid_argument(name + ": " + field + ": " + problem);
    };
    const sdk::ReadOutcome read = sdk::ReadSmallFile(file);
    // A missing file is told apart from one that couldn't be read, which brings its own error
    // text.
    if (!read.text)
        throw std::invalid_argument(read.missing ? name + ": missing" : read.error);
    json root;
    try {
        root = engine::ParseJson(*read.text);
    } catch (const engine::JsonError& error) {
        fail("(document)", error.what());
    }
    if (!root.is_object())
        fail("(document)", "not a JSON object");
    StoreLadder ladder;
    // The title is optional: without it the ladder keeps its default, but an empty or non-string
    // one is an error.
    if (const auto title = root.find("title"); title != root.end()) {
        if (!title->is_string() || title->get<std::string>().empty())
            fail("title", "not a non-empty string");
        ladder.title = title->get<std::string>();
    }
    const auto list = root.find("packs");
    // The order matters: the end test must come first, as the later ones look into the value.
    if (list == root.end() || !list->is_array() || list->empty())
        fail("packs", "missing, empty or not a list");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        const std::string at = "packs[" + std::to_string(i) + "]";
        if (!item.is_object())
            fail(at, "not an object");
        // Reads one text field of the pack. A required one must be present and not empty; an
        // optional one may be absent or empty, both giving "", but a value that isn't a string is
        // refused either way.
        const auto text = [&](const char* key, bool required) -> std::string {
            const auto v = item.find(key);
            if (v == item.end()) {
                if (required)
                    fail(at + "." + key, "missing");
                return {};
            }
            if (!v->is_string() || (required && v->get<std::string>().empty()))
                fail(at + "." + key, required ? "not a non-empty string" : "not a string");
            return v->get<std::string>();
        };
        StorePack pack;
        const std::string id = text("id", true);
        // Null products are skipped. There is no early exit, so if two products shared an id the
        // later one would be used.
        for (const auto& product : products)
            if (product && product->productId == id)
                pack.product = product;
        if (!pack.product)
            fail(at + ".id", "\"" + id + "\" is not a product of products.json");
        // insert reports false when the id was already there. This runs after the product check,
        // so an unknown id is reported as unknown even when repeated.
        if (!seen.insert(id).second)
            fail(at + ".id", "\"" + id + "\" is listed twice");
        pack.price = text("price", true);
        pack.badge = text("badge", false);
        ladder.packs.push_back(std::move(pack));
    }
    return ladder;
}

std::string GroupedCoins(Coins coins) { return GroupedCoinsText(coins); }

// Loads the ladder from the content folder and hands it to the overload below, so a bad file never
// stops the screen from being built.
RCGameStore* BuildCoinStore(engine::Transform* canvas, RCBankCoinPanel* bank, const CoinStoreStyle& style)
{
    StoreLadder ladder;
    try {
        // Assigned only when loading succeeds; after a failure the ladder still has its default
        // title and no packs, which makes the overload show the closed message.
        ladder = LoadStoreLadder(ContentFolder() / "store" / "store_packs.json", StoreProducts());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[CoinStore] ") + e.what());
        ladder.packs.clear();
    }
    return BuildCoinStore(canvas, bank, ladder, style);
}

// Builds the store from a ladder already at hand. The ladder may have no packs and bank may be
// null, but each pack in it must have its product.
RCGameStore* BuildCoinStore(engine::Transform* canvas, RCBankCoinPanel* bank, const StoreLadder& ladder,
                            const CoinStoreStyle& style)
{
    // Closed: a clear backdrop that lets touches through, the board shrunk to nothing.
    auto* root = ui::Box("Store", canvas, ui::Frame::Fill());
    auto* dim = root->gameObject()->AddComponent<engine::Image>();
    dim->color(Color(0, 0, 0, 0));
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    // Set on the root's group, so it holds for the whole store: while closed, neither the backdrop
    // nor the board takes touches.
    group->blocksRaycasts(false);
    group->interactable(false);

    auto* board = ui::Panel(root, "Board", ui::Frame::At(ui::anchors::Center, {980, 1580}, {0, -20}), style.board);
    // The board has its own group, so its opacity can change apart from the backdrop's.
    board->gameObject()->AddComponent<engine::CanvasGroup>()->alpha(0);
    board->transform()->localScale(engine::Vector3::zero());
    auto* b = T(board);

    ui::Label(b, "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 140, .right = 140, .top = 34}, 110),
              ladder.title, {.size = 84, .color = style.accent, .bold = true, .minSize = 40, .shadow = Color(0, 0, 0, 0.6f)});
    auto* line = ui::Panel(b, "CoinsLine", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 60, .right = 60, .top = 160}, 90),
                           {.fill = Color(0, 0, 0, 0.35f), .radius = 45});
    auto* coinsLabel = ui::Label(T(line), "Text", ui::Frame::Fill({.left = 20, .right = 20}), "",
                                 {.size = 42, .color = style.text, .bold = true, .minSize = 22});
    // Gives the line a coin picture under the name "coin"; the store component receives the label
    // and can write its text.
    auto sprites = std::make_shared<engine::SpriteSet>("StoreSprites");
    sprites->Add(art::Coin(64), "coin");
    coinsLabel->spriteSet(sprites);

    // Made with no action, because the store component it should call doesn't exist yet; the
    // handler is added once it does.
    auto* close = ui::Button(b, "Close", ui::Frame::At(ui::anchors::TopRight, {110, 110}, {20, 20}), "X", nullptr,
                             {.face = Pill(Color::FromBytes(240, 70, 96), Color::FromBytes(140, 10, 44), style.text),
                              .caption = {.size = 56, .bold = true, .shadow = Color(0, 0, 0, 0.6f)}});
    close->gameObject()->AddComponent<RCButtonTap>();

    // Comes after the label and the board, which it is given before it wakes, and before the
    // packs, whose handlers need it.
    auto* store = root->gameObject()->AddComponentWith<RCGameStore>([&](RCGameStore& s) {
        s.coinsLabel = coinsLabel;
        s.coinPanel = bank;
        s.duration = 0.35f;
        s.board = board->gameObject();
    });
    engine::Ref<RCGameStore> self(store);
    close->onClick += [self] {
        if (RCGameStore* s = self.get())
            s->OnClose();
    };

    // The board is 1580 high, so 1170 remain for the rows between the coins line and the note;
    // more packs make each row lower, not the list longer.
    auto* packs = ui::Box("Packs", b, ui::Frame::Fill({.left = 40, .right = 40, .top = 280, .bottom = 130}));
    for (std::size_t i = 0; i < ladder.packs.size(); ++i)
        BuildPack(packs, store, ladder.packs[i], i, ladder.packs.size(), style);
    if (ladder.packs.empty())
        ui::Label(packs, "Closed", ui::Frame::Fill(), "The store is closed right now.\nPlease try again later.",
                  {.size = 44, .color = style.text, .bold = true});

    ui::Label(b, "Note", ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 60, .right = 60, .bottom = 40}, 60),
              "Coins go into your bank as soon as the purchase completes",
              {.size = 30, .color = Color(style.text.r, style.text.g, style.text.b, 0.8f), .minSize = 18});
    // Without a bank there is nowhere for bought coins to fly, so both the alert and the flight
    // layer are left out.
    if (bank) {
        BuildPurchaseAlert(canvas, bank, store, style);
        // Coins flying to the bank are drawn over the store, its alert and what lies under them.
        bank->effectLayer = ui::Box("CoinFlights", canvas, ui::Frame::Fill());
    }
    return store;
}

// Queues one job that draws the store's pictures before the store is built. The results are
// dropped here, so the emoji and sizes must match those requested above: 128 for the pack icons
// and large coins, 64 for the coin in the text line. A size changed there needs the same change
// here.
void StoreArtAhead(art::ArtJobs& jobs)
{
    jobs.push_back([] {
        for (const char* emoji : PackIcons)
            art::Icon(emoji, 128);
        art::Coin(128);
        art::Coin(64);
    });
}

} // namespace content

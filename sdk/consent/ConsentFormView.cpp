/*
 * Draws a consent form as a modal over the game and takes it down again once it is answered.
 * OpenConsentForm builds the board, gives both buttons one shared single-use answer callback, and
 * hands the root object back as the handle for closing. Pressing a button only reports the choice:
 * the form stays until CloseConsentForm is called with that root, which lets the closing animation
 * end before the object is destroyed.
 */
#include "sdk/consent/ConsentFormView.h"

#include "sdk/consent/ConsentSandbox.h"

#include "uikit/Kit.h"

#include "engine/core/GameObject.h"

#include <memory>

namespace sdk::consent::detail {

namespace ui = uikit;
using engine::Color;

engine::GameObject* OpenConsentForm(const FormText& text, std::function<void(bool)> answer)
{
    auto* canvas = ui::Canvas(ConsentSandbox::FormName, {.sortingOrder = ConsentSandbox::FormSortingOrder});
    engine::GameObject* root = canvas->gameObject();
    // A scene load while the form is up must not take it away, or the caller would never get its
    // answer.
    engine::Object::DontDestroyOnLoad(root);

    const Color ink = Color::FromBytes(30, 30, 36);
    auto* modal = ui::Modal(canvas->transform(), "Form", ui::Frame::At(ui::anchors::Center, {960, 1100}),
                            {.board = {.fill = {Color::FromBytes(252, 252, 254), Color::FromBytes(230, 232, 238)},
                                       .radius = 36,
                                       .outlineWidth = 4,
                                       .outlineColor = Color::FromBytes(150, 155, 170),
                                       .shadowColor = Color(0, 0, 0, 0.4f),
                                       .shadowOffset = {0, -12}},
                             .backdrop = Color(0, 0, 0, 0.7f),
                             .duration = 0.25f});
    engine::Transform* board = modal->board();

    ui::Panel(board, "MarkPlate", ui::Frame::At(ui::anchors::Top, {900, 80}, {0, -30}),
              {.fill = Color::FromBytes(255, 214, 120), .radius = 18});
    ui::Label(board, "Mark", ui::Frame::At(ui::anchors::Top, {880, 80}, {0, -30}), ConsentSandbox::SandboxMark,
              {.size = 30, .color = Color::FromBytes(130, 60, 0), .bold = true, .minSize = 18});
    ui::Label(board, "Title", ui::Frame::At(ui::anchors::Top, {880, 110}, {0, -140}), text.title,
              {.size = 62, .color = ink, .bold = true, .minSize = 30});
    ui::Label(board, "Body", ui::Frame::At(ui::anchors::Center, {840, 560}, {0, 20}), text.body,
              {.size = 38, .color = Color::FromBytes(70, 72, 84), .minSize = 22});

    // One answer per form: a second click while it closes is ignored.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
    // Each button holds its own copy of `press`, but the copies share the one function behind
    // `once`. The exchange empties it before the call, so Agree followed by Decline reports only
    // true.
    auto press = [once](bool agreed) {
        if (auto call = std::exchange(*once, nullptr))
            call(agreed);
    };
    const ui::ButtonStyle declineStyle{
        .face = {.fill = {Color::FromBytes(200, 202, 210), Color::FromBytes(170, 172, 182)}, .radius = 24},
        .caption = {.size = 46, .color = ink, .bold = true}};
    const ui::ButtonStyle agreeStyle{
        .face = {.fill = {Color::FromBytes(50, 110, 200), Color::FromBytes(30, 80, 160)}, .radius = 24},
        .caption = {.size = 46, .bold = true}};
    // Both answers weigh the same: equal buttons side by side.
    ui::Button(board, "Decline", ui::Frame::At(ui::anchors::Bottom, {400, 140}, {-220, 80}),
               ConsentSandbox::DeclineCaption, [press] { press(false); }, declineStyle);
    // Offsets of -220 and 220 with a width of 400 leave 40 units between the two buttons.
    ui::Button(board, "Agree", ui::Frame::At(ui::anchors::Bottom, {400, 140}, {220, 80}), ConsentSandbox::AgreeCaption,
               [press] { press(true); }, agreeStyle);

    modal->Open();
    return root;
}

void CloseConsentForm(engine::GameObject* form)
{
    if (!form)
        return;
    auto* panel = form->GetComponentInChildren<ui::ModalPanel>(true);
    // Without a modal there is no closing signal to wait for, so the form goes at once.
    if (!panel) {
        engine::Object::Destroy(form);
        return;
    }
    // A Ref, because the root may be gone before the animation ends; the handler then gets null
    // and does nothing.
    const engine::Ref<engine::GameObject> root(form);
    panel->onClosed.Subscribe(panel, [root] {
        if (auto* object = root.get())
            engine::Object::Destroy(object);
    });
    // Comes after the subscription, so the closed signal is not missed however soon it fires.
    panel->Close();
}

} // namespace sdk::consent::detail

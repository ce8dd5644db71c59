/*
 * Plays a spin's results one after another in a coroutine: each is shown with its symbols'
 * animations, and for a line also the overlay and the amount, then hidden before the next. The
 * held list is shared by the routine and the stop path, and its current entry tells a stop which
 * result to take down. A start is ignored while a list is held, so StopAnimatePlayLines must run
 * before new results can show, even after a free-game pass has finished.
 */
#include "Slots/RCReelsAnimation.h"

#include "Game/RCUtilities.h"
#include "SlotUI/RCMessageBar.h"
#include "Slots/RCReels.h"
#include "Slots/RCSymbol.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <stdexcept>

// Throws when the scene lacks a part, because later methods use the reel set without a null check.
void RCReelsAnimation::Awake()
{
    _reels = GetComponent<RCReels>();
    if (!_reels)
        throw std::logic_error("RCReelsAnimation: no reel set on the object");
    engine::Transform* line = transform()->Find("Line");
    _line = line ? line->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!_line)
        throw std::logic_error("RCReelsAnimation: the reel set has no \"Line\" image");
}

engine::Image* RCReelsAnimation::line() const { return _line.get(); }

void RCReelsAnimation::StartAnimatePlayLines(const Paylines& paylines, std::function<void()> callback)
{
    if (paylines.empty() || _paylines)
        return;
    _paylines = std::make_shared<List>(paylines);
    _paylineRoutine = StartRoutine(callback ? AnimatePaylinesFreeGame(_paylines, std::move(callback))
                                            : AnimatePaylines(_paylines));
}

void RCReelsAnimation::StopAnimatePlayLines()
{
    if (!_paylines)
        return;
    // The handle is already empty after a finished free-game pass, though the list is still held;
    // then only the clean-up below remains.
    if (_paylineRoutine)
        StopRoutine(_paylineRoutine);
    const std::shared_ptr<RCPayline> shown = _paylines->Current();
    StopPayline(*shown);
    DestroyParticlePayline(*shown);
    _paylineRoutine = {};
    _paylines.reset();
}

// Has no exit of its own and runs until its routine is stopped. Each result takes 1.5 s shown plus
// 0.5 s hidden.
engine::Routine RCReelsAnimation::AnimatePaylines(std::shared_ptr<List> paylines)
{
    StartPayline(*paylines->Current(), 1.0f);
    co_await engine::WaitForSeconds(ShowSeconds);
    for (;;) {
        StopPayline(*paylines->Current());
        co_await engine::WaitForSeconds(HideSeconds);
        StartPayline(*paylines->Next(), 1.0f);
        co_await engine::WaitForSeconds(ShowSeconds);
    }
}

engine::Routine RCReelsAnimation::AnimatePaylinesFreeGame(std::shared_ptr<List> paylines,
                                                          std::function<void()> callback)
{
    // Scales both waits: 0.75 s shown and 0.25 s hidden, so three results take about 3 s.
    constexpr float speed = 0.5f;
    for (int i = 0; i < static_cast<int>(paylines->size()); ++i) {
        // Moves the list's own position, so a stop in mid-pass finds the result on screen through
        // Current().
        paylines->idx(i);
        StartPayline(*paylines->Current(), speed);
        co_await engine::WaitForSeconds(ShowSeconds * speed);
        StopPayline(*paylines->Current());
        co_await engine::WaitForSeconds(HideSeconds * speed);
    }
    // The pass is over; the continuation may start the next spin, which stops the presentation
    // without stopping this routine from inside itself.
    _paylineRoutine = {};
    callback();
}

// A scatter result has no line, so it gets neither overlay nor amount, but its symbols still
// animate.
void RCReelsAnimation::StartPayline(RCPayline& payline, float multiplier)
{
    if (payline.type == RCSymbolType::SymbolScatter) {
        if (auto* scatter = dynamic_cast<RCScatterPlayLine*>(&payline))
            ScatterPayline(*scatter);
    } else {
        SetLineForPayline(payline);
        ShowLineAmount(&payline);
    }
    for (const RCCell& cell : payline.symbols)
        if (RCSymbol* view = _reels->CellToSymbol(cell))
            view->StartAnimation(&payline, multiplier);
}

void RCReelsAnimation::ScatterPayline(RCScatterPlayLine& payline)
{
    if (payline.runned)
        return;
    // Set before the call, so the looping presentation cannot start the same bonus again.
    payline.runned = true;
    _reels->StartBonus(payline.count());
}

void RCReelsAnimation::SetLineForPayline(const RCPayline& payline)
{
    engine::Image* overlay = _line.get();
    overlay->color(engine::Color::white());
    // A run of 3 gives index 2: columns 4 and 3 lie under the line, columns 2, 1 and 0 over it.
    const int k = std::clamp(payline.count(), 0, ReelColumns);
    // The columns are the first five children, 4 first: the line goes above the columns the
    // run does not reach and below those that hold it, so the winning symbols cover the line.
    overlay->transform()->SetSiblingIndex(ReelColumns - k);
    overlay->sprite(payline.line ? payline.line->sprite : nullptr);
}

// A win of 5 at 30 coins a unit reads as 150; a result without a line drops the "LINE" part.
std::string RCReelsAnimation::LineText(const RCPayline& payline) const
{
    const auto name = symbolNames.find(payline.type);
    std::string text = payline.line ? "LINE " + std::to_string(payline.line->number) + "  \u00B7  " : std::string();
    text += std::to_string(payline.count()) + " \u00D7 " + (name != symbolNames.end() ? name->second : std::string("symbols"));
    return text + "  \u00B7  " + RCUtilities::LabelText(payline.win * lineCoins, false, false);
}

void RCReelsAnimation::ShowLineAmount(const RCPayline* payline)
{
    const bool pays = payline && !payline->symbols.empty() && payline->win > 0 && lineCoins > 0;
    if (RCMessageBar* bar = message.get())
        bar->ShowLine(pays ? LineText(*payline) : std::string());
    engine::Text* label = lineAmount.get();
    if (!label)
        return;
    const RCSymbol* middle = nullptr;
    if (pays) {
        // The left of the two middle cells for an even run: 3 symbols give index 1, 4 also 1, 5
        // give 2. The size is at least 1 here, so the subtraction cannot wrap.
        const std::size_t at = std::min<std::size_t>((payline->symbols.size() - 1) / 2, payline->symbols.size() - 1);
        middle = _reels->CellToSymbol(payline->symbols[at]);
    }
    if (!middle) {
        label->gameObject()->SetActive(false);
        return;
    }
    label->text(RCUtilities::LabelText(payline->win * lineCoins, false, false));
    label->transform()->position(middle->transform()->position());
    label->gameObject()->SetActive(true);
}

// Hides the overlay through its alpha alone; SetLineForPayline turns it opaque again.
void RCReelsAnimation::StopPayline(const RCPayline& payline)
{
    ShowLineAmount(nullptr);
    if (engine::Image* overlay = _line.get())
        overlay->color({1, 1, 1, 0});
    for (const RCCell& cell : payline.symbols)
        if (RCSymbol* view = _reels->CellToSymbol(cell))
            view->StopAnimation();
}

// Runs when the presentation is stopped, not in the routines' own pauses between results.
void RCReelsAnimation::DestroyParticlePayline(const RCPayline& payline)
{
    for (const RCCell& cell : payline.symbols)
        if (RCSymbol* view = _reels->CellToSymbol(cell))
            view->DestroyParticle();
}

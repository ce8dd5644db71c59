/*
 * Builds a full-screen promotion in code, shows it over the game and takes it away again. Show
 * creates the object and BuildUI lays out its parts, then starts the routines for the countdown
 * and the fade-in. While remainingSeconds is above zero the tap area and the two closing buttons
 * do nothing; the bonus button works from the start. Every way out first sets _leaving, so one tap
 * wins, and ends in DismissRoutine, which fades the overlay and destroys it. The bonus button and
 * the tap area also open the link from PromoLink.
 */
#include "Promo/PromoOverlay.h"

#include "Game/Config.h"
#include "Promo/UIGradient.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/ScreenCapture.h"
#include "engine/media/FontLocator.h"
#include "engine/media/Material.h"
#include "engine/media/Shader.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <array>
#include <exception>
#include <filesystem>
#include <system_error>

namespace Tessaly::Promo {

using namespace engine;

namespace {

constexpr const char* BlurShaderName = "UI/FastBlur9";

// RFC 3986: everything but the unreserved characters is escaped, so a value can not end its
// key or start another.
std::string PercentEncode(std::string_view value)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    // The byte is unsigned so that c >> 4 stays within 0 to 15 for values above 127. '&' is 0x26
    // and becomes %26; a UTF-8 letter of two bytes becomes two escapes.
    for (const unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

RectTransform* CreateRect(const std::string& name, Transform* parent)
{
    return RectTransform::Create(name, parent);
}

void SetSize(RectTransform* rect, Vector2 size) { rect->sizeDelta(size); }

void AddPreferredHeight(GameObject* object, float height)
{
    object->AddComponent<LayoutElement>()->preferredHeight(height);
}

template <typename Effect> Effect* AddEffect(GameObject* object, Color color, Vector2 distance)
{
    auto* effect = object->AddComponent<Effect>();
    effect->effectColor(color);
    effect->effectDistance(distance);
    return effect;
}

// A plain white sprite: filled images need one to be cut by their fill amount.
std::shared_ptr<Sprite> WhiteSprite()
{
    auto texture = Texture::Create(4, 4, "PromoWhite");
    texture->Fill({255, 255, 255, 255});
    return Sprite::Create(texture);
}

// Scale by a factor on x and y, z left as it is.
Vector3 ScaledXY(Vector3 scale, float factor) { return {scale.x * factor, scale.y * factor, scale.z}; }

} // namespace

const std::string& PromoOverlay::WebsiteURL() { return Config::promoWebsiteURL; }

std::string PromoOverlay::PromoLink()
{
    std::string url = WebsiteURL();
    // The query goes before a fragment, which stays last.
    std::string fragment;
    if (const std::size_t hash = url.find('#'); hash != std::string::npos) {
        fragment = url.substr(hash);
        url.resize(hash);
    }
    // Joins on to whatever query is already there: "p" gets a "?", "p?a=1" gets a "&", while "p?"
    // and "p?a=1&" take the first key as they are. With "p?a=1#top" the result ends in #top, after
    // the added keys.
    const std::size_t query = url.find('?');
    if (query == std::string::npos)
        url += '?';
    else if (query + 1 < url.size() && url.back() != '&')
        url += '&';
    url += "utm_source=" + PercentEncode(Config::promoUtmSource);
    url += "&utm_medium=" + PercentEncode("banner");
    url += "&utm_campaign=" + PercentEncode("return_traffic");
    return url + fragment;
}

PromoOverlay* PromoOverlay::Show()
{
    auto* root = CreateRect("PromoOverlay", nullptr);
    GameObject* object = root->gameObject();
    // Clear from the first moment, so the half-built overlay is not seen before FadeIn raises the
    // alpha. The overlay destroys itself in DismissRoutine; a caller must not use the returned
    // pointer after that.
    object->AddComponent<CanvasGroup>()->alpha(0);
    auto* overlay = object->AddComponent<PromoOverlay>();
    overlay->BuildUI();
    return overlay;
}

void PromoOverlay::BuildUI()
{
    canvasGroup = GetComponent<CanvasGroup>();
    if (!canvasGroup) {
        canvasGroup = gameObject()->AddComponent<CanvasGroup>();
        canvasGroup->alpha(0);
    }
    EnsureEventSystem();

    auto* canvas = gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder(9999);
    auto* scaler = gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The sizes in the Create methods are units of this 1080 x 1920 reference, not screen pixels.
    scaler->referenceResolution({1080, 1920});
    scaler->matchWidthOrHeight(0.5f);
    gameObject()->AddComponent<GraphicRaycaster>();

    // The order matters: the root panel holds the parts that follow, the content panel must exist
    // before the title and the bonus button, and the features look for the title's backplate.
    CreateRootPanel();
    CreateFullScreenClickArea();
    StartRoutine(SetupBackgroundWithBlur());
    CreateContentPanel();
    CreateTitle();
    CreateFeaturesList();
    CreateCTAButton();
    CreateProgressTimer();
    CreateActionButtons();

    remainingSeconds = MaxCountdownSeconds;
    StartRoutine(CountdownRoutine());
    StartRoutine(FadeIn());
}

void PromoOverlay::EnsureEventSystem()
{
    // The event system reads the pointer itself; there is no separate input module to add.
    if (Object::FindObjectOfType<EventSystem>())
        return;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void PromoOverlay::CreateRootPanel()
{
    _rootPanel = CreateRect("RootPanel", transform());
    _rootPanel->Stretch();
    ApplySafeArea(_rootPanel);
}

void PromoOverlay::ApplySafeArea(RectTransform* panel)
{
    const Rect safe = Screen::safeArea();
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (screen.x <= 0 || screen.y <= 0)
        return;
    // Fractions of the screen, so they hold whatever scale the canvas has. On a 1000 x 2000 screen
    // with a safe area of 1000 x 1800 from y = 100, the anchors run from (0, 0.05) to (1, 0.95).
    // With no screen size, the return above leaves the panel stretched.
    panel->anchorMin({safe.x / screen.x, safe.y / screen.y});
    panel->anchorMax({(safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y});
    panel->offsetMin({0, 0});
    panel->offsetMax({0, 0});
}

void PromoOverlay::CreateFullScreenClickArea()
{
    auto* rect = CreateRect("FullScreenClickArea", _rootPanel);
    rect->Stretch();
    // The first sibling is drawn behind the others, so the buttons made later lie above it and get
    // their taps before it.
    rect->SetAsFirstSibling();
    fullScreenClickArea = rect->gameObject();
    fullScreenClickArea->AddComponent<Image>()->color({0, 0, 0, 0.01f});
    auto* button = fullScreenClickArea->AddComponent<Button>();
    button->transition(Selectable::Transition::None);
    button->onClick.Subscribe([this] { OnFullScreenClick(); });
}

Routine PromoOverlay::SetupBackgroundWithBlur()
{
    // Waits until the frame is drawn. FadeIn keeps the alpha at 0 until the next frame, so the
    // capture shows the game without the overlay.
    co_await WaitForEndOfFrame();
    try {
        _screenshot = ScreenCapture::CaptureScreenshotAsTexture();
        const auto shader = _screenshot ? Shader::Find(BlurShaderName) : nullptr;
        if (_screenshot && shader) {
            _blurMat = Material::Create(shader);
            _blurMat->SetFloat("_BlurSize", 3);
            auto* rect = CreateRect("BlurredBackground", _rootPanel);
            rect->Stretch();
            // Added after the tap area and the content, it has to be moved to the back or it would
            // cover them.
            rect->SetAsFirstSibling();
            auto* image = rect->gameObject()->AddComponent<RawImage>();
            image->texture(_screenshot);
            image->material(_blurMat);
            // A picture, not a target: taps go on to the tap area above it.
            image->raycastTarget(false);
            // Leaves before the fallback. A missing screenshot, a missing shader or a caught
            // exception runs on to CreateFallbackBackground instead.
            co_return;
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("Blur setup failed: ") + e.what() + ". Using fallback.");
    }
    CreateFallbackBackground();
}

void PromoOverlay::CreateFallbackBackground()
{
    auto* rect = CreateRect("DarkBackground", _rootPanel);
    rect->Stretch();
    rect->SetAsFirstSibling();
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->color({0.08f, 0.05f, 0.15f, 0.92f});
    image->raycastTarget(false);
}

void PromoOverlay::CreateContentPanel()
{
    _contentPanel = CreateRect("ContentPanel", _rootPanel);
    _contentPanel->anchorMin({0.5f, 0.5f});
    _contentPanel->anchorMax({0.5f, 0.5f});
    _contentPanel->pivot({0.5f, 0.5f});
    SetSize(_contentPanel, {900, 1500});
    _contentPanel->anchoredPosition({0, 0});
    auto* layout = _contentPanel->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->childAlignment(TextAnchor::MiddleCenter);
    layout->spacing(30);
    layout->padding({20, 20, 100, 100});
    // With control and forced expansion off, the group just places the children; they keep the
    // sizes given by SetSize.
    layout->childControlWidth(false);
    layout->childControlHeight(false);
    layout->childForceExpandWidth(false);
    layout->childForceExpandHeight(false);
}

void PromoOverlay::CreateTitle()
{
    auto* backplate = CreateRect("TitleBackplate", _contentPanel);
    SetSize(backplate, {850, 400});
    backplate->gameObject()->AddComponent<Image>()->color({0.1f, 0.08f, 0.05f, 0.75f});
    auto* layout = backplate->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->childAlignment(TextAnchor::UpperCenter);
    layout->spacing(15);
    layout->padding({12, 12, 12, 12});
    layout->childControlWidth(false);
    layout->childControlHeight(false);

    Text* welcome = CreateText("WelcomeTo", backplate, "Welcome to", 38, FontStyle::Normal, Color::white(),
                               TextAnchor::MiddleCenter);
    SetSize(welcome->rectTransform(), {800, 50});
    AddPreferredHeight(welcome->gameObject(), 50);

    Text* title = CreateText("Title", backplate, "Tessaly 777", 66, FontStyle::Bold, {1, 0.9f, 0.3f, 1},
                             TextAnchor::MiddleCenter);
    SetSize(title->rectTransform(), {800, 90});
    AddEffect<Outline>(title->gameObject(), {0.8f, 0.5f, 0, 0.9f}, {4, -4});
    AddEffect<Shadow>(title->gameObject(), {1, 0.8f, 0, 0.5f}, {0, 0});
    AddPreferredHeight(title->gameObject(), 90);
}

void PromoOverlay::CreateFeaturesList()
{
    // Found by name, so the backplate's name in CreateTitle must stay the same; otherwise the list
    // lands directly in the content panel.
    Transform* parent = _contentPanel->Find("TitleBackplate");
    if (!parent)
        parent = _contentPanel;
    Text* features = CreateText("Features", parent,
                                "Claim 100% welcome bonus\nFast Withdrawal\nInstant Deposit Game Credit\n"
                                "VIP Customer Support 24/7",
                                38, FontStyle::Normal, Color::white(), TextAnchor::UpperCenter);
    SetSize(features->rectTransform(), {800, 220});
    features->lineSpacing(1.4f);
    // Four lines at that spacing stand a little taller than the box: the last one must show.
    features->verticalOverflow(VerticalWrapMode::Overflow);
    AddEffect<Outline>(features->gameObject(), {0, 0, 0, 0.7f}, {2, -2});
    AddPreferredHeight(features->gameObject(), 220);
}

void PromoOverlay::CreateCTAButton()
{
    auto* rect = CreateRect("CTAButton", _contentPanel);
    SetSize(rect, {750, 150});
    GameObject* object = rect->gameObject();
    auto* image = object->AddComponent<Image>();
    image->color(Color::white());
    auto* gradient = object->AddComponent<UIGradient>();
    gradient->topColor({0.2f, 0.8f, 0.2f, 1});
    gradient->bottomColor({0.1f, 0.6f, 0.1f, 1});
    ctaButton = object->AddComponent<Button>();
    ctaButton->targetGraphic(image);
    ctaButton->onClick.Subscribe([this] { OnCTAClicked(); });
    AddEffect<Outline>(object, {0, 0, 0, 0.9f}, {5, -5});
    AddEffect<Shadow>(object, {0, 0, 0, 0.7f}, {0, -8});

    Text* label = CreateText("Text", rect, "Claim Bonus Now", 52, FontStyle::Bold, Color::white(),
                             TextAnchor::MiddleCenter);
    label->rectTransform()->Stretch();
    label->raycastTarget(false);
    AddEffect<Outline>(label->gameObject(), {0, 0.3f, 0, 1}, {4, -4});
    AddPreferredHeight(object, 150);

    StartRoutine(PulseAnimation(Ref<Transform>(rect)));
}

void PromoOverlay::CreateProgressTimer()
{
    auto* container = CreateRect("ProgressBarContainer", _rootPanel);
    container->anchorMin({0, 1});
    container->anchorMax({1, 1});
    container->pivot({0.5f, 1});
    // Stretched across the top, so the width is relative: -40 leaves 20 units free on each side.
    // The bar takes up 20 to 26 units below the top edge, and the number starts at 30, just under
    // it.
    container->sizeDelta({-40, 6});
    container->anchoredPosition({0, -20});
    container->gameObject()->AddComponent<Image>()->color({0, 0, 0, 0.5f});

    auto* fill = CreateRect("ProgressFill", container);
    fill->Stretch();
    fill->pivot({0, 0.5f});
    progressBar = fill->gameObject()->AddComponent<Image>();
    progressBar->sprite(WhiteSprite());
    progressBar->color({0.2f, 0.9f, 0.3f, 1});
    progressBar->type(Image::Type::Filled);
    progressBar->fillMethod(Image::FillMethod::Horizontal);
    progressBar->fillOrigin(static_cast<int>(Image::OriginHorizontal::Left));
    progressBar->fillAmount(0);

    countdownText = CreateText("CountdownText", _rootPanel, std::to_string(MaxCountdownSeconds), 56, FontStyle::Bold,
                               {0.2f, 1, 0.3f, 1}, TextAnchor::MiddleRight);
    RectTransform* rect = countdownText->rectTransform();
    rect->anchorMin({1, 1});
    rect->anchorMax({1, 1});
    rect->pivot({1, 1});
    rect->sizeDelta({120, 80});
    rect->anchoredPosition({-20, -30});
    AddEffect<Outline>(countdownText->gameObject(), Color::black(), {3, -3});
}

void PromoOverlay::CreateActionButtons()
{
    // Created first, because CreateActionButton finds this container by name. The shared group
    // lets CountdownRoutine show both buttons with one alpha.
    auto* container = CreateRect("SkipCloseContainer", _rootPanel);
    container->Stretch();
    skipCloseGroup = container->gameObject()->AddComponent<CanvasGroup>();
    skipCloseGroup->alpha(0);

    // The 30 in this text is written out, not taken from MaxCountdownSeconds, so the two must
    // change together. The first tick replaces it.
    skipButton = CreateActionButton("SkipButton", "Skip in 30s", {0, 0});
    skipButton->onClick.Subscribe([this] { Dismiss(); });
    skipButton->interactable(false);
    // Relies on CreateActionButton naming its label "Text"; renaming it there would break this
    // lookup.
    skipButtonText = skipButton->transform()->Find("Text")->GetComponent<Text>();

    closeButton = CreateActionButton("CloseButton", "No thanks", {1, 0});
    closeButton->onClick.Subscribe([this] { Dismiss(); });
    closeButton->interactable(false);
}

Button* PromoOverlay::CreateActionButton(const std::string& name, const std::string& label, Vector2 anchor)
{
    Transform* container = _rootPanel->Find("SkipCloseContainer");
    auto* rect = CreateRect(name, container ? container : _rootPanel);
    rect->anchorMin(anchor);
    rect->anchorMax(anchor);
    // The pivot follows the anchor, so the button grows inwards from its corner. For {1, 0} it
    // spans 300 to 20 units from the right edge, 30 above the bottom.
    rect->pivot({anchor.x, 0});
    rect->sizeDelta({280, 100});
    rect->anchoredPosition(anchor.x < 0.5f ? Vector2{20, 30} : Vector2{-20, 30});
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->color({0.2f, 0.2f, 0.2f, 0.5f});
    auto* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic(image);
    Text* text = CreateText("Text", rect, label, 32, FontStyle::Normal, {0.7f, 0.7f, 0.7f, 0.8f},
                            TextAnchor::MiddleCenter);
    text->rectTransform()->Stretch();
    text->raycastTarget(false);
    return button;
}

Text* PromoOverlay::CreateText(const std::string& name, Transform* parent, const std::string& content, int fontSize,
                               FontStyle fontStyle, Color color, TextAnchor alignment)
{
    auto* rect = CreateRect(name, parent);
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->font(GetBuiltinFont());
    text->text(content);
    text->fontSize(fontSize);
    text->fontStyle(fontStyle);
    text->color(color);
    text->alignment(alignment);
    return text;
}

const std::string& PromoOverlay::GetBuiltinFont()
{
    if (cachedFont)
        return *cachedFont;
    const auto exists = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
    };
    // The phone's runtime UI font is our UI font, DejaVu Sans (the empty name, so that bold
    // texts take its bold face). Arial, built in or as a resource, has no copy here: Liberation
    // Sans, drawn to its measures, stands in where the system has it. Last, what the system
    // offers: the UI font again, whose missing file the text system reports and works around.
    static const std::array<std::string, 3> arial{"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                                  "/usr/share/fonts/liberation/LiberationSans-Regular.ttf",
                                                  "/usr/share/fonts/TTF/LiberationSans-Regular.ttf"};
    if (exists(FontLocator::Path(FontFace::Regular))) {
        cachedFont = std::string();
    } else {
        // The first existing file wins: once cachedFont is set the remaining paths are skipped.
        // The result is kept, so later texts do not search the disk again.
        for (const std::string& path : arial)
            if (!cachedFont && exists(path))
                cachedFont = path;
        if (!cachedFont)
            cachedFont = std::string();
    }
    return *cachedFont;
}

void PromoOverlay::OnFullScreenClick()
{
    // Ignored during the countdown; after it, a tap beside the buttons opens the link like the
    // bonus button, but without the press effect.
    if (remainingSeconds > 0 || _leaving)
        return;
    _leaving = true;
    OpenSite();
    StartRoutine(DismissRoutine());
}

void PromoOverlay::OnCTAClicked()
{
    if (_leaving || !ctaButton)
        return;
    // Set before the press effect, which takes about 0.2 s: a second tap in that time would
    // otherwise open the link again.
    _leaving = true;
    StartRoutine(ButtonPressEffect(Ref<Transform>(ctaButton->transform()), [this] {
        OpenSite();
        StartRoutine(DismissRoutine());
    }));
}

// No look at remainingSeconds is needed here, as both buttons that call this stay non-interactable
// until the countdown ends.
void PromoOverlay::Dismiss()
{
    if (_leaving)
        return;
    _leaving = true;
    StartRoutine(DismissRoutine());
}

void PromoOverlay::OpenSite() { Application::OpenURL(PromoLink()); }

Routine PromoOverlay::CountdownRoutine()
{
    // The buttons are visible from the start, still locked, so the remaining wait can be read on
    // Skip.
    if (skipCloseGroup)
        skipCloseGroup->alpha(1);
    int elapsed = 0;
    const int total = MaxCountdownSeconds;
    // Each second ends at its own mark from the start, so frames that end a little late do
    // not add up: after 30 s the count reads 0.
    const double start = Time::realtimeSinceStartup();
    while (remainingSeconds > 0) {
        // With elapsed at 2 the mark is start + 2.9999; the small margin lets a frame landing a
        // hair early count. After a long stall several marks have already passed, and the count
        // catches up instead of restarting from the late frame.
        const double mark = start + elapsed + 1 - 1e-4;
        co_await WaitUntil([mark] { return Time::realtimeSinceStartup() >= mark; });
        --remainingSeconds;
        // remainingSeconds + elapsed stays equal to the total, so bar and number agree: after 10
        // of 30 seconds the bar is a third full and the number reads 20.
        ++elapsed;
        if (progressBar && total > 0)
            progressBar->fillAmount(static_cast<float>(elapsed) / static_cast<float>(total));
        if (countdownText) {
            if (remainingSeconds > 0) {
                countdownText->text(std::to_string(remainingSeconds));
            } else {
                countdownText->text("0");
                countdownText->color({0.2f, 1, 0.3f, 1});
            }
        }
        if (skipButtonText)
            skipButtonText->text(remainingSeconds > 0 ? "Skip in " + std::to_string(remainingSeconds) + "s" : "Skip");
    }
    if (AutoHighlightCTA && ctaButton)
        StartRoutine(HighlightCTAEffect());
    for (Button* button : {skipButton, closeButton}) {
        if (!button)
            continue;
        button->interactable(true);
        if (auto* image = button->GetComponent<Image>())
            image->color({0.4f, 0.4f, 0.4f, 0.8f});
    }
    Log::Info("[Promo] The countdown is over; Skip and No thanks close it");
}

Routine PromoOverlay::FadeIn()
{
    constexpr float Duration = 0.25f;
    float elapsed = 0;
    canvasGroup->alpha(0);
    while (elapsed < Duration) {
        co_await NextFrame();
        // Unscaled time, so the fade also runs while the game's time scale is 0.
        elapsed += Time::unscaledDeltaTime();
        canvasGroup->alpha(math::Clamp01(elapsed / Duration));
    }
    canvasGroup->alpha(1);
}

Routine PromoOverlay::FadeOut()
{
    constexpr float Duration = 0.18f;
    // Starts from the alpha it finds, so there is no jump to full. From 0.6, 0.09 s in gives 0.3.
    const float start = canvasGroup->alpha();
    float elapsed = 0;
    while (elapsed < Duration) {
        co_await NextFrame();
        elapsed += Time::unscaledDeltaTime();
        canvasGroup->alpha(start * (1 - math::Clamp01(elapsed / Duration)));
    }
    canvasGroup->alpha(0);
}

// The target is taken by value so the coroutine keeps its own copy while suspended. The object can
// go during the wait, hence the test after each frame. The clamp makes the last step end on `to`;
// a duration of 0 or less writes nothing.
Routine PromoOverlay::ScaleBetween(Ref<Transform> target, Vector3 from, Vector3 to, float duration)
{
    float elapsed = 0;
    while (elapsed < duration) {
        co_await NextFrame();
        if (!target)
            co_return;
        elapsed += Time::unscaledDeltaTime();
        target->localScale(from + (to - from) * math::Clamp01(elapsed / duration));
    }
}

Routine PromoOverlay::PulseAnimation(Ref<Transform> target)
{
    // The routine stops with the overlay; the check covers the button going first.
    const Vector3 rest{1, 1, 1}, big{1.06f, 1.06f, 1};
    while (target) {
        // Up and down take 0.8 s each, and the next beat starts where this one ended, so the pulse
        // has no jump.
        co_await ScaleBetween(target, rest, big, 0.8f);
        co_await ScaleBetween(target, big, rest, 0.8f);
    }
}

Routine PromoOverlay::HighlightCTAEffect()
{
    const Vector3 rest{1, 1, 1}, big{1.12f, 1.12f, 1};
    // Three beats of 0.15 + 0.15 + 0.1 s, about 1.2 s in total. The button is tested again on each
    // beat, as it may have gone during a wait.
    for (int i = 0; i < 3; ++i) {
        if (!ctaButton)
            co_return;
        const Ref<Transform> target(ctaButton->transform());
        co_await ScaleBetween(target, rest, big, 0.15f);
        co_await ScaleBetween(target, big, rest, 0.15f);
        co_await WaitForSecondsRealtime(0.1);
    }
}

Routine PromoOverlay::ButtonPressEffect(Ref<Transform> target, std::function<void()> completion)
{
    if (target) {
        // The pulse may be part-way, so the press is measured from the scale of the moment: 1.05
        // goes to 1.029 and back.
        const Vector3 initial = target->localScale();
        const Vector3 pressed = ScaledXY(initial, 0.98f);
        co_await ScaleBetween(target, initial, pressed, 0.1f);
        co_await ScaleBetween(target, pressed, initial, 0.1f);
        if (target)
            target->localScale(initial);
    }
    // Runs even when the button has gone, because the caller's completion opens the link and
    // dismisses; _leaving is already set, so no other tap could do it.
    if (completion)
        completion();
}

Routine PromoOverlay::DismissRoutine()
{
    co_await FadeOut();
    // Released after the fade, when the background picture can not be seen any more. Nothing after
    // Destroy uses the overlay's members.
    _screenshot.reset();
    _blurMat.reset();
    Object::Destroy(gameObject());
    Log::Info("[Promo] The promotion has gone");
}

} // namespace Tessaly::Promo

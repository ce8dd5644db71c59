#pragma once
// The full-screen promotion laid over whatever scene shows, once per launch. Everything it shows
// is built here in code: a blurred picture of the screen behind it (a dark backdrop where there
// is no blur or no picture), the welcome panel, a call-to-action that opens the promoted site at
// any time, and a countdown during which the overlay can not be skipped. When it ends, skip and
// close dismiss it and a tap anywhere opens the site.
//
//   hidden -> fading in (0.25 s) -> counting down -> waiting -> dismissing (0.18 s) -> destroyed
//
// The object is not kept across scene loads: a scene change takes it away at any point. Its
// countdown and animations run on real time: a scene that opens paused (a modal panel sets the
// time scale to 0) must not leave the overlay unseen at alpha 0 yet holding every tap.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIBehaviour.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Material;
class RectTransform;
class Text;
class Texture;
class Transform;
enum class FontStyle;
} // namespace engine

namespace Tessaly::Promo {

class PromoOverlay final : public engine::Behaviour {
public:
    int MaxCountdownSeconds = 30;
    bool AutoHighlightCTA = true;

    // The promoted site, a setting (Config::promoWebsiteURL).
    static const std::string& WebsiteURL();
    // The address opened: the site with utm_source (Config::promoUtmSource), utm_medium
    // "banner" and utm_campaign "return_traffic" added to its query, each value percent-encoded.
    static std::string PromoLink();

    engine::Button* ctaButton = nullptr;
    engine::Button* skipButton = nullptr;
    engine::Button* closeButton = nullptr;
    int remainingSeconds = 0;
    // The font every text uses, found once (GetBuiltinFont).
    static inline std::optional<std::string> cachedFont;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::CanvasGroup* skipCloseGroup = nullptr;
    engine::Text* countdownText = nullptr;
    engine::Text* skipButtonText = nullptr;
    engine::Image* progressBar = nullptr;
    engine::GameObject* fullScreenClickArea = nullptr;

    // Lays a new overlay over the current scene and starts it.
    static PromoOverlay* Show();

    void BuildUI();

    // The tap area: opens the site and dismisses, once the countdown is over; nothing before.
    void OnFullScreenClick();
    // The call-to-action: a press, then the site and away, at any time.
    void OnCTAClicked();
    // Skip and close.
    void Dismiss();

    // The name of the font the texts use: our bundled fonts stand in for the ones a phone has,
    // tried in the same order (see the source).
    static const std::string& GetBuiltinFont();

    engine::RectTransform* rootPanel() const { return _rootPanel; }
    engine::RectTransform* contentPanel() const { return _contentPanel; }
    const std::shared_ptr<engine::Texture>& screenshot() const { return _screenshot; }
    const std::shared_ptr<engine::Material>& blurMaterial() const { return _blurMat; }

private:
    void EnsureEventSystem();
    void CreateRootPanel();
    void ApplySafeArea(engine::RectTransform* panel);
    void CreateFullScreenClickArea();
    engine::Routine SetupBackgroundWithBlur();
    void CreateFallbackBackground();
    void CreateContentPanel();
    void CreateTitle();
    void CreateFeaturesList();
    void CreateCTAButton();
    void CreateProgressTimer();
    void CreateActionButtons();
    engine::Button* CreateActionButton(const std::string& name, const std::string& label, engine::Vector2 anchor);
    engine::Text* CreateText(const std::string& name, engine::Transform* parent, const std::string& content,
                             int fontSize, engine::FontStyle fontStyle, engine::Color color,
                             engine::TextAnchor alignment);

    engine::Routine CountdownRoutine();
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    engine::Routine PulseAnimation(engine::Ref<engine::Transform> target);
    engine::Routine HighlightCTAEffect();
    engine::Routine ButtonPressEffect(engine::Ref<engine::Transform> target, std::function<void()> completion);
    engine::Routine DismissRoutine();
    // Scales `target` from one scale to another over `duration` seconds of game time.
    engine::Routine ScaleBetween(engine::Ref<engine::Transform> target, engine::Vector3 from, engine::Vector3 to,
                                 float duration);
    void OpenSite();

    std::shared_ptr<engine::Texture> _screenshot;
    std::shared_ptr<engine::Material> _blurMat;
    engine::RectTransform* _rootPanel = nullptr;
    engine::RectTransform* _contentPanel = nullptr;
    // Set by the first tap that leaves: the site opens once and the overlay goes once.
    bool _leaving = false;
};

} // namespace Tessaly::Promo

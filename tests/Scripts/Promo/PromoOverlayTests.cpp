// The promo overlay over a plain scene: countdown, taps, backdrop, the start hook, the link.

#include "Promo/PromoOverlay.h"
#include "Promo/PromoOverlayBootstrap.h"
#include "Promo/UIGradient.h"

#include "Game/Config.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/ScreenCapture.h"
#include "engine/media/Material.h"
#include "engine/media/Shader.h"
#include "engine/media/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <stdexcept>

using namespace engine;
using Tessaly::Promo::PromoOverlay;
using Tessaly::Promo::PromoOverlayBootstrap;
using Tessaly::Promo::UIGradient;

namespace {

// Runs the overlay over a scene with a single plain object. Links end up in `opened` instead of a
// browser, so a case can count how often the site was opened and compare the address.
class PromoOverlayTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Application::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        SceneManager::AddScene("Plain", [](Scene&) { GameObject::Create("Game"); });
        SceneManager::LoadScene("Plain");
        Step();
    }
    // The provider goes first because a case may install one that refers to its own locals, and
    // these are gone by the time this runs.
    void TearDown() override
    {
        ScreenCapture::SetProvider(nullptr);
        EngineTest::TearDown();
    }

    // As Show does, with the countdown's length set first.
    PromoOverlay* ShowOverlay(int countdown = 30)
    {
        auto* root = RectTransform::Create("PromoOverlay");
        // Starts invisible, so a case can watch the fade from 0 to 1.
        root->gameObject()->AddComponent<CanvasGroup>()->alpha(0);
        // The length is set in the callback, as part of adding the component, so that the overlay
        // does not begin with its default countdown.
        auto* overlay = root->gameObject()->AddComponentWith<PromoOverlay>([&](PromoOverlay& o) { o.MaxCountdownSeconds = countdown; });
        overlay->BuildUI();
        return overlay;
    }

    // The midpoint of two opposite corners: (100, 200) and (300, 260) give (200, 230). The
    // transform must be a RectTransform, as the cast does not check.
    static Vector2 CentreOf(Transform* t)
    {
        const auto corners = static_cast<RectTransform*>(t)->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // Clicks a screen point rather than calling a button's handler, so layering and the
    // interactable state take part in the result.
    static void Click(Vector2 at) { EventSystem::current()->SimulateClick(at); }
    // Below the content, above the skip and close buttons: only the tap area is there.
    static void TapBackdrop() { Click({540, 300}); }

    static bool OverlayAlive() { return GameObject::Find("PromoOverlay") != nullptr; }
    // Counts in frames of a sixtieth of a second. The added half rounds to the nearest frame, so
    // 0.3 s gives 18 frames even if the product comes out just below 18.
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    std::vector<std::string> opened;
};

TEST_F(PromoOverlayTest, CountdownKeepsTheOverlayUntilItEndsThenATapOpensTheSiteOnceAndDismisses)
{
    // BuildUI has run but no frame has passed yet, which is why the alpha is still 0 on the next
    // line.
    PromoOverlay* overlay = ShowOverlay();
    EXPECT_EQ(overlay->canvasGroup->alpha(), 0);
    Seconds(0.3);
    EXPECT_EQ(overlay->canvasGroup->alpha(), 1);
    EXPECT_EQ(overlay->skipCloseGroup->alpha(), 1);
    EXPECT_EQ(overlay->countdownText->text(), "30");

    Seconds(29.2); // 29.5 s in
    // The countdown shows whole seconds: at 29.5 s, 29 have been counted and 1 is left.
    EXPECT_EQ(overlay->remainingSeconds, 1);
    EXPECT_EQ(overlay->countdownText->text(), "1");
    EXPECT_EQ(overlay->skipButtonText->text(), "Skip in 1s");
    // The bar moves with the counted seconds, not with the exact time: 29/30 is about 0.967, while
    // 29.5/30 would be 0.983.
    EXPECT_NEAR(overlay->progressBar->fillAmount(), 29.0f / 30, 1e-5);
    // All three ways out are tried while the countdown runs. The 0.3 s after them would be long
    // enough for a fade to finish, so an overlay that had accepted one of the clicks would be gone
    // by the check.
    TapBackdrop();
    Click(CentreOf(overlay->skipButton->transform()));
    Click(CentreOf(overlay->closeButton->transform()));
    Seconds(0.3);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(overlay->skipButton->interactable());
    ASSERT_TRUE(OverlayAlive());

    // 18 + 1752 + 18 + 30 frames have now run, 1818 in all or 30.3 s.
    Seconds(0.5); // past 30 s
    EXPECT_EQ(overlay->remainingSeconds, 0);
    EXPECT_EQ(overlay->countdownText->text(), "0");
    EXPECT_EQ(overlay->skipButtonText->text(), "Skip");
    EXPECT_EQ(overlay->progressBar->fillAmount(), 1);
    for (Button* b : {overlay->skipButton, overlay->closeButton}) {
        EXPECT_TRUE(b->interactable());
        EXPECT_EQ(b->GetComponent<Image>()->color(), (Color{0.4f, 0.4f, 0.4f, 0.8f}));
    }

    TapBackdrop();
    TapBackdrop(); // while it fades: not a second site
    Step();
    EXPECT_EQ(opened, std::vector<std::string>{PromoOverlay::PromoLink()});
    // With the Step above, this makes 16 frames, by which time the fade must be over and the
    // object destroyed.
    Seconds(0.25);
    EXPECT_FALSE(OverlayAlive());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PromoOverlayTest, CallToActionOpensTheSiteDuringTheCountdownAndDismisses)
{
    PromoOverlay* overlay = ShowOverlay();
    Seconds(5);
    // Taken once, before the first click, so both clicks land on the same point whatever the press
    // animation does to the button.
    const Vector2 cta = CentreOf(overlay->ctaButton->transform());
    Click(cta);
    Click(cta);
    EXPECT_TRUE(opened.empty()); // the press plays first
    // Five seconds into a countdown of 30, this button already works, unlike skip, close and the
    // tap area. The first quarter second covers the press, after which the site opens; the second
    // covers the fade.
    Seconds(0.25);
    EXPECT_EQ(opened.size(), 1u);
    Seconds(0.25);
    EXPECT_FALSE(OverlayAlive());
    // Counted again after the overlay has gone, to show that the second click was dropped and not
    // merely delayed.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PromoOverlayTest, SkipAndCloseDismissWithoutOpeningTheSite)
{
    // Each button gets an overlay of its own, since using one dismisses it. The next pass relies
    // on the previous overlay being gone.
    for (const char* name : {"SkipButton", "CloseButton"}) {
        SCOPED_TRACE(name);
        PromoOverlay* overlay = ShowOverlay(1);
        // 72 frames, past the 60 of a one-second countdown, so the buttons are unlocked by now.
        Seconds(1.2);
        Click(CentreOf(overlay->rootPanel()->Find(std::string("SkipCloseContainer/") + name)));
        Seconds(0.3);
        EXPECT_FALSE(OverlayAlive());
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(PromoOverlayTest, NoCountdownLeavesTheButtonsActiveAtOnceWithTheirBuiltLabels)
{
    PromoOverlay* overlay = ShowOverlay(0);
    Step();
    EXPECT_TRUE(overlay->skipButton->interactable());
    EXPECT_TRUE(overlay->closeButton->interactable());
    // With a length of 0 nothing rewrites the label or fills the bar: the text stays "Skip in 30s"
    // and the bar at 0, whereas a countdown that ran to its end leaves "Skip" and 1.
    EXPECT_EQ(overlay->skipButtonText->text(), "Skip in 30s");
    EXPECT_EQ(overlay->countdownText->text(), "0");
    EXPECT_EQ(overlay->progressBar->fillAmount(), 0);
    TapBackdrop();
    // The backdrop opens the site within the click itself, with no frame in between; the call to
    // action waits for its press animation.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PromoOverlayTest, CountsDownAndFadesWhileTheGameIsPaused)
{
    // Scaled time stands still at 0, so the fade and the countdown can only finish if the overlay
    // runs on unscaled time.
    Time::timeScale(0); // a modal panel open under it
    PromoOverlay* overlay = ShowOverlay(2);
    Seconds(0.3);
    EXPECT_EQ(overlay->canvasGroup->alpha(), 1);
    Seconds(2);
    EXPECT_EQ(overlay->remainingSeconds, 0);
}

TEST_F(PromoOverlayTest, LaysOutAsBuiltInTheReferenceLayout)
{
    // The safe area starts 96 above the bottom and ends at 96 + 1728 = 1824. On a screen 1920 high
    // that gives anchors of 0.05 and 0.95; the full width gives 0 and 1.
    Screen::safeArea({0, 96, 1080, 1728});
    PromoOverlay* overlay = ShowOverlay();
    Step();
    RectTransform* root = overlay->rootPanel();
    EXPECT_NEAR(root->anchorMin().y, 96.0f / 1920, 1e-6);
    EXPECT_NEAR(root->anchorMax().y, 1824.0f / 1920, 1e-6);
    EXPECT_EQ(root->anchorMin().x, 0);
    EXPECT_EQ(root->anchorMax().x, 1);
    // Backdrop first, the tap area over it, then the panel and the rest.
    ASSERT_GE(root->childCount(), 5);
    // Sibling order is drawing order, and later siblings also receive clicks first. The tap area
    // must therefore lie above the backdrop but below the panel, or it would swallow the panel's
    // clicks.
    EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "DarkBackground");
    EXPECT_EQ(root->GetChild(1)->gameObject(), overlay->fullScreenClickArea);
    EXPECT_EQ(root->GetChild(2)->gameObject()->name(), "ContentPanel");
    EXPECT_EQ(static_cast<RectTransform*>(overlay->ctaButton->transform())->rect().size(), (Vector2{750, 150}));
    EXPECT_NE(overlay->contentPanel()->Find("TitleBackplate/Features"), nullptr);
    EXPECT_EQ(overlay->contentPanel()->Find("CTAButton/Text")->GetComponent<Text>()->text(), "Claim Bonus Now");
    EXPECT_EQ(overlay->contentPanel()->Find("TitleBackplate/Title")->GetComponent<Text>()->text(), "Tessaly 777");
}

// One row sets up what the device offers and names the backdrop expected from it. Where `throws`
// is set, the provider fails before it returns a frame, whatever `capture` says.
struct BackdropCase {
    const char* what;
    bool capture;      // the screen can be captured
    bool throws;       // the capture fails with an exception
    bool blurShader;   // "UI/FastBlur9" exists
    const char* backdrop;
};

class PromoBackdropTest : public PromoOverlayTest, public ::testing::WithParamInterface<BackdropCase> { };

TEST_P(PromoBackdropTest, BlursTheCapturedScreenOrFallsBackToTheDarkBackdrop)
{
    const BackdropCase& c = GetParam();
    const auto frame = Texture::Create(108, 192, "Frame");
    // With neither flag set no provider is installed, which is the case of a screen that cannot be
    // captured.
    if (c.capture || c.throws)
        ScreenCapture::SetProvider([&]() -> std::shared_ptr<Texture> {
            if (c.throws)
                throw std::runtime_error("no frame buffer");
            return frame;
        });
    if (c.blurShader)
        Shader::Register("UI/FastBlur9", {{"_MainTex", ShaderPropertyType::Texture, 0}, {"_BlurSize", ShaderPropertyType::Float, 1}},
                         ShaderEffect::Blur9("_BlurSize"));
    // Begins listening only now, so the comparison at the end sees warnings from showing the
    // overlay and none from the set-up.
    LogCapture log;
    PromoOverlay* overlay = ShowOverlay();
    Frames(2);

    Transform* first = overlay->rootPanel()->GetChild(0);
    EXPECT_EQ(first->gameObject()->name(), c.backdrop);
    // Either backdrop takes index 0, so the tap area stays directly above it.
    EXPECT_EQ(overlay->rootPanel()->GetChild(1)->gameObject(), overlay->fullScreenClickArea);
    if (std::string(c.backdrop) == "BlurredBackground") {
        auto* image = first->GetComponent<RawImage>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->texture(), frame);
        EXPECT_EQ(image->material()->shader()->name(), "UI/FastBlur9");
        // The shader was registered with a default of 1, so a 3 here must have been set by the
        // overlay.
        EXPECT_EQ(image->material()->GetFloat("_BlurSize"), 3);
    } else {
        EXPECT_EQ(first->GetComponent<Image>()->color(), (Color{0.08f, 0.05f, 0.15f, 0.92f}));
        EXPECT_EQ(overlay->rootPanel()->Find("BlurredBackground"), nullptr);
    }
    // Only an exception is reported. A missing shader or a missing capture falls back to the dark
    // backdrop without a warning.
    const auto warnings = log.Messages(LogType::Warning);
    if (c.throws)
        EXPECT_EQ(warnings, std::vector<std::string>{"Blur setup failed: no frame buffer. Using fallback."});
    else
        EXPECT_TRUE(warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PromoBackdropTest,
                         ::testing::Values(BackdropCase{"blurred", true, false, true, "BlurredBackground"},
                                           BackdropCase{"no shader", true, false, false, "DarkBackground"},
                                           BackdropCase{"no capture", false, false, true, "DarkBackground"},
                                           BackdropCase{"capture throws", false, true, true, "DarkBackground"}),
                         [](const auto& info) {
                             // GoogleTest does not accept spaces in parameter names, so "no
                             // shader" becomes "no_shader".
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST_F(PromoOverlayTest, BackdropGoesWithTheOverlayAndTheSceneTakesItAway)
{
    // Makes a new texture for each capture and keeps no reference, so the overlay's side alone
    // decides how long it lives.
    ScreenCapture::SetProvider([] { return Texture::Create(8, 8); });
    PromoOverlay* overlay = ShowOverlay(0);
    Frames(2);
    // Held weakly, because a shared pointer here would itself keep the texture alive and the
    // expiry check below could not succeed.
    const std::weak_ptr<Texture> shot = overlay->screenshot();
    ASSERT_FALSE(shot.expired());
    TapBackdrop();
    Seconds(0.3);
    EXPECT_FALSE(OverlayAlive());
    EXPECT_TRUE(shot.expired());

    // This overlay is never dismissed. Its countdown has barely begun when the scene is replaced,
    // so only the scene change can remove it.
    ShowOverlay();
    SceneManager::LoadScene("Plain");
    Step();
    EXPECT_FALSE(OverlayAlive());
}

// --- the start hook ---------------------------------------------------------------------------

TEST_F(PromoOverlayTest, ShownOnceOverTheFirstSceneThatStays)
{
    // A start-up scene that passes straight on, as the game's own first scene does.
    SceneManager::AddScene("Passing", [](Scene&) {
        // Leaves the scene from its first Start, so an overlay built in this scene would be lost
        // with it.
        struct Exit final : Behaviour {
            void Start() override { SceneManager::LoadScene("Plain"); }
        };
        GameObject::Create("Exit")->AddComponent<Exit>();
    });
    // Registered before the first load, so that the hook sees both the passing scene and the one
    // that follows.
    PromoOverlayBootstrap::Register();
    SceneManager::LoadScene("Passing");
    Frames(10);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Plain");
    // Exactly one: none lost with the passing scene, and none added for each scene loaded.
    EXPECT_EQ(Object::FindObjectsOfType<PromoOverlay>().size(), 1u);
    EXPECT_TRUE(PromoOverlayBootstrap::shownThisSession);

    // Both entry points are run again with the session flag already set; neither may add a second
    // overlay.
    PromoOverlayBootstrap::Initialize();
    PromoOverlayBootstrap::Register();
    Frames(3);
    EXPECT_EQ(Object::FindObjectsOfType<PromoOverlay>().size(), 1u);
}

// --- the link ---------------------------------------------------------------------------------

TEST_F(PromoOverlayTest, LinkCarriesTheThreeQueryKeysEncoded)
{
    struct Case {
        std::string site, source, link;
    };
    const std::string tail = "utm_medium=banner&utm_campaign=return_traffic";
    // The rows cover, in order, a plain address, one that already has a query (joined with "&"),
    // one ending in a bare "?" (nothing more is added), one with a fragment (the query goes before
    // "#top"), and one without a path. The last also encodes its source byte by byte: the two
    // UTF-8 bytes C3 A9 become %C3%A9, and a space becomes %20, not "+".
    for (const Case& c : {
             Case{"https://example.com/", "slots_app", "https://example.com/?utm_source=slots_app&" + tail},
             Case{"https://example.com/p?ref=1", "slots_app", "https://example.com/p?ref=1&utm_source=slots_app&" + tail},
             Case{"https://example.com/p?", "x", "https://example.com/p?utm_source=x&" + tail},
             Case{"https://example.com/#top", "x", "https://example.com/?utm_source=x&" + tail + "#top"},
             Case{"https://example.com", "a b&c=d/\xC3\xA9#?", "https://example.com?utm_source=a%20b%26c%3Dd%2F%C3%A9%23%3F&" + tail},
         }) {
        SCOPED_TRACE(c.site + " " + c.source);
        Config::promoWebsiteURL = c.site;
        Config::promoUtmSource = c.source;
        EXPECT_EQ(PromoOverlay::PromoLink(), c.link);
        EXPECT_TRUE(Application::IsOpenableURL(PromoOverlay::PromoLink()));
    }
}

// --- the gradient -----------------------------------------------------------------------------

TEST_F(PromoOverlayTest, GradientTintsByHeightAndLeavesALevelMeshAlone)
{
    auto* rect = RectTransform::Create("Graphic");
    rect->sizeDelta({100, 50});
    auto* image = rect->gameObject()->AddComponent<Image>();
    // A red of 0.5 shows that the gradient multiplies the graphic's own colour instead of
    // replacing it: at the top 0.5 × 1 gives 0.5, at the bottom 0.5 × 0 gives 0.
    image->color({0.5f, 1, 1, 1});
    auto* gradient = rect->gameObject()->AddComponent<UIGradient>();
    gradient->topColor({1, 0.8f, 0, 1});
    gradient->bottomColor({0, 0.2f, 1, 0.5f});

    const UIMesh mesh = image->BuildMesh();
    ASSERT_EQ(mesh.vertexCount(), 4u);
    for (const UIVertex& v : mesh.parts[0].vertices) {
        // The rect is centred on its origin, so its upper corners have a positive y and its lower
        // ones a negative y.
        const bool top = v.position.y > 0;
        const Color expected = top ? Color{0.5f, 0.8f, 0, 1} : Color{0, 0.2f, 1, 0.5f};
        EXPECT_NEAR(v.color.r, expected.r, 1e-6);
        EXPECT_NEAR(v.color.g, expected.g, 1e-6);
        EXPECT_NEAR(v.color.b, expected.b, 1e-6);
        EXPECT_NEAR(v.color.a, expected.a, 1e-6);
    }

    // A middle vertex takes the colour halfway; a level stream is left as it is.
    UIVertex low{{0, 0, 0}, Color::white(), {}}, mid{{0, 5, 0}, Color::white(), {}}, high{{0, 10, 0}, Color::white(), {}};
    std::vector<UIVertex*> stream{&low, &mid, &high};
    // Vertices are changed in place through the pointers. Heights run from 0 to 10, so the one at
    // 5 is halfway: its green is 0.2 + (0.8 - 0.2) × 0.5 = 0.5.
    gradient->ModifyVertices(stream);
    EXPECT_NEAR(mid.color.g, 0.5f, 1e-6);
    UIVertex a{{0, 3, 0}, {0.1f, 0.2f, 0.3f, 0.4f}, {}}, b{{9, 3, 0}, {0.5f, 0.6f, 0.7f, 0.8f}, {}};
    // Both vertices lie at height 3, so there is no height span to place them in, and their
    // colours must come back unchanged.
    std::vector<UIVertex*> level{&a, &b};
    gradient->ModifyVertices(level);
    EXPECT_EQ(a.color, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(b.color, (Color{0.5f, 0.6f, 0.7f, 0.8f}));

    // Once disabled, the gradient takes no part in a newly built mesh, and the image's own colour
    // returns.
    gradient->enabled(false);
    EXPECT_EQ(image->BuildMesh().parts[0].vertices[0].color, (Color{0.5f, 1, 1, 1}));
}

} // namespace

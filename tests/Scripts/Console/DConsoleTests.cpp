/*
 * Checks the in-game debug console: what it writes, when it opens, and how its keys, buttons and
 * time slider act. The fixture builds the panel from real widgets and keeps pointers to them, so
 * the tests can press and read them as a player would. Messages go two ways, to the console text
 * with colour marks and to the engine log without them, and both ends are compared.
 * Config::isDebug decides whether the console works at all, so each test sets it before calling
 * Start.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Console/DConsole.h"
#include "Console/DConsoleHelper.h"

#include "uikit/BackStack.h"
#include "uikit/Kit.h"

#include <stdexcept>

namespace {

// Throws on each update, so a test should step once and then destroy it, or the same message is
// reported again.
class Thrower final : public engine::Behaviour {
protected:
    void Update() override { throw std::runtime_error("reel table missing"); }
};

class DConsoleTest : public GameTest {
protected:
    // The console with its panel, as the scene builds it.
    DConsole* Start()
    {
        // The widgets are handed over inside the set-up callback because the console initialises
        // during the spawn. The slider is created at 0 and already reads 1 when Start returns,
        // which needs the wiring to be in place by then.
        return Spawn<DConsole>("DConsole", [this](DConsole& c) {
            namespace ui = uikit;
            panel = ui::Box("Panel", c.transform())->gameObject();
            auto* area = panel->transform();
            text = ui::Label(area, "Text", ui::Frame::Fill(), "");
            clear = ui::Button(area, "Clear", {}, "Clear", nullptr);
            clearPrefs = ui::Button(area, "ClearPrefs", {}, "Clear settings", nullptr);
            slider = ui::Slider(area, "Speed", {}, 0, 1, 0, nullptr);
            speed = ui::Label(area, "SpeedText", {}, "");
            c.panel(panel);
            c.text(text);
            c.buttonClearConsole(clear);
            c.buttonClearPrefs(clearPrefs);
            c.sliderTimeScale(slider);
            c.textTimeScale(speed);
        });
    }
    std::size_t EngineLines() const { return log.Messages().size(); }

    engine::GameObject* panel = nullptr;
    engine::Text* text = nullptr;
    engine::Button* clear = nullptr;
    engine::Button* clearPrefs = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* speed = nullptr;
};

TEST_F(DConsoleTest, InAReleaseRunNothingIsWrittenAnywhereAndTheConsoleGoes)
{
    Config::isDebug = false;
    // A Ref instead of a plain pointer, since the console removes itself in the Step below and the
    // test must be able to ask whether it is gone.
    engine::Ref<DConsole> console(Start());
    // These calls come before the Step, while the console object still exists, so the silence is
    // due to the debug switch and not to a missing console. The helper is told to write and must
    // stay silent as well.
    DConsole::Log("a");
    DConsole::LogWarning("b");
    DConsole::LogError("c");
    DConsole::LogErrorFormat("{0}", 1);
    DConsole::LogException(std::runtime_error("d"));
    DConsoleHelper::LogErrorDebug("e", true);
    EXPECT_TRUE(log.Messages().empty());
    Step();
    EXPECT_FALSE(console);
    EXPECT_EQ(engine::GameObject::Find("DConsole"), nullptr);
}

TEST_F(DConsoleTest, MessagesAreMarkedUpAndWarningsAndErrorsOpenThePanel)
{
    Config::isDebug = true;
    auto* console = Start();
    EXPECT_FALSE(panel->activeSelf()) << "hidden at start";
    EXPECT_EQ(console->console(), "DConsole Initialized!\n");
    // Drops the greeting from the console text and from the engine log, so that the exact
    // comparisons below start from nothing.
    console->ClearConsole();
    log.Clear();

    DConsole::Log("plain");
    EXPECT_FALSE(console->isShow());
    // Opening depends on the kind of message: the plain one left the panel hidden, this warning
    // shows it.
    DConsole::LogWarningFormat("bet {0} too high", 250);
    EXPECT_TRUE(console->isShow());
    EXPECT_TRUE(panel->activeSelf());
    DConsole::LogError("broken", console);
    EXPECT_EQ(console->console(),
              "plain\n<color=orange>bet 250 too high</color>\n<color=#ff0000>broken</color>\n");
    EXPECT_EQ(text->text(), console->console());

    // The engine log holds the same three messages in the same order, but the text is bare: the
    // colour tags belong to the console only.
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].type, engine::LogType::Log);
    EXPECT_EQ(lines[1].type, engine::LogType::Warning);
    EXPECT_EQ(lines[1].message, "bet 250 too high");
    EXPECT_EQ(lines[2].type, engine::LogType::Error);

    clear->onClick.Raise();
    EXPECT_EQ(console->console(), "");
    EXPECT_EQ(text->text(), "");
}

// One key, one action: the toggle key is not Escape, and Escape with the console open closes
// the console only, not what lies behind it (a machine would go to the lobby).
TEST_F(DConsoleTest, TheToggleKeyShowsAndHidesThePanelAndEscapeClosesOnlyIt)
{
    Config::isDebug = true;
    auto* console = Start();
    Step();
    int behind = 0;
    auto* owner = engine::GameObject::Create("Machine");
    // Stands in for the screen behind the console. The counter shows whether an Escape got past
    // it.
    uikit::BackStack::SetSceneBack(owner, [&behind] { ++behind; });
    // Press and release each get their own input frame and Step, so one call is one full key
    // stroke.
    auto press = [](engine::KeyCode key) {
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(key, true);
        Step();
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(key, false);
        Step();
    };
    press(engine::KeyCode::BackQuote);
    EXPECT_TRUE(console->isShow());
    EXPECT_TRUE(panel->activeSelf());
    press(engine::KeyCode::BackQuote);
    EXPECT_FALSE(console->isShow());
    EXPECT_FALSE(panel->activeSelf());

    press(engine::KeyCode::BackQuote);
    // The console is open again at this point, so this Escape is used up by closing it. Only the
    // next one, with the console closed, reaches the screen behind.
    press(engine::KeyCode::Escape);
    EXPECT_FALSE(console->isShow());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(behind, 0) << "Escape closed the console and went back too";
    press(engine::KeyCode::Escape);
    EXPECT_FALSE(console->isShow()) << "Escape opened the console";
    EXPECT_EQ(behind, 1);
}

TEST_F(DConsoleTest, TheTimeScaleSliderIsQuantisedToTenthsAndNeverStops)
{
    Config::isDebug = true;
    Start();
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(speed->text(), "1");
    // The value is rounded to the nearest tenth, halves going to the even one: 0.25 is 2.5 tenths
    // and becomes 0.2, while 0.75 is 7.5 tenths and becomes 0.8. Anything that would round to 0,
    // such as 0.04, is raised to 0.1, because a scale of 0 would stop the game's time.
    const struct {
        float slider;
        float scale;
        const char* shown;
    } cases[] = {
        {0.04f, 0.1f, "0.1"}, {0.25f, 0.2f, "0.2"}, {0.75f, 0.8f, "0.8"}, {1.0f, 1.0f, "1"},
        {0.0f, 0.1f, "0.1"},  {0.35f, 0.4f, "0.4"}, {0.5f, 0.5f, "0.5"},  {0.66f, 0.7f, "0.7"},
    };
    for (const auto& c : cases) {
        slider->value(c.slider);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale) << c.slider;
        EXPECT_EQ(speed->text(), c.shown) << c.slider;
    }
}

TEST_F(DConsoleTest, TheClearSettingsButtonWipesEveryStoredSetting)
{
    Config::isDebug = true;
    Start();
    engine::PlayerPrefs::SetInt("privacy_consent_given", 1);
    engine::PlayerPrefs::SetString("gad_has_consent_for_cookies", "1");
    // Without this save the file would not hold the keys, and the check after the reload would
    // prove nothing.
    engine::PlayerPrefs::Save();
    clearPrefs->onClick.Raise();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("privacy_consent_given"));
    // The first key was checked in memory. Unloading forces a fresh read, so the second check
    // shows that the wipe reached the file too.
    engine::PlayerPrefs::Unload(); // read back from the file
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("gad_has_consent_for_cookies"));
}

TEST_F(DConsoleTest, UnhandledExceptionsReachTheConsoleOnce)
{
    Config::isDebug = true;
    auto* console = Start();
    console->ClearConsole();
    auto* thrower = Spawn<Thrower>("Thrower");
    Step();
    // This text came through the engine's report of the exception, which adds a line break inside
    // the colour tag. The console's own report further down has none there, which tells the two
    // routes apart.
    EXPECT_EQ(console->console(), "<color=#ff0000>reel table missing\n</color>\n");
    EXPECT_TRUE(console->isShow());
    engine::Object::Destroy(thrower->gameObject());

    // Its own report of an exception is not added a second time by the hook.
    console->ClearConsole();
    DConsole::LogException(std::runtime_error("spin failed"));
    EXPECT_EQ(console->console(), "<color=#ff0000>spin failed</color>\n");

    // Other engine errors are not copied in.
    console->ClearConsole();
    // Only exceptions are taken over from the engine log; copying ordinary errors as well would
    // fill the console with engine messages.
    engine::Log::Error("engine trouble");
    EXPECT_EQ(console->console(), "");
}

TEST_F(DConsoleTest, FormatsAndHelperFlags)
{
    Config::isDebug = true;
    auto* console = Start();
    console->ClearConsole();
    // Three arguments are given, so {5} has no value and {x} is not a number: both stay as written
    // instead of failing. Doubled braces give single ones, and a true value is written as True.
    DConsole::LogFormat("{0} + {1} = {2}; {{literal}}; {5} stays; {x} stays", "one", 1.5f, true);
    EXPECT_EQ(console->console(), "one + 1.5 = True; {literal}; {5} stays; {x} stays\n");
    console->ClearConsole();
    DConsole::LogFormat("[{0}]", static_cast<const char*>(nullptr));
    EXPECT_EQ(console->console(), "[]\n") << "a null text argument reads as empty";

    console->ClearConsole();
    // The flag is checked for each level on its own. With false even a warning or an error leaves
    // no text; with true each keeps the colour it has when logged directly.
    DConsoleHelper::LogDebug("quiet", false);
    DConsoleHelper::LogWarningDebug("quiet", false);
    DConsoleHelper::LogErrorDebug("quiet", false);
    EXPECT_EQ(console->console(), "");
    DConsoleHelper::LogDebug("a", true);
    DConsoleHelper::LogWarningDebug("b", true);
    DConsoleHelper::LogErrorDebug("c", true);
    EXPECT_EQ(console->console(), "a\n<color=orange>b</color>\n<color=#ff0000>c</color>\n");
}

} // namespace

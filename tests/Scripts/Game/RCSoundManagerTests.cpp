/*
 * Steps a sound manager through frames and checks what reaches the audio device. Set-up spawns the
 * settings before the manager, which keeps its sound and music switches there. The tests then read
 * results from three places: the device's list of started clips, the named sound's source for its
 * playing state and volume, and the settings for stored values. Stopping or resuming a clip adds
 * nothing to the device's list, so its length tells a restart from a resume. Fades move on as
 * frames are stepped, so a test must step past the fade time before it checks the outcome.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Game/RCGameSettings.h"
#include "Game/RCSoundManager.h"

namespace {

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds = 1.0)
{
    // Silence at 8000 samples a second: a clip of 3 seconds gets 24,000 zero samples. The length
    // matters, since a clip that does not loop can run out while frames are stepped.
    return engine::AudioClip::Create(name, 8000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(8000 * seconds)));
}

class RCSoundManagerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        settings = Spawn<RCGameSettings>("Settings");
        sounds = SpawnManager("Sounds");
        // One frame is run so that the manager has started before a test uses it.
        Step();
    }
    static RCSoundManager* SpawnManager(const std::string& name)
    {
        // The sounds are filled in by the callback, before the manager's first frame. "Win_1" is
        // listed twice on purpose, with 1 and 3 seconds, to test which entry a lookup returns.
        return Spawn<RCSoundManager>(name, [](RCSoundManager& m) {
            m.sounds = {{Clip("reel_spin"), true, {}, 0.6f}, {Clip("Win_1"), false, {}, 1.0f},
                        {Clip("move"), false, {}, 0.5f},     {Clip("theme"), true, {}, 0.4f},
                        {Clip("Win_1", 3), false, {}, 1.0f}};
        });
    }
    std::vector<std::string> Played() const
    {
        std::vector<std::string> out;
        for (auto& p : device->played())
            out.push_back(p.clip);
        return out;
    }

    static void StepFor(double seconds)
    {
        // Counts time in steps of 1/60 second. The sum is not exact in binary, so the number of
        // frames may be one off; the callers add a margin such as 0.1 to the fade time.
        for (double t = 0; t < seconds; t += 1.0 / 60)
            Step();
    }
    static void PressM()
    {
        // Press and release each get a frame of their own, begun before the event is sent. The key
        // is up again at the end, so a second call counts as a new press.
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(engine::KeyCode::M, true);
        Step();
        engine::Input::BeginFrame();
        engine::Input::OnKeyEvent(engine::KeyCode::M, false);
        Step();
    }

    RCGameSettings* settings = nullptr;
    RCSoundManager* sounds = nullptr;
};

TEST_F(RCSoundManagerTest, EachSoundGetsASourceWithItsLoopAndVolume)
{
    // Five entries make five sources, the repeated name included.
    ASSERT_EQ(sounds->GetComponents<engine::AudioSource>().size(), 5u);
    EXPECT_TRUE(device->played().empty()) << "nothing plays by itself";
    sounds->Play("reel_spin");
    ASSERT_EQ(device->played().size(), 1u);
    EXPECT_TRUE(device->played()[0].loop);
    EXPECT_FLOAT_EQ(device->played()[0].volume, 0.6f);
    EXPECT_TRUE(sounds->Find("reel_spin")->isPlaying());

    // The first entry of a name wins; names are case-sensitive; unknown ones are ignored.
    sounds->Play("Win_1");
    sounds->Play("win_1");
    sounds->Play("nothing");
    sounds->Stop("nothing");
    sounds->Pause("nothing");
    EXPECT_EQ(Played(), (std::vector<std::string>{"reel_spin", "Win_1"}));
    // Compares addresses: the result is the entry at index 1 in the manager's own list, not the
    // longer one at index 4.
    EXPECT_EQ(sounds->Find("Win_1"), &sounds->sounds[1]);
}

TEST_F(RCSoundManagerTest, TheSoundSwitchSilencesPlayButNotStop)
{
    sounds->Play("reel_spin");
    sounds->sound(false);
    EXPECT_FALSE(settings->sound());
    sounds->Play("Win_1");
    // The tap sound goes through the same switch, so neither this nor the win before it reaches
    // the device.
    sounds->Tap();
    EXPECT_EQ(Played(), std::vector<std::string>{"reel_spin"});
    EXPECT_TRUE(sounds->Find("reel_spin")->isPlaying()) << "switching off stops nothing";
    sounds->Stop("reel_spin");
    EXPECT_FALSE(sounds->Find("reel_spin")->isPlaying());

    sounds->sound(true);
    sounds->Tap();
    // The tap plays the "move" entry, now that the switch is on again.
    EXPECT_EQ(Played().back(), "move");
}

TEST_F(RCSoundManagerTest, PauseAllPausesAndResumesTheReelSpin)
{
    sounds->Play("reel_spin");
    sounds->PauseAll(true);
    EXPECT_FALSE(sounds->Find("reel_spin")->isPlaying());
    sounds->PauseAll(false);
    EXPECT_TRUE(sounds->Find("reel_spin")->isPlaying());
    EXPECT_EQ(device->played().size(), 1u) << "resumed, not restarted";
}

TEST_F(RCSoundManagerTest, PlayMusicStartsANameOnce)
{
    sounds->PlayMusic("theme");
    sounds->PlayMusic("theme");
    EXPECT_EQ(Played(), std::vector<std::string>{"theme"});
    sounds->StopMusic();
    // The name is cleared at once, while the source still fades out; the two are checked apart for
    // this reason.
    EXPECT_EQ(sounds->playingMusic(), "");
    StepFor(RCSoundManager::MusicFade + 0.1);
    EXPECT_FALSE(sounds->Find("theme")->isPlaying()) << "stopped once faded out";
    sounds->PlayMusic("theme");
    EXPECT_EQ(Played().size(), 2u);

    // Music needs both switches; a refused start does not count as playing.
    sounds->StopMusic();
    sounds->music(false);
    sounds->PlayMusic("theme");
    EXPECT_EQ(sounds->playingMusic(), "");
    sounds->music(true);
    sounds->sound(false);
    sounds->PlayMusic("theme");
    // Still two starts: the first refusal came from the music switch with the sound on, the second
    // from the sound switch with the music on.
    EXPECT_EQ(Played().size(), 2u);
}

// A scene's music fades in, crossfades into the next scene's, follows the switches (off: it
// fades out; on again: it comes back) and M switches the sound, and so the music, off and on.
TEST_F(RCSoundManagerTest, SceneMusicCrossfadesAndFollowsTheSwitchesAndTheMuteKey)
{
    // One manager per game: this one holds two tunes.
    engine::Object::Destroy(sounds->gameObject());
    // Lets the old manager go before the next one is spawned; a second manager beside a living one
    // destroys itself, as the last test here shows.
    Step();
    sounds = Spawn<RCSoundManager>("Music", [](RCSoundManager& m) {
        m.sounds = {{Clip("theme", 4), true, {}, 0.4f}, {Clip("other", 4), true, {}, 0.8f}};
    });
    Step();
    ASSERT_EQ(RCSoundManager::instance.get(), sounds);
    auto volume = [&](const char* name) { return sounds->Find(name)->source->volume(); };

    sounds->SceneMusic("theme");
    EXPECT_TRUE(sounds->Find("theme")->isPlaying());
    EXPECT_FLOAT_EQ(volume("theme"), 0) << "fades in";
    StepFor(RCSoundManager::MusicFade + 0.1);
    EXPECT_FLOAT_EQ(volume("theme"), 0.4f);

    sounds->SceneMusic("other");
    // Half a fade is where both tunes should be heard. The bounds are loose, about the middle of 0
    // to 0.4 for the old tune, so they do not depend on the exact curve or frame count.
    StepFor(RCSoundManager::MusicFade / 2);
    EXPECT_TRUE(sounds->Find("theme")->isPlaying()) << "both play while they cross";
    EXPECT_GT(volume("theme"), 0.05f);
    EXPECT_LT(volume("theme"), 0.35f);
    EXPECT_GT(volume("other"), 0.1f);
    StepFor(RCSoundManager::MusicFade);
    EXPECT_FALSE(sounds->Find("theme")->isPlaying());
    EXPECT_FLOAT_EQ(volume("other"), 0.8f);

    sounds->music(false);
    StepFor(RCSoundManager::MusicFade + 0.2);
    EXPECT_FALSE(sounds->Find("other")->isPlaying()) << "the music switch silences it";
    sounds->music(true);
    // Nobody asks for the tune again, so the manager must have remembered which one the scene
    // wanted while the switch was off.
    StepFor(RCSoundManager::MusicFade + 0.2);
    EXPECT_TRUE(sounds->Find("other")->isPlaying()) << "and brings it back";
    EXPECT_FLOAT_EQ(volume("other"), 0.8f);

    PressM();
    EXPECT_FALSE(settings->sound()) << "M switches the sound off";
    StepFor(RCSoundManager::MusicFade + 0.2);
    EXPECT_FALSE(sounds->Find("other")->isPlaying());
    PressM();
    // Long enough for the tune to be started again but not for a full fade, so the volume is not
    // checked here.
    StepFor(0.1);
    EXPECT_TRUE(settings->sound());
    EXPECT_TRUE(sounds->Find("other")->isPlaying());
}

TEST_F(RCSoundManagerTest, VolumeIsStoredButAppliedByTheCaller)
{
    sounds->volume(0.3f);
    EXPECT_FLOAT_EQ(settings->volume(), 0.3f);
    // The listener stays at full volume: setting the value through the manager writes it to the
    // settings and goes no further.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(RCSoundManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsSources)
{
    sounds->Play("reel_spin");
    // Held through a Ref because it turns false when its object is destroyed; a plain pointer
    // could not be tested for that after the step.
    engine::Ref<RCSoundManager> copy(SpawnManager("Sounds again"));
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(RCSoundManager::instance.get(), sounds);
    EXPECT_TRUE(sounds->Find("reel_spin")->isPlaying());
    EXPECT_EQ(sounds->GetComponents<engine::AudioSource>().size(), 5u);
}

} // namespace

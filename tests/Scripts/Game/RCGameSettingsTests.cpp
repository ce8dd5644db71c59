/*
 * Checks the settings holder against its file: defaults, loading, day counting, which setters
 * save, and what survives failed writes or a damaged file. Setters change the record in memory and
 * hand the save to a writer, so a test has to flush before it looks at the disk; OnDisk does both.
 * WriteCounter watches the data folder to tell whether a save took place at all, which comparing
 * contents cannot show. Engine::Reset destroys the holder, so a pointer from Start is dead after
 * it and a test that plays a restart calls Start again.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Game/RCGameSettings.h"
#include "Game/RCTimer.h"
#include "Game/SaveFile.h"
#include "support/FailingWrites.h"

#include <fstream>
#include <functional>
#include <optional>
#include <sys/inotify.h>

namespace {

constexpr double Hour = 3600;
constexpr double Day = 24 * Hour;

// Counts the times "settings.dat" is replaced by a finished save (each save renames its temp
// file over it).
class WriteCounter {
public:
    explicit WriteCounter(const std::filesystem::path& folder)
    {
        // Non-blocking, so that the read in Take fails once the queue is empty instead of waiting
        // for the next save.
        _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The folder is watched, not the file: a rename puts another file under the name, and a
        // watch on the old one would not follow it. The temp file's own close event arrives under
        // its own name and is filtered out in Take.
        inotify_add_watch(_fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~WriteCounter() { ::close(_fd); }

    // Writes since the last call.
    int Take()
    {
        int count = 0;
        // The bytes are read back as inotify_event, so the buffer needs that type's alignment.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(_fd, buffer, sizeof buffer);
            // An empty queue gives -1 here, which is the normal way out of the loop.
            if (n <= 0)
                break;
            for (char* p = buffer; p < buffer + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                // An event without a name has a len of 0. A name is padded with null characters up
                // to len, so it is compared as a C string and not by its length.
                if (e->len && std::string(e->name) == RCGameSettings::FileName)
                    ++count;
                // Events vary in size: the name follows the fixed part, and len includes its
                // padding.
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count;
    }

private:
    int _fd = -1;
};

class RCGameSettingsTest : public GameTest {
protected:
    RCGameSettings* Start() { return Spawn<RCGameSettings>("Settings"); }
    std::filesystem::path File() const { return dataDir / RCGameSettings::FileName; }
    // The file once the writer has written everything handed to it.
    RCGameData OnDisk() const
    {
        // Without a holder, as after Engine::Reset, there is nothing to flush and the file is read
        // as it lies.
        if (RCGameSettings::instance)
            RCGameSettings::instance->Flush();
        return ReadSaveFile(File());
    }
};

TEST_F(RCGameSettingsTest, FirstStartWritesANewRecordWithTheDefaults)
{
    // A value other than the record's default of 1.0, so that a start which applied the volume
    // would show in the last check.
    engine::AudioListener::volume(0.3f);
    auto* settings = Start();
    ASSERT_EQ(RCGameSettings::instance.get(), settings);
    ASSERT_TRUE(std::filesystem::exists(File()));

    const RCGameData onDisk = OnDisk();
    EXPECT_EQ(onDisk.coins, 2500);
    EXPECT_EQ(onDisk.level, 1);
    EXPECT_EQ(onDisk.xp, 0);
    EXPECT_EQ(onDisk.zombielandBetStep, 1);
    EXPECT_EQ(onDisk.luckyFarmBetStep, 1);
    EXPECT_EQ(onDisk.rubyCrownBetStep, 1);
    EXPECT_EQ(onDisk.volume, 1.0f);
    EXPECT_TRUE(onDisk.sound);
    EXPECT_TRUE(onDisk.music);
    EXPECT_EQ(onDisk.installDays, -1);
    EXPECT_EQ(onDisk.selectedTheme, "");
    EXPECT_TRUE(onDisk.timers.empty());
    EXPECT_EQ(onDisk.installDate, now);
    EXPECT_TRUE(settings->AvalibleDailyReward());
    // A first start leaves the master volume alone.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
}

TEST_F(RCGameSettingsTest, LoadRestoresTheRecordAndTheMasterVolume)
{
    {
        auto* settings = Start();
        settings->SetBankOutsidePlay(1234);
        settings->selectedTheme("LuckyFarm");
        settings->volume(0.25f);
    }
    engine::Engine::Reset();
    // Moved away from 0.25, so that finding 0.25 again proves that the load set it.
    engine::AudioListener::volume(1);
    Advance(3 * Day);

    auto* settings = Start();
    EXPECT_EQ(settings->coins(), 1234);
    EXPECT_EQ(settings->selectedTheme(), "LuckyFarm");
    EXPECT_EQ(settings->TotalInstallDays(), 3);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
}

TEST_F(RCGameSettingsTest, TotalInstallDaysCountsWhole24HourPeriodsTowardZero)
{
    auto* settings = Start(); // installed at 23:00
    const struct {
        // The offset is divided by 86400 s and the fraction dropped. 10 days and 5 s give 10;
        // -86399 s gives 0, where rounding down would give -1.
        double offset;
        int days;
    } cases[] = {
        {0, 0},
        {1 * Hour, 0}, // past midnight: still day 0
        {Day - 1, 0},
        {Day, 1},
        {2 * Day - 1, 1},
        {10 * Day + 5, 10},
        {-1, 0}, // truncated toward zero
        {-Day + 1, 0},
        {-Day, -1},
        {-2 * Day - 1, -2},
    };
    const DateTime install = now;
    // The free function takes the moment it is given, so negative days can be tested here. The
    // member uses the game's own time, which does not go back with the clock.
    for (const auto& c : cases)
        EXPECT_EQ(TotalInstallDays(settings->data, install + TimeSpan::FromSeconds(c.offset)), c.days)
            << "offset " << c.offset;
    Advance(10 * Day + 5);
    EXPECT_EQ(settings->TotalInstallDays(), 10) << "on the game's reading of time";
}

TEST_F(RCGameSettingsTest, DailyRewardComesBackAtTheNextInstallDay)
{
    auto* settings = Start();
    const DateTime install = now;
    struct Step {
        double at;       // seconds since install
        bool collect;    // collect when available
        bool available;  // expected before collecting
    };
    // The times must rise: a negative step would set the clock back without letting time pass. The
    // reward offered at Day is left alone on purpose, so the collection at 5 days and 1 hour
    // covers days 1 to 5.
    const Step steps[] = {
        {0, true, true},          // day 0, right after the first start
        {60, false, false},
        {Day - 1, false, false},
        {Day, false, true},       // 24 hours after the install moment
        {5 * Day + Hour, true, true}, // a gap of days is one collection
        {6 * Day - 1, false, false},
        {6 * Day, false, true},
    };
    for (const Step& s : steps) {
        // Advance takes a difference, so the step's moment is turned into seconds from now: from
        // 60 to Day - 1 that is 86339 s.
        Advance((install + TimeSpan::FromSeconds(s.at) - now).TotalSeconds());
        EXPECT_EQ(settings->AvalibleDailyReward(), s.available) << "at " << s.at;
        if (s.collect) {
            settings->DailyRewardCollected();
            EXPECT_FALSE(settings->AvalibleDailyReward());
            // The day of the collection is what gets saved, for example 5 at 5 days and 1 hour.
            // The reward is back once the day count has moved past it; a new record holds -1, so
            // day 0 counts as uncollected.
            EXPECT_EQ(OnDisk().installDays, settings->TotalInstallDays());
        }
    }
}

// A clock set before the install moment does not take the game's time back with it: it is still
// day 0, whose reward is there until collected, and the day position is the first.
TEST_F(RCGameSettingsTest, AClockSetBeforeTheInstallLeavesTheDayWhereItWas)
{
    auto* settings = Start();
    // Counted from the wall clock these would be days -1, -7 and -8, and their remainders by 7
    // would be -1, 0 and -1. A position of 0 in all three cases shows that the clock is not what
    // counts.
    for (const double back : {-Day, -7 * Day, -8 * Day - 1}) {
        SetClockBy(back);
        EXPECT_EQ(settings->TotalInstallDays(), 0) << back;
        EXPECT_TRUE(settings->AvalibleDailyReward()) << back;
        EXPECT_EQ(settings->RewardDay(7), 0) << back;
        // Back to the install moment, so that the setbacks do not add up.
        SetClockBy(-back);
    }
    settings->DailyRewardCollected();
    SetClockBy(-3 * Day);
    EXPECT_FALSE(settings->AvalibleDailyReward()) << "collected today";
    // The wall clock now reads two days before the install, but a day of up time has gone by, and
    // that makes it day 1.
    Advance(Day);
    EXPECT_TRUE(settings->AvalibleDailyReward()) << "a day of time passed";
    EXPECT_EQ(settings->RewardDay(7), 1);
}

TEST_F(RCGameSettingsTest, EqualWritesSaveOnlyForTheAlwaysSavedProperties)
{
    auto* s = Start();
    WriteCounter writes(dataDir);
    const struct {
        const char* name;
        std::function<void(RCGameSettings&)> writeSame;
        std::function<void(RCGameSettings&)> writeOther;
        bool savesWhenEqual;
    } cases[] = {
        {"sound", [](auto& s) { s.sound(s.sound()); }, [](auto& s) { s.sound(!s.sound()); }, false},
        {"music", [](auto& s) { s.music(s.music()); }, [](auto& s) { s.music(!s.music()); }, false},
        {"ads", [](auto& s) { s.ads(s.ads()); }, [](auto& s) { s.ads(!s.ads()); }, false},
        {"playcount", [](auto& s) { s.playcount(s.playcount()); }, [](auto& s) { s.playcount(7); }, false},
        {"selectedTheme", [](auto& s) { s.selectedTheme(s.selectedTheme()); },
         [](auto& s) { s.selectedTheme("Zombieland"); }, false},
        {"coins", [](auto& s) { s.SetBankOutsidePlay(s.coins()); }, [](auto& s) { s.SetBankOutsidePlay(10); }, true},
        {"xp", [](auto& s) { s.xp(s.xp()); }, [](auto& s) { s.xp(3); }, true},
        {"level", [](auto& s) { s.level(s.level()); }, [](auto& s) { s.level(2); }, true},
        {"volume", [](auto& s) { s.volume(s.volume()); }, [](auto& s) { s.volume(0.5f); }, true},
        {"zombielandBetStep", [](auto& s) { s.zombielandBetStep(s.zombielandBetStep()); },
         [](auto& s) { s.zombielandBetStep(3); }, true},
        {"luckyFarmBetStep", [](auto& s) { s.luckyFarmBetStep(s.luckyFarmBetStep()); },
         [](auto& s) { s.luckyFarmBetStep(3); }, true},
        {"rubyCrownBetStep", [](auto& s) { s.rubyCrownBetStep(s.rubyCrownBetStep()); },
         [](auto& s) { s.rubyCrownBetStep(3); }, true},
    };
    // Drops what was queued before the first case, so that its count starts at zero.
    writes.Take();
    for (const auto& c : cases) {
        c.writeSame(*s);
        // The count is right only after a flush; before it the writer may not have replaced the
        // file yet. Flushing after a single write also keeps two saves from merging into one.
        s->Flush();
        EXPECT_EQ(writes.Take(), c.savesWhenEqual ? 1 : 0) << c.name << " set to its current value";
        c.writeOther(*s);
        s->Flush();
        EXPECT_EQ(writes.Take(), 1) << c.name << " changed";
    }
    const RCGameData onDisk = OnDisk();
    // Compares the whole record, so a setter that changed memory but saved something else is
    // caught too.
    EXPECT_EQ(onDisk, s->data);
}

TEST_F(RCGameSettingsTest, HighscoreCountsEveryReportAndKeepsTheBest)
{
    auto* s = Start();
    WriteCounter writes(dataDir);
    const struct {
        float report;
        float best;
        unsigned playcount;
        int writes;
    } steps[] = {
        // Saves handed to the writer; one still waiting is replaced by the next, so the disk
        // sees one or both.
        {50, 50, 1, 2}, // play count saved, then the new best
        {20, 50, 2, 1}, // lower: only the play count
        {50, 50, 3, 1}, // equal is not greater
        {-1, 50, 4, 1},
        {80, 80, 5, 2},
    };
    writes.Take();
    for (const auto& step : steps) {
        s->highscore(step.report);
        EXPECT_EQ(s->highscore(), step.best) << step.report;
        EXPECT_EQ(s->playcount(), step.playcount) << step.report;
        s->Flush();
        const int written = writes.Take();
        EXPECT_GE(written, 1) << step.report;
        // The upper bound is the number of saves handed over, the lower bound is 1: for a report
        // of 80 the play count's save may be replaced by the best score's before the writer gets
        // to it.
        EXPECT_LE(written, step.writes) << step.report;
        EXPECT_EQ(ReadSaveFile(File()), s->data) << step.report;
    }
    EXPECT_EQ(OnDisk().highscore, 80);
}

TEST_F(RCGameSettingsTest, TimersArePersistedAndNullOrUnknownOnesChangeNothing)
{
    auto* s = Start();
    WriteCounter writes(dataDir);
    writes.Take();
    s->AddTimer(nullptr);
    // The cast picks the overload that takes a timer; the next line uses the one that takes an id.
    s->RemoveTimer(static_cast<const RCTimer*>(nullptr));
    s->RemoveTimer("wheel");
    s->Flush();
    EXPECT_EQ(writes.Take(), 0);

    // The length is given in hours: 24 comes back from the file as 86400 s.
    RCTimer wheel(now, 24, "wheel");
    s->AddTimer(&wheel);
    s->Flush();
    EXPECT_EQ(writes.Take(), 1);
    const RCGameData onDisk = OnDisk();
    ASSERT_NE(onDisk.timers.Find("wheel"), nullptr);
    EXPECT_EQ(onDisk.timers.Find("wheel")->startDate, now);
    EXPECT_EQ(onDisk.timers.Find("wheel")->time.TotalSeconds(), 24 * Hour);

    s->RemoveTimer(&wheel);
    s->Flush();
    EXPECT_EQ(writes.Take(), 1);
    EXPECT_TRUE(OnDisk().timers.empty());
}

TEST_F(RCGameSettingsTest, NonFiniteAmountsAreRefusedSoTheBankSurvives)
{
    auto* s = Start();
    s->SetBankOutsidePlay(900);
    // The refused values leave what was there: xp stays 0 and volume 1, the values of a new
    // record.
    s->xp(std::numeric_limits<float>::quiet_NaN());
    s->volume(std::numeric_limits<float>::quiet_NaN());
    // Out of range but finite. The volume was 1 before, so the check below shows that 7 does not
    // get through, not whether it was limited or refused.
    s->volume(7);
    EXPECT_EQ(s->coins(), 900);
    EXPECT_EQ(s->xp(), 0);
    EXPECT_EQ(s->volume(), 1);
    EXPECT_EQ(OnDisk().coins, 900);
}

TEST_F(RCGameSettingsTest, NonFiniteAmountsInTheFileLoadAsANewBank)
{
    // A bank stuck at NaN could never change again: every write of it is refused.
    RCGameData bad;
    bad.coins = std::numeric_limits<float>::quiet_NaN();
    bad.xp = std::numeric_limits<float>::infinity();
    bad.volume = 4;
    bad.level = 7;
    // Written through the store directly, since the setters would refuse these amounts.
    ASSERT_TRUE(SaveStore(File()).Save(bad).ok());

    auto* s = Start();
    EXPECT_EQ(s->coins(), 2500);
    EXPECT_EQ(s->xp(), 0);
    EXPECT_EQ(s->volume(), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_EQ(s->level(), 7) << "the rest of the record is kept";
}

TEST_F(RCGameSettingsTest, AFailedSaveKeepsTheRecordAndTheLastGoodFileAndRetriesAtTheNextChange)
{
    auto* s = Start();
    s->SetBankOutsidePlay(100);
    s->Flush();
    // Every write fails, as on a full disk.
    std::optional<FailingWrites> blocker(std::in_place);
    log.Clear();

    s->SetBankOutsidePlay(200);
    s->SetBankOutsidePlay(300);
    EXPECT_FALSE(s->Flush().ok());
    EXPECT_FALSE(s->lastSave().ok());
    EXPECT_EQ(s->coins(), 300);
    // OnDisk flushes once more, which fails as well, and the file still holds the 100 saved before
    // the writes began to fail.
    EXPECT_EQ(OnDisk().coins, 100);
    Step(); // the writer's log lines reach the listeners in the next frame
    EXPECT_EQ(log.Lines(engine::LogType::Error).size(), 1u) << "one report per kind of failure";

    blocker.reset();
    // A save writes the whole record, so this change of xp also carries the 300 coins that could
    // not be saved earlier.
    s->xp(5);
    EXPECT_TRUE(s->Flush().ok());
    const RCGameData onDisk = OnDisk();
    EXPECT_EQ(onDisk.coins, 300);
    EXPECT_EQ(onDisk.xp, 5);
}

TEST_F(RCGameSettingsTest, AChangeWhoseSaveFailedIsWrittenWhenTheHolderGoes)
{
    auto* s = Start();
    s->SetBankOutsidePlay(100);
    s->Flush();
    std::optional<FailingWrites> blocker(std::in_place);
    s->SetBankOutsidePlay(400);
    ASSERT_FALSE(s->Flush().ok());
    blocker.reset();

    // Destroying the holder writes what is still unsaved. No instance is left afterwards, so
    // OnDisk reads the file without a flush that could hide a missing write.
    engine::Engine::Reset(); // the app ends: no further change comes to retry the save
    EXPECT_EQ(OnDisk().coins, 400);
}

TEST_F(RCGameSettingsTest, ADamagedFileIsKeptAsideAndTheBackupLoaded)
{
    {
        auto* s = Start();
        s->SetBankOutsidePlay(700);
        s->Flush(); // written on its own, so that it becomes the backup
        // This save makes the 700 file the backup and puts 800 in the main file. The damage below
        // hits the 800, so 700 is what can be recovered.
        s->SetBankOutsidePlay(800);
    }
    engine::Engine::Reset();
    {
        std::ofstream damage(File(), std::ios::binary | std::ios::trunc);
        damage << "not a save";
    }
    auto* s = Start();
    EXPECT_EQ(s->coins(), 700);
    bool keptAside = false;
    for (auto& entry : std::filesystem::directory_iterator(dataDir))
        keptAside |= entry.path().filename().string().starts_with("settings.dat.damaged-");
    EXPECT_TRUE(keptAside);
    EXPECT_EQ(OnDisk().coins, 700) << "the main file is whole again";
}

TEST_F(RCGameSettingsTest, ResetStartsANewInstallAndASecondHolderDestroysItself)
{
    auto* s = Start();
    s->SetBankOutsidePlay(5);
    s->DailyRewardCollected();
    Advance(2 * Day);
    // Two days after the install the day count would be 2; the new install date brings it back to
    // 0 and the collection of the old install is forgotten.
    s->Reset();
    EXPECT_EQ(s->coins(), 2500);
    EXPECT_EQ(s->data.installDate, now);
    EXPECT_EQ(s->TotalInstallDays(), 0);
    EXPECT_TRUE(s->AvalibleDailyReward());

    // Held as a Ref because it turns null when the object is destroyed, while a raw pointer would
    // dangle. The Step below gives the destruction its frame.
    engine::Ref<RCGameSettings> second(Start());
    Step();
    EXPECT_EQ(RCGameSettings::instance.get(), s);
    EXPECT_FALSE(second);
}

} // namespace

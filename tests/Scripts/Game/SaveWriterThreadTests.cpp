// The background writer: only the newest record waits, outcomes come back to the owner, and
// nothing handed over is lost at the end. A real thread runs every case (run them under the
// thread sanitizer); a gate in the write function holds the writer where a case needs it.

#include "Game/SaveWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

SaveWriter::Record Record(std::uint8_t n) { return {{}, {n}}; }

// Records what the writer wrote; while closed, a write waits in it.
class Disk {
public:
    SaveWriter::WriteFunction Function()
    {
        return [this](const SaveWriter::Record& files) {
            const std::vector<std::uint8_t>& record = files.settings;
            std::unique_lock lock(_mutex);
            _started = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _open; });
            _written.push_back(record[0]);
            if (record[0] == _failOn)
                return SaveResult{SaveError::DiskFull, "no space left"};
            if (record[0] == _throwOn)
                throw std::runtime_error("out of memory");
            return SaveResult{};
        };
    }

    void Close()
    {
        std::lock_guard lock(_mutex);
        _open = false;
    }
    void Open()
    {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    // Waits until a write has begun (and is held while the disk is closed).
    void WaitForAWrite()
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _started; });
    }
    void FailOn(std::uint8_t n) { _failOn = n; }
    void ThrowOn(std::uint8_t n) { _throwOn = n; }

    std::vector<std::uint8_t> written()
    {
        std::lock_guard lock(_mutex);
        return _written;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = true;
    bool _started = false;
    std::uint8_t _failOn = 0;
    std::uint8_t _throwOn = 0;
    std::vector<std::uint8_t> _written;
};

TEST(SaveWriterTest, KeepsOnlyTheNewestRecordWhileAWriteIsUnderWay)
{
    Disk disk;
    SaveWriter writer(disk.Function());
    disk.Close();
    writer.Submit(Record(1));
    disk.WaitForAWrite();
    // The disk is stuck on record 1; handing over more does not wait for it.
    writer.Submit(Record(2));
    writer.Submit(Record(3));
    writer.Submit(Record(4));
    EXPECT_FALSE(writer.idle());
    disk.Open();
    EXPECT_TRUE(writer.Flush().ok());
    EXPECT_TRUE(writer.idle());
    EXPECT_EQ(disk.written(), (std::vector<std::uint8_t>{1, 4}));
}

TEST(SaveWriterTest, OutcomesComeBackToTheOwnerOnce)
{
    Disk disk;
    SaveWriter writer(disk.Function());
    EXPECT_TRUE(writer.Flush().ok()) << "nothing written yet";
    EXPECT_FALSE(writer.TakeFinished());

    disk.FailOn(7);
    disk.ThrowOn(8);
    writer.Submit(Record(7));
    const SaveResult failed = writer.Flush();
    EXPECT_EQ(failed.error, SaveError::DiskFull);
    EXPECT_EQ(failed.message, "no space left");

    writer.Submit(Record(8));
    const SaveResult thrown = writer.Flush();
    EXPECT_EQ(thrown.error, SaveError::IoError);
    EXPECT_NE(thrown.message.find("out of memory"), std::string::npos);

    EXPECT_FALSE(writer.TakeFinished()) << "Flush has reported it";

    // Learnt without waiting: the owner polls each frame until the write is done.
    writer.Submit(Record(12));
    while (!writer.idle()) {
    }
    const auto finished = writer.TakeFinished();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(finished->ok());
    EXPECT_FALSE(writer.TakeFinished());
}

TEST(SaveWriterTest, WritesWhatIsWaitingBeforeItGoes)
{
    Disk disk;
    {
        SaveWriter writer(disk.Function());
        disk.Close();
        writer.Submit(Record(1));
        disk.WaitForAWrite();
        writer.Submit(Record(2));
        disk.Open();
    }
    EXPECT_EQ(disk.written(), (std::vector<std::uint8_t>{1, 2}));
}

} // namespace

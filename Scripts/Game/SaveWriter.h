#pragma once
// Writes the player record off the frame. The main thread hands over each serialised record;
// a thread of the writer's own writes it through the durable save sequence. A record still
// waiting when a newer one comes is replaced, as only the newest matters, so a burst of changes
// costs one or two writes and the frame never waits for the disk.
//
// Outcomes come back to the main thread: `TakeFinished` gives the newest one not yet taken,
// and `Flush` waits until everything handed over is on disk (before the app exits, and before
// anything is confirmed that must survive a crash, such as coins bought).
//
// Every member is for the thread that owns the writer; the write function alone runs on the
// writer's thread, one call at a time, and must touch nothing the owner uses meanwhile.

#include "Game/RCMeters.h"
#include "Game/SaveFile.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class SaveWriter final {
public:
    // One save: the money record and the player record's bytes; the write function writes the
    // money file first.
    struct Record {
        RCMeters money;
        std::vector<std::uint8_t> settings;
    };
    using WriteFunction = std::function<SaveResult(const Record&)>;

    explicit SaveWriter(WriteFunction write);
    // Writes what is still waiting, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Takes the record to write; replaces one that is still waiting. Never waits for the disk.
    void Submit(Record record);
    // Waits until every record handed over is written; the outcome of the last write (ok when
    // nothing was ever written).
    SaveResult Flush();
    // The outcome of the newest write finished since the last call, if any.
    std::optional<SaveResult> TakeFinished();
    // Nothing waiting and nothing being written.
    bool idle() const;

private:
    void Run();

    WriteFunction _write;
    mutable std::mutex _mutex;
    std::condition_variable _work;     // the writer's thread waits here for a record or the end
    std::condition_variable _finished; // Flush waits here for the writer to go idle
    std::optional<Record> _waiting;
    bool _writing = false;
    bool _stopping = false;
    SaveResult _last;
    std::optional<SaveResult> _untaken;
    std::thread _thread; // last: starts once everything it uses is built
};

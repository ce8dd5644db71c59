/*
 * Runs one background thread that writes the newest submitted record while the owner carries on.
 * Submit fills _waiting, Run takes it and writes it, and the outcome goes into both _last and
 * _untaken. _mutex guards these and the two flags.
 */
#include "Game/SaveWriter.h"

#include <exception>
#include <string>
#include <utility>

SaveWriter::SaveWriter(WriteFunction write) : _write(std::move(write)), _thread([this] { Run(); }) {}

SaveWriter::~SaveWriter()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _work.notify_one();
    _thread.join();
}

void SaveWriter::Submit(Record record)
{
    {
        std::lock_guard lock(_mutex);
        _waiting = std::move(record);
    }
    _work.notify_one();
}

SaveResult SaveWriter::Flush()
{
    std::unique_lock lock(_mutex);
    _finished.wait(lock, [this] { return !_waiting && !_writing; });
    // The caller gets this outcome as the return value, so TakeFinished does not report it again.
    _untaken.reset();
    return _last;
}

std::optional<SaveResult> SaveWriter::TakeFinished()
{
    std::lock_guard lock(_mutex);
    return std::exchange(_untaken, std::nullopt);
}

bool SaveWriter::idle() const
{
    std::lock_guard lock(_mutex);
    return !_waiting && !_writing;
}

void SaveWriter::Run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _work.wait(lock, [this] { return _waiting || _stopping; });
        if (!_waiting)
            return; // stopping with nothing left to write
        Record record = std::move(*_waiting);
        _waiting.reset();
        _writing = true;
        // The lock is dropped during the write so that Submit need not wait for the disk; _writing
        // keeps Flush waiting meanwhile.
        lock.unlock();

        SaveResult result;
        try {
            result = _write(record);
        } catch (const std::exception& e) {
            result = SaveResult{SaveError::IoError, std::string("the save failed: ") + e.what()};
        }

        lock.lock();
        _writing = false;
        _last = result;
        _untaken = std::move(result);
        if (!_waiting)
            _finished.notify_all();
    }
}

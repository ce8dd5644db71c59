#pragma once
// While one lives, every write that would make a file larger than a few bytes fails with EFBIG,
// as writes fail on a full disk. Works for root too, unlike taking permissions away.

#include <csignal>
#include <sys/resource.h>

class FailingWrites {
public:
    FailingWrites()
    {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = _saved;
        small.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FailingWrites()
    {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _handler);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    rlimit _saved{};
    void (*_handler)(int) = nullptr;
};

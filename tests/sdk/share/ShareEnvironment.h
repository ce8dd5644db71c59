/*
 * Set notes a variable's previous state before changing it, and the destructor plays those notes
 * back.
 */
#pragma once
// Sets environment variables for one test and puts the old values back after it.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        // Newest first, so a variable set twice ends at its oldest value: going from A to B to C
        // saves A then B, and undoing writes B, then A.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    // An empty optional unsets the variable.
    void Set(const std::string& name, std::optional<std::string> value)
    {
        const char* old = std::getenv(name.c_str());
        // Copied before setenv, which may invalidate getenv's pointer; nullopt marks a variable
        // that was unset, not empty.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

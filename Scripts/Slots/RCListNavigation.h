#pragma once
// A list with a cursor that wraps around at both ends.

#include <cstddef>
#include <vector>

template <typename T>
class RCListNavigation : public std::vector<T> {
public:
    RCListNavigation() = default;
    explicit RCListNavigation(const std::vector<T>& items) : std::vector<T>(items) { }

    int idx() const { return _idx; }
    // Below 0 goes to the last element, past the last to the first.
    void idx(int value)
    {
        const int count = static_cast<int>(this->size());
        if (value < 0)
            value = count - 1;
        else if (value > count - 1)
            value = 0;
        _idx = value;
    }

    // The list must not be empty.
    T& Current() { return this->at(static_cast<std::size_t>(_idx)); }
    const T& Current() const { return this->at(static_cast<std::size_t>(_idx)); }
    T& Next()
    {
        idx(_idx + 1);
        return Current();
    }
    T& Previous()
    {
        idx(_idx - 1);
        return Current();
    }

private:
    int _idx = 0;
};

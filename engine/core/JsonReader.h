#pragma once
// The one JSON reader of the game: every file the game reads as JSON (the save's JSON form, data
// tables, the catalogue, the sandbox settings, pending purchases) goes through it.
//
// nlohmann's parser checks the syntax, escapes and UTF-8; the reader adds what hostile text
// needs on top: a size limit, a nesting limit (a deep document would overflow the stack when it
// is later copied or walked) and no object member twice. Errors say where, by line and column.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::size_t JsonMaxDepth = 32;
inline constexpr std::size_t JsonMaxBytes = std::size_t{1} << 20;

// "invalid JSON at line 3, column 7: member \"a\" appears twice", "... larger than ...".
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : _text(text), _lastRead(text.data()) {}

    // Sends the parse events of the text to `events` (nlohmann's SAX interface), after the
    // reader's own checks; throws JsonError on bad text.
    template <class Events>
    void Parse(Events& events);

    std::string_view Text() const { return _text; }
    // The last character the parser looked at, for readers that want to see a number's digits.
    const char* LastRead() const { return _lastRead; }
    // "line L, column C" (both from 1) of `at`.
    std::string Place(const char* at) const;
    [[noreturn]] void Fail(const std::string& reason) const;

private:
    class Iterator;
    template <class Events>
    class Guard;

    std::string_view _text;
    const char* _lastRead;
};

// The text as an nlohmann tree, through the reader.
nlohmann::json ParseJson(std::string_view text);

// ---- implementation ---------------------------------------------------------------------------

// Walks the text for nlohmann's parser and remembers the last character it read.
class JsonReader::Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    Iterator(const char* at, const char** lastRead) : _at(at), _lastRead(lastRead) {}

    reference operator*() const
    {
        *_lastRead = _at;
        return *_at;
    }
    Iterator& operator++()
    {
        ++_at;
        return *this;
    }
    Iterator operator++(int)
    {
        Iterator before = *this;
        ++_at;
        return before;
    }
    bool operator==(const Iterator& other) const { return _at == other._at; }

private:
    const char* _at;
    const char** _lastRead;
};

template <class Events>
class JsonReader::Guard {
public:
    Guard(const JsonReader& reader, Events& events) : _reader(reader), _events(events) {}

    bool null() { return _events.null(); }
    bool boolean(bool value) { return _events.boolean(value); }
    bool number_integer(nlohmann::json::number_integer_t value) { return _events.number_integer(value); }
    bool number_unsigned(nlohmann::json::number_unsigned_t value) { return _events.number_unsigned(value); }
    bool number_float(nlohmann::json::number_float_t value, const std::string& token)
    {
        return _events.number_float(value, token);
    }
    bool string(std::string& value) { return _events.string(value); }
    bool binary(nlohmann::json::binary_t&) { _reader.Fail("unexpected binary value"); }
    bool start_object(std::size_t size)
    {
        Open();
        return _events.start_object(size);
    }
    bool key(std::string& name)
    {
        std::vector<std::string>& names = _open.back();
        for (const std::string& existing : names) {
            if (existing == name)
                _reader.Fail("member \"" + name + "\" appears twice");
        }
        names.push_back(name);
        return _events.key(name);
    }
    bool end_object()
    {
        _open.pop_back();
        return _events.end_object();
    }
    bool start_array(std::size_t size)
    {
        Open();
        return _events.start_array(size);
    }
    bool end_array()
    {
        _open.pop_back();
        return _events.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error)
    {
        // "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error ..."
        const std::string what = error.what();
        const std::size_t at = what.find("at line ");
        throw JsonError("invalid JSON " + (at == std::string::npos ? what : what.substr(at)));
    }

private:
    void Open()
    {
        if (_open.size() >= JsonMaxDepth)
            _reader.Fail("nested too deeply (more than " + std::to_string(JsonMaxDepth) + " levels)");
        _open.emplace_back();
    }

    const JsonReader& _reader;
    Events& _events;
    std::vector<std::vector<std::string>> _open; // the member names of each open container
};

template <class Events>
void JsonReader::Parse(Events& events)
{
    if (_text.size() > JsonMaxBytes)
        throw JsonError("invalid JSON: larger than " + std::to_string(JsonMaxBytes) + " bytes");
    const char* begin = _text.data();
    const char* end = begin + _text.size();
    _lastRead = begin;
    Guard<Events> guard(*this, events);
    nlohmann::json::sax_parse(Iterator(begin, &_lastRead), Iterator(end, &_lastRead), &guard);
}

} // namespace engine

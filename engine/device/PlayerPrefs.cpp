#include "engine/device/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/UniqueFile.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

using Value = std::variant<std::int32_t, float, std::string>;
using Entries = std::map<std::string, Value, std::less<>>;

// The first and last lines of the file. The trailer shows that the file was written to its end:
// one cut off between two lines would otherwise look complete.
constexpr std::string_view Header = "prefs 1";
constexpr std::string_view Trailer = "end";
// Far beyond what settings need; a bigger file is not ours.
constexpr off_t MaxFileSize = 16 * 1024 * 1024;

// While loaded is false the other members are still at their defaults, so code that needs the
// entries goes through Loaded and not State.
struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    // Fixed when the file is read, so Save writes back to the same place even if the data folder
    // setting changes in between.
    std::string path;
    Entries entries;
    // Why the file there could not be read; while set, Save leaves that file alone.
    std::string unreadable;
};

PrefsState& State()
{
    static PrefsState state;
    return state;
}

// Asking for the folder also creates it when it is missing.
std::string DefaultPath() { return (std::filesystem::path(Application::persistentDataPath()) / PlayerPrefs::FileName).string(); }

// Covers the space, newline and other control characters that the format uses or could confuse,
// plus the escape sign itself. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable in
// the file.
bool NeedsEscape(unsigned char c) { return c <= 0x20 || c == 0x7f || c == '%'; }

void AppendEscaped(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        // The high four bits come first: a space, 0x20, becomes "%20", so "a b%" is written as
        // "a%20b%25".
        if (NeedsEscape(c)) {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescape(std::string_view token)
{
    std::string out;
    out.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i) {
        const unsigned char c = token[i];
        if (c == '%') {
            // Both digits must lie inside the token. "%4" has size 2, and 0 + 2 >= 2 refuses it;
            // "%41" has size 3 and gives 4 * 16 + 1 = 65, the letter A.
            if (i + 2 >= token.size())
                return std::nullopt;
            const int hi = HexValue(token[i + 1]);
            const int lo = HexValue(token[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Skips the two digits; the loop itself steps over the percent sign.
            i += 2;
        } else if (NeedsEscape(c)) {
            // The writer never leaves such a byte bare. Refusing it here is also what rejects an
            // extra space in a string value.
            return std::nullopt;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view token)
{
    Number value{};
    // Does not depend on the locale, so a decimal comma in the user's language can't change how
    // the file is read.
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The number must fill the whole token: "12x" and an empty token are refused, as is 2147483648
    // for a 32-bit integer.
    if (error != std::errc{} || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

template <typename Number>
void AppendNumber(std::string& out, Number value)
{
    char buffer[64];
    // Without a precision this gives the shortest text that reads back as the same value, so 0.1f
    // is stored as "0.1" and survives repeated saves.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, error == std::errc{} ? end : buffer);
}

// The entries of a whole file, or nullopt when it does not follow the format.
std::optional<Entries> Parse(std::string_view text)
{
    Entries entries;
    // Each line ends in a newline, including the last, so a file cut in the middle of a line is
    // caught here.
    if (text.empty() || text.back() != '\n')
        return std::nullopt;
    // With the final newline gone, the last line is the one with no newline after it. "prefs 1\ni
    // lives 3\nend\n" then splits into three lines, with no empty fourth one.
    text.remove_suffix(1);
    std::size_t lineNumber = 0;
    bool ended = false;
    while (true) {
        const std::size_t lineEnd = text.find('\n');
        const std::string_view line = text.substr(0, lineEnd);
        if (ended)
            return std::nullopt; // lines after the trailer
        if (lineNumber++ == 0) {
            // A different header, such as one with another number, makes the whole file count as
            // not following the format.
            if (line != Header)
                return std::nullopt;
        } else if (line == Trailer) {
            ended = true;
        } else {
            // "<type> <key> <value>", exactly two separating spaces.
            if (line.size() < 3 || line[1] != ' ')
                return std::nullopt;
            const std::string_view rest = line.substr(2);
            // Keys are stored escaped, so the first space after the type is the end of the key.
            const std::size_t space = rest.find(' ');
            if (space == std::string_view::npos)
                return std::nullopt;
            auto key = Unescape(rest.substr(0, space));
            const std::string_view valueText = rest.substr(space + 1);
            if (!key)
                return std::nullopt;
            Value value;
            switch (line[0]) {
            case 'i':
                if (auto number = ParseNumber<std::int32_t>(valueText)) value = *number; else return std::nullopt;
                break;
            case 'f':
                if (auto number = ParseNumber<float>(valueText)) value = *number; else return std::nullopt;
                break;
            case 's':
                if (auto string = Unescape(valueText)) value = std::move(*string); else return std::nullopt;
                break;
            default:
                return std::nullopt;
            }
            // A key that occurs twice keeps its last value.
            entries.insert_or_assign(std::move(*key), std::move(value));
        }
        if (lineEnd == std::string_view::npos)
            break;
        text.remove_prefix(lineEnd + 1);
    }
    if (!ended)
        return std::nullopt;
    return entries;
}

std::string Serialize(const Entries& entries)
{
    std::string out;
    out += Header;
    out += '\n';
    // The map is ordered by key, so equal settings give the same bytes whatever order they were
    // set in.
    for (const auto& [key, value] : entries) {
        // The type letter is stored so that an integer 1 and a float 1, both written as "1", come
        // back as what they were.
        const char type = std::holds_alternative<std::int32_t>(value) ? 'i' : std::holds_alternative<float>(value) ? 'f' : 's';
        out += type;
        out += ' ';
        AppendEscaped(out, key);
        out += ' ';
        if (const auto* i = std::get_if<std::int32_t>(&value))
            AppendNumber(out, *i);
        else if (const auto* f = std::get_if<float>(&value))
            AppendNumber(out, *f);
        else
            AppendEscaped(out, std::get<std::string>(value));
        out += '\n';
    }
    out += Trailer;
    out += '\n';
    return out;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// Renames without ever replacing what is at `target`; false with errno set when it could not.
bool RenameNoReplace(const std::string& path, const std::string& target)
{
    // The flag makes the check for an existing target and the rename one step, leaving no gap in
    // which another process could create the target.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean the call or its flag is not supported. Other errors, EEXIST among
    // them, go to the caller. The link call below also fails with EEXIST on a taken name, so the
    // search for a free name works either way.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a second name, then the first one goes.
    if (::link(path.c_str(), target.c_str()) != 0)
        return false;
    ::unlink(path.c_str());
    return true;
}

// Moves a damaged file out of the way under the first free name, so that every earlier damaged
// copy is kept. A file that cannot be moved stays where it is and is not overwritten.
std::string KeepAside(const std::string& path, bool& moved)
{
    // Names run from ".damaged" through ".damaged.1" to ".damaged.999".
    constexpr int MaxCopies = 1000;
    moved = false;
    for (int n = 0; n < MaxCopies; ++n) {
        const std::string target = path + ".damaged" + (n == 0 ? "" : "." + std::to_string(n));
        if (RenameNoReplace(path, target)) {
            moved = true;
            return "kept as " + target;
        }
        // Only a taken name is worth another try; a missing permission, for example, would fail
        // for each name alike.
        if (errno != EEXIST)
            return "could not be moved aside (" + ErrnoText(errno) + "), so it is left as it is and not overwritten";
    }
    return "could not be moved aside (" + std::to_string(MaxCopies) +
           " damaged copies are kept already), so it is left as it is and not overwritten";
}

// The outcome decides what happens to the file: Missing starts empty without a warning, Unreadable
// leaves the file in place and blocks saving, and Damaged moves it aside.
enum class ReadOutcome { Ok, Missing, Unreadable, Damaged };

// Reads the file at `path` without following a link or waiting on a pipe. Only a file that was
// read whole and does not follow the format is damaged; one that cannot be read is not.
ReadOutcome ReadText(const std::string& path, std::string& text, std::string& problem)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadOutcome::Missing;
        problem = errno == ELOOP ? "it is a link, which is not followed" : ErrnoText(errno);
        return ReadOutcome::Unreadable;
    }
    struct stat info {};
    ReadOutcome outcome = ReadOutcome::Ok;
    // Asks about the open descriptor and not the path, so the answer holds for the very file that
    // is read below, even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        problem = ErrnoText(errno);
        outcome = ReadOutcome::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        outcome = ReadOutcome::Damaged;
    } else if (info.st_size > MaxFileSize) {
        problem = "larger than a settings file may be";
        outcome = ReadOutcome::Damaged;
    } else {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        // One read may return less than was asked for, so this goes on until the expected size,
        // the end of the file or an error.
        while (done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                problem = ErrnoText(errno);
                outcome = ReadOutcome::Unreadable;
                break;
            }
            if (n == 0)
                break; // shorter than it said: what is there is judged by its format
            done += static_cast<std::size_t>(n);
        }
        // Cuts off the zero bytes that resize put in place of data that never arrived.
        text.resize(done);
    }
    ::close(fd);
    return outcome;
}

// Reads the file at `path`; the warning is empty when all went well or there was no file.
Entries LoadFile(const std::string& path, std::string& warning, std::string& unreadable)
{
    std::string text;
    std::string problem;
    ReadOutcome outcome = ReadText(path, text, problem);
    std::optional<Entries> entries;
    // Only text that was read without an error is parsed, so a read error can't be mistaken for
    // damage.
    if (outcome == ReadOutcome::Ok) {
        entries = Parse(text);
        if (!entries) {
            outcome = ReadOutcome::Damaged;
            problem = "it does not follow the format";
        }
    }
    switch (outcome) {
    case ReadOutcome::Ok: return std::move(*entries);
    case ReadOutcome::Missing: return {};
    case ReadOutcome::Unreadable:
        // Perhaps only for now (a sync folder not mounted, a permission to mend): the player's
        // settings may well be in there, so this run neither moves nor replaces the file.
        unreadable = problem;
        warning = "Cannot read the settings file " + path + " (" + problem +
                  "); starting with no settings, and they will not be saved over it";
        return {};
    case ReadOutcome::Damaged: {
        bool moved = false;
        const std::string aside = KeepAside(path, moved);
        // Once the file has been moved, unreadable stays empty and the next Save may create a new
        // file at the path.
        if (!moved)
            unreadable = "it is damaged and could not be moved aside";
        warning = "The settings file " + path + " is damaged (" + problem + ") and " + aside +
                  "; starting with no settings";
        return {};
    }
    }
    return {};
}

std::string TempPrefix(const std::string& path) { return path + ".tmp-"; }

// Temp files a crash left beside `path`; unlink removes a link itself, never what it points to.
void RemoveLeftoverTemps(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".tmp-";
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsUniqueFileName(it->path().filename().string(), prefix))
            ::unlink(it->path().c_str());
    }
}

PrefsState& Loaded()
{
    auto& state = State();
    if (state.loaded)
        return state;
    state.path = DefaultPath();
    RemoveLeftoverTemps(state.path);
    std::string warning;
    state.entries = LoadFile(state.path, warning, state.unreadable);
    state.loaded = true;
    state.dirty = false;
    // Logged once the state is whole: a log listener may read settings itself.
    if (!warning.empty())
        Log::Warning(warning);
    return state;
}

template <typename T>
const T* Find(std::string_view key)
{
    auto& entries = Loaded().entries;
    const auto it = entries.find(key);
    // A value of another type gives null just like a missing key, so GetInt on a stored float
    // returns the caller's default and nothing is converted. The pointer leads into the map and
    // holds only until the entry is changed or removed.
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

void Store(std::string_view key, Value value)
{
    auto& state = Loaded();
    const auto it = state.entries.find(key);
    if (it != state.entries.end()) {
        // Types are compared first, because std::get on the wrong one would throw. Floats are
        // compared by their bits: a NaN never equals itself and would mark the settings dirty each
        // time, and 0.0 equals -0.0, so that change would be lost.
        const bool same = it->second.index() == value.index()
            && (std::holds_alternative<float>(value)
                    ? std::bit_cast<std::uint32_t>(std::get<float>(value)) == std::bit_cast<std::uint32_t>(std::get<float>(it->second))
                    : it->second == value);
        // Storing what is already there leaves dirty alone, so a later Save need not write the
        // file for it.
        if (same)
            return;
        it->second = std::move(value);
    } else {
        state.entries.emplace(std::string(key), std::move(value));
    }
    state.dirty = true;
}

bool WriteAll(int fd, std::string_view data)
{
    // A write may take only part of the data; the rest is offered again until none is left.
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Replaces `path` with `data` so that a crash leaves either the old or the new file whole.
std::string WriteAtomically(const std::string& path, std::string_view data)
{
    const std::filesystem::path target(path);
    std::error_code ignored;
    std::filesystem::create_directories(target.parent_path(), ignored);

    // A temp file of its own, as the save's are: whatever sits at a fixed name (a FIFO that
    // would block the open, a link) can neither stall nor redirect the write.
    std::filesystem::path tempPath;
    const int fd = CreateUniqueFile(TempPrefix(path), tempPath, 0600);
    const std::string temp = tempPath.string();
    if (fd < 0)
        return "cannot create a temp file beside " + path + ": " + ErrnoText(errno);
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return "cannot write " + path + ": " + ErrnoText(error);
    }
    // Makes the rename itself durable.
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue)
{
    const auto* value = Find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    const auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Store(key, value); }

// Returns a copy, so the result stays valid when the setting changes later.
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) { return Loaded().entries.contains(key); }

void PlayerPrefs::DeleteKey(std::string_view key)
{
    auto& state = Loaded();
    const auto it = state.entries.find(key);
    if (it == state.entries.end())
        return;
    // Reached only when the key exists, so deleting an absent key causes no write.
    state.entries.erase(it);
    state.dirty = true;
}

void PlayerPrefs::DeleteAll()
{
    auto& state = Loaded();
    if (state.entries.empty())
        return;
    state.entries.clear();
    state.dirty = true;
}

bool PlayerPrefs::Save()
{
    auto& state = State();
    // Uses State and not Loaded on purpose: if no setting was ever touched there is nothing to
    // save, and the file need not be read to find that out.
    if (!state.loaded || !state.dirty)
        return true;
    // Comes before any writing. The settings stay dirty on this and the other failures, so each
    // later Save tries again and returns false while the cause remains.
    if (!state.unreadable.empty()) {
        Log::Warning("Settings not saved: " + state.path + " could not be read (" + state.unreadable +
                     ") and is not replaced; the settings are kept in memory");
        return false;
    }
    const std::string text = Serialize(state.entries);
    if (text.size() > static_cast<std::size_t>(MaxFileSize)) {
        // The reader would refuse it and start over with nothing at the next start.
        Log::Warning("Settings not saved: they take " + std::to_string(text.size()) +
                     " bytes, more than the " + std::to_string(MaxFileSize) +
                     " a settings file may hold; the settings are kept in memory");
        return false;
    }
    const std::string error = WriteAtomically(state.path, text);
    if (!error.empty()) {
        Log::Warning("Settings not saved: " + error);
        return false;
    }
    // Cleared only after the new file is in place.
    state.dirty = false;
    return true;
}

// Does not load the settings; before the first load it gives the path a load would use now.
std::string PlayerPrefs::filePath() { return State().loaded ? State().path : DefaultPath(); }

// Changes that were not saved are dropped, and the next access reads the file again.
void PlayerPrefs::Unload() { State() = PrefsState{}; }
// A reset engine reads the settings again; the app saves them before it resets on the way out.
[[maybe_unused]] const bool prefsReset = Engine::JoinReset([] { PlayerPrefs::Unload(); });

} // namespace engine

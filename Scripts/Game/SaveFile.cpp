#include "Game/SaveFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names as .NET writes them for a Dictionary<string, RCTimerData> in the game's library.
const std::string& StringTypeName()
{
    static const std::string name =
        "System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    return name;
}
const std::string& TimerTypeName()
{
    static const std::string name = "RCTimerData, " + std::string(SaveLibraryName);
    return name;
}
const std::string& MapClassName()
{
    static const std::string name =
        "System.Collections.Generic.Dictionary`2[[" + StringTypeName() + "],[" + TimerTypeName() + "]]";
    return name;
}
const std::string& ComparerClassName()
{
    static const std::string name =
        "System.Collections.Generic.GenericEqualityComparer`1[[" + StringTypeName() + "]]";
    return name;
}
const std::string& PairClassName()
{
    static const std::string name =
        "System.Collections.Generic.KeyValuePair`2[[" + StringTypeName() + "],[" + TimerTypeName() + "]]";
    return name;
}

NrbfMemberType Primitive(NrbfPrimitive type) { return NrbfMemberType{NrbfBinaryType::Primitive, type, {}, 0}; }
NrbfMemberType SystemClass(const std::string& name) { return NrbfMemberType{NrbfBinaryType::SystemClass, {}, name, 0}; }
NrbfMemberType StringType() { return NrbfMemberType{NrbfBinaryType::String, {}, {}, 0}; }

constexpr int32_t LibraryId = 2;

// ---- reading -------------------------------------------------------------------------------

// Walks the graph from the root along the record's fixed shape.
class GraphReader {
public:
    explicit GraphReader(const NrbfGraph& graph) : _graph(graph) {}

    RCGameData Read();

private:
    [[noreturn]] static void Fail(std::string reason, size_t at) { throw NrbfError(std::move(reason), at); }

    static std::string Describe(const NrbfGraph& graph, const NrbfValue& value)
    {
        switch (value.kind) {
        case NrbfValue::Kind::Null: return "null";
        case NrbfValue::Kind::Primitive: return NrbfPrimitiveName(value.primitive);
        case NrbfValue::Kind::Reference: break;
        }
        const NrbfObject* object = graph.Find(value.id());
        if (!object)
            return "a missing object";
        switch (object->kind) {
        case NrbfObject::Kind::String: return "a string";
        case NrbfObject::Kind::Array: return "an array";
        case NrbfObject::Kind::Class: break;
        }
        return "an object";
    }

    const NrbfValue& Member(const NrbfObject& object, const char* what, const char* name) const
    {
        const NrbfValue* value = object.Member(_graph, name);
        if (!value)
            Fail(std::string(what) + " (object " + std::to_string(object.id) + ") has no member '" + name + "'",
                 object.offset);
        return *value;
    }

    [[noreturn]] void Mistyped(const NrbfValue& value, const char* what, const char* name, const char* expected) const
    {
        Fail("member '" + std::string(name) + "' of " + what + " is " + Describe(_graph, value) + ", expected " +
                 expected,
             value.offset);
    }

    uint64_t PrimitiveMember(const NrbfObject& object, const char* what, const char* name, NrbfPrimitive type) const
    {
        const NrbfValue& value = Member(object, what, name);
        if (value.kind != NrbfValue::Kind::Primitive || value.primitive != type)
            Mistyped(value, what, name, NrbfPrimitiveName(type));
        return value.bits;
    }
    bool Bool(const NrbfObject& o, const char* what, const char* name) const
    {
        return PrimitiveMember(o, what, name, NrbfPrimitive::Boolean) != 0;
    }
    int32_t Int32(const NrbfObject& o, const char* what, const char* name) const
    {
        return static_cast<int32_t>(PrimitiveMember(o, what, name, NrbfPrimitive::Int32));
    }
    float Single(const NrbfObject& o, const char* what, const char* name) const
    {
        const auto bits = static_cast<uint32_t>(PrimitiveMember(o, what, name, NrbfPrimitive::Single));
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    // The object a reference member points to; null for a null member when `nullable`.
    const NrbfObject* Target(const NrbfValue& value, const char* what, const char* name, NrbfObject::Kind kind,
                             const char* expected, bool nullable) const
    {
        if (value.kind == NrbfValue::Kind::Null && nullable)
            return nullptr;
        if (value.kind != NrbfValue::Kind::Reference)
            Mistyped(value, what, name, expected);
        const NrbfObject* object = _graph.Find(value.id());
        if (std::find(_path.begin(), _path.end(), value.id()) != _path.end())
            Fail("member '" + std::string(name) + "' of " + what + " refers back to object " +
                     std::to_string(value.id()) + ", which contains it (a cycle)",
                 value.offset);
        if (!object || object->kind != kind)
            Mistyped(value, what, name, expected);
        return object;
    }

    // A string member; null reads as the empty string.
    std::string Text(const NrbfObject& object, const char* what, const char* name) const
    {
        const NrbfObject* text =
            Target(Member(object, what, name), what, name, NrbfObject::Kind::String, "a string", true);
        return text ? text->text : std::string();
    }

    void ReadTimers(const NrbfValue& value, RCTimerMap& timers);
    RCTimerData ReadTimer(const NrbfObject& timer) const;

    const NrbfGraph& _graph;
    std::vector<int32_t> _path; // objects being read, to catch cycles
};

RCGameData GraphReader::Read()
{
    const NrbfObject* root = _graph.Find(_graph.rootId);
    if (root->kind != NrbfObject::Kind::Class)
        Fail("the root object is " + std::string(root->kind == NrbfObject::Kind::String ? "a string" : "an array") +
                 ", not a player record",
             root->offset);
    const char* what = "the player record";
    _path.push_back(root->id);

    RCGameData data;
    data.sound = Bool(*root, what, "sound");
    data.music = Bool(*root, what, "music");
    data.highscore = Single(*root, what, "highscore");
    data.playcount = static_cast<uint32_t>(PrimitiveMember(*root, what, "playcount", NrbfPrimitive::UInt32));
    data.ads = Bool(*root, what, "ads");
    data.coins = Single(*root, what, "coins");
    data.installDate = DateTime::FromRaw(PrimitiveMember(*root, what, "installDate", NrbfPrimitive::DateTime));
    ReadTimers(Member(*root, what, "timers"), data.timers);
    data.xp = Single(*root, what, "xp");
    data.level = Int32(*root, what, "level");
    data.installDays = Int32(*root, what, "installDays");
    data.selectedTheme = Text(*root, what, "selectedTheme");
    data.zombielandBetStep = Int32(*root, what, "zombielandBetStep");
    data.luckyFarmBetStep = Int32(*root, what, "luckyFarmBetStep");
    data.rubyCrownBetStep = Int32(*root, what, "rubyCrownBetStep");
    data.volume = Single(*root, what, "volume");
    return data;
}

void GraphReader::ReadTimers(const NrbfValue& value, RCTimerMap& timers)
{
    const NrbfObject* map =
        Target(value, "the player record", "timers", NrbfObject::Kind::Class, "a map object", true);
    if (!map)
        return; // no map at all reads as an empty one
    const char* what = "the timers map";
    _path.push_back(map->id);
    const int32_t version = Int32(*map, what, "Version");
    const int32_t hashSize = Int32(*map, what, "HashSize");
    if (hashSize < 0)
        Fail("the timers map has a negative HashSize (" + std::to_string(hashSize) + ")",
             map->Member(_graph, "HashSize")->offset);

    const NrbfValue* pairsValue = map->Member(_graph, "KeyValuePairs");
    if (hashSize != 0 && !pairsValue)
        Fail("the timers map (object " + std::to_string(map->id) + ") has HashSize " + std::to_string(hashSize) +
                 " but no member 'KeyValuePairs'",
             map->offset);
    if (pairsValue) {
        const NrbfObject* pairs =
            Target(*pairsValue, what, "KeyValuePairs", NrbfObject::Kind::Array, "an array", false);
        _path.push_back(pairs->id);
        for (const NrbfValue& element : pairs->values) {
            const char* pairWhat = "a timers map entry";
            const NrbfObject* pair =
                Target(element, "the timers map entries", "KeyValuePairs", NrbfObject::Kind::Class, "an entry", false);
            _path.push_back(pair->id);
            const NrbfObject* key =
                Target(Member(*pair, pairWhat, "key"), pairWhat, "key", NrbfObject::Kind::String, "a string", false);
            const NrbfValue& timerValue = Member(*pair, pairWhat, "value");
            const NrbfObject* timer =
                Target(timerValue, pairWhat, "value", NrbfObject::Kind::Class, "a timer object", false);
            _path.push_back(timer->id);
            if (!timers.Add(key->text, ReadTimer(*timer)))
                Fail("the timers map holds the key '" + key->text + "' twice", element.offset);
            _path.pop_back();
            _path.pop_back();
        }
        _path.pop_back();
    }
    timers.RestoreCounters(version, hashSize);
    _path.pop_back();
}

RCTimerData GraphReader::ReadTimer(const NrbfObject& timer) const
{
    const char* what = "a timer";
    RCTimerData data;
    data.startDate = DateTime::FromRaw(PrimitiveMember(timer, what, "startDate", NrbfPrimitive::DateTime));
    data.time = TimeSpan(static_cast<int64_t>(PrimitiveMember(timer, what, "time", NrbfPrimitive::TimeSpan)));
    data.key = Text(timer, what, "key");
    return data;
}

// ---- files ---------------------------------------------------------------------------------

std::string ErrnoText(int error) { return std::strerror(error); }

SaveError KindOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return SaveError::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
    case ENOENT:
    case ENOTDIR: return SaveError::FolderNotWritable;
    default: return SaveError::IoError;
    }
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Flushes the folder, so that the rename itself survives a power cut.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Writes a whole file and flushes it to disk. Returns the failed step ("" on success) and
// sets `error`; a partly written file is removed.
std::string WriteFlushed(const fs::path& path, std::span<const uint8_t> bytes, int& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return "cannot create";
    }
    std::string failed;
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        failed = "cannot write";
    else if (::fsync(fd) != 0)
        failed = "cannot flush";
    error = errno;
    if (::close(fd) != 0 && failed.empty()) {
        failed = "cannot close";
        error = errno;
    }
    if (!failed.empty())
        ::unlink(path.c_str());
    return failed;
}

std::string LocalStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void LogError(const std::string& message) { engine::Log::Error("[SaveStore] " + message); }

} // namespace

// ---- bytes ---------------------------------------------------------------------------------

std::vector<uint8_t> SerializeGameData(const RCGameData& data)
{
    static constexpr std::array<std::string_view, 16> rootMembers = {
        "sound", "music", "highscore", "playcount", "ads", "coins", "installDate", "timers", "xp", "level",
        "installDays", "selectedTheme", "zombielandBetStep", "luckyFarmBetStep", "rubyCrownBetStep", "volume"};
    static const std::array<NrbfMemberType, 16> rootTypes = {
        Primitive(NrbfPrimitive::Boolean), Primitive(NrbfPrimitive::Boolean), Primitive(NrbfPrimitive::Single),
        Primitive(NrbfPrimitive::UInt32),  Primitive(NrbfPrimitive::Boolean), Primitive(NrbfPrimitive::Single),
        Primitive(NrbfPrimitive::DateTime), SystemClass(MapClassName()),      Primitive(NrbfPrimitive::Single),
        Primitive(NrbfPrimitive::Int32),   Primitive(NrbfPrimitive::Int32),   StringType(),
        Primitive(NrbfPrimitive::Int32),   Primitive(NrbfPrimitive::Int32),   Primitive(NrbfPrimitive::Int32),
        Primitive(NrbfPrimitive::Single)};
    static constexpr std::array<std::string_view, 4> mapMembers = {"Version", "Comparer", "HashSize", "KeyValuePairs"};
    static const std::array<NrbfMemberType, 4> mapTypes = {Primitive(NrbfPrimitive::Int32),
                                                           SystemClass(ComparerClassName()),
                                                           Primitive(NrbfPrimitive::Int32),
                                                           SystemClass(PairClassName() + "[]")};
    static constexpr std::array<std::string_view, 2> pairMembers = {"key", "value"};
    static const std::array<NrbfMemberType, 2> pairTypes = {
        StringType(), NrbfMemberType{NrbfBinaryType::Class, {}, "RCTimerData", LibraryId}};
    static constexpr std::array<std::string_view, 3> timerMembers = {"startDate", "time", "key"};
    static const std::array<NrbfMemberType, 3> timerTypes = {
        Primitive(NrbfPrimitive::DateTime), Primitive(NrbfPrimitive::TimeSpan), StringType()};

    // Ids follow BinaryFormatter: handed out in the order objects are met, the map's entries
    // (value types written inline) taking negative ones.
    constexpr int32_t rootId = 1, mapId = 3, themeId = 4, comparerId = 5, pairsId = 6;
    const bool withPairs = data.timers.hashSize() != 0 || !data.timers.empty();

    NrbfWriter out;
    out.Reserve(1200 + 250 * data.timers.size());
    out.Header(rootId);
    out.Library(LibraryId, SaveLibraryName);
    out.ClassWithMembersAndTypes(rootId, "RCGameData", rootMembers, rootTypes, LibraryId);
    out.Boolean(data.sound);
    out.Boolean(data.music);
    out.Single(data.highscore);
    out.UInt32(data.playcount);
    out.Boolean(data.ads);
    out.Single(data.coins);
    out.UInt64(data.installDate.raw());
    out.Reference(mapId);
    out.Single(data.xp);
    out.Int32(data.level);
    out.Int32(data.installDays);
    out.String(themeId, data.selectedTheme);
    out.Int32(data.zombielandBetStep);
    out.Int32(data.luckyFarmBetStep);
    out.Int32(data.rubyCrownBetStep);
    out.Single(data.volume);

    const size_t mapMemberCount = withPairs ? 4 : 3;
    out.ClassWithMembersAndTypes(mapId, MapClassName(), std::span(mapMembers).first(mapMemberCount),
                                 std::span(mapTypes).first(mapMemberCount), 0);
    out.Int32(data.timers.version());
    out.Reference(comparerId);
    out.Int32(data.timers.hashSize());
    if (withPairs)
        out.Reference(pairsId);
    out.ClassWithMembersAndTypes(comparerId, ComparerClassName(), {}, {}, 0);

    if (withPairs) {
        int32_t nextId = pairsId + 1;
        struct Ids {
            int32_t key, timer;
        };
        std::vector<Ids> ids;
        ids.reserve(data.timers.size());
        out.BinaryArraySingle(pairsId, static_cast<int32_t>(data.timers.size()), SystemClass(PairClassName()));
        int32_t firstPairId = 0;
        for (const RCTimerMap::Entry& entry : data.timers) {
            const int32_t pairId = -nextId++;
            const Ids entryIds{nextId, nextId + 1};
            nextId += 2;
            if (firstPairId == 0) {
                firstPairId = pairId;
                out.ClassWithMembersAndTypes(pairId, PairClassName(), pairMembers, pairTypes, 0);
            } else {
                out.ClassWithId(pairId, firstPairId);
            }
            out.String(entryIds.key, entry.key);
            out.Reference(entryIds.timer);
            ids.push_back(entryIds);
        }
        size_t index = 0;
        for (const RCTimerMap::Entry& entry : data.timers) {
            const Ids& entryIds = ids[index];
            if (index++ == 0)
                out.ClassWithMembersAndTypes(entryIds.timer, "RCTimerData", timerMembers, timerTypes, LibraryId);
            else
                out.ClassWithId(entryIds.timer, ids[0].timer);
            out.UInt64(entry.value.startDate.raw());
            out.Int64(entry.value.time.ticks());
            // The key is one string object, shared by the map and the timer.
            if (entry.value.key == entry.key)
                out.Reference(entryIds.key);
            else
                out.String(nextId++, entry.value.key);
        }
    }
    out.MessageEnd();
    return out.Take();
}

RCGameData DeserializeGameData(std::span<const uint8_t> bytes)
{
    const NrbfGraph graph = NrbfRead(bytes);
    return GraphReader(graph).Read();
}

RCGameData ReadSaveFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(file.string() + ": " + ErrnoText(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw std::runtime_error(file.string() + ": " + ErrnoText(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw std::runtime_error(file.string() + ": not a file");
    }
    if (static_cast<uint64_t>(info.st_size) > SaveStore::MaxFileSize) {
        ::close(fd);
        throw std::runtime_error(file.string() + ": " + std::to_string(info.st_size) +
                                 " bytes, larger than any save file");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            const int error = got < 0 ? errno : 0;
            ::close(fd);
            throw std::runtime_error(file.string() + ": " + (got < 0 ? ErrnoText(error) : "file shrank while read"));
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return DeserializeGameData(bytes);
}

// ---- the store -----------------------------------------------------------------------------

const char* SaveErrorName(SaveError error)
{
    switch (error) {
    case SaveError::None: return "none";
    case SaveError::DiskFull: return "disk full";
    case SaveError::FolderNotWritable: return "folder not writable";
    case SaveError::DamagedFileInTheWay: return "damaged file in the way";
    case SaveError::IoError: return "input/output error";
    }
    return "?";
}

SaveStore::SaveStore(fs::path file)
    : _file(std::move(file)), _backup(_file.string() + ".bak"), _temp(_file.string() + ".tmp")
{
}

SaveStore::ReadOutcome SaveStore::TryRead(const fs::path& path, RCGameData& data, std::string& problem) const
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found)
        return ReadOutcome::Missing;
    try {
        data = ReadSaveFile(path);
        return ReadOutcome::Ok;
    } catch (const std::exception& e) {
        problem = e.what();
        return ReadOutcome::Damaged;
    }
}

bool SaveStore::MoveAside(const fs::path& path, const std::string& problem, std::vector<std::string>& messages)
{
    const std::string stem = path.string() + ".damaged-" + LocalStamp();
    fs::path aside = stem;
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)) && n < 1000; ++n)
        aside = stem + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        SyncFolder(path.parent_path());
        messages.push_back(path.filename().string() + " is damaged (" + problem + "); kept it as " +
                           aside.filename().string());
        return true;
    }
    messages.push_back(path.filename().string() + " is damaged (" + problem + ") and could not be moved aside (" +
                       ErrnoText(errno) + "); it is left in place and not overwritten");
    return false;
}

LoadResult SaveStore::Load()
{
    LoadResult result;
    std::string problem;
    _damagedProblem.clear();
    const ReadOutcome main = TryRead(_file, result.data, problem);
    if (main == ReadOutcome::Ok) {
        result.status = LoadStatus::Loaded;
        return result;
    }
    if (main == ReadOutcome::Damaged) {
        if (!MoveAside(_file, problem, result.messages))
            _damagedProblem = problem;
        LogError(result.messages.back());
    }

    std::string backupProblem;
    const ReadOutcome backup = TryRead(_backup, result.data, backupProblem);
    if (backup == ReadOutcome::Ok) {
        result.status = LoadStatus::RecoveredFromBackup;
        result.messages.push_back(std::string(main == ReadOutcome::Missing ? "the save file is missing" :
                                                                             "the save file is damaged") +
                                  "; loaded the backup " + _backup.filename().string());
        engine::Log::Warning("[SaveStore] " + result.messages.back());
        return result;
    }
    if (backup == ReadOutcome::Damaged) {
        MoveAside(_backup, backupProblem, result.messages);
        LogError(result.messages.back());
    }

    result.data = RCGameData();
    if (main == ReadOutcome::Missing && backup == ReadOutcome::Missing) {
        result.status = LoadStatus::Missing;
        return result;
    }
    result.status = LoadStatus::DamagedAndFresh;
    result.messages.push_back("nothing could be recovered; starting with a new record");
    LogError(result.messages.back());
    return result;
}

SaveResult SaveStore::Fail(SaveError error, std::string message)
{
    message = "could not save " + _file.filename().string() + ": " + message +
              "; the last good file is kept and the next change retries";
    if (_reported.insert(error).second)
        LogError(message);
    return SaveResult{error, std::move(message)};
}

void SaveStore::RefreshBackup()
{
    // The file about to be replaced becomes the backup: a second name for it, put in place by a
    // rename so that the backup too is always whole.
    const fs::path linkTemp = _backup.string() + ".tmp";
    ::unlink(linkTemp.c_str());
    if (::link(_file.c_str(), linkTemp.c_str()) == 0) {
        if (::rename(linkTemp.c_str(), _backup.c_str()) != 0)
            ::unlink(linkTemp.c_str());
        return;
    }
    if (errno == ENOENT)
        return; // nothing to keep yet
    // No hard links on this file system: copy it.
    std::error_code error;
    const auto size = fs::file_size(_file, error);
    if (error || size > MaxFileSize)
        return;
    std::vector<uint8_t> bytes(size);
    const int fd = ::open(_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const bool read = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    int writeError = 0;
    if (read && WriteFlushed(linkTemp, bytes, writeError).empty() && ::rename(linkTemp.c_str(), _backup.c_str()) != 0)
        ::unlink(linkTemp.c_str());
}

SaveResult SaveStore::Save(const RCGameData& data)
{
    if (!_damagedProblem.empty()) {
        std::vector<std::string> messages;
        if (!MoveAside(_file, _damagedProblem, messages))
            return Fail(SaveError::DamagedFileInTheWay,
                        "the damaged " + _file.filename().string() + " could not be moved aside");
        _damagedProblem.clear();
    }

    // Write the new file completely before touching the old one.
    const std::vector<uint8_t> bytes = SerializeGameData(data);
    int error = 0;
    const std::string failed = WriteFlushed(_temp, bytes, error);
    if (!failed.empty())
        return Fail(KindOf(error), failed + " " + _temp.filename().string() + " (" + ErrnoText(error) + ")");

    RefreshBackup();
    if (::rename(_temp.c_str(), _file.c_str()) != 0) {
        error = errno;
        ::unlink(_temp.c_str());
        return Fail(KindOf(error), "cannot rename " + _temp.filename().string() + " to " +
                                       _file.filename().string() + " (" + ErrnoText(error) + ")");
    }
    SyncFolder(_file.parent_path());

    if (!_reported.empty()) {
        _reported.clear();
        engine::Log::Info("[SaveStore] saving " + _file.filename().string() + " works again");
    }
    return SaveResult{};
}

void SaveStore::Delete()
{
    ::unlink(_file.c_str());
}

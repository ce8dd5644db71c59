/*
 * Converts the player record to and from the binary format of .NET's BinaryFormatter, and stores
 * it so that an interrupted save leaves a whole file in place. Writing emits the objects in a
 * fixed order; reading parses the bytes into a graph, which GraphReader walks by member name.
 * SaveStore builds on both: Load judges the file and its backup and records what later saves may
 * overwrite, and SaveBytes obeys that, writes a flushed temp file, refreshes the backup and
 * renames the temp file into place. Bad bytes surface as NrbfError, failed saves as a SaveResult.
 */
#include "Game/SaveFile.h"

#include "engine/core/FaultPoint.h"
#include "engine/core/Log.h"
#include "engine/device/FileKind.h"
#include "engine/device/UniqueFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include <fcntl.h>
#include <stdio.h> // renameat2
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names as .NET writes them for a Dictionary<string, RCTimerData> in the game's library.
const std::string& StringTypeName()
{
    // A function-local static is built on first use, so the names below can be composed from one
    // another without depending on the order in which globals are initialised.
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

// Class records name their library by this id, and system classes pass 0 instead. The object ids
// in SerializeGameData step over 2 because of it.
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
        // The reference may point to an id the graph does not hold, and this text goes into error
        // messages, so that case gets words of its own.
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
        // Members are found by name, so their order in the file does not matter and extra ones are
        // ignored. A missing one ends the read with an error instead of a default value.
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
        // The stored type must match exactly: an Int32 where a UInt32 is expected is refused, not
        // converted. The caller receives the raw bits and narrows them itself.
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
        // Only the low 32 bits count, so the sign comes out right however the upper half was
        // filled: 0xFFFFFFFF reads as -1.
        return static_cast<int32_t>(PrimitiveMember(o, what, name, NrbfPrimitive::Int32));
    }
    float Single(const NrbfObject& o, const char* what, const char* name) const
    {
        const auto bits = static_cast<uint32_t>(PrimitiveMember(o, what, name, NrbfPrimitive::Single));
        float value;
        // The bits are copied, not converted: 0x3F800000 must become 1.0, where a numeric cast
        // would give 1065353216.
        std::memcpy(&value, &bits, 4);
        return value;
    }

    // The object a reference member points to; null for a null member when `nullable`.
    const NrbfObject* Target(const NrbfValue& value, const char* what, const char* name, NrbfObject::Kind kind,
                             const char* expected, bool nullable) const
    {
        // Whether null is allowed is the caller's choice: a null text or timers map is accepted, a
        // null map entry, entry key or timer object is an error.
        if (value.kind == NrbfValue::Kind::Null && nullable)
            return nullptr;
        if (value.kind != NrbfValue::Kind::Reference)
            Mistyped(value, what, name, expected);
        const NrbfObject* object = _graph.Find(value.id());
        // Checked before the kind, so that a loop is reported as a loop and not as a wrong type.
        // Only the containers now being read are on the path; strings are not, so the key string
        // that an entry and its timer share passes.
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

// Reads the record as a whole or throws: one missing or mistyped member ends the read, so the
// caller never gets a half-filled record.
RCGameData GraphReader::Read()
{
    const NrbfObject* root = _graph.Find(_graph.rootId);
    if (root->kind != NrbfObject::Kind::Class)
        Fail("the root object is " + std::string(root->kind == NrbfObject::Kind::String ? "a string" : "an array") +
                 ", not a player record",
             root->offset);
    const char* what = "the player record";
    // The root is never taken off the path again, so a reader serves a single Read;
    // DeserializeGameData makes a new one each time.
    _path.push_back(root->id);

    RCGameData data{RCGameData::Unstamped{}};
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
    // The counters are read first but restored last, so the loaded map ends up with the file's own
    // numbers. SerializeGameData writes the same two out again.
    const int32_t version = Int32(*map, what, "Version");
    const int32_t hashSize = Int32(*map, what, "HashSize");
    if (hashSize < 0)
        Fail("the timers map has a negative HashSize (" + std::to_string(hashSize) + ")",
             map->Member(_graph, "HashSize")->offset);

    // The member may be absent only with HashSize 0, the form SerializeGameData writes for a map
    // that has no entries and no hash size. An array that is present is read whatever HashSize
    // says.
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
            // The entry and its timer stay on the path while their members are read and come off
            // together at the end of the turn. A throw in between leaves the path unbalanced,
            // which does no harm because the reader is dropped with it.
            _path.push_back(pair->id);
            const NrbfObject* key =
                Target(Member(*pair, pairWhat, "key"), pairWhat, "key", NrbfObject::Kind::String, "a string", false);
            const NrbfValue& timerValue = Member(*pair, pairWhat, "value");
            const NrbfObject* timer =
                Target(timerValue, pairWhat, "value", NrbfObject::Kind::Class, "a timer object", false);
            _path.push_back(timer->id);
            // The map key must be a string, while the timer's own copy of the key may be null and
            // then reads as empty. Two entries with one key make the record damaged; neither is
            // preferred over the other.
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
    // Tick counts are signed, so the raw 64 bits are taken as int64 and a negative length survives
    // a save and a load.
    data.time = TimeSpan(static_cast<int64_t>(PrimitiveMember(timer, what, "time", NrbfPrimitive::TimeSpan)));
    data.key = Text(timer, what, "key");
    return data;
}

// ---- files ---------------------------------------------------------------------------------

std::string ErrnoText(int error) { return std::strerror(error); }

// Sorts errors of writing, where ENOENT and ENOTDIR speak of the path to the new file, not of a
// save that is absent. That is why they count as a folder problem here, while ReadRegularFile
// reports ENOENT as Missing.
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
        // One call may write fewer bytes than asked, so the loop moves on by what was taken. An
        // interrupted call is repeated.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied; the callers build their
            // message and error kind from it.
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Flushes the folder, so that a rename or link itself survives a power cut.
void SyncFolder(const fs::path& folder)
{
    // A bare file name has an empty parent path, which stands for the current folder. A failure
    // here is not reported: by then the rename has taken effect.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The outcomes lead to different treatment: Missing starts a new record, Unreadable blocks saving
// for the run, and TooLarge is handled as damage.
enum class FileRead { Ok, Missing, Unreadable, TooLarge };

// Reads a whole regular file. What is not one (a folder, a FIFO, a device) is refused before it
// is opened, and a link is opened without blocking and checked before anything is read, so a
// FIFO can never stall the game.
FileRead ReadRegularFile(const fs::path& path, std::vector<uint8_t>& bytes, std::string& problem)
{
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        // Only an absent name counts as missing. A link whose target is gone ends as Unreadable
        // further down, so Load does not take it for a removed save and start afresh over it.
        if (errno == ENOENT)
            return FileRead::Missing;
        problem = ErrnoText(errno);
        return FileRead::Unreadable;
    }
    if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
        problem = std::string("it is ") + engine::FileKind(entry.st_mode) + ", not a file";
        return FileRead::Unreadable;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because reading the link for the message may change errno.
        const int error = errno;
        std::error_code ignored;
        if (S_ISLNK(entry.st_mode) && error == ENOENT)
            problem = "it is a link to " + fs::read_symlink(path, ignored).string() + ", which is not there";
        else
            problem = ErrnoText(error);
        return FileRead::Unreadable;
    }
    struct stat info {};
    FileRead outcome = FileRead::Ok;
    // The open descriptor is examined, not the path again, so the type and size belong to the very
    // file read below even if the name changes hands meanwhile.
    if (::fstat(fd, &info) != 0) {
        problem = ErrnoText(errno);
        outcome = FileRead::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        problem = std::string("it links to ") + engine::FileKind(info.st_mode) + ", not a file";
        outcome = FileRead::Unreadable;
    } else if (static_cast<uint64_t>(info.st_size) > SaveStore::MaxFileSize) {
        problem = std::to_string(info.st_size) + " bytes, larger than any save file";
        outcome = FileRead::TooLarge;
    }
    if (outcome != FileRead::Ok) {
        ::close(fd);
        return outcome;
    }
    // Reserved only after the size check, so an oversized file never costs its size in memory.
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file before the expected size counts as a failure, so a partly read file is never
        // passed on as a whole one.
        if (got <= 0) {
            problem = got < 0 ? ErrnoText(errno) : "the file shrank while it was read";
            ::close(fd);
            return FileRead::Unreadable;
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return FileRead::Ok;
}

// Bounds both the names KeepAside tries (the plain one, then "-2" to "-64") and the random link
// names in RefreshBackup, so neither loop can run forever.
constexpr int NameAttempts = 64;

// Writes, flushes and closes `fd`. Returns the failed step ("" on success) and sets `error`.
std::string WriteFlushedFd(int fd, std::span<const uint8_t> bytes, int& error)
{
    std::string failed;
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        failed = "cannot write";
    else if (::fsync(fd) != 0)
        failed = "cannot flush";
    // Taken before close, which may overwrite errno. After a success the value means nothing:
    // callers look at the returned text first.
    error = errno;
    // Some file systems report a failed write only on close, so that counts as a failed step too,
    // but it does not hide an earlier one.
    if (::close(fd) != 0 && failed.empty()) {
        failed = "cannot close";
        error = errno;
    }
    return failed;
}

// Writes a whole new temp file "<prefix><random>" and flushes it. Returns the failed step (""
// on success) and sets `error`; a partly written file is removed.
std::string WriteFlushedTemp(const std::string& prefix, std::span<const uint8_t> bytes, fs::path& path, int& error)
{
    // The prefixes passed in are the full path of the target plus ".tmp-", so the temp file lies
    // in the target's folder and the later rename stays within one file system.
    const int fd = engine::CreateUniqueFile(prefix, path);
    if (fd < 0) {
        error = errno;
        return "cannot create";
    }
    const std::string failed = WriteFlushedFd(fd, bytes, error);
    if (!failed.empty())
        ::unlink(path.c_str());
    return failed;
}

// File systems without hard links say so with these.
bool NoHardLinks(int error) { return error == EPERM || error == EXDEV || error == ENOTSUP || error == ENOSYS; }

std::string LocalStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The stamp is exact to one second, so two files kept within the same second get the same
    // text; KeepAside then adds a number.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Keeps `path` under a new name "<path><tag><time>[-n]", never replacing anything already there.
// With `copy`, a new file of those bytes and `path` stays as it is; else `path` is renamed.
// False and `error` set when it could not.
bool KeepAside(const fs::path& path, const std::string& tag, const std::vector<uint8_t>* copy, fs::path& aside,
               int& error)
{
    const std::string stem = path.string() + tag + LocalStamp();
    for (int n = 1; n <= NameAttempts; ++n) {
        aside = n == 1 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(n));
        if (copy) {
            // Exclusive creation fails on a name that exists, so testing the name and taking it
            // are one step. A taken name moves the loop to the next number.
            const int fd = engine::CreateExclusiveFile(aside);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0) {
                error = errno;
                return false;
            }
            // A partly written copy is removed, so a file under the kept name holds all the bytes.
            if (!WriteFlushedFd(fd, *copy, error).empty()) {
                ::unlink(aside.c_str());
                return false;
            }
            return true;
        }
        // The flag makes the rename fail with EEXIST instead of replacing a file, again as a
        // single step.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        // EINVAL and ENOSYS mean that the file system or the kernel does not support the flag, so
        // the code goes on to the plain rename. Other errors would fail there as well and end the
        // attempt.
        if (errno != EINVAL && errno != ENOSYS) {
            error = errno;
            return false;
        }
        // No exclusive rename on this file system: check, then rename.
        struct stat taken {};
        if (::lstat(aside.c_str(), &taken) == 0)
            continue;
        if (::rename(path.c_str(), aside.c_str()) == 0)
            return true;
        error = errno;
        return false;
    }
    // Each of the 64 names was taken; the caller needs an error to report.
    error = EEXIST;
    return false;
}

void LogError(const std::string& message) { engine::Log::Error("[SaveStore] " + message); }
void LogWarning(const std::string& message) { engine::Log::Warning("[SaveStore] " + message); }

} // namespace

// ---- bytes ---------------------------------------------------------------------------------

std::vector<uint8_t> SerializeGameData(const RCGameData& data)
{
    // These names, the types below and the order of the value calls further down describe the same
    // 16 members and must change together. The values carry no names in the file, so one swapped
    // call would put a number under the wrong member.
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
    // An emptied map may still have a hash size, and then an empty array is written, because the
    // reader refuses a non-zero HashSize without KeyValuePairs.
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
    // Only a reference stands here; the map itself follows after the root's last value. The theme
    // text, by contrast, is written in place under its own id.
    out.Reference(mapId);
    out.Single(data.xp);
    out.Int32(data.level);
    out.Int32(data.installDays);
    out.String(themeId, data.selectedTheme);
    out.Int32(data.zombielandBetStep);
    out.Int32(data.luckyFarmBetStep);
    out.Int32(data.rubyCrownBetStep);
    out.Single(data.volume);

    // KeyValuePairs is the last member, so leaving it out just shortens both lists to their first
    // three.
    const size_t mapMemberCount = withPairs ? 4 : 3;
    out.ClassWithMembersAndTypes(mapId, MapClassName(), std::span(mapMembers).first(mapMemberCount),
                                 std::span(mapTypes).first(mapMemberCount), 0);
    out.Int32(data.timers.version());
    out.Reference(comparerId);
    out.Int32(data.timers.hashSize());
    if (withPairs)
        out.Reference(pairsId);
    // The comparer has no members and GraphReader ignores it, but the map refers to its id, so the
    // object has to exist.
    out.ClassWithMembersAndTypes(comparerId, ComparerClassName(), {}, {}, 0);

    if (withPairs) {
        // Ids start at 7. The first entry takes -7 for the pair, 8 for its key and 9 for its
        // timer; the second takes -10, 11 and 12. After two entries the next free id is 13, used
        // if a timer's own key differs from its map key.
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
            // 0 can mark "none yet" because pair ids are negative. The first pair carries the
            // member names and types, and later ones just point to its id for them.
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
        // The timers come after the whole array, since the pairs only refer to them. This loop has
        // to visit the entries in the same order as the one above, because the ids are matched by
        // position.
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

// Returns a complete record or throws NrbfError. SaveBytes also uses it as a trial read of what it
// is about to write.
RCGameData DeserializeGameData(std::span<const uint8_t> bytes)
{
    const NrbfGraph graph = NrbfRead(bytes);
    return GraphReader(graph).Read();
}

// Two kinds of exception keep the cases apart: SaveUnreadable when the bytes could not be had,
// NrbfError when they are no valid record. A file over the size limit counts as the second, with
// the limit as the offset.
RCGameData ReadSaveFile(const fs::path& file)
{
    std::vector<uint8_t> bytes;
    std::string problem;
    switch (ReadRegularFile(file, bytes, problem)) {
    case FileRead::Ok: return DeserializeGameData(bytes);
    case FileRead::Missing: throw SaveUnreadable(file.string() + ": " + ErrnoText(ENOENT));
    case FileRead::Unreadable: throw SaveUnreadable(file.string() + ": " + problem);
    case FileRead::TooLarge: break;
    }
    throw NrbfError(problem, SaveStore::MaxFileSize);
}

// ---- the store -----------------------------------------------------------------------------

const char* SaveErrorName(SaveError error)
{
    switch (error) {
    case SaveError::None: return "none";
    case SaveError::DiskFull: return "disk full";
    case SaveError::FolderNotWritable: return "folder not writable";
    case SaveError::DamagedFileInTheWay: return "damaged file in the way";
    case SaveError::FileUnreadable: return "file unreadable";
    case SaveError::RecordRefused: return "record refused";
    case SaveError::IoError: return "input/output error";
    }
    return "?";
}

// Hands over raw bytes without judging them; `problem` is filled for unreadable and oversized
// files but not for a missing one.
DataFileRead ReadDataFile(const fs::path& file, std::vector<uint8_t>& bytes, std::string& problem)
{
    switch (ReadRegularFile(file, bytes, problem)) {
    case FileRead::Ok: return DataFileRead::Ok;
    case FileRead::Missing: return DataFileRead::Missing;
    case FileRead::TooLarge: return DataFileRead::TooLarge;
    case FileRead::Unreadable: break;
    }
    return DataFileRead::Unreadable;
}

// Replaces a data file in one step, so a reader sees the old or the new content whole. It keeps no
// backup and does not check the content beyond its size; SaveBytes adds both for the player
// record.
SaveResult WriteDataFile(const fs::path& file, std::span<const uint8_t> bytes)
{
    const std::string name = file.filename().string();
    if (bytes.size() > SaveStore::MaxFileSize)
        return SaveResult{SaveError::RecordRefused, "could not save " + name + ": " + std::to_string(bytes.size()) +
                                                        " bytes is more than a data file may hold"};
    fs::path temp;
    int error = 0;
    if (const std::string failed = WriteFlushedTemp(file.string() + ".tmp-", bytes, temp, error); !failed.empty())
        return SaveResult{KindOf(error), "could not save " + name + ": " + failed + " the temp file " +
                                             temp.filename().string() + " (" + ErrnoText(error) + ")"};
    engine::FaultPoint::Reach(name + ": temp written");
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno; the message has to name the failure of
        // the rename.
        error = errno;
        ::unlink(temp.c_str());
        return SaveResult{KindOf(error), "could not save " + name + ": cannot rename " + temp.filename().string() +
                                             " to " + name + " (" + ErrnoText(error) + ")"};
    }
    // The content was flushed with the temp file, but the new name lives in the folder and needs a
    // flush of its own.
    SyncFolder(file.parent_path());
    engine::FaultPoint::Reach(name + ": in place");
    return SaveResult{};
}

void RemoveDataFileTemps(const fs::path& file)
{
    std::error_code error;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + ".tmp-";
    // The error code form of the iterator does not throw, so a folder that is missing or cannot be
    // listed just ends the clean-up.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(prefix))
            ::unlink(it->path().c_str());
    }
}

// The backup name is built from the member, because the parameter has been moved from by then.
SaveStore::SaveStore(fs::path file) : _file(std::move(file)), _backup(_file.string() + ".bak") {}

bool SaveStore::IsTempFile(const fs::path& path) const
{
    // The temp links made by RefreshBackup share this prefix, so leftovers of both kinds match.
    // The backup and the ".damaged-" and ".orphan-" files do not.
    return path.filename().string().starts_with(_file.filename().string() + ".tmp-");
}

SaveStore::ReadOutcome SaveStore::TryRead(const fs::path& path, RCGameData& data, std::string& problem) const
{
    std::vector<uint8_t> bytes;
    switch (ReadRegularFile(path, bytes, problem)) {
    case FileRead::Missing: return ReadOutcome::Missing;
    case FileRead::Unreadable: return ReadOutcome::Unreadable;
    case FileRead::TooLarge: return ReadOutcome::Damaged;
    case FileRead::Ok: break;
    }
    try {
        // Parsing throws before the assignment takes place, so `data` changes only when the
        // outcome is Ok.
        data = DeserializeGameData(bytes);
        return ReadOutcome::Ok;
    } catch (const NrbfError& e) {
        problem = e.what();
        return ReadOutcome::Damaged;
    }
}

bool SaveStore::KeepDamagedCopy(const fs::path& path, const std::string& problem, std::vector<std::string>& messages)
{
    // A copy of its own, so that nothing written to the damaged file later changes it; a file
    // too large for a save is moved instead (the next save puts a whole one in its place).
    std::vector<uint8_t> bytes;
    std::string readProblem;
    const FileRead read = ReadRegularFile(path, bytes, readProblem);
    fs::path aside;
    int error = EIO;
    // Without bytes KeepAside renames the file instead of copying it, which is what an oversized
    // one gets.
    const std::vector<uint8_t>* copy = read == FileRead::Ok ? &bytes : nullptr;
    // An unreadable file is not even renamed: its content is unknown, so it stays where the player
    // can find it.
    if (read != FileRead::Unreadable && KeepAside(path, ".damaged-", copy, aside, error)) {
        SyncFolder(path.parent_path());
        messages.push_back(path.filename().string() + " is damaged (" + problem + "); kept it as " +
                           aside.filename().string());
        return true;
    }
    messages.push_back(path.filename().string() + " is damaged (" + problem + ") and could not be kept aside (" +
                       (read == FileRead::Unreadable ? readProblem : ErrnoText(error)) +
                       "); it is left in place and not overwritten");
    return false;
}

void SaveStore::RemoveLeftoverTemps() const
{
    std::error_code error;
    const fs::path folder = _file.parent_path().empty() ? fs::path(".") : _file.parent_path();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // unlink removes a link itself, never what it points to.
        if (IsTempFile(it->path()))
            ::unlink(it->path().c_str());
    }
}

// Picks the record to play from and what saving may do afterwards. A good file is used directly,
// and a missing one gives a new record. An unreadable one is replaced in memory by the backup or a
// new record, with saving blocked. A damaged one is kept aside before the backup is tried, and a
// new record is the last resort.
LoadResult SaveStore::Load()
{
    LoadResult result;
    // These three steer SaveBytes, so a second Load must not inherit the verdict of the first.
    _damagedInTheWay.clear();
    _fileDamaged = false;
    _unreadable.clear();
    RemoveLeftoverTemps();

    std::string problem;
    const ReadOutcome main = TryRead(_file, result.data, problem);
    if (main == ReadOutcome::Ok) {
        result.status = LoadStatus::Loaded;
        return result;
    }
    if (main == ReadOutcome::Unreadable) {
        // Perhaps a folder not mounted yet, or a permission the player will mend: the file may
        // hold the player's progress, so it is neither moved nor written this run.
        _unreadable = problem;
        // With `_unreadable` filled, SaveBytes refuses each save until the next Load or Delete.
        // The backup is therefore only read here and stays as it is too.
        std::string backupProblem;
        const bool fromBackup = TryRead(_backup, result.data, backupProblem) == ReadOutcome::Ok;
        if (!fromBackup)
            result.data = RCGameData();
        result.status = LoadStatus::Unreadable;
        result.messages.push_back(_file.filename().string() + " cannot be read (" + problem + "); playing from " +
                                  (fromBackup ? "its backup" : "a new record") +
                                  " in memory, and nothing is saved this run so the file stays as it is");
        LogError(result.messages.back());
        return result;
    }
    if (main == ReadOutcome::Missing) {
        // A save never leaves the file missing, so the player removed it: a new record. A backup
        // still there belongs to the removed record and is kept aside, out of the way.
        result.data = RCGameData();
        result.status = LoadStatus::Missing;
        struct stat entry {};
        // lstat finds a link by its own name even when its target is gone, so such a backup is
        // moved away as well.
        if (::lstat(_backup.c_str(), &entry) == 0) {
            fs::path aside;
            int error = 0;
            // Moved, not copied: a backup left under its name could be loaded after some later
            // damage and bring back the removed record.
            if (KeepAside(_backup, ".orphan-", nullptr, aside, error)) {
                SyncFolder(_file.parent_path());
                result.messages.push_back(_file.filename().string() + " was removed; starting a new record and keeping "
                                          "the old backup as " + aside.filename().string());
                LogWarning(result.messages.back());
            } else {
                result.messages.push_back(_file.filename().string() + " was removed; starting a new record, but the "
                                          "old backup could not be moved out of the way (" + ErrnoText(error) + ")");
                LogError(result.messages.back());
            }
        }
        return result;
    }

    // Damaged: a copy is kept aside, and the file stays where it is until a save replaces it.
    _fileDamaged = true;
    // When no copy could be kept, the reason stays in `_damagedInTheWay` and SaveBytes tries again
    // before it replaces the file.
    if (!KeepDamagedCopy(_file, problem, result.messages))
        _damagedInTheWay = problem;
    // KeepDamagedCopy adds exactly one message whether it succeeds or not, so the last one is its
    // report.
    LogError(result.messages.back());

    std::string backupProblem;
    const ReadOutcome backup = TryRead(_backup, result.data, backupProblem);
    if (backup == ReadOutcome::Ok) {
        result.status = LoadStatus::RecoveredFromBackup;
        result.messages.push_back("loaded the backup " + _backup.filename().string());
        LogWarning(result.messages.back());
        return result;
    }
    result.data = RCGameData();
    // The main file is damaged at this point, so blocking saves protects whatever the backup
    // holds. A missing backup has nothing to protect and falls through to a fresh start.
    if (backup == ReadOutcome::Unreadable) {
        // The backup may be the only copy of the player's progress: nothing is written over it.
        _unreadable = backupProblem;
        result.status = LoadStatus::Unreadable;
        result.messages.push_back(_backup.filename().string() + " cannot be read (" + backupProblem +
                                  "); playing from a new record in memory, and nothing is saved this run");
        LogError(result.messages.back());
        return result;
    }
    // The first save after this leaves the backup alone, since `_fileDamaged` is set; the second
    // save replaces it with the good file the first one wrote.
    if (backup == ReadOutcome::Damaged) {
        KeepDamagedCopy(_backup, backupProblem, result.messages);
        LogError(result.messages.back());
    }
    result.status = LoadStatus::DamagedAndFresh;
    result.messages.push_back("nothing could be recovered; starting with a new record");
    LogError(result.messages.back());
    return result;
}

SaveResult SaveStore::Fail(SaveError error, std::string message)
{
    // Each kind of error is logged once until a save succeeds, as a full disk would otherwise fill
    // the log at every change. The caller still gets the message each time.
    if (_reported.insert(error).second)
        LogError(message);
    return SaveResult{error, std::move(message)};
}

// Nothing is returned, because a failed backup must not stop the save: the problem is logged and
// SaveBytes goes on.
void SaveStore::RefreshBackup()
{
    // The file about to be replaced becomes the backup: a second name for it, put in place by a
    // rename so that the backup too is always whole.
    const std::string prefix = _file.string() + ".tmp-";
    fs::path linkTemp;
    int error = 0;
    bool made = false;
    for (int attempt = 0; attempt < NameAttempts && !made; ++attempt) {
        // A new random name on each turn: EEXIST only means that this one was taken, while other
        // errors would come back and end the loop.
        linkTemp = engine::RandomFileName(prefix);
        made = ::link(_file.c_str(), linkTemp.c_str()) == 0;
        error = made ? 0 : errno;
        if (!made && error != EEXIST)
            break;
    }
    // On the first save there is no file yet, so there is nothing to back up and nothing to
    // report.
    if (!made && error == ENOENT)
        return; // nothing to keep yet
    std::string failed;
    if (!made && NoHardLinks(error)) {
        // No hard links on this file system: a copy.
        std::vector<uint8_t> bytes;
        std::string problem;
        if (ReadRegularFile(_file, bytes, problem) != FileRead::Ok)
            failed = "cannot read " + _file.filename().string() + (problem.empty() ? "" : " (" + problem + ")");
        else if (const std::string step = WriteFlushedTemp(prefix, bytes, linkTemp, error); !step.empty())
            failed = step + " a copy (" + ErrnoText(error) + ")";
        // From here on a copy is treated just like a link: the same rename puts it in place.
        made = failed.empty();
    } else if (!made) {
        failed = "cannot link " + _file.filename().string() + " (" + ErrnoText(error) + ")";
    }
    struct stat ours {};
    // The identity is noted before the rename, so that the clean-up below can tell whether the
    // temp name still belongs to this call.
    if (made && ::lstat(linkTemp.c_str(), &ours) != 0) {
        made = false;
        failed = "lost its temp name (" + ErrnoText(errno) + ")";
    }
    // The backup may already be the same file: after a save that failed between its two renames,
    // both names point to one inode. Linking it again and renaming then changes nothing, and the
    // temp link remains.
    if (made && ::rename(linkTemp.c_str(), _backup.c_str()) != 0) {
        failed = "cannot rename to it (" + ErrnoText(errno) + ")";
        ::unlink(linkTemp.c_str());
    } else if (made) {
        // A rename between two names of one file does nothing and leaves the temp name behind;
        // it is removed only while it is still that file, never a name another save took since.
        struct stat left {};
        // An inode number is unique only within its device, so both must match. After a normal
        // rename the temp name is gone and lstat fails, which skips the unlink.
        if (::lstat(linkTemp.c_str(), &left) == 0 && left.st_ino == ours.st_ino && left.st_dev == ours.st_dev)
            ::unlink(linkTemp.c_str());
    }
    if (!failed.empty()) {
        // Warned once per run of failures; the first refresh that works again is logged and
        // re-arms the warning.
        if (!_backupReported)
            LogWarning("could not refresh the backup " + _backup.filename().string() + ": " + failed +
                       "; saving goes on without it");
        _backupReported = true;
    } else if (_backupReported) {
        _backupReported = false;
        engine::Log::Info("[SaveStore] the backup " + _backup.filename().string() + " is kept again");
    }
}

SaveResult SaveStore::Save(const RCGameData& data) { return SaveBytes(SerializeGameData(data)); }

// The order protects the last good file: the refusals come first, then the new content is written
// and flushed under a temp name, then the old file becomes the backup, and a single rename swaps
// the new one in. A failure before that rename leaves the current file as it was.
SaveResult SaveStore::SaveBytes(std::span<const uint8_t> bytes)
{
    const std::string name = _file.filename().string();
    if (!_unreadable.empty())
        return Fail(SaveError::FileUnreadable, "not saving " + name + ": it could not be read at start (" +
                                                   _unreadable + "), so it is left as it is for this run");
    // What the reader would refuse is never written: the next start would take it for damage.
    if (bytes.size() > MaxFileSize)
        return Fail(SaveError::RecordRefused, "could not save " + name + ": the record takes " +
                                                  std::to_string(bytes.size()) + " bytes, more than the " +
                                                  std::to_string(MaxFileSize) +
                                                  " a save file may hold; the last good file is kept");
    try {
        // Only the exception matters here; the record that was read is dropped. It catches, for
        // example, a record whose map would be refused by the reader.
        DeserializeGameData(bytes);
    } catch (const NrbfError& e) {
        return Fail(SaveError::RecordRefused, "could not save " + name + ": the record would not read back (" +
                                                  e.what() + "); the last good file is kept");
    }
    const std::string retry = "; the last good file is kept and the next change retries";
    if (!_damagedInTheWay.empty()) {
        std::vector<std::string> messages;
        // Load could not keep a copy, perhaps for lack of space, so each save tries again and
        // gives up before anything is overwritten if it still fails.
        if (!KeepDamagedCopy(_file, _damagedInTheWay, messages))
            return Fail(SaveError::DamagedFileInTheWay,
                        "could not save " + name + ": no copy of the damaged file could be kept" + retry);
        _damagedInTheWay.clear();
    }

    // Write the new file completely before touching the old one.
    fs::path temp;
    int error = 0;
    const std::string failed = WriteFlushedTemp(_file.string() + ".tmp-", bytes, temp, error);
    if (!failed.empty())
        return Fail(KindOf(error), "could not save " + name + ": " + failed + " the temp file " +
                                       temp.filename().string() + " (" + ErrnoText(error) + ")" + retry);

    engine::FaultPoint::Reach(name + ": temp written");
    // A damaged file does not become the backup: the backup is what it was recovered from.
    if (!_fileDamaged)
        RefreshBackup();
    engine::FaultPoint::Reach(name + ": backup kept");
    // Until this rename the main name and the refreshed backup both hold the old record; after it
    // the backup holds the old one and the main name the new one.
    if (::rename(temp.c_str(), _file.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return Fail(KindOf(error), "could not save " + name + ": cannot rename " + temp.filename().string() +
                                       " to " + name + " (" + ErrnoText(error) + ")" + retry);
    }
    SyncFolder(_file.parent_path());
    engine::FaultPoint::Reach(name + ": in place");
    // Cleared only once the damaged content is replaced. From the next save on, the file is good
    // and may become the backup again.
    _fileDamaged = false;

    // Forgetting the reported errors lets a later failure of the same kind be logged anew.
    if (!_reported.empty()) {
        _reported.clear();
        engine::Log::Info("[SaveStore] saving " + name + " works again");
    }
    return SaveResult{};
}

void SaveStore::Delete()
{
    // The file goes first: from the moment it is gone the next start makes a new record, whether
    // or not the backup goes too.
    ::unlink(_file.c_str());
    // Flushed before the backup is removed, so a power cut cannot bring the file back after the
    // backup is already gone.
    SyncFolder(_file.parent_path());
    ::unlink(_backup.c_str());
    RemoveLeftoverTemps();
    // With the files gone there is nothing left to protect, so saving works again even if Load had
    // blocked it for this run.
    _unreadable.clear();
    _damagedInTheWay.clear();
    _fileDamaged = false;
}

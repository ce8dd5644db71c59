// The save file reader: malformed streams are refused with what is wrong and where, and the
// record is found by its members whatever the layout of the records.

#include "Game/SaveFile.h"
#include "SaveCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Write = std::function<void(NrbfWriter&)>;

// Shorthands for the declared type of a member. A primitive has to say which one it is and a
// system class has to carry its name, while strings and plain objects need no further information.
NrbfMemberType P(NrbfPrimitive type) { return NrbfMemberType{NrbfBinaryType::Primitive, type, {}, 0}; }
NrbfMemberType Sys(const char* name) { return NrbfMemberType{NrbfBinaryType::SystemClass, {}, name, 0}; }
NrbfMemberType Str() { return NrbfMemberType{NrbfBinaryType::String, {}, {}, 0}; }
NrbfMemberType Obj() { return NrbfMemberType{NrbfBinaryType::Object, {}, {}, 0}; }

// One member of a class record under construction. The declared type and the bytes that `value`
// writes are independent of each other, so a test can make them agree or disagree.
struct Member {
    std::string name;
    NrbfMemberType type;
    // A function rather than bytes, because a value may be written only after the complete class
    // header, and because At() needs the writer's position at that moment.
    Write value;
};

// The root record's members with the values of savecases::Build("one"), under made-up class
// names: the reader must not care about names.
std::vector<Member> RootMembers()
{
    using enum NrbfPrimitive;
    // The list order is the order in the stream. Object ids are shared by the whole stream: 1 is
    // the root, 3 the map that the timers member refers to ahead of its definition, 4 the theme
    // string. Whatever is written after the root has to define 3 and must not use 1 or 4 again.
    return {
        {"sound", P(Boolean), [](NrbfWriter& w) { w.Boolean(true); }},
        {"music", P(Boolean), [](NrbfWriter& w) { w.Boolean(true); }},
        {"highscore", P(Single), [](NrbfWriter& w) { w.Single(0); }},
        {"playcount", P(UInt32), [](NrbfWriter& w) { w.UInt32(0); }},
        {"ads", P(Boolean), [](NrbfWriter& w) { w.Boolean(true); }},
        {"coins", P(Single), [](NrbfWriter& w) { w.Single(12345.5f); }},
        {"installDate", P(DateTime), [](NrbfWriter& w) { w.UInt64(DateTime::FromTicks(savecases::Install).raw()); }},
        {"timers", Sys("Map"), [](NrbfWriter& w) { w.Reference(3); }},
        {"xp", P(Single), [](NrbfWriter& w) { w.Single(0); }},
        {"level", P(Int32), [](NrbfWriter& w) { w.Int32(1); }},
        {"installDays", P(Int32), [](NrbfWriter& w) { w.Int32(-1); }},
        {"selectedTheme", Str(), [](NrbfWriter& w) { w.String(4, "CrownSlots"); }},
        {"zombielandBetStep", P(Int32), [](NrbfWriter& w) { w.Int32(1); }},
        {"luckyFarmBetStep", P(Int32), [](NrbfWriter& w) { w.Int32(1); }},
        {"rubyCrownBetStep", P(Int32), [](NrbfWriter& w) { w.Int32(1); }},
        {"volume", P(Single), [](NrbfWriter& w) { w.Single(1); }},
    };
}

// Swaps the type and value of one member and keeps its place in the order. A name that is not in
// the list changes nothing and is not reported, so a misspelled name would quietly yield the valid
// record.
std::vector<Member> With(std::vector<Member> members, const std::string& name, NrbfMemberType type, Write value)
{
    for (Member& member : members) {
        // Type and value are moved into the match, so a list with the same name twice would get an
        // emptied value in the second place.
        if (member.name == name)
            member = Member{name, std::move(type), std::move(value)};
    }
    return members;
}

// Works on its own copy of the list, as With does, so the result can be passed straight on to
// Stream.
std::vector<Member> Without(std::vector<Member> members, const std::string& name)
{
    std::erase_if(members, [&](const Member& m) { return m.name == name; });
    return members;
}

// Writes the header with all names and types, then the values in the same order. Nothing in the
// stream marks where a value belongs, so the two loops must go through the members alike. A
// non-zero library has to be declared earlier in the stream, as Stream does with 2.
void ClassRecord(NrbfWriter& w, int32_t id, const char* name, const std::vector<Member>& members, int32_t library)
{
    // The views point into `members`, which outlives the call that writes them.
    std::vector<std::string_view> names;
    std::vector<NrbfMemberType> types;
    for (const Member& m : members) {
        names.push_back(m.name);
        types.push_back(m.type);
    }
    w.ClassWithMembersAndTypes(id, name, names, types, library);
    for (const Member& m : members)
        m.value(w);
}

// The one timer of the "one" case: map 3, comparer 5, pairs 6, pair -7, key 8, timer 9.
void OneTimerMap(NrbfWriter& w)
{
    using enum NrbfPrimitive;
    // The references to 5 and 6 point forward: the map's record is complete before the comparer
    // and the pairs array are written as records of their own.
    ClassRecord(w, 3, "Map",
                {{"Version", P(Int32), [](NrbfWriter& w) { w.Int32(1); }},
                 {"Comparer", Sys("Cmp"), [](NrbfWriter& w) { w.Reference(5); }},
                 {"HashSize", P(Int32), [](NrbfWriter& w) { w.Int32(3); }},
                 {"KeyValuePairs", Sys("Pair[]"), [](NrbfWriter& w) { w.Reference(6); }}},
                0);
    w.ClassWithMembersAndTypes(5, "Cmp", {}, {}, 0);
    // Announces one element, so the record that follows is read as that element. The pair must
    // come directly after this line; anything between them would take its place in the array.
    w.BinaryArraySingle(6, 1, Sys("Pair"));
    // The key string is defined here as object 8, which lets the timer below refer to it instead
    // of writing the text again.
    ClassRecord(w, -7, "Pair",
                {{"key", Str(), [](NrbfWriter& w) { w.String(8, "wheel"); }},
                 {"value", Obj(), [](NrbfWriter& w) { w.Reference(9); }}},
                0);
    ClassRecord(w, 9, "Timer",
                {{"startDate", P(DateTime),
                  [](NrbfWriter& w) { w.UInt64(DateTime::FromTicks(savecases::Install + savecases::Day).raw()); }},
                 {"time", P(TimeSpan), [](NrbfWriter& w) { w.Int64(savecases::Day); }},
                 {"key", Str(), [](NrbfWriter& w) { w.Reference(8); }}},
                2);
}

// Assembles a whole stream: header, library 2, the root record, then the objects it refers to. The
// root record has id 1 whatever `rootId` says, so another `rootId` gives a header that names an
// object the stream may not have. Passing another `rest` replaces the map and timer.
Bytes Stream(const std::vector<Member>& root, const Write& rest = OneTimerMap, int32_t rootId = 1)
{
    NrbfWriter w;
    w.Header(rootId);
    w.Library(2, "Game");
    ClassRecord(w, 1, "Record", root, 2);
    rest(w);
    w.MessageEnd();
    return w.Take();
}

// Where the root record starts in Stream().
size_t RootAt()
{
    // Repeats the writes Stream makes before the root record and takes the size so far as the
    // offset. A change to that prefix in Stream has to be made here too, or the expected offsets
    // drift.
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "Game");
    return w.bytes().size();
}

// The header alone, 17 bytes: a type byte and four 32-bit numbers, with the root id at offset 1
// and the major version at 9. The expected offsets below that start with 17 count from the first
// record behind it.
Bytes Header()
{
    NrbfWriter w;
    w.Header(1);
    return w.Take();
}

// Appends raw bytes, for records that are meant to be malformed or cut short.
Bytes Concat(Bytes a, std::initializer_list<uint8_t> b)
{
    a.insert(a.end(), b);
    return a;
}

// Where a value is written: records the writer's position, then writes.
Write At(size_t& offset, Write value)
{
    // The offset is held by reference and is set when the value is written, not when At() is
    // called. The variable must therefore outlive the writing, and holds the right number only
    // once Stream has returned.
    return [&offset, value](NrbfWriter& w) {
        offset = w.bytes().size();
        value(w);
    };
}

// A stream that NrbfRead must refuse. `message` is a fragment of the expected reason, while
// `offset` must match exactly.
struct Malformed {
    std::string name;
    Bytes bytes;
    std::string message;
    size_t offset;
};

std::vector<Malformed> MalformedStreams()
{
    using enum NrbfPrimitive;
    std::vector<Malformed> cases;
    // A valid stream, from which the missing message end case is cut.
    const Bytes good = Stream(RootMembers());
    auto add = [&](std::string name, Bytes bytes, std::string message, size_t offset) {
        cases.push_back({std::move(name), std::move(bytes), std::move(message), offset});
    };

    add("empty", {}, "empty stream", 0);
    add("another format", Bytes{'P', 'K', 3, 4, 0, 0}, "the first record is not a serialization header", 0);
    // Type byte 0 is the header, but only two of the four bytes of the root id follow. The offset
    // is that of the field, not of the point where the bytes run out.
    add("truncated header", Bytes{0, 1, 0}, "truncated root id", 1);
    {
        Bytes bytes = Header();
        // The low byte of a little-endian number; the minor version stays 0, which makes it 2.0.
        bytes[9] = 2; // major version
        add("format version", Concat(bytes, {11}), "unsupported format version 2.0", 9);
    }
    add("unknown record type", Concat(Header(), {99}), "unknown record type 99", 17);
    // A reference is valid as the value of a member or element, not as a record by itself at the
    // top level.
    add("reference outside an object", Concat(Header(), {9, 1, 0, 0, 0}), "unexpected member reference record", 17);
    add("method call", Concat(Header(), {21}), "unexpected method call record", 17);
    // The message end is a single byte, so dropping the last byte removes just that record. The
    // reported offset is the length of what is left, where the next record should have started.
    add("no message end", Bytes(good.begin(), good.end() - 1), "ends without a message end record", good.size() - 1);

    static size_t volumeAt, themeAt, timersAt, libraryAt;
    {
        // Volume is the last member of the root, so cutting two bytes into its value leaves a
        // complete class header and fifteen complete values before it.
        Bytes bytes = Stream(With(RootMembers(), "volume", P(Single), At(volumeAt, [](NrbfWriter& w) { w.Single(1); })));
        bytes.resize(volumeAt + 2);
        add("truncated value", bytes, "truncated value: needs 4 bytes, 2 left (member 'volume' of 'Record')", volumeAt);
        size_t soundAt = 0;
        bytes = Stream(With(RootMembers(), "sound", P(Boolean), At(soundAt, [](NrbfWriter& w) { w.Boolean(1); })));
        // Sound is the first member, so the header is intact and four bytes remain for sixteen
        // values. A value takes at least one byte, so the record can be refused as a whole, and
        // the offset is its start rather than that of a value.
        bytes.resize(soundAt + 4);
        add("truncated record", bytes, "truncated class 'Record': 16 members but 4 bytes left", RootAt());
    }
    {
        // A string whose length runs past the end of the file.
        Bytes bytes = Stream(With(RootMembers(), "selectedTheme", Str(), At(themeAt, [](NrbfWriter& w) {
                                      w.String(4, "x");
                                  })));
        // A string record is a type byte, four bytes of id, then the length, hence +5. The length
        // comes in groups of seven bits, low group first, the high bit meaning that more follows:
        // 0xE8 gives 104 and 0x07 gives 7 * 128 = 896, together 1000. The second byte overwrites
        // the 'x'.
        bytes[themeAt + 5] = 0xE8;
        bytes[themeAt + 6] = 0x07; // 1000
        add("string past the end", bytes, "length 1000 of string runs past the end of the stream", themeAt + 5);
        Bytes endless = Stream(With(RootMembers(), "selectedTheme", Str(), At(themeAt, [](NrbfWriter& w) {
                                        w.String(4, "");
                                    })));
        // The empty string's one length byte becomes five bytes that all announce another. Five
        // groups already cover 32 bits, so the fifth must end the number; the reader has to stop
        // there instead of reading on.
        endless[themeAt + 5] = 0xFF;
        endless.insert(endless.begin() + static_cast<ptrdiff_t>(themeAt) + 6, {0xFF, 0xFF, 0xFF, 0xFF});
        add("7-bit length too long", endless, "is not a valid 7-bit encoded number", themeAt + 5);
    }
    {
        Bytes bytes =
            Stream(With(RootMembers(), "timers", Sys("Map"), At(timersAt, [](NrbfWriter& w) { w.Reference(77); })));
        // References may point forward, so the absence of 77 is certain only when the stream has
        // been read. The reader must have kept the place of the reference to report it here.
        add("missing object", bytes, "reference to missing object 77", timersAt);
    }
    // The root record keeps id 1 while the header asks for 42; the offset is that of the root id
    // in the header.
    add("missing root", Stream(RootMembers(), OneTimerMap, 42), "the header names root object 42", 1);
    {
        size_t at = 0;
        add("id used twice",
            Stream(With(RootMembers(), "selectedTheme", Str(), At(at, [](NrbfWriter& w) { w.String(1, "x"); }))),
            "object id 1 is used twice", 0);
        // Set afterwards because C++ does not fix the order in which arguments are evaluated:
        // passing `at` in the call above could read it before Stream had run. The zero there is a
        // placeholder, as in the later cases that patch their offset.
        cases.back().offset = at;
    }
    {
        // One Int32 member "a": the class header ends with its primitive type and the library id.
        NrbfWriter w;
        w.Header(1);
        ClassRecord(w, 1, "Record", {{"a", P(Int32), [](NrbfWriter& w) { w.Int32(1); }}}, 7);
        // Counted back from the end: four bytes for the Int32 value and four for the library id
        // before it. It must be taken before the message end adds a byte.
        libraryAt = w.bytes().size() - 4 - 4;
        w.MessageEnd();
        add("undeclared library", w.Take(), "refers to library 7, which is not declared before it", libraryAt);
    }
    {
        NrbfWriter w;
        w.Header(1);
        w.ClassWithId(1, 42);
        w.MessageEnd();
        // The record is a type byte, its own id in four bytes, then the id of the object whose
        // class it reuses, so that field is at 17 + 5.
        add("class of an unknown object", w.Take(), "refers to the class of object 42", 17 + 5);
    }
    {
        NrbfWriter w;
        w.Header(1);
        w.Library(2, "Game");
        ClassRecord(w, 1, "Record", {{"a", P(Int32), [](NrbfWriter& w) { w.Int32(1); }}}, 2);
        // One byte further back than the library id: value, library id, then the byte with the
        // primitive type. The byte is changed after the stream is finished, since the writer takes
        // its types from NrbfPrimitive.
        const size_t primitiveAt = w.bytes().size() - 4 - 4 - 1;
        w.MessageEnd();
        Bytes invalid = w.Take();
        invalid[primitiveAt] = 4;
        add("invalid primitive type", invalid, "invalid primitive type 4", primitiveAt);
    }
    {
        // Type byte, four bytes of id, a length byte and the one letter of the name make seven
        // bytes, so the member count starts at 17 + 7. It has to be held against the bytes left
        // before room is made for that many names.
        Bytes bytes = Concat(Header(), {5, 1, 0, 0, 0, 1, 'R', 0xFF, 0xFF, 0xFF, 0x7F});
        add("member count past the end", Concat(bytes, {11}), "member count 2147483647 runs past the end", 17 + 7);
    }
    {
        // An array claiming two thousand million elements in a few bytes.
        Bytes bytes = Concat(Header(), {16, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 11});
        // The stream is 17 header bytes, a nine-byte array record and the message end, 27 in all.
        // The length must be refused before it is used to allocate.
        add("array past the end", bytes, "array length 2147483647 is more than a stream of 27 bytes can hold", 17);
        // Two dimensions, 2 and 2147483647. Their product, 4294967294, does not fit an Int32, so
        // the lengths have to be multiplied in a wider type or checked step by step. The offset is
        // that of the second length, behind type, id, array kind, rank and first length: 1 + 4 + 1
        // + 4 + 4.
        Bytes square = Concat(Header(), {7, 1, 0, 0, 0, 2, 2, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 2, 11});
        add("rectangular array past the end", square, "array lengths multiply to more than a stream of 37 bytes", 17 + 14);
    }
    {
        size_t at = 0;
        Bytes bytes = Stream(With(RootMembers(), "selectedTheme", Obj(), At(at, [](NrbfWriter& w) { w.Null(); })));
        // The null written above is a single byte, so changing its type and inserting the count
        // behind it turns it into a run. A run covers several elements of an array, while a member
        // holds one value.
        bytes[at] = 13; // a run of two nulls
        bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at) + 1, 2);
        add("null run in an object", bytes, "null run in member 'selectedTheme' of 'Record'", at);
    }
    // The array has two elements and the run claims five. Accepting it would write past the array
    // or swallow values that belong to what follows. The run starts after the nine bytes of the
    // array record.
    add("null run longer than its array", Concat(Header(), {16, 1, 0, 0, 0, 2, 0, 0, 0, 13, 5, 11}),
        "null run of 5 does not fit the 2 remaining elements of array 1", 17 + 9);
    {
        // Null runs fill arrays without bytes: the total is bounded by the stream's size.
        Bytes bytes = Header();
        // Each round adds 11 bytes, an array of 255 elements and one run that fills it, so the
        // stream is 17 + 1100 + 1 = 1118 bytes long. Any one array is within that size. The tenth
        // is the one refused, after nine arrays with 2295 values have passed, so the limit applies
        // to the running total and not to the single array.
        for (int32_t id = 1; id <= 100; ++id)
            bytes = Concat(bytes, {16, static_cast<uint8_t>(id), 0, 0, 0, 255, 0, 0, 0, 13, 255});
        bytes = Concat(bytes, {11});
        add("too many values", bytes, "array length 255 is more than a stream of 1118 bytes can hold", 17 + 11 * 9);
    }
    {
        size_t at = 0;
        // The message end stands where the theme's value should be, with four members still to
        // come; it must not pass for the end of a complete stream.
        add("message end inside an object",
            Stream(With(RootMembers(), "selectedTheme", Obj(),
                        At(at, [](NrbfWriter& w) { w.MessageEnd(); }))),
            "unexpected message end record (type 11) in member 'selectedTheme' of 'Record'", 0);
        cases.back().offset = at;
    }
    return cases;
}

TEST(SaveReader, RefusesMalformedStreamsSayingWhatAndWhere)
{
    for (const Malformed& c : MalformedStreams()) {
        SCOPED_TRACE(c.name);
        try {
            // Only the record structure is read here, without looking for a player record, so a
            // refusal comes from the stream format itself.
            NrbfRead(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const NrbfError& e) {
            EXPECT_NE(e.reason().find(c.message), std::string::npos) << e.what();
            // Exact, unlike the reason: pointing at a neighbouring field counts as a failure.
            EXPECT_EQ(e.offset(), c.offset) << e.what();
        }
    }
}

// Like Malformed, but for DeserializeGameData: the fault lies in what the objects are, not in how
// they are encoded.
struct Mistaken {
    std::string name;
    Bytes bytes;
    std::string message;
    size_t offset;
};

// Well-formed streams that hold something other than a player record.
std::vector<Mistaken> MistakenRecords()
{
    using enum NrbfPrimitive;
    std::vector<Mistaken> cases;
    // One variable serves several cases, so its value has to be copied into the case just added
    // before the next stream is built.
    size_t at = 0;
    auto add = [&](std::string name, Bytes bytes, std::string message, size_t offset) {
        cases.push_back({std::move(name), std::move(bytes), std::move(message), offset});
    };
    {
        NrbfWriter w;
        w.Header(1);
        w.String(1, "hello");
        w.MessageEnd();
        add("a string", w.Take(), "the root object is a string, not a player record", 17);
    }
    // A missing member has no place of its own, so the offset is the start of the record that
    // lacks it.
    add("missing member", Stream(Without(RootMembers(), "volume")),
        "the player record (object 1) has no member 'volume'", RootAt());
    // Int32 and Single are both four bytes wide, so the stream stays readable and only the
    // declared type reveals the mistake.
    add("mistyped member",
        Stream(With(RootMembers(), "coins", P(Int32), At(at, [](NrbfWriter& w) { w.Int32(2500); }))),
        "member 'coins' of the player record is Int32, expected Single", 0);
    cases.back().offset = at;
    // The string takes id 3, which OneTimerMap would define again. The writer for the rest is
    // therefore empty; otherwise the stream would be refused for the repeated id before the type
    // of the member mattered.
    add("string for the map",
        Stream(With(RootMembers(), "timers", Str(), At(at, [](NrbfWriter& w) { w.String(3, "x"); })),
               [](NrbfWriter&) {}),
        "member 'timers' of the player record is a string, expected a map object", 0);
    cases.back().offset = at;
    // The root refers to itself as its own map. Following that reference without noticing would
    // not end.
    add("cycle", Stream(With(RootMembers(), "timers", Sys("Map"), At(at, [](NrbfWriter& w) { w.Reference(1); }))),
        "member 'timers' of the player record refers back to object 1, which contains it (a cycle)", 0);
    cases.back().offset = at;

    // Static so that the lambdas below, which capture by copy, set these variables themselves and
    // not copies of them.
    static size_t mapAt, hashSizeAt;
    // Builds a writer for map object 3 with a chosen HashSize. With `pairs` false the
    // KeyValuePairs member is left out altogether and `pairsValue` is not used.
    auto map = [](int32_t hashSize, bool pairs, Write pairsValue) {
        return [=](NrbfWriter& w) {
            std::vector<Member> members = {
                {"Version", P(Int32), [](NrbfWriter& w) { w.Int32(1); }},
                {"Comparer", Sys("Cmp"), [](NrbfWriter& w) { w.Null(); }},
                {"HashSize", P(Int32), At(hashSizeAt, [=](NrbfWriter& w) { w.Int32(hashSize); })}};
            if (pairs)
                members.push_back({"KeyValuePairs", Sys("Pair[]"), pairsValue});
            // Taken before the class record starts, since faults of the map as a whole are
            // reported at its record and not at one of its members.
            mapAt = w.bytes().size();
            ClassRecord(w, 3, "Map", members, 0);
        };
    };
    add("pairs missing", Stream(RootMembers(), map(3, false, {})),
        "the timers map (object 3) has HashSize 3 but no member 'KeyValuePairs'", 0);
    cases.back().offset = mapAt;
    // KeyValuePairs is missing here as well, so the expected message also fixes the order of the
    // checks: the sign of HashSize is judged before the absence of pairs.
    add("negative bucket count", Stream(RootMembers(), map(-3, false, {})),
        "the timers map has a negative HashSize (-3)", 0);
    cases.back().offset = hashSizeAt;

    // Builds a writer for one map entry from writers for its key and value, with the same id and
    // layout as in OneTimerMap.
    auto pair = [](Write key, Write value) {
        return [=](NrbfWriter& w) {
            ClassRecord(w, -7, "Pair", {{"key", Str(), key}, {"value", Obj(), value}}, 0);
        };
    };
    // The array header and its element are one unit: the element is written immediately behind the
    // header that announces it.
    auto oneElement = [](Write element) {
        return [=](NrbfWriter& w) {
            w.BinaryArraySingle(6, 1, Sys("Pair"));
            element(w);
        };
    };
    add("timer missing",
        Stream(RootMembers(), [&](NrbfWriter& w) {
            // The helpers return writers, so the trailing (w) is what runs them. The map goes
            // first and refers ahead to array 6, which the next statement defines.
            map(3, true, [](NrbfWriter& w) { w.Reference(6); })(w);
            oneElement(pair([](NrbfWriter& w) { w.String(8, "wheel"); },
                            At(at, [](NrbfWriter& w) { w.Null(); })))(w);
        }),
        "member 'value' of a timers map entry is null, expected a timer object", 0);
    cases.back().offset = at;
    add("same key twice", Stream(RootMembers(), [&](NrbfWriter& w) {
            map(3, true, [](NrbfWriter& w) { w.Reference(6); })(w);
            w.BinaryArraySingle(6, 2, Sys("Pair"));
            at = w.bytes().size();
            // The entries need ids of their own, and so do their key strings: -(-7) + 1 = 8 and
            // -(-10) + 1 = 11. The two keys are thus separate objects with equal text, and the
            // duplicate must be found by comparing text, not ids.
            for (int32_t id : {-7, -10}) {
                ClassRecord(w, id, "Pair",
                            {{"key", Str(), [id](NrbfWriter& w) { w.String(-id + 1, "wheel"); }},
                             {"value", Obj(), [](NrbfWriter& w) { w.Reference(9); }}},
                            0);
                // After the first entry the writer stands at the start of the second, which is
                // where the repeated key is reported.
                if (id == -7)
                    at = w.bytes().size();
            }
            ClassRecord(w, 9, "Timer",
                        {{"startDate", P(DateTime), [](NrbfWriter& w) { w.UInt64(0); }},
                         {"time", P(TimeSpan), [](NrbfWriter& w) { w.Int64(0); }},
                         {"key", Str(), [](NrbfWriter& w) { w.Null(); }}},
                        2);
        }),
        "the timers map holds the key 'wheel' twice", 0);
    cases.back().offset = at;
    // Int64 and TimeSpan both take eight bytes, so the value would read without trouble; the
    // declared type has to match all the same.
    add("mistyped timer member", Stream(RootMembers(), [&](NrbfWriter& w) {
            map(3, true, [](NrbfWriter& w) { w.Reference(6); })(w);
            oneElement(pair([](NrbfWriter& w) { w.String(8, "wheel"); }, [](NrbfWriter& w) { w.Reference(9); }))(w);
            ClassRecord(w, 9, "Timer",
                        {{"startDate", P(DateTime), [](NrbfWriter& w) { w.UInt64(0); }},
                         {"time", P(Int64), At(at, [](NrbfWriter& w) { w.Int64(0); })},
                         {"key", Str(), [](NrbfWriter& w) { w.Reference(8); }}},
                        2);
        }),
        "member 'time' of a timer is Int64, expected TimeSpan", 0);
    cases.back().offset = at;
    return cases;
}

TEST(SaveReader, RefusesGraphsThatAreNoPlayerRecord)
{
    for (const Mistaken& c : MistakenRecords()) {
        SCOPED_TRACE(c.name);
        try {
            // Runs the stream reader and the search for the record together. Both report through
            // NrbfError, so the expected reason is what shows that the intended check refused the
            // stream.
            DeserializeGameData(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const NrbfError& e) {
            EXPECT_NE(e.reason().find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(e.offset(), c.offset) << e.what();
        }
    }
}

TEST(SaveReader, ReadsBackEveryRecordItWrites)
{
    for (const std::string& name : savecases::Names()) {
        SCOPED_TRACE(name);
        const RCGameData data = savecases::Build(name);
        const Bytes bytes = SerializeGameData(data);
        const RCGameData read = DeserializeGameData(bytes);
        EXPECT_EQ(read, data);
        EXPECT_EQ(savecases::Dump(read), savecases::Dump(data));
        // Equal values are not enough: writing the loaded record again must give identical bytes,
        // so loading and saving without a change leaves the file as it was.
        EXPECT_EQ(SerializeGameData(read), bytes);
    }
}

TEST(SaveReader, FindsTheRecordByItsMembersInAnyLayout)
{
    const RCGameData expected = savecases::Build("one");
    // The usual layout under other class names.
    EXPECT_EQ(savecases::Dump(DeserializeGameData(Stream(RootMembers()))), savecases::Dump(expected));

    // Members reordered, records without member types (primitives as typed records), the map
    // written before the root that refers to it, its entry and timer inline, and the key string
    // written inside the timer and referred to by the entry.
    NrbfWriter w;
    // The header names object 1 although the map, object 3, is the first record. Taking the first
    // object in the stream for the root would fail here.
    w.Header(1);
    w.Library(5, "Elsewhere");
    std::vector<std::string_view> mapNames = {"KeyValuePairs", "HashSize", "Version", "Comparer"};
    // Values follow in the order of these names, so the pairs array comes first, written inline,
    // and its contents are complete before HashSize.
    w.ClassWithMembers(3, "M", mapNames, 0);
    w.BinaryArraySingle(6, 1, Obj());
    std::vector<std::string_view> pairNames = {"value", "key"};
    // From here three records are open inside each other: the array's element is this pair, and
    // the pair's first value is timer 9.
    w.ClassWithMembers(-7, "P", pairNames, 0);
    std::vector<std::string_view> timerNames = {"key", "time", "startDate"};
    w.ClassWithMembers(9, "T", timerNames, 5);
    w.String(8, "wheel");
    // A class record without member types does not tell the reader how to read a primitive, so the
    // value brings its own type.
    w.PrimitiveTyped(NrbfPrimitive::TimeSpan, savecases::Day);
    w.PrimitiveTyped(NrbfPrimitive::DateTime, DateTime::FromTicks(savecases::Install + savecases::Day).raw());
    // Closes the pair: its second member is the key, already defined as object 8 inside the timer.
    // The three values after it complete the map: HashSize 3, Version 1 and no comparer.
    w.Reference(8);
    w.PrimitiveTyped(NrbfPrimitive::Int32, 3);
    w.PrimitiveTyped(NrbfPrimitive::Int32, 1);
    w.Null();
    std::vector<Member> root = RootMembers();
    // Each member carries its own name, type and value, so reversing the list keeps them together.
    // The reference to map 3 now points backward.
    std::reverse(root.begin(), root.end());
    ClassRecord(w, 1, "R", root, 5);
    w.MessageEnd();
    EXPECT_EQ(savecases::Dump(DeserializeGameData(w.Take())), savecases::Dump(expected));
}

TEST(SaveReader, IgnoresBytesAfterTheMessageEnd)
{
    Bytes bytes = SerializeGameData(savecases::Build("one"));
    const Bytes longer = SerializeGameData(savecases::Build("several"));
    // Adds the part of the longer record that lies beyond the length of the shorter one, as if
    // "one" had been written over "several" without cutting the file. This relies on "several"
    // being the longer; otherwise the iterator range would be invalid.
    bytes.insert(bytes.end(), longer.begin() + static_cast<ptrdiff_t>(bytes.size()), longer.end());
    EXPECT_EQ(DeserializeGameData(bytes), savecases::Build("one"));
}

TEST(SaveReader, ReplacesIllFormedTextLikeDotNet)
{
    size_t at = 0;
    Bytes bytes = Stream(With(RootMembers(), "selectedTheme", Str(),
                              At(at, [](NrbfWriter& w) { w.String(4, "ab\xC3\xA9z"); })));
    // The text starts at +6, behind type, id and the length byte, so 'b' is at +7, the two bytes
    // of é at +8 and +9, and 'z' at +10. Patching in place keeps the length at five. The lone 0xFF
    // and the lone 0xC3 each become one U+FFFD, and the 'x' after them must survive.
    bytes[at + 7] = 0xFF; // 'b' becomes a byte no UTF-8 text has
    bytes[at + 9] = 'x';  // and é loses its continuation byte
    EXPECT_EQ(DeserializeGameData(bytes).selectedTheme, "a\xEF\xBF\xBD\xEF\xBF\xBDxz");
}

TEST(SaveReader, NestingDeeplyNeitherRecursesNorRunsAway)
{
    // 200000 objects, each holding the next one inline.
    NrbfWriter w;
    w.Header(1);
    const std::string_view next[] = {"next"};
    const NrbfMemberType object[] = {Obj()};
    w.ClassWithMembersAndTypes(1, "N", next, object, 0);
    // Every record reuses the class of object 1 and stands where the previous object's one member
    // expects its value, so nesting grows by one level each round. A reader that called itself per
    // level would need 200000 stack frames.
    for (int32_t id = 2; id <= 200000; ++id)
        w.ClassWithId(id, 1);
    // Fills the member of the innermost object, which completes all the others around it.
    w.Null();
    w.MessageEnd();
    const Bytes bytes = w.Take();
    const NrbfGraph graph = NrbfRead(bytes);
    EXPECT_EQ(graph.objects.size(), 200000u);
    try {
        // The graph itself is accepted above; the record is refused because its root lacks
        // 'sound'. That has to be found without walking down the chain recursively.
        DeserializeGameData(bytes);
        ADD_FAILURE() << "accepted";
    } catch (const NrbfError& e) {
        EXPECT_EQ(e.reason(), "the player record (object 1) has no member 'sound'");
    }
}

} // namespace

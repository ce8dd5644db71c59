/*
 * Decodes a binary object stream into a graph, and writes the same record format piece by piece.
 * Run loops over the stream: with no object open it takes a top-level record, otherwise it reads
 * one value for the innermost open object. Open objects sit on an explicit stack, so deep nesting
 * does not deepen the call stack. References are kept as ids and checked after the last record, so
 * they may point forwards. Bad input throws NrbfError with a byte offset. The writer appends in
 * call order without checking, so its caller must keep records and values in order.
 */
#include "Game/Nrbf.h"

#include <cstring>
#include <limits>

namespace {

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// A byte that is no known record gives null, which lets the callers report "unknown record type"
// apart from a known record standing in the wrong place.
const char* RecordName(uint8_t type)
{
    switch (static_cast<NrbfRecord>(type)) {
    case NrbfRecord::SerializedStreamHeader: return "serialization header";
    case NrbfRecord::ClassWithId: return "class with id";
    case NrbfRecord::SystemClassWithMembers: return "system class with members";
    case NrbfRecord::ClassWithMembers: return "class with members";
    case NrbfRecord::SystemClassWithMembersAndTypes: return "system class with members and types";
    case NrbfRecord::ClassWithMembersAndTypes: return "class with members and types";
    case NrbfRecord::BinaryObjectString: return "string";
    case NrbfRecord::BinaryArray: return "array";
    case NrbfRecord::MemberPrimitiveTyped: return "typed primitive";
    case NrbfRecord::MemberReference: return "member reference";
    case NrbfRecord::ObjectNull: return "null";
    case NrbfRecord::MessageEnd: return "message end";
    case NrbfRecord::BinaryLibrary: return "library";
    case NrbfRecord::ObjectNullMultiple256: return "null run";
    case NrbfRecord::ObjectNullMultiple: return "null run";
    case NrbfRecord::ArraySinglePrimitive: return "primitive array";
    case NrbfRecord::ArraySingleObject: return "object array";
    case NrbfRecord::ArraySingleString: return "string array";
    case NrbfRecord::MethodCall: return "method call";
    case NrbfRecord::MethodReturn: return "method return";
    }
    return nullptr;
}

// The records that start an object: a class, a string or an array.
bool IsObjectRecord(uint8_t type)
{
    // This list must match the cases in ObjectRecord: a type accepted here but not handled there
    // ends in its "not an object record" failure.
    switch (static_cast<NrbfRecord>(type)) {
    case NrbfRecord::ClassWithId:
    case NrbfRecord::SystemClassWithMembers:
    case NrbfRecord::ClassWithMembers:
    case NrbfRecord::SystemClassWithMembersAndTypes:
    case NrbfRecord::ClassWithMembersAndTypes:
    case NrbfRecord::BinaryObjectString:
    case NrbfRecord::BinaryArray:
    case NrbfRecord::ArraySinglePrimitive:
    case NrbfRecord::ArraySingleObject:
    case NrbfRecord::ArraySingleString: return true;
    default: return false;
    }
}

// Replaces ill-formed UTF-8 with U+FFFD, as .NET's decoder does, so every text is valid UTF-8.
std::string SanitisedUtf8(const uint8_t* data, size_t size)
{
    std::string out;
    out.reserve(size);
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = data[i];
        size_t length = 0;
        // These bounds apply to the second byte alone. After E0 it starts at A0 and after F0 at
        // 90, which shuts out overlong forms; after ED it ends at 9F, which shuts out surrogates;
        // after F4 it ends at 8F, which keeps the code at or below U+10FFFF.
        uint32_t low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        }
        // Counts how many bytes form a valid start of a character. For E2 82 41 it stops at 2,
        // because 41 is no continuation byte: the pair becomes one U+FFFD and 41 is then read as
        // "A".
        size_t good = length == 0 ? 0 : 1;
        while (good > 0 && good < length && i + good < size) {
            const uint8_t next = data[i + good];
            const uint32_t lo = good == 1 ? low : 0x80, hi = good == 1 ? high : 0xBF;
            if (next < lo || next > hi)
                break;
            ++good;
        }
        if (length != 0 && good == length) {
            out.append(reinterpret_cast<const char*>(data + i), length);
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            // A byte that cannot lead a character, such as a lone 80, has good == 0 and must still
            // be stepped over, or the loop would not advance.
            i += good == 0 ? 1 : good;
        }
    }
    return out;
}

// Holds the cursor, the graph being built and the stack of objects whose values are still being
// read. It views the caller's bytes without owning them, and serves one stream, since Run moves
// the graph out at the end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes)
        : _bytes(bytes), _valueBudget(2 * bytes.size() + 256)
    {
    }

    NrbfGraph Run();

private:
    // One object with values still to come. It names the object by index, not by address, because
    // further objects are appended to the graph while the frame is open. How far it has got is the
    // size of the object's own value list.
    struct Frame {
        size_t object;           // index into the graph's objects
        uint32_t count;          // values the object needs
        int32_t classIndex;      // class objects: their class; arrays: -1
        NrbfMemberType element;  // arrays: the element type (Object when untyped)
    };

    [[noreturn]] void Fail(std::string reason, size_t at) const { throw NrbfError(std::move(reason), at); }

    // The cursor does not pass the end, so the subtraction cannot wrap; writing it as _pos + count
    // could overflow for a huge count.
    void Need(size_t count, const char* what)
    {
        if (_bytes.size() - _pos < count)
            Fail(std::string("truncated ") + what + ": needs " + std::to_string(count) + " bytes, " +
                     std::to_string(_bytes.size() - _pos) + " left",
                 _pos);
    }
    uint8_t U8(const char* what)
    {
        Need(1, what);
        return _bytes[_pos++];
    }
    // The lowest byte comes first: 2C 01 00 00 gives 0x12C, which is 300. Smaller sizes are
    // zero-extended to 64 bits.
    uint64_t LittleEndian(size_t size, const char* what)
    {
        Need(size, what);
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= uint64_t{_bytes[_pos + i]} << (8 * i);
        _pos += size;
        return value;
    }
    int32_t I32(const char* what) { return static_cast<int32_t>(LittleEndian(4, what)); }
    // A count that must be >= 0; `perItem` is the least number of bytes one item takes.
    uint32_t Count(const char* what, size_t perItem)
    {
        // Remembered before the read, so that an error points at the count itself and not at the
        // bytes after it.
        const size_t at = _pos;
        const int32_t count = I32(what);
        if (count < 0)
            Fail(std::string(what) + " is negative (" + std::to_string(count) + ")", at);
        // The product is taken in 64 bits so that it cannot wrap. With perItem 4 and 20 bytes
        // left, a count of 5 passes and 6 fails. Array lengths pass 0, as a few bytes of null run
        // can fill many elements.
        if (perItem > 0 && uint64_t(count) * perItem > _bytes.size() - _pos)
            Fail(std::string(what) + " " + std::to_string(count) + " runs past the end of the stream", at);
        return static_cast<uint32_t>(count);
    }
    std::string Text(const char* what);
    NrbfValue Primitive(NrbfPrimitive type, const char* what);
    NrbfPrimitive PrimitiveType(const char* what);
    NrbfMemberType MemberType(NrbfBinaryType binaryType);
    NrbfBinaryType BinaryType();

    size_t AddObject(NrbfObject object);
    // Limits how many values a stream may create, because a null run of five bytes can claim
    // millions of them. The budget starts at twice the stream size plus 256, so 100 bytes allow
    // 456 values in the whole graph.
    void Spend(size_t values, size_t at)
    {
        if (values > _valueBudget)
            Fail("too many values for a stream of " + std::to_string(_bytes.size()) + " bytes", at);
        _valueBudget -= values;
    }
    // Adds to the object on top of the stack, so a frame must be open. The new value also moves
    // that object on to its next member or element.
    void Push(NrbfValue value)
    {
        Spend(1, value.offset);
        _graph.objects[_stack.back().object].values.push_back(value);
    }

    void Library(size_t at);
    // Reads an object record (class, string or array) whose type byte is already consumed and
    // returns the object's id. Pushes a frame when the object has values to read.
    int32_t ObjectRecord(uint8_t type, size_t at);
    void ClassRecord(uint8_t type, size_t at);
    void ArrayRecord(uint8_t type, size_t at);
    void NextValue();
    std::string Context() const;

    std::span<const uint8_t> _bytes;
    size_t _pos = 0;
    size_t _valueBudget;
    NrbfGraph _graph;
    std::vector<Frame> _stack;
};

// The length comes first, seven bits per byte with the lowest group first and the top bit set
// while more follow: AC 02 is 0x2C + (2 << 7) = 300. It counts bytes, not characters.
std::string Reader::Text(const char* what)
{
    const size_t at = _pos;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        // Five bytes cover shifts 0 to 28; reaching 35 means the fifth byte still asked for
        // another.
        if (shift == 35)
            Fail(std::string("length of ") + what + " is not a valid 7-bit encoded number", at);
        const uint8_t byte = U8(what);
        length |= uint32_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            break;
    }
    if (length > _bytes.size() - _pos)
        Fail(std::string("length ") + std::to_string(length) + " of " + what + " runs past the end of the stream",
             at);
    std::string text = SanitisedUtf8(_bytes.data() + _pos, length);
    // Advances by the length in the stream, not by text.size(), which differs when ill-formed
    // bytes were replaced by the three bytes of U+FFFD.
    _pos += length;
    return text;
}

// Checks the range of the byte. The callers turn away Null and String themselves, so that each
// message can say where the type stood.
NrbfPrimitive Reader::PrimitiveType(const char* what)
{
    const size_t at = _pos;
    const uint8_t type = U8(what);
    if (type == 0 || type == 4 || type > 18)
        Fail("invalid primitive type " + std::to_string(type) + " in " + what, at);
    return static_cast<NrbfPrimitive>(type);
}

// Leaves the raw bits in the value without interpreting them: an Int16 of -1 is stored as 0xFFFF,
// not sign-extended. The offset is that of the payload, and fits 32 bits because Run refuses
// larger streams.
NrbfValue Reader::Primitive(NrbfPrimitive type, const char* what)
{
    NrbfValue value;
    value.kind = NrbfValue::Kind::Primitive;
    value.primitive = type;
    value.offset = static_cast<uint32_t>(_pos);
    switch (type) {
    case NrbfPrimitive::Boolean:
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::SByte: value.bits = LittleEndian(1, what); break;
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16: value.bits = LittleEndian(2, what); break;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single: value.bits = LittleEndian(4, what); break;
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::UInt64:
    case NrbfPrimitive::Double:
    case NrbfPrimitive::TimeSpan:
    case NrbfPrimitive::DateTime: value.bits = LittleEndian(8, what); break;
    case NrbfPrimitive::Char: {
        // One UTF-8 encoded character.
        const uint8_t lead = U8(what);
        // Just the continuation bytes 80 to BF fail here. Other impossible leads still take the
        // length their range implies: C0 takes two bytes and FF four, and both then decode to
        // U+FFFD.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0)
            Fail(std::string("invalid UTF-8 character in ") + what, value.offset);
        // The lead byte is already consumed, so the check and the later advance count one byte
        // less than the length.
        Need(length - 1, what);
        const std::string decoded = SanitisedUtf8(_bytes.data() + value.offset, length);
        _pos += length - 1;
        // Decode the first character (U+FFFD when the bytes were ill-formed).
        const auto first = static_cast<uint8_t>(decoded[0]);
        // The decoded text is valid UTF-8, so its first byte is a proper lead and the last case
        // can only mean two bytes. C3 A9 gives 3 from the lead, then (3 << 6) | 0x29 = 0xE9.
        const size_t n = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        uint32_t code = n == 1 ? first : first & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
        for (size_t i = 1; i < n; ++i)
            code = (code << 6) | (static_cast<uint8_t>(decoded[i]) & 0x3F);
        value.bits = code;
        break;
    }
    case NrbfPrimitive::Decimal:
        // A decimal is stored as text of varying length, so the value keeps an index into the
        // graph's texts. The index is taken before the push, when the size equals the position of
        // the new entry.
        value.bits = _graph.texts.size();
        _graph.texts.push_back(Text(what));
        break;
    default: Fail(std::string("invalid primitive type ") + NrbfPrimitiveName(type) + " for " + what, value.offset);
    }
    return value;
}

NrbfBinaryType Reader::BinaryType()
{
    const size_t at = _pos;
    const uint8_t type = U8("member type");
    if (type > 7)
        Fail("invalid member type " + std::to_string(type), at);
    return static_cast<NrbfBinaryType>(type);
}

// Reads what follows a member type byte: a primitive type for primitives and primitive arrays, a
// name for system classes, a name and a library id for other classes. The remaining kinds carry
// nothing, and no bytes are consumed for them.
NrbfMemberType Reader::MemberType(NrbfBinaryType binaryType)
{
    NrbfMemberType type;
    type.binaryType = binaryType;
    switch (binaryType) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: {
        const size_t at = _pos;
        type.primitive = PrimitiveType("member type information");
        if (type.primitive == NrbfPrimitive::Null || type.primitive == NrbfPrimitive::String)
            Fail(std::string("primitive type ") + NrbfPrimitiveName(type.primitive) +
                     " is not allowed in member type information",
                 at);
        break;
    }
    case NrbfBinaryType::SystemClass: type.className = Text("class name"); break;
    case NrbfBinaryType::Class:
        type.className = Text("class name");
        type.libraryId = I32("library id");
        break;
    default: break;
    }
    return type;
}

// Registers the id and appends the object, returning its index. The id must go in first, while the
// size of the list is still the index the object is about to get. Ids are shared by classes,
// strings and arrays, so a clash between two kinds also fails.
size_t Reader::AddObject(NrbfObject object)
{
    if (!_graph.byId.emplace(object.id, _graph.objects.size()).second)
        Fail("object id " + std::to_string(object.id) + " is used twice", object.offset);
    _graph.objects.push_back(std::move(object));
    return _graph.objects.size() - 1;
}

// The type byte is already consumed and `at` is its position. A class record checks its library id
// against this table, so a declaration has to come before the classes that use it.
void Reader::Library(size_t at)
{
    const int32_t id = I32("library id");
    std::string name = Text("library name");
    if (!_graph.libraries.emplace(id, std::move(name)).second)
        Fail("library id " + std::to_string(id) + " is declared twice", at);
}

// Reads the class description, or borrows one from an earlier object, and then opens a frame for
// the members. The member values themselves are read later, one by one, by NextValue.
void Reader::ClassRecord(uint8_t type, size_t at)
{
    const auto record = static_cast<NrbfRecord>(type);
    NrbfObject object;
    object.kind = NrbfObject::Kind::Class;
    object.offset = at;
    object.id = I32("object id");

    if (record == NrbfRecord::ClassWithId) {
        const size_t metadataAt = _pos;
        const int32_t metadataId = I32("metadata id");
        // The id names an object of the wanted class, not the class itself. The object must
        // already be in the graph, unlike the target of an ordinary reference.
        const NrbfObject* metadata = _graph.Find(metadataId);
        if (!metadata || metadata->kind != NrbfObject::Kind::Class)
            Fail("class record refers to the class of object " + std::to_string(metadataId) +
                     ", which is not a class read before it",
                 metadataAt);
        // Both objects now share one class entry, so names and types are stored once however many
        // objects use them.
        object.classIndex = metadata->classIndex;
    } else {
        NrbfClassInfo info;
        info.name = Text("class name");
        // Each name takes at least its length byte, so a count above the bytes left is refused
        // before any name is read.
        const uint32_t count = Count("member count", 1);
        for (uint32_t i = 0; i < count; ++i)
            info.memberNames.push_back(Text("member name"));
        const bool typed = record == NrbfRecord::SystemClassWithMembersAndTypes ||
                           record == NrbfRecord::ClassWithMembersAndTypes;
        if (typed) {
            // The type bytes of the whole class come first and their extra information afterwards,
            // so this takes two passes. For a primitive, a string and a class the stream holds
            // three type bytes, then a primitive type, then a class name and library id.
            std::vector<NrbfBinaryType> binaryTypes;
            Need(count, "member types");
            for (uint32_t i = 0; i < count; ++i)
                binaryTypes.push_back(BinaryType());
            for (NrbfBinaryType binaryType : binaryTypes)
                info.memberTypes.push_back(MemberType(binaryType));
        }
        // The library id is the last field, after the member types if there are any. System
        // classes have none in their record.
        if (record == NrbfRecord::ClassWithMembers || record == NrbfRecord::ClassWithMembersAndTypes) {
            const size_t libraryAt = _pos;
            info.libraryId = I32("library id");
            if (!_graph.libraries.contains(info.libraryId))
                Fail("class " + Quoted(info.name) + " refers to library " + std::to_string(info.libraryId) +
                         ", which is not declared before it",
                     libraryAt);
        }
        object.classIndex = static_cast<int32_t>(_graph.classes.size());
        _graph.classes.push_back(std::move(info));
    }
    // Taken from the class entry, as a class with id record carries no count of its own and has
    // not yet been measured against the bytes left.
    const auto count = static_cast<uint32_t>(_graph.classes[object.classIndex].memberNames.size());
    // Every member value takes at least one byte.
    if (count > _bytes.size() - _pos)
        Fail("truncated class " + Quoted(_graph.classes[object.classIndex].name) + ": " + std::to_string(count) +
                 " members but " + std::to_string(_bytes.size() - _pos) + " bytes left",
             at);
    // The object is moved away here, so the class index for the frame is read back from the graph.
    // A class without members is complete at once and opens no frame.
    const size_t index = AddObject(std::move(object));
    if (count > 0)
        _stack.push_back(Frame{index, count, _graph.objects[index].classIndex, {}});
}

// Reads the array's shape and element type, then takes one of two ways: primitive elements are
// read here in one go, other elements get a frame and are read by NextValue. The dimensions are
// not kept; a 3 by 4 array becomes a flat list of 12 values.
void Reader::ArrayRecord(uint8_t type, size_t at)
{
    const auto record = static_cast<NrbfRecord>(type);
    NrbfObject object;
    object.kind = NrbfObject::Kind::Array;
    object.offset = at;
    object.id = I32("array id");
    uint64_t length = 0;
    NrbfMemberType element;
    if (record == NrbfRecord::BinaryArray) {
        const size_t kindAt = _pos;
        const uint8_t arrayType = U8("array kind");
        if (arrayType > 5)
            Fail("invalid array kind " + std::to_string(arrayType), kindAt);
        // Each dimension brings a four-byte length, which bounds the rank by the bytes left.
        const uint32_t rank = Count("array rank", 4);
        if (rank == 0)
            Fail("array rank is 0", kindAt + 1);
        length = 1;
        for (uint32_t i = 0; i < rank; ++i) {
            const size_t lengthAt = _pos;
            // The product is checked after each factor, so it is within the budget before the next
            // multiplication and cannot overflow 64 bits. A dimension of 0 makes the array empty,
            // and the remaining lengths are still read.
            length *= Count("array length", 0);
            if (length > _valueBudget)
                Fail("array lengths multiply to more than a stream of " + std::to_string(_bytes.size()) +
                         " bytes can hold",
                     lengthAt);
        }
        // These array kinds store a lower bound for each dimension. The bounds are skipped, but
        // they must be stepped over to reach the element type.
        if (arrayType >= 3) {
            Need(size_t{4} * rank, "array lower bounds");
            _pos += size_t{4} * rank;
        }
        element = MemberType(BinaryType());
    } else {
        length = Count("array length", 0);
        if (record == NrbfRecord::ArraySinglePrimitive) {
            element.binaryType = NrbfBinaryType::Primitive;
            const size_t typeAt = _pos;
            element.primitive = PrimitiveType("array element type");
            if (element.primitive == NrbfPrimitive::Null || element.primitive == NrbfPrimitive::String)
                Fail(std::string("primitive array of ") + NrbfPrimitiveName(element.primitive), typeAt);
        } else {
            // These two records name no element type in the stream, since the record type already
            // tells it.
            element.binaryType =
                record == NrbfRecord::ArraySingleString ? NrbfBinaryType::String : NrbfBinaryType::Object;
        }
    }
    // Every element takes at least one byte, except runs of nulls.
    if (length > _valueBudget)
        Fail("array length " + std::to_string(length) + " is more than a stream of " + std::to_string(_bytes.size()) +
                 " bytes can hold",
             at);
    // Added before its elements are read, so that the array has its place and id in the graph
    // while objects nested inside it are appended after it.
    const size_t index = AddObject(std::move(object));
    if (element.binaryType == NrbfBinaryType::Primitive) {
        // These elements bypass Push, so the whole length is charged to the budget here. They have
        // no record bytes between them: ten Int32 elements are 40 consecutive bytes.
        Spend(length, at);
        for (uint64_t i = 0; i < length; ++i)
            _graph.objects[index].values.push_back(Primitive(element.primitive, "array element"));
    } else if (length > 0) {
        // The class index of -1 marks the frame as an array for NextValue and Context. An empty
        // array needs no frame.
        _stack.push_back(Frame{index, static_cast<uint32_t>(length), -1, std::move(element)});
    }
}

int32_t Reader::ObjectRecord(uint8_t type, size_t at)
{
    switch (static_cast<NrbfRecord>(type)) {
    case NrbfRecord::ClassWithId:
    case NrbfRecord::SystemClassWithMembers:
    case NrbfRecord::ClassWithMembers:
    case NrbfRecord::SystemClassWithMembersAndTypes:
    case NrbfRecord::ClassWithMembersAndTypes: ClassRecord(type, at); break;
    case NrbfRecord::BinaryObjectString: {
        NrbfObject object;
        object.kind = NrbfObject::Kind::String;
        object.offset = at;
        object.id = I32("string id");
        object.text = Text("string");
        AddObject(std::move(object));
        break;
    }
    case NrbfRecord::BinaryArray:
    case NrbfRecord::ArraySinglePrimitive:
    case NrbfRecord::ArraySingleObject:
    case NrbfRecord::ArraySingleString: ArrayRecord(type, at); break;
    default: Fail("not an object record", at);
    }
    // Whichever branch ran appended exactly one object, and nested values are read only later, so
    // the last object is the one this record started.
    return _graph.objects.back().id;
}

// Names the value about to be read, for error messages. It needs an open frame with a value still
// missing, because the number of values read so far serves as the index into the member names.
std::string Reader::Context() const
{
    const Frame& frame = _stack.back();
    const NrbfObject& object = _graph.objects[frame.object];
    const size_t next = object.values.size();
    if (frame.classIndex < 0)
        return "element " + std::to_string(next) + " of array " + std::to_string(object.id);
    const NrbfClassInfo& info = _graph.classes[frame.classIndex];
    return "member " + Quoted(info.memberNames[next]) + " of " + Quoted(info.name);
}

// Takes one step for the innermost open object: closes it if it is full, reads one value or null
// run, or handles a library declaration without filling a slot. A nested object pushes its own
// frame, so the next calls fill that object before returning to this one.
void Reader::NextValue()
{
    Frame& frame = _stack.back();
    const NrbfObject& object = _graph.objects[frame.object];
    const size_t next = object.values.size();
    // Checked at the start of a step, not after a push, so a full object stays on the stack until
    // the next call. That call reads no bytes.
    if (next >= frame.count) {
        _stack.pop_back();
        return;
    }
    const NrbfMemberType* type = &frame.element;
    if (frame.classIndex >= 0) {
        const NrbfClassInfo& info = _graph.classes[frame.classIndex];
        // A class recorded without member types leaves this null, and each of its values then
        // begins with a record type byte.
        type = info.memberTypes.empty() ? nullptr : &info.memberTypes[next];
    }
    // A member or element declared primitive is stored bare, without a record type byte, so this
    // must be settled before a record byte is read.
    if (type && type->binaryType == NrbfBinaryType::Primitive) {
        NrbfValue value;
        try {
            value = Primitive(type->primitive, "value");
        } catch (const NrbfError& error) {
            // Uses the bare reason, since the constructor adds the "at byte" prefix again; the
            // offset of the first error is kept.
            Fail(error.reason() + " (" + Context() + ")", error.offset());
        }
        Push(value);
        return;
    }

    const size_t at = _pos;
    if (_pos == _bytes.size())
        Fail("truncated: the stream ends before " + Context(), at);
    const uint8_t record = U8("record type");
    NrbfValue value;
    value.offset = static_cast<uint32_t>(at);
    switch (static_cast<NrbfRecord>(record)) {
    case NrbfRecord::BinaryLibrary:
        // A library is declared right before the first record that needs it.
        Library(at);
        // No value was pushed, so the slot stays open and the next call reads the record that
        // fills it.
        return;
    case NrbfRecord::ObjectNull: Push(value); return;
    case NrbfRecord::ObjectNullMultiple256:
    case NrbfRecord::ObjectNullMultiple: {
        if (frame.classIndex >= 0)
            Fail("null run in " + Context() + "; runs belong in arrays", at);
        // The short form holds its count in one byte, the long form in four.
        const uint32_t count = record == static_cast<uint8_t>(NrbfRecord::ObjectNullMultiple256)
                                   ? U8("null count")
                                   : static_cast<uint32_t>(I32("null count"));
        // With 4 of 10 elements read, a run of 6 fits and 7 fails. A negative count has become a
        // huge unsigned number and fails the same test; the message casts it back to show the
        // number as stored. A count of 0 is refused as well.
        if (count == 0 || count > frame.count - next)
            Fail("null run of " + std::to_string(static_cast<int32_t>(count)) + " does not fit the " +
                     std::to_string(frame.count - next) + " remaining elements of array " +
                     std::to_string(object.id),
                 at);
        Spend(count, at);
        // Adds the nulls in one go without Push, which is why the budget was charged just above.
        // They all carry the offset of the run record.
        _graph.objects[frame.object].values.resize(next + count, value);
        return;
    }
    case NrbfRecord::MemberPrimitiveTyped: {
        NrbfValue primitiveValue;
        try {
            const NrbfPrimitive primitive = PrimitiveType("typed primitive");
            if (primitive == NrbfPrimitive::Null || primitive == NrbfPrimitive::String)
                Fail(std::string("typed primitive of type ") + NrbfPrimitiveName(primitive), at + 1);
            primitiveValue = Primitive(primitive, "typed primitive");
        } catch (const NrbfError& error) {
            Fail(error.reason() + " (" + Context() + ")", error.offset());
        }
        // Moves the offset from the payload back to the record: for a record at 40 the type is at
        // 41 and the payload at 42, and 40 is kept. Other values read from a record also keep the
        // record's offset.
        primitiveValue.offset = static_cast<uint32_t>(at);
        Push(primitiveValue);
        return;
    }
    case NrbfRecord::MemberReference:
        value.kind = NrbfValue::Kind::Reference;
        // Kept as an id without a lookup, as the object may come later in the stream. Run checks
        // that it exists once everything is read.
        value.bits = static_cast<uint32_t>(I32("reference id"));
        Push(value);
        return;
    default: break;
    }
    if (IsObjectRecord(record)) {
        // An object written inline: the parent holds a reference to it. The slot is taken
        // first, because the inline object may push a frame of its own.
        const size_t parent = frame.object;
        value.kind = NrbfValue::Kind::Reference;
        Push(value);
        // This may push a frame and appends to the graph, so `frame` and `object` must not be used
        // afterwards. The parent's index and the slot number were copied beforehand for that
        // reason.
        const int32_t id = ObjectRecord(record, at);
        // The id is known only after the record has been read, so it is filled into the slot
        // reserved above.
        _graph.objects[parent].values[next].bits = static_cast<uint32_t>(id);
        return;
    }
    // Reached by records that cannot stand for a value, such as a message end inside an object
    // that still lacks members.
    const char* name = RecordName(record);
    if (name)
        Fail(std::string("unexpected ") + name + " record (type " + std::to_string(record) + ") in " + Context(), at);
    Fail("unknown record type " + std::to_string(record) + " in " + Context(), at);
}

// Checks the header, reads records up to the message end and then verifies the links. The graph is
// handed out only if the whole stream passed; any failure leaves by exception.
NrbfGraph Reader::Run()
{
    // Byte offsets are stored in 32 bits, so this limit has to hold before the first value is
    // read.
    if (_bytes.size() > size_t{std::numeric_limits<int32_t>::max()})
        Fail("stream larger than 2 GiB", 0);
    if (_bytes.empty() || _bytes[0] != static_cast<uint8_t>(NrbfRecord::SerializedStreamHeader))
        Fail(_bytes.empty() ? "empty stream: no serialization header"
                            : "not a serialization stream: the first record is not a serialization header",
             0);
    // The header's type byte was checked directly above without moving the cursor, so reading
    // resumes right after it.
    _pos = 1;
    _graph.rootId = I32("root id");
    // Not kept, but it must be consumed to reach the version.
    I32("header id");
    const size_t versionAt = _pos;
    const int32_t major = I32("major version");
    const int32_t minor = I32("minor version");
    if (major != 1 || minor != 0)
        Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), versionAt);

    for (;;) {
        // While an object is open, the next bytes belong to it and must not be taken as a
        // top-level record. A message end is therefore accepted only when the stack is empty.
        if (!_stack.empty()) {
            NextValue();
            continue;
        }
        const size_t at = _pos;
        if (_pos == _bytes.size())
            Fail("truncated: the stream ends without a message end record", at);
        const uint8_t record = U8("record type");
        if (record == static_cast<uint8_t>(NrbfRecord::MessageEnd)) {
            // Reading stops just after the message end; bytes beyond it are not looked at, and
            // this offset tells the caller where they begin.
            _graph.endOffset = _pos;
            break;
        }
        if (record == static_cast<uint8_t>(NrbfRecord::BinaryLibrary)) {
            Library(at);
            continue;
        }
        if (IsObjectRecord(record)) {
            ObjectRecord(record, at);
            continue;
        }
        const char* name = RecordName(record);
        if (name)
            Fail(std::string("unexpected ") + name + " record (type " + std::to_string(record) + ")", at);
        Fail("unknown record type " + std::to_string(record), at);
    }

    // The root id can be checked only now, since the header names it before any object has been
    // read. The error offset of 1 is where that id is stored.
    if (!_graph.Find(_graph.rootId))
        Fail("the header names root object " + std::to_string(_graph.rootId) + ", which the stream does not contain",
             1);
    // A second pass over the values, because a reference may name an object that came after it.
    // Once it succeeds, looking up a reference in the returned graph finds an object.
    for (const NrbfObject& object : _graph.objects) {
        for (const NrbfValue& value : object.values) {
            if (value.kind == NrbfValue::Kind::Reference && !_graph.Find(value.id()))
                Fail("reference to missing object " + std::to_string(value.id()), value.offset);
        }
    }
    // The graph is a member, so without the move the return would copy it.
    return std::move(_graph);
}

} // namespace

// Returns string literals, which the caller need not free. A number outside the enumeration gives
// "?".
const char* NrbfPrimitiveName(NrbfPrimitive type)
{
    switch (type) {
    case NrbfPrimitive::None: return "None";
    case NrbfPrimitive::Boolean: return "Boolean";
    case NrbfPrimitive::Byte: return "Byte";
    case NrbfPrimitive::Char: return "Char";
    case NrbfPrimitive::Decimal: return "Decimal";
    case NrbfPrimitive::Double: return "Double";
    case NrbfPrimitive::Int16: return "Int16";
    case NrbfPrimitive::Int32: return "Int32";
    case NrbfPrimitive::Int64: return "Int64";
    case NrbfPrimitive::SByte: return "SByte";
    case NrbfPrimitive::Single: return "Single";
    case NrbfPrimitive::TimeSpan: return "TimeSpan";
    case NrbfPrimitive::DateTime: return "DateTime";
    case NrbfPrimitive::UInt16: return "UInt16";
    case NrbfPrimitive::UInt32: return "UInt32";
    case NrbfPrimitive::UInt64: return "UInt64";
    case NrbfPrimitive::Null: return "Null";
    case NrbfPrimitive::String: return "String";
    }
    return "?";
}

// The base class is initialised first, so the message is built from the reason before the reason
// is moved into its own field.
NrbfError::NrbfError(std::string reason, size_t offset)
    : std::runtime_error("at byte " + std::to_string(offset) + ": " + reason), _reason(std::move(reason)),
      _offset(offset)
{
}

// Searches the class's member names in order and returns the value at the same position, or null
// when the object is not a class or has no such member. The graph must be the one that holds this
// object, because the names are found through its class index.
const NrbfValue* NrbfObject::Member(const NrbfGraph& graph, std::string_view name) const
{
    if (kind != Kind::Class)
        return nullptr;
    const NrbfClassInfo& info = graph.ClassOf(*this);
    for (size_t i = 0; i < info.memberNames.size() && i < values.size(); ++i) {
        if (info.memberNames[i] == name)
            return &values[i];
    }
    return nullptr;
}

// Unknown ids give null. The pointer leads into the graph's own object list, so it must not
// outlive the graph.
const NrbfObject* NrbfGraph::Find(int32_t id) const
{
    auto found = byId.find(id);
    return found == byId.end() ? nullptr : &objects[found->second];
}

// Uses a fresh reader for each stream and lets its NrbfError pass through to the caller.
NrbfGraph NrbfRead(std::span<const uint8_t> bytes)
{
    return Reader(bytes).Run();
}

// Writer

void NrbfWriter::Int32(int32_t value) { UInt32(static_cast<uint32_t>(value)); }

// Puts the lowest byte first, as the reader expects: 300 becomes 2C 01 00 00.
void NrbfWriter::UInt32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        Byte(static_cast<uint8_t>(value >> (8 * i)));
}

void NrbfWriter::Int64(int64_t value) { UInt64(static_cast<uint64_t>(value)); }

void NrbfWriter::UInt64(uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        Byte(static_cast<uint8_t>(value >> (8 * i)));
}

void NrbfWriter::Boolean(bool value) { Byte(value ? 1 : 0); }

// Copies the bit pattern without converting the number, so negative zero and NaN bits are written
// as they are.
void NrbfWriter::Single(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    UInt32(bits);
}

// Writes the byte length in groups of seven bits, lowest first, then the text unchanged: 300
// becomes AC 02, and a length below 128 takes one byte. The text should be valid UTF-8, since
// reading replaces ill-formed bytes.
void NrbfWriter::LengthPrefixed(std::string_view text)
{
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        // The cast drops the bits above the lowest eight: 300 | 0x80 is 0x1AC, written as AC. The
        // shift then leaves 2 for the final byte.
        Byte(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<uint8_t>(length));
    _bytes.insert(_bytes.end(), text.begin(), text.end());
}

// Must be the first record, 17 bytes in all. The last two numbers are version 1.0, the one version
// the reader accepts, and the root id must belong to an object written later.
void NrbfWriter::Header(int32_t rootId, int32_t headerId)
{
    Byte(static_cast<uint8_t>(NrbfRecord::SerializedStreamHeader));
    Int32(rootId);
    Int32(headerId);
    Int32(1);
    Int32(0);
}

// Has to be written before the first class that names the library, and once per id; the reader
// refuses both a late and a repeated declaration.
void NrbfWriter::Library(int32_t libraryId, std::string_view name)
{
    Byte(static_cast<uint8_t>(NrbfRecord::BinaryLibrary));
    Int32(libraryId);
    LengthPrefixed(name);
}

// Writes the type bytes of all members first and the extra information in a second pass, in the
// order in which the reader takes them.
void NrbfWriter::MemberTypes(std::span<const NrbfMemberType> memberTypes)
{
    for (const NrbfMemberType& type : memberTypes)
        Byte(static_cast<uint8_t>(type.binaryType));
    for (const NrbfMemberType& type : memberTypes) {
        switch (type.binaryType) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(type.primitive)); break;
        case NrbfBinaryType::SystemClass: LengthPrefixed(type.className); break;
        case NrbfBinaryType::Class:
            LengthPrefixed(type.className);
            Int32(type.libraryId);
            break;
        default: break;
        }
    }
}

// Starts an object and describes its class; the caller then writes one value per member, in the
// same order. A library id of 0 selects the system class record, which has no library field. Only
// the number of names is written, so there must be exactly one type per name.
void NrbfWriter::ClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                          std::span<const std::string_view> memberNames,
                                          std::span<const NrbfMemberType> memberTypes, int32_t libraryId)
{
    Byte(static_cast<uint8_t>(libraryId != 0 ? NrbfRecord::ClassWithMembersAndTypes
                                             : NrbfRecord::SystemClassWithMembersAndTypes));
    Int32(objectId);
    LengthPrefixed(className);
    Int32(static_cast<int32_t>(memberNames.size()));
    for (std::string_view name : memberNames)
        LengthPrefixed(name);
    MemberTypes(memberTypes);
    if (libraryId != 0)
        Int32(libraryId);
}

// Describes the class without member types, so the reader expects a record byte before each value.
// Primitive members must therefore go through PrimitiveTyped and not through the bare number
// methods.
void NrbfWriter::ClassWithMembers(int32_t objectId, std::string_view className,
                                  std::span<const std::string_view> memberNames, int32_t libraryId)
{
    Byte(static_cast<uint8_t>(libraryId != 0 ? NrbfRecord::ClassWithMembers : NrbfRecord::SystemClassWithMembers));
    Int32(objectId);
    LengthPrefixed(className);
    Int32(static_cast<int32_t>(memberNames.size()));
    for (std::string_view name : memberNames)
        LengthPrefixed(name);
    if (libraryId != 0)
        Int32(libraryId);
}

// Writes a primitive together with its type, for places where no type was declared. Just the low
// bytes of `bits` that the type needs are written: an Int16 takes two, so 0xFFFF goes out as FF
// FF. Eight-byte types such as Int64 and Double use the default size.
void NrbfWriter::PrimitiveTyped(NrbfPrimitive type, uint64_t bits)
{
    Byte(static_cast<uint8_t>(NrbfRecord::MemberPrimitiveTyped));
    Byte(static_cast<uint8_t>(type));
    size_t size = 8;
    switch (type) {
    case NrbfPrimitive::Boolean:
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::SByte: size = 1; break;
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16: size = 2; break;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single: size = 4; break;
    default: break;
    }
    for (size_t i = 0; i < size; ++i)
        Byte(static_cast<uint8_t>(bits >> (8 * i)));
}

// Starts another object of a class already described; `metadataId` is the id of an earlier object
// of that class. The member values follow in that class's order and with its types.
void NrbfWriter::ClassWithId(int32_t objectId, int32_t metadataId)
{
    Byte(static_cast<uint8_t>(NrbfRecord::ClassWithId));
    Int32(objectId);
    Int32(metadataId);
}

// The id comes from the same pool as those of classes and arrays and must be unused. Repeating the
// text later takes just a Reference to this id.
void NrbfWriter::String(int32_t objectId, std::string_view text)
{
    Byte(static_cast<uint8_t>(NrbfRecord::BinaryObjectString));
    Int32(objectId);
    LengthPrefixed(text);
}

// Fills one slot with a link to another object, which may be written before or after this point
// but must be in the stream by its end.
void NrbfWriter::Reference(int32_t id)
{
    Byte(static_cast<uint8_t>(NrbfRecord::MemberReference));
    Int32(id);
}

void NrbfWriter::Null() { Byte(static_cast<uint8_t>(NrbfRecord::ObjectNull)); }

// Starts an array with one dimension, after which the caller writes exactly `length` elements.
// Elements declared primitive are written bare; others are records, such as a string, a reference
// or a null.
void NrbfWriter::BinaryArraySingle(int32_t objectId, int32_t length, const NrbfMemberType& elementType)
{
    Byte(static_cast<uint8_t>(NrbfRecord::BinaryArray));
    Int32(objectId);
    Byte(0); // single dimension
    Int32(1);
    Int32(length);
    // A single element type has the same layout as a member list of length one: type byte, then
    // extra information.
    MemberTypes(std::span(&elementType, 1));
}

// Ends the stream. It may come only when all objects have their full number of values, as the
// reader would otherwise take it for the next value and fail.
void NrbfWriter::MessageEnd() { Byte(static_cast<uint8_t>(NrbfRecord::MessageEnd)); }

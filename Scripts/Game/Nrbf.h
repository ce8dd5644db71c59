#pragma once
// A small reader and writer of the MS-NRBF binary record format (the stream .NET's
// BinaryFormatter writes). The reader turns a byte stream into a graph of objects keyed by id
// without interpreting any type name; what the objects mean is up to the caller. It never
// recurses, and everything it allocates is bounded by the size of its input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct NrbfGraph;

enum class NrbfRecord : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitive : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

const char* NrbfPrimitiveName(NrbfPrimitive type);

// A malformed stream; `offset` is the byte where the fault was found.
class NrbfError : public std::runtime_error {
public:
    NrbfError(std::string reason, size_t offset);
    size_t offset() const { return _offset; }
    const std::string& reason() const { return _reason; }

private:
    std::string _reason;
    size_t _offset;
};

// One member value or array element.
struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::None;
    // Primitive: the value's little-endian bits (Char: the code point; Decimal: index of its text
    // in NrbfGraph::texts). Reference: the object id.
    uint64_t bits = 0;
    // Where the value (or the record holding it) starts; streams are limited to 2 GiB.
    uint32_t offset = 0;

    int32_t id() const { return static_cast<int32_t>(bits); }
};

struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None; // Primitive and PrimitiveArray
    std::string className;                         // SystemClass and Class
    int32_t libraryId = 0;                         // Class
};

// The shape of a class as its first record declares it; later objects of the class share it.
struct NrbfClassInfo {
    std::string name;
    int32_t libraryId = 0; // 0 for system classes
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes; // empty when the record carries no type information
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, String, Array };

    Kind kind = Kind::Class;
    int32_t id = 0;
    size_t offset = 0;
    int32_t classIndex = -1;        // Class: index into NrbfGraph::classes
    std::string text;               // String
    std::vector<NrbfValue> values;  // Class: member values in declared order; Array: elements

    // The member's value, or null when the class has no member of that name.
    const NrbfValue* Member(const NrbfGraph& graph, std::string_view name) const;
};

struct NrbfGraph {
    int32_t rootId = 0;
    std::vector<NrbfClassInfo> classes;
    std::vector<NrbfObject> objects;
    std::unordered_map<int32_t, size_t> byId;
    std::unordered_map<int32_t, std::string> libraries;
    std::vector<std::string> texts; // Decimal values
    size_t endOffset = 0;           // just past the message-end record

    const NrbfObject* Find(int32_t id) const;
    const NrbfClassInfo& ClassOf(const NrbfObject& object) const { return classes[object.classIndex]; }
};

// Reads records up to the message-end record; bytes after it are not looked at. Checks the
// structure only: every record well formed, ids unique, the root and every referenced object
// present. Throws NrbfError.
NrbfGraph NrbfRead(std::span<const uint8_t> bytes);

// Appends records to a byte buffer. Callers lay out the graph; this writes the records.
class NrbfWriter {
public:
    void Header(int32_t rootId, int32_t headerId = -1);
    void Library(int32_t libraryId, std::string_view name);
    // Record type 5 (libraryId != 0) or 4 (system class, libraryId == 0) with member types.
    void ClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                  std::span<const std::string_view> memberNames,
                                  std::span<const NrbfMemberType> memberTypes, int32_t libraryId);
    // Record type 3 (libraryId != 0) or 2 without member types: every value is then a record,
    // primitives as PrimitiveTyped.
    void ClassWithMembers(int32_t objectId, std::string_view className, std::span<const std::string_view> memberNames,
                          int32_t libraryId);
    void ClassWithId(int32_t objectId, int32_t metadataId);
    void String(int32_t objectId, std::string_view text);
    void Reference(int32_t id);
    void Null();
    // A single-dimension array (record type 7) with elements of `elementType`.
    void BinaryArraySingle(int32_t objectId, int32_t length, const NrbfMemberType& elementType);
    void MessageEnd();
    // A primitive of a fixed-size type written as a record of its own (type 8).
    void PrimitiveTyped(NrbfPrimitive type, uint64_t bits);

    void Boolean(bool value);
    void Int32(int32_t value);
    void UInt32(uint32_t value);
    void Int64(int64_t value);
    void UInt64(uint64_t value);
    void Single(float value);
    void LengthPrefixed(std::string_view text);

    const std::vector<uint8_t>& bytes() const { return _bytes; }
    std::vector<uint8_t> Take() { return std::move(_bytes); }
    void Reserve(size_t size) { _bytes.reserve(size); }

private:
    void Byte(uint8_t value) { _bytes.push_back(value); }
    void MemberTypes(std::span<const NrbfMemberType> memberTypes);

    std::vector<uint8_t> _bytes;
};

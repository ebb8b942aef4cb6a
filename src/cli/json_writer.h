#pragma once
// JSON written as it is produced, without a document tree: the output of a national-size
// list is several megabytes, and building a tree first cost more than the query itself.
// The layout is the usual pretty form (one value a line, `indent` blanks a level).
// Strings are UTF-8; control characters (C0, DEL, C1) are escaped as \uXXXX so that the
// output is safe to show on a terminal, and bytes that are not UTF-8 become U+FFFD.

#include <array>
#include <cstddef>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mocheng::cli {

// A key whose text (`"name": `) is made when the program is built: the rows of a list
// write the same few dozen keys thousands of times. Only the program's own plain names
// (printable ASCII without a quote or a backslash) can be keys of this kind; any other
// name fails to compile. Written as "name"_key.
class JsonKey {
public:
    static constexpr std::size_t kCapacity = 48; // the text, copied whole

    explicit consteval JsonKey(std::string_view name) {
        if (name.size() + 4 > kCapacity) throw std::logic_error("JsonKey: name too long");
        std::size_t n = 0;
        text_[n++] = '"';
        for (char c : name) {
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') throw std::logic_error("JsonKey: name needs escaping");
            text_[n++] = c;
        }
        text_[n++] = '"';
        text_[n++] = ':';
        text_[n++] = ' ';
        size_ = n;
    }

    std::string_view text() const { return {text_.data(), size_}; }

private:
    friend class JsonWriter;
    std::array<char, kCapacity> text_{};
    std::size_t size_ = 0;
};

inline namespace json_literals {
consteval JsonKey operator""_key(const char* name, std::size_t size) { return JsonKey(std::string_view(name, size)); }
} // namespace json_literals

class JsonWriter {
public:
    static constexpr std::size_t kSeparatorSlack = 34;

    JsonWriter(std::ostream& out, int indent);
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The key of the next value inside an object.
    JsonWriter& key(std::string_view name);
    JsonWriter& key(const JsonKey& name);

    void value(std::string_view utf8);
    void value(const char* utf8) { value(std::string_view(utf8)); }
    void value(const std::string& utf8) { value(std::string_view(utf8)); }
    void value(int n) { value(static_cast<long long>(n)); }
    void value(long long n);
    void value(double d);
    void value(bool b);

    // A data text (GB bytes) as a UTF-8 string, converted straight into the output.
    void gbValue(std::string_view gb);

    // key(name) then value(v).
    template <class T>
    void field(std::string_view name, const T& v) {
        key(name);
        value(v);
    }
    template <class T>
    void field(const JsonKey& name, const T& v) {
        key(name);
        value(v);
    }
    void gbField(std::string_view name, std::string_view gb) {
        key(name);
        gbValue(gb);
    }
    // The rows' many text fields: the key and its value in one step.
    void gbField(const JsonKey& name, std::string_view gb);

    // Ends the document's line and hands the text to the stream.
    void finish();
    void flush();

private:
    void open(char bracket);
    void close(char bracket);
    void setDepth(std::size_t depth);
    // Room for `n` more bytes at end_: the buffer is handed to the stream when it is full.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(limit_ - end_) < n) makeRoom(n);
        return end_;
    }
    void makeRoom(std::size_t n);
    // What comes before a value at `p`: the comma and line break of a container's next
    // item, nothing after a key. Needs separatorRoom() bytes of room.
    char* beforeValue(char* p);
    std::size_t separatorRoom() const { return blanks_ + kSeparatorSlack; }
    void escapedString(char* p, std::string_view utf8);
    // The string literal of a data text, its opening quote at `p`.
    void gbString(char* p, std::string_view gb);

    std::ostream& out_;
    std::size_t indent_;
    std::unique_ptr<char[]> data_;
    std::size_t capacity_;
    char* end_;
    char* limit_;
    std::string scratch_;     // the general paths' conversion and escaping, reused
    std::vector<char> outer_; // whether each enclosing container has items, outermost first
    std::size_t depth_ = 0;   // open containers
    std::size_t blanks_ = 0;  // indent of the open container's items
    bool items_ = false;      // the open container has items
    bool afterKey_ = false;
};

// Appends `utf8` to `out` as the inside of a JSON string literal (no quotes).
void appendJsonEscaped(std::string& out, std::string_view utf8);

// A double as the common JSON writers print it: the shortest text that reads back to the
// same value, in plain notation from 1e-4 to 1e15 with ".0" on a whole number, else with
// an exponent ("1e+20"); NaN and infinities as null.
void appendJsonNumber(std::string& out, double d);

} // namespace mocheng::cli

#pragma once
// JSON written as it is produced, without a document tree: the output of a national-size
// list is several megabytes, and building a tree first cost more than the query itself.
// The layout is the usual pretty form (one value a line, `indent` blanks a level).
// Strings are UTF-8; control characters (C0, DEL, C1) are escaped as \uXXXX so that the
// output is safe to show on a terminal, and bytes that are not UTF-8 become U+FFFD.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mocheng::cli {

class JsonWriter {
public:
    JsonWriter(std::ostream& out, int indent) : out_(out), indent_(indent) {}
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The key of the next value inside an object.
    JsonWriter& key(std::string_view name);

    void value(std::string_view utf8);
    void value(const char* utf8) { value(std::string_view(utf8)); }
    void value(const std::string& utf8) { value(std::string_view(utf8)); }
    void value(int n) { value(static_cast<long long>(n)); }
    void value(long long n);
    void value(double d);
    void value(bool b);

    // A data text (GB bytes) as a UTF-8 string, converted into a buffer the writer keeps.
    void gbValue(std::string_view gb);

    // key(name) then value(v).
    template <class T>
    void field(std::string_view name, const T& v) {
        key(name);
        value(v);
    }
    void gbField(std::string_view name, std::string_view gb) {
        key(name);
        gbValue(gb);
    }

    // Ends the document's line and hands the text to the stream.
    void finish();
    void flush();

private:
    void open(char bracket);
    void close(char bracket);
    void beforeValue();
    void newline(std::size_t depth);

    std::ostream& out_;
    int indent_;
    std::string buffer_;
    std::string converted_;      // gbValue's UTF-8, reused
    std::vector<char> hasItems_; // one per open container
    bool afterKey_ = false;
};

// Appends `utf8` to `out` as the inside of a JSON string literal (no quotes).
void appendJsonEscaped(std::string& out, std::string_view utf8);

// A double as the common JSON writers print it: the shortest text that reads back to the
// same value, in plain notation from 1e-4 to 1e15 with ".0" on a whole number, else with
// an exponent ("1e+20"); NaN and infinities as null.
void appendJsonNumber(std::string& out, double d);

} // namespace mocheng::cli

/*
 * Builds JSON values as a tree and writes them as compact text. Array and Object set the kind, Add
 * and Push fill the value, and Text walks the tree through Write, which appends to one shared
 * string. An object keeps its keys in m_keys and its values in m_items at the same index, so both
 * must grow together.
 */
#include "cli/Json.h"

#include <cstdio>

namespace vorn::cli {

Json::Json(bool value) : m_kind(Kind::Bool), m_bool(value) {}
Json::Json(int value) : m_kind(Kind::Number), m_number(value) {}
Json::Json(std::int64_t value) : m_kind(Kind::Number), m_number(value) {}
Json::Json(std::uint32_t value) : m_kind(Kind::Number), m_number(value) {}
Json::Json(std::string value) : m_kind(Kind::String), m_string(std::move(value)) {}
Json::Json(std::string_view value) : m_kind(Kind::String), m_string(value) {}
// Needed for string literals: without it a const char* would convert to bool and be written as
// true.
Json::Json(const char* value) : m_kind(Kind::String), m_string(value) {}

Json Json::Array(std::vector<Json> items) {
    Json array;
    array.m_kind = Kind::Array;
    array.m_items = std::move(items);
    return array;
}

Json Json::Object() {
    Json object;
    object.m_kind = Kind::Object;
    return object;
}

// Leaves the kind alone, so the value must come from Object() for its members to be written.
// Returning the value itself lets calls be chained.
Json& Json::Add(std::string key, Json value) {
    m_keys.push_back(std::move(key));
    m_items.push_back(std::move(value));
    return *this;
}

Json& Json::Push(Json value) {
    m_items.push_back(std::move(value));
    return *this;
}

Json& Json::Merge(const Json& other) {
    // Goes by the keys, so an `other` that is no object adds nothing.
    for (std::size_t i = 0; i < other.m_keys.size(); ++i) Add(other.m_keys[i], other.m_items[i]);
    return *this;
}

std::string Json::Text() const {
    std::string out;
    Write(out);
    return out;
}

void Json::Write(std::string& out) const {
    switch (m_kind) {
        case Kind::Null:
            out += "null";
            return;
        case Kind::Bool:
            out += m_bool ? "true" : "false";
            return;
        case Kind::Number:
            out += std::to_string(m_number);
            return;
        case Kind::String:
            out += JsonString(m_string);
            return;
        case Kind::Array:
            out += '[';
            for (std::size_t i = 0; i < m_items.size(); ++i) {
                if (i > 0) out += ',';
                m_items[i].Write(out);
            }
            out += ']';
            return;
        case Kind::Object:
            out += '{';
            for (std::size_t i = 0; i < m_items.size(); ++i) {
                if (i > 0) out += ',';
                out += JsonString(m_keys[i]);
                out += ':';
                m_items[i].Write(out);
            }
            out += '}';
            return;
    }
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative, count as below 0x20 and be escaped instead of passed through.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace vorn::cli

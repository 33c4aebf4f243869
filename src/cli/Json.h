#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::cli {

// A JSON value for the --json output: null, a boolean, an integer, a string (UTF-8, passed
// through), an array or an object whose members keep the order they were added in. Text()
// writes it on one line, so every object is one line of output.
class Json {
  public:
    Json() = default;  // null
    Json(bool value);
    Json(int value);
    Json(std::int64_t value);
    Json(std::uint32_t value);
    Json(std::string value);
    Json(std::string_view value);
    Json(const char* value);

    static Json Array(std::vector<Json> items = {});
    static Json Object();

    // An object's member, added after the others (an existing key is added again).
    Json& Add(std::string key, Json value);
    // An array's item.
    Json& Push(Json value);
    // The members of `other`, an object, after those of this one.
    Json& Merge(const Json& other);

    bool IsNull() const { return m_kind == Kind::Null; }
    std::string Text() const;

  private:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    void Write(std::string& out) const;

    Kind m_kind = Kind::Null;
    bool m_bool = false;
    std::int64_t m_number = 0;
    std::string m_string;
    std::vector<Json> m_items;        // array items, or object member values
    std::vector<std::string> m_keys;  // object member keys, beside m_items
};

// A string as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace vorn::cli

// A JSON object written field by field, for what C++ hands the page's
// scripts in one argument (a control's description, the toolkit's key
// table): texts UTF-8, escaped as JSON asks; numbers and truth values as
// they are.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace quelvan::ui {

// `text` as a JSON string, quotes included: '"', '\' and the control
// characters escaped, every other byte (UTF-8 included) as it is.
inline std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

class JsonObject {
 public:
  JsonObject& Text(std::string_view key, std::string_view value) { return Raw(key, JsonString(value)); }
  JsonObject& Number(std::string_view key, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return Raw(key, std::string(digits, end));
  }
  JsonObject& Truth(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
  JsonObject& Object(std::string_view key, const JsonObject& value) { return Raw(key, value.str()); }
  // "null" where `has` is false, else the number.
  JsonObject& NumberOrNull(std::string_view key, bool has, long long value) {
    return has ? Number(key, value) : Raw(key, "null");
  }
  std::string str() const { return "{" + fields_ + "}"; }

 private:
  JsonObject& Raw(std::string_view key, const std::string& value) {
    if (!fields_.empty()) fields_ += ",";
    fields_ += JsonString(key) + ":" + value;
    return *this;
  }
  std::string fields_;
};

}  // namespace quelvan::ui

/*
 * Builds JSON text by appending only: each typed writer turns its value into JSON text and passes
 * it to Raw, the one place that adds to fields_, and str() puts the braces round the result.
 */
#include "ui/web/json.h"

#include <charconv>

namespace quelvan::ui {

std::string JsonString(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += "\\u00";
      out += kHex[(c >> 4) & 0xf];
      out += kHex[c & 0xf];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view value) {
  return Raw(key, JsonString(value));
}

JsonObject& JsonObject::Number(std::string_view key, long long value) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars has room; it writes no
  // terminating null, hence the explicit length.
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return Raw(key, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

JsonObject& JsonObject::Truth(std::string_view key, bool value) {
  return Raw(key, value ? "true" : "false");
}

JsonObject& JsonObject::Object(std::string_view key, const JsonObject& value) {
  return Raw(key, value.str());
}

JsonObject& JsonObject::NumberOrNull(std::string_view key, bool has, long long value) {
  return has ? Number(key, value) : Raw(key, "null");
}

JsonObject& JsonObject::Raw(std::string_view key, std::string_view value) {
  // A comma goes before every field but the first; a key given twice is written twice.
  if (!fields_.empty()) fields_ += ',';
  fields_ += JsonString(key);
  fields_ += ':';
  fields_ += value;
  return *this;
}

}  // namespace quelvan::ui

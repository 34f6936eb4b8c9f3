// A JSON object written field by field, for what C++ hands the page's
// scripts in one argument (a control's description, the toolkit's key
// table): texts UTF-8, escaped as JSON asks; numbers and truth values as
// they are.
#pragma once

#include <string>
#include <string_view>

namespace quelvan::ui {

// `text` as a JSON string, quotes included: '"', '\' and the control
// characters escaped, every other byte (UTF-8 included) as it is.
std::string JsonString(std::string_view text);

class JsonObject {
 public:
  JsonObject& Text(std::string_view key, std::string_view value);
  JsonObject& Number(std::string_view key, long long value);
  JsonObject& Truth(std::string_view key, bool value);
  JsonObject& Object(std::string_view key, const JsonObject& value);
  // "null" where `has` is false, else the number.
  JsonObject& NumberOrNull(std::string_view key, bool has, long long value);
  std::string str() const { return "{" + fields_ + "}"; }

 private:
  JsonObject& Raw(std::string_view key, std::string_view value);
  std::string fields_;
};

}  // namespace quelvan::ui

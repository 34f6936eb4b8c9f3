// The JSON that the web window hands the page's scripts: what JSON.parse
// must read back as the same text.
#include "ui/web/json.h"

#include <gtest/gtest.h>

#include <string>

namespace quelvan::ui {
namespace {

TEST(Json, StringEscapesWhatJsonAsks) {
  struct Row {
    std::string text, json, reason;
  };
  const Row rows[] = {
      {"", R"("")", "empty"},
      {"計算", "\"計算\"", "UTF-8 as it is"},
      {R"(say "hi")", R"("say \"hi\"")", "quotes escaped"},
      {R"(C:\dir)", R"("C:\\dir")", "backslash escaped"},
      {"a\nb\tc", R"("a\u000ab\u0009c")", "control characters as \\u escapes"},
      {std::string("\x1f\x20", 2), R"("\u001f ")", "the last control character, then a space"},
      {"\x7f", "\"\x7f\"", "DEL is no control character to JSON"},
  };
  for (const Row& row : rows) EXPECT_EQ(JsonString(row.text), row.json) << row.reason;
}

TEST(Json, ObjectFieldsInOrder) {
  JsonObject inner;
  inner.Number("shift", 1).Number("ctrl", 2);
  JsonObject object;
  // The flag of NumberOrNull decides between value and null: with false the 5 is dropped and null
  // written, with true 0x008080 comes out in decimal, 128 * 256 + 128 = 32896.
  object.Text("name", "Edit\"1")
      .Number("left", -8)
      .Truth("readOnly", true)
      .Truth("bold", false)
      .NumberOrNull("parent", false, 5)
      .NumberOrNull("colour", true, 0x008080)
      .Object("modifiers", inner);
  EXPECT_EQ(object.str(),
            R"({"name":"Edit\"1","left":-8,"readOnly":true,"bold":false,"parent":null,)"
            R"("colour":32896,"modifiers":{"shift":1,"ctrl":2}})");
  // With no field added, str() must still give both braces.
  EXPECT_EQ(JsonObject().str(), "{}");
}

}  // namespace
}  // namespace quelvan::ui

// The keyboard walks of tests/ui/keyboard_walks.tsv (its head gives the
// format), read into rows for the front ends' drivers. The build embeds the
// file's text (KeyboardWalksText); a driver turns each row's keys into its
// toolkit's key events and compares the focus after each.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard_walks_text.h"  // generated: kKeyboardWalksText

namespace quelvan::test {

// One key of a walk: its name (Tab, Backtab, Escape, Left, Right, Up, Down)
// and the modifiers held.
struct WalkKey {
  std::string name;
  bool shift = false, ctrl = false, alt = false;
};

struct KeyboardWalk {
  std::string start;
  std::vector<WalkKey> keys;
  std::vector<std::string> path;  // the focus after each key
  std::string default_button;     // after the last key
  std::string reason;
  int line = 0;                   // in the file
};

namespace walks_detail {

inline std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(separator, begin);
    parts.emplace_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos) return parts;
    begin = end + 1;
  }
}

inline std::vector<std::string> Words(const std::string& field) {
  std::vector<std::string> words;
  std::istringstream in(field);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

inline WalkKey ParseKey(std::string word) {
  WalkKey key;
  for (;;) {
    if (word.rfind("Shift+", 0) == 0) {
      key.shift = true, word.erase(0, 6);
    } else if (word.rfind("Ctrl+", 0) == 0) {
      key.ctrl = true, word.erase(0, 5);
    } else if (word.rfind("Alt+", 0) == 0) {
      key.alt = true, word.erase(0, 4);
    } else {
      break;
    }
  }
  for (const char* name : {"Tab", "Backtab", "Escape", "Left", "Right", "Up", "Down"})
    if (word == name) {
      key.name = word;
      return key;
    }
  throw std::invalid_argument("unknown key '" + word + "'");
}

}  // namespace walks_detail

// The rows of `text`; throws std::invalid_argument, naming the line, for a
// row that does not follow the format.
inline std::vector<KeyboardWalk> ParseKeyboardWalks(std::string_view text) {
  std::vector<KeyboardWalk> walks;
  int number = 0;
  for (const std::string& line : walks_detail::Split(text, '\n')) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const auto where = [number](const std::string& what) {
      return std::invalid_argument("keyboard_walks.tsv:" + std::to_string(number) + ": " + what);
    };
    const std::vector<std::string> fields = walks_detail::Split(line, '\t');
    if (fields.size() != 5) throw where("five tab-separated fields expected");
    KeyboardWalk walk;
    walk.start = fields[0];
    try {
      for (const std::string& word : walks_detail::Words(fields[1]))
        walk.keys.push_back(walks_detail::ParseKey(word));
    } catch (const std::invalid_argument& e) {
      throw where(e.what());
    }
    walk.path = walks_detail::Words(fields[2]);
    walk.default_button = fields[3];
    walk.reason = fields[4];
    walk.line = number;
    if (walk.keys.empty()) throw where("no keys");
    if (walk.path.size() != walk.keys.size()) throw where("one control in the path a key");
    if (walk.start.empty() || walk.default_button.empty() || walk.reason.empty())
      throw where("empty field");
    for (const KeyboardWalk& other : walks)
      if (other.reason == walk.reason) throw where("reason used twice: " + walk.reason);
    walks.push_back(std::move(walk));
  }
  return walks;
}

// The rows of the embedded file.
inline const std::vector<KeyboardWalk>& KeyboardWalks() {
  static const std::vector<KeyboardWalk> walks = ParseKeyboardWalks(kKeyboardWalksText);
  return walks;
}

}  // namespace quelvan::test

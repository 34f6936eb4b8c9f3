#include "app/error_text.h"

#include <cxxabi.h>

#include <array>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "app/code_address.h"
#include "calc/errors.h"

namespace quelvan::app {
namespace {

// A type's name read from its mangled form where that is a plain class name
// or a plain value type: "St13runtime_error", "N7quelvan4TBadE", "i"
// ("std::runtime_error", "quelvan::TBad", "int"). A class name is a sequence
// of length-prefixed identifiers, "St" for std:: (the C++ library's inline
// namespace, "__2", left out), nested in N ... E. Anything else (templates,
// pointers other than char const*, ...) stays as it is. No demangler: the
// runtime's takes a third of the page's module.
std::string PlainTypeName(std::string_view mangled) {
  static constexpr std::pair<std::string_view, std::string_view> kValueTypes[] = {
      {"i", "int"},           {"j", "unsigned int"}, {"l", "long"},   {"m", "unsigned long"},
      {"x", "long long"},     {"y", "unsigned long long"}, {"c", "char"}, {"b", "bool"},
      {"d", "double"},        {"f", "float"},        {"PKc", "char const*"}, {"Pc", "char*"}};
  for (const auto& [code, name] : kValueTypes)
    if (mangled == code) return std::string(name);

  std::string_view rest = mangled;
  const bool nested = rest.starts_with('N');
  if (nested) rest.remove_prefix(1);
  std::string name;
  const bool in_std = rest.starts_with("St");
  if (in_std) {
    name = "std";
    rest.remove_prefix(2);
  }
  bool first = true;
  while (!rest.empty() && rest.front() >= '1' && rest.front() <= '9') {
    std::size_t length = 0;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      length = length * 10 + static_cast<std::size_t>(rest.front() - '0');
      rest.remove_prefix(1);
    }
    if (length > rest.size()) return std::string(mangled);
    const std::string_view identifier = rest.substr(0, length);
    rest.remove_prefix(length);
    if (in_std && first && identifier.starts_with("__")) continue;  // std's inline namespace
    first = false;
    if (!name.empty()) name += "::";
    name += identifier == "_GLOBAL__N_1" ? std::string_view("(anonymous namespace)") : identifier;
  }
  if (nested && rest == "E") rest = {};
  return rest.empty() && !name.empty() ? name : std::string(mangled);
}

// The name of the error outside the family being handled, from its type's
// plain name; "" when the runtime cannot tell.
std::string ForeignErrorName() noexcept {
  try {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type == nullptr ? std::string() : PlainTypeName(type->name());
  } catch (...) {
    return {};
  }
}

// `value` as `digits` upper-case hexadecimal digits.
template <std::size_t N>
void WriteHex(std::uint32_t value, std::array<char, N>& text, int digits) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kHexDigits[value & 0xF];
  text[static_cast<std::size_t>(digits)] = '\0';
}

constexpr bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

}  // namespace

ErrorFacts DescribeError(std::exception_ptr error) noexcept {
  ErrorFacts facts;
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    facts.in_family = true;
    facts.silent = true;
    facts.kind = "EAbort";
  } catch (const Exception& e) {
    facts.in_family = true;
    try {
      facts.kind = e.KindName();
      facts.message = e.Message();
    } catch (...) {
    }
    facts.code_address = platform::RelativeCodeAddress(e.RaiseAddress());
  } catch (...) {
    facts.kind = ForeignErrorName();
  }
  return facts;
}

std::string_view TruncateUtf8(std::string_view text, std::size_t room) noexcept {
  if (text.size() <= room) return text;
  // text is longer than room here, so text[end] exists. "aé" is 3 bytes; with room 2, index 2 is a
  // continuation byte, end drops to 1 and "a" remains.
  std::size_t end = room;
  // Back off to the lead byte of the sequence that the cut would split.
  while (end > 0 && IsUtf8Continuation(text[end])) --end;
  return text.substr(0, end);
}

std::string ComposeFallbackText(std::string_view kind, std::string_view module_name,
                                std::uint32_t code_address, std::string_view message) {
  std::array<char, kCodeAddressDigits + 1> address{};
  WriteHex(code_address, address, kCodeAddressDigits);
  const bool add_stop = !message.empty() && message.back() != '.';
  const std::string_view fields[] = {kind, TruncateUtf8(module_name, kModuleNameRoom),
                                     address.data(), message, add_stop ? "." : ""};
  std::string text;
  std::size_t field = 0;
  const std::string_view pattern = kFallbackTemplate;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && field < std::size(fields)) {
      text += fields[field++];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  text.resize(TruncateUtf8(text, kFallbackTextRoom).size());
  return text;
}

std::string FallbackTextFor(std::exception_ptr error) {
  const ErrorFacts facts = DescribeError(error);
  return ComposeFallbackText(facts.kind, platform::ProgramFileName(), facts.code_address,
                             facts.in_family ? facts.message : std::string());
}

ReportedBox BoxForReport(std::exception_ptr error) {
  const ErrorFacts facts = DescribeError(error);
  if (!facts.in_family)
    return {ReportedBox::Kind::kFallbackBox,
            ComposeFallbackText(facts.kind, platform::ProgramFileName(), facts.code_address, {})};
  // The default ReportedBox has kind kNone, so EAbort shows nothing.
  if (facts.silent) return {};
  return {ReportedBox::Kind::kErrorBox, ErrorBoxText(facts.message)};
}

}  // namespace quelvan::app

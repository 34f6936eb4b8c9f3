/*
 * Turns an exception into the text of a message box. DescribeError rethrows it and sorts it by
 * catch clause into plain facts; FallbackTextFor and BoxForReport choose from those facts, and
 * ComposeFallbackText fills in the template. Room is counted in bytes, and cuts go through
 * TruncateUtf8.
 */
#include "app/error_text.h"

#include <cxxabi.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/code_address.h"
#include "calc/errors.h"

namespace quelvan::app {
namespace {

// The readable name of the type of the error being handled, or "" when the
// runtime cannot tell.
std::string CurrentErrorTypeName() noexcept {
  try {
    // Gives a type only while an exception is being handled, so the call belongs inside a catch
    // block.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) return {};
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter. If it fails, the
    // mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
  } catch (...) {
    return {};
  }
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
    // Copying the strings can throw, and this function is noexcept. The inner catch keeps what was
    // already read and still lets the address be filled in.
    try {
      facts.kind = e.KindName();
      facts.message = e.Message();
    } catch (...) {
    }
    facts.code_address = platform::RelativeCodeAddress(e.RaiseAddress());
  } catch (...) {
    facts.kind = CurrentErrorTypeName();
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
  std::snprintf(address.data(), address.size(), "%08X", static_cast<unsigned>(code_address));
  const bool add_stop = !message.empty() && message.back() != '.';
  const std::string_view fields[] = {kind, TruncateUtf8(module_name, kModuleNameRoom),
                                     address.data(), message, add_stop ? "." : ""};
  std::string text;
  std::size_t field = 0;
  const std::string_view pattern = kFallbackTemplate;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Each "%" and the character after it take the next field, whatever that character is. Fields
    // are appended unread, so a "%" inside a message stays as it is.
    if (pattern[i] == '%' && i + 1 < pattern.size() && field < std::size(fields)) {
      text += fields[field++];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  // The truncated view is a prefix of text, so shrinking to its size is enough.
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

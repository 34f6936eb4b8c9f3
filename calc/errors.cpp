/*
 * Builds an error's display text; an empty message yields only ".".
 */
#include "calc/errors.h"

namespace quelvan {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  text += '.';
  return text;
}

}  // namespace quelvan

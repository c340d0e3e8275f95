/*
 * Shortens an answer for the log, turning control characters except newline and tab into dots; cut
 * text ends with the full byte count.
 */
#include "frame/HttpConfig.h"

namespace Lumora {

std::string HttpConfig::LogPrefix(const std::string& body) {
  const size_t keep = std::min(body.size(), Instance().logPrefixChars);
  std::string out = body.substr(0, keep);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') c = '.';
  if (keep < body.size()) out += "... (" + std::to_string(body.size()) + " bytes)";
  return out;
}

}  // namespace Lumora

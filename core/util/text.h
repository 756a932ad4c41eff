#pragma once

#include <QString>
#include <string_view>

namespace mezalo {

// UTF-8 text (the records' strings) as a QString.
inline QString qstr(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace mezalo

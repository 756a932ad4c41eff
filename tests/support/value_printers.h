#pragma once

// How values read in a failed assertion: Qt texts and bytes as text, amounts
// of money as their decimal text, and a C string compared with a QString as
// the text it holds (GoogleTest prints it as a pointer otherwise). Every test
// program includes this through its precompiled headers (MEZALO_TEST_HEADERS
// in tests/CMakeLists.txt), so a value prints the same way in every test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <concepts>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < list.size(); ++i) *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
  *os << '}';
}

// Bytes as text where they are UTF-8 (most are texts or JSON), any other
// byte as a \x escape.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
  const bool utf8 = QString::fromUtf8(bytes).toUtf8() == bytes;
  *os << "b\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 0x20 && u < 0x7f) || (utf8 && u >= 0x80)) {
      *os << c;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      *os << "\\x" << kHex[u >> 4] << kHex[u & 0xf];
    }
  }
  *os << '"';
}

namespace mezalo {
class Money;
// Declared on the class's name only (not every test program sees the core's
// headers): "Money(1500000.25)". A template constrained to Money, so that it
// is found for Money alone and compiled only where Money is complete.
template <class M>
requires std::same_as<M, Money>
void PrintTo(const M& amount, std::ostream* os) { *os << "Money(" << amount.text() << ')'; }
}  // namespace mezalo

// EXPECT_EQ(text, "...") with a QString on one side: the C string on the
// other is a text, printed as one.
namespace testing::internal {
template <>
class FormatForComparison<char*, QString> {
public:
  static std::string Format(const char* value) { return PrintToString(QString::fromUtf8(value)); }
};
template <>
class FormatForComparison<const char*, QString> {
public:
  static std::string Format(const char* value) { return PrintToString(QString::fromUtf8(value)); }
};
}  // namespace testing::internal

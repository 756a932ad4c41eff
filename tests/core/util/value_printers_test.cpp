// Failed assertions show texts and amounts as they read. The printers come
// with every test program's precompiled headers: this file does not include
// them itself.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QString>

#include "util/money.h"

namespace {

TEST(ValuePrinters, FailuresShowTextsAndAmountsAsTheyRead) {
  const QString name = QStringLiteral("چای سبز");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(name, "قهوه ترک"), "\"قهوه ترک\"");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(name, "قهوه ترک"), "\"چای سبز\"");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ("قهوه ترک", name), "\"قهوه ترک\"");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(mezalo::Money::parse("-1500000.25").value(), mezalo::Money::whole(2)),
                          "Money(-1500000.25)");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QByteArray("{\"id\":7}\x01"), QByteArray()), "b\"{\"id\":7}\\x01\"");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringList({QStringLiteral("میز ۱"), QStringLiteral("میز ۲")}), QStringList()),
                          "{\"میز ۱\", \"میز ۲\"}");
}

}  // namespace

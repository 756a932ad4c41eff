// The stand-in's reader of multipart form bodies.
#include <gtest/gtest.h>

#include "fake_service/multipart.h"

namespace {

// The boundary is quoted here but bare in the bodies below, so the tests pass only if the reader
// strips the quotes.
const QByteArray kType = "multipart/form-data; boundary=\"b0undary\"";

QByteArray body(std::initializer_list<QByteArray> parts) {
  QByteArray out;
  // The break after `p` belongs to the next delimiter. A part therefore brings its own headers,
  // blank line and content, with no closing break.
  for (const QByteArray& p : parts) out += "--b0undary\r\n" + p + "\r\n";
  return out + "--b0undary--\r\n";
}

}  // namespace

TEST(Multipart, ReadsFieldsAndFilesInOrder) {
  const QByteArray raw = body({
      "Content-Disposition: form-data; name=\"id\"\r\n\r\n0",
      "Content-Disposition: form-data; name=\"translations\"\r\n\r\n[{\"value\":\"قهوه\"}]",
      "Content-Disposition: form-data; name=\"image\"; filename=\"latte.png\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\nPNG\r\nDATA",
      "Content-Disposition: form-data; name=\"empty\"\r\n\r\n",
  });
  const auto parts = fake::readMultipart(kType, raw);
  ASSERT_TRUE(parts.has_value());
  ASSERT_EQ(parts->size(), 4);
  const auto fields = fake::multipartFields(*parts);
  ASSERT_EQ(fields.size(), 3);
  EXPECT_EQ(fields[0], qMakePair(QStringLiteral("id"), QStringLiteral("0")));
  EXPECT_EQ(fields[1].second, QStringLiteral("[{\"value\":\"قهوه\"}]"));
  // The part ends right after its blank line, so its content is zero bytes long; it must still be
  // listed as a field.
  EXPECT_EQ(fields[2], qMakePair(QStringLiteral("empty"), QString()));
  const auto files = fake::multipartFiles(*parts);
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files[0].name, QStringLiteral("image"));
  EXPECT_EQ(files[0].fileName, QStringLiteral("latte.png"));
  EXPECT_EQ(files[0].contentType, "application/octet-stream");
  // A line break inside the file stays part of it.
  EXPECT_EQ(files[0].body, "PNG\r\nDATA");
}

TEST(Multipart, RefusesWhatIsNotAMultipartForm) {
  // The media type is checked before the body is looked at.
  EXPECT_FALSE(fake::readMultipart("application/json", "{}").has_value());
  EXPECT_FALSE(fake::readMultipart("multipart/form-data", body({})).has_value());  // no boundary
  // No closing delimiter, a part without a name, a part without headers.
  EXPECT_FALSE(
      fake::readMultipart(kType, "--b0undary\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1").has_value());
  EXPECT_FALSE(fake::readMultipart(kType, body({"Content-Disposition: form-data\r\n\r\n1"})).has_value());
  // Without a blank line the end of the headers can't be found, so the part is refused before its
  // name matters.
  EXPECT_FALSE(fake::readMultipart(kType, body({"no headers"})).has_value());
  // The closing delimiter alone is a valid form with no parts: the result holds an empty list,
  // which callers must tell apart from nullopt.
  const auto none = fake::readMultipart(kType, "--b0undary--\r\n");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->isEmpty());
}

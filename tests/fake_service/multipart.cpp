/*
 * Cuts a multipart/form-data body into its parts at the boundary that the content type names. Each
 * slice between two delimiters is split at its first blank line into headers and content, and a
 * single malformed slice makes the whole read return nullopt, so a caller doesn't get a partial
 * list. The field and file lists are filtered copies of that result, told apart by whether a part
 * carried a file name.
 */
#include "fake_service/multipart.h"

namespace fake {

namespace {

// The value of a header parameter (`name="value"` or `name=value`).
std::optional<QByteArray> parameter(const QByteArray& header, const QByteArray& name) {
  for (QByteArray piece : header.split(';')) {
    piece = piece.trimmed();
    const qsizetype eq = piece.indexOf('=');
    // Only the header's side is lowercased, so `name` must be passed in lower case. A leading
    // piece such as `form-data` has no '=' and is skipped.
    if (eq < 0 || piece.left(eq).trimmed().toLower() != name) continue;
    QByteArray value = piece.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    return value;
  }
  return std::nullopt;
}

std::optional<MultipartPart> readPart(const QByteArray& raw) {
  const qsizetype split = raw.indexOf("\r\n\r\n");
  if (split < 0) return std::nullopt;
  MultipartPart part;
  bool named = false;
  for (const QByteArray& line : raw.left(split).split('\n')) {
    const QByteArray header = line.trimmed();
    const qsizetype colon = header.indexOf(':');
    if (colon < 0) continue;
    const QByteArray key = header.left(colon).trimmed().toLower();
    const QByteArray value = header.mid(colon + 1).trimmed();
    if (key == "content-disposition") {
      if (auto name = parameter(value, "name")) {
        part.name = QString::fromUtf8(*name);
        named = true;
      }
      if (auto file = parameter(value, "filename")) part.fileName = QString::fromUtf8(*file);
    } else if (key == "content-type") {
      part.contentType = value;
    }
  }
  if (!named) return std::nullopt;
  // The first blank line ends the headers; its four bytes are dropped, and later blank lines stay
  // in the body.
  part.body = raw.mid(split + 4);
  return part;
}

}  // namespace

std::optional<QList<MultipartPart>> readMultipart(const RecordedRequest& request) {
  return readMultipart(request.header("Content-Type"), request.body);
}

std::optional<QList<MultipartPart>> readMultipart(const QByteArray& contentType, const QByteArray& body) {
  if (!contentType.trimmed().toLower().startsWith("multipart/form-data")) return std::nullopt;
  const auto boundary = parameter(contentType, "boundary");
  if (!boundary || boundary->isEmpty()) return std::nullopt;
  const QByteArray delimiter = QByteArray("--").append(*boundary);
  // With boundary `b0` this is a line break and `--b0`, so the same dashes in the middle of a line
  // don't end a part. The opening delimiter is searched without the break because it may start the
  // body.
  const QByteArray inner = QByteArray("\r\n").append(delimiter);
  qsizetype at = body.indexOf(delimiter);
  if (at < 0) return std::nullopt;
  QList<MultipartPart> parts;
  while (true) {
    at += delimiter.size();
    if (body.mid(at, 2) == "--") return parts;  // the closing delimiter
    if (body.mid(at, 2) != "\r\n") return std::nullopt;
    at += 2;
    const qsizetype next = body.indexOf(inner, at);
    if (next < 0) return std::nullopt;
    auto part = readPart(body.mid(at, next - at));
    if (!part) return std::nullopt;
    parts.append(std::move(*part));
    // `next` is at the line break that belongs to the delimiter, not to the part. Skipping its two
    // bytes puts `at` on the dashes, where the top of the loop expects it.
    at = next + 2;
  }
}

QList<QPair<QString, QString>> multipartFields(const QList<MultipartPart>& parts) {
  QList<QPair<QString, QString>> out;
  for (const MultipartPart& p : parts)
    if (!p.isFile()) out.append({p.name, p.text()});
  return out;
}

QList<MultipartPart> multipartFiles(const QList<MultipartPart>& parts) {
  QList<MultipartPart> out;
  for (const MultipartPart& p : parts)
    if (p.isFile()) out.append(p);
  return out;
}

}  // namespace fake

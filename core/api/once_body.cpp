/*
 * Streams a request body once, from front to back, out of a list of pieces held in memory or read
 * from open files. MultipartOnceBody fills such a body with form parts and hands it over through
 * finish(). Pieces are added before reading starts, and the total length is the sum of their sizes
 * when added.
 */
#include "api/once_body.h"

#include <QFile>
#include <QRandomGenerator>
#include <cstring>

namespace mezalo {

namespace {

// A value that goes inside a quoted multipart header parameter.
QByteArray quotedParam(const QString& text) {
  // Quotes and line breaks would end the parameter or the header line early, so they are dropped:
  // a"b.png becomes ab.png.
  QString clean = text;
  clean.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  return clean.toUtf8();
}

}  // namespace

OnceBody::OnceBody(QObject* parent) : QIODevice(parent) {}

OnceBody::OnceBody(QByteArray bytes, QObject* parent) : QIODevice(parent) {
  append(std::move(bytes));
  openForReading();
}

OnceBody::~OnceBody() = default;

void OnceBody::append(QByteArray bytes) {
  if (bytes.isEmpty()) return;
  length_ += bytes.size();
  Piece piece;
  piece.size = bytes.size();
  piece.bytes = std::move(bytes);
  pieces_.push_back(std::move(piece));
}

void OnceBody::appendFile(std::unique_ptr<QIODevice> file) {
  if (!file) return;
  Piece piece;
  // The size is fixed here; bytes the file gains later are not sent.
  piece.size = file->size();
  length_ += piece.size;
  piece.file = std::move(file);
  pieces_.push_back(std::move(piece));
}

void OnceBody::openForReading() { QIODevice::open(QIODevice::ReadOnly); }

// `read_` counts bytes handed to QIODevice, which may still hold some in its own buffer, so those
// are added back.
qint64 OnceBody::bytesAvailable() const { return length_ - read_ + QIODevice::bytesAvailable(); }

bool OnceBody::atEnd() const { return read_ >= length_ && QIODevice::bytesAvailable() == 0; }

qint64 OnceBody::readData(char* out, qint64 max) {
  qint64 done = 0;
  while (done < max && current_ < pieces_.size()) {
    Piece& piece = pieces_[current_];
    const qint64 left = piece.size - inCurrent_;
    // Steps past a finished or empty piece. With pieces of 100 and 50 bytes and `max` 120, the
    // loop copies 100, steps on, then copies 20.
    if (left <= 0) {
      ++current_;
      inCurrent_ = 0;
      continue;
    }
    const qint64 want = std::min(max - done, left);
    qint64 got = 0;
    if (piece.file) {
      got = piece.file->read(out + done, want);
      // A file that shrank or fails: the body cannot be what it announced.
      if (got <= 0) return done > 0 ? done : -1;
    } else {
      std::memcpy(out + done, piece.bytes.constData() + inCurrent_, std::size_t(want));
      got = want;
    }
    done += got;
    inCurrent_ += got;
    read_ += got;
  }
  // -1 marks the end, and only once every piece has been passed.
  if (done == 0 && current_ >= pieces_.size()) return -1;
  return done;
}

MultipartOnceBody::MultipartOnceBody() : body_(std::make_unique<OnceBody>()) {
  // 24 random bytes become 32 Base64 characters without padding, making a clash with the content
  // very unlikely.
  QByteArray random(24, Qt::Uninitialized);
  for (char& c : random) c = char(QRandomGenerator::global()->bounded(256));
  boundary_ = "boundary_.oOo._" + random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

void MultipartOnceBody::addText(const QString& name, const QString& value) {
  body_->append("--" + boundary_ + "\r\nContent-Disposition: form-data; name=\"" + quotedParam(name) + "\"\r\n\r\n" +
                value.toUtf8() + "\r\n");
}

bool MultipartOnceBody::addFile(const QString& name, const QString& fileName, const QString& path) {
  auto file = std::make_unique<QFile>(path);
  // Opened before anything is appended, so a failure leaves the body unchanged.
  if (!file->open(QIODevice::ReadOnly)) return false;
  body_->append("--" + boundary_ + "\r\nContent-Disposition: form-data; name=\"" + quotedParam(name) +
                "\"; filename=\"" + quotedParam(fileName) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n");
  body_->appendFile(std::move(file));
  body_->append("\r\n");
  return true;
}

QByteArray MultipartOnceBody::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

// Ownership moves to the caller, so no part may be added afterwards.
std::unique_ptr<OnceBody> MultipartOnceBody::finish() {
  body_->append("--" + boundary_ + "--\r\n");
  body_->openForReading();
  return std::move(body_);
}

}  // namespace mezalo

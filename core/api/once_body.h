#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace mezalo {

// A request body read once, from the start to the end, and never again. Qt's
// HTTP channel sends a request a second time by itself when its connection
// closes before any byte of the reply and it can rewind the body; this body
// cannot be rewound, so such a request ends as an unknown outcome and its
// caller decides. Every request but a GET leaves with one.
//
// The body is a chain of pieces: bytes held here, and files streamed from
// their start (a multipart upload of several files is never held whole).
class OnceBody final : public QIODevice {
public:
  explicit OnceBody(QObject* parent = nullptr);
  // A body of these bytes only.
  explicit OnceBody(QByteArray bytes, QObject* parent = nullptr);
  ~OnceBody() override;

  // Before openForReading(): appends bytes, or the whole of an open file (read from
  // its start; the body owns it).
  void append(QByteArray bytes);
  void appendFile(std::unique_ptr<QIODevice> file);
  // Opens the body for reading; call once every piece is in. (Not an
  // overload of QIODevice::open: the mode is always read-only.)
  void openForReading();
  // The body's length in bytes (the request's Content-Length).
  qint64 length() const { return length_; }

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;
  bool atEnd() const override;
  bool reset() override { return false; }
  bool seek(qint64) override { return false; }

protected:
  qint64 readData(char* out, qint64 max) override;
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  struct Piece {
    QByteArray bytes;
    std::unique_ptr<QIODevice> file;
    qint64 size = 0;
  };
  std::vector<Piece> pieces_;
  std::size_t current_ = 0;
  qint64 inCurrent_ = 0;  // bytes of the current piece already read
  qint64 length_ = 0;
  qint64 read_ = 0;
};

// A multipart/form-data body as a OnceBody: text fields and files, each file
// streamed from its path. The boundary is random, so no field or file can
// hold it by chance.
class MultipartOnceBody {
public:
  MultipartOnceBody();
  void addText(const QString& name, const QString& value);
  // False when the file cannot be opened for reading (nothing is added).
  bool addFile(const QString& name, const QString& fileName, const QString& path);
  // "multipart/form-data; boundary=..."
  QByteArray contentType() const;
  // Ends the body and hands it over (opened); the builder is spent.
  std::unique_ptr<OnceBody> finish();

private:
  QByteArray boundary_;
  std::unique_ptr<OnceBody> body_;
};

}  // namespace mezalo

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "fake_service/fake_service.h"

namespace fake {

// One part of a multipart/form-data body: a text field, or a file part
// (with its file name and content type).
struct MultipartPart {
  QString name;
  std::optional<QString> fileName;  // file parts only
  QByteArray contentType;           // empty when the part names none
  QByteArray body;

  bool isFile() const { return fileName.has_value(); }
  QString text() const { return QString::fromUtf8(body); }
};

// The parts of a multipart/form-data request in the order they came; none
// when the request is not multipart or its body does not follow its
// boundary.
std::optional<QList<MultipartPart>> readMultipart(const RecordedRequest& request);
std::optional<QList<MultipartPart>> readMultipart(const QByteArray& contentType, const QByteArray& body);

// The text fields only, in order, as (name, text).
QList<QPair<QString, QString>> multipartFields(const QList<MultipartPart>& parts);
// The file parts only, in order.
QList<MultipartPart> multipartFiles(const QList<MultipartPart>& parts);

}  // namespace fake

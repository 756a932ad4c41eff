#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QNetworkReply;

namespace mezalo {

// A picture from the service, drawn to cover its box. Without an address,
// while it loads and when loading fails, the placeholder shows instead.
// Loaded pictures are kept for the run, so a list shows each one once.
class CustomImage : public QWidget {
  Q_OBJECT
public:
  CustomImage(const QString& image, int width, int height, QWidget* parent = nullptr);

  void setImage(const QString& image);
  // Shows a picture made here (no address, nothing to load); a null picture
  // brings the placeholder back.
  void setPicture(const QPixmap& picture);
  QString image() const { return image_; }
  // True while the placeholder stands in for the picture.
  bool showsPlaceholder() const { return picture_.isNull(); }

  static QPixmap placeHolder(int width, int height);

Q_SIGNALS:
  // The load ended: true when the picture shows, false when it failed.
  void loaded(bool ok);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void fetch();
  void cancelLoad();

  QString image_;
  QPixmap picture_;
  QNetworkReply* reply_ = nullptr;
};

// A picture picked on this computer, drawn in a 200 × 200 box scaled down to
// fit without cropping; without a file (or one that is not a picture), the
// placeholder covers the box.
class CustomFileImage : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSide = 200;

  explicit CustomFileImage(const QString& file = {}, QWidget* parent = nullptr);

  void setFile(const QString& file);
  QString file() const { return file_; }
  bool showsPlaceholder() const { return picture_.isNull(); }

  static QPixmap placeHolder() { return CustomImage::placeHolder(kSide, kSide); }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString file_;
  QPixmap picture_;
};

}  // namespace mezalo

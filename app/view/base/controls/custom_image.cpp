/*
 * Shows pictures fetched by address or read from a local file, with a placeholder whenever
 * picture_ is null. CustomImage looks in a cache shared by its instances and starts a request only
 * on a miss; the finished reply fills both the cache and the widget. One request at most is
 * current per widget, because setImage and setPicture cancel the old one before changing anything
 * else.
 */
#include "view/base/controls/custom_image.h"

#include <QCache>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <utility>

#include "platform/app_lifetime.h"
#include "view/base/theme/painted_icons.h"

namespace mezalo {

namespace {

QNetworkAccessManager& network() {
  static QPointer<QNetworkAccessManager> manager;
  // The QPointer turns null once the manager is deleted, so a later call makes a new one instead
  // of using a dangling pointer.
  if (!manager) {
    manager = new QNetworkAccessManager;
    deleteWithApplication(manager);
  }
  return *manager;
}

// Pictures loaded in this run, by address (about 64 MB of pixels).
QCache<QString, QPixmap>& pictures() {
  static QCache<QString, QPixmap> cache(64 * 1024);
  return cache;
}

// Cost in kilobytes at 4 bytes a pixel: 500 × 500 gives 976. A tiny picture still costs 1, so it
// counts towards the limit, and the 64-bit product keeps large sizes from overflowing.
int costOf(const QPixmap& pm) { return qMax(1, int(qint64(pm.width()) * pm.height() * 4 / 1024)); }

}  // namespace

CustomImage::CustomImage(const QString& image, int width, int height, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("customImage"));
  setFixedSize(width, height);
  setImage(image);
}

QPixmap CustomImage::placeHolder(int width, int height) { return PaintedIcons::placeholder(width, height); }

void CustomImage::cancelLoad() {
  if (!reply_) return;
  // Disconnecting comes first because abort() emits finished, which would otherwise run the
  // handler and report a failed load for a cancelled one.
  reply_->disconnect(this);
  reply_->abort();
  reply_->deleteLater();
  reply_ = nullptr;
}

void CustomImage::setPicture(const QPixmap& picture) {
  cancelLoad();
  image_.clear();
  picture_ = picture;
  update();
}

void CustomImage::setImage(const QString& image) {
  cancelLoad();
  image_ = image;
  picture_ = QPixmap();
  // The cache owns this object and may drop it on a later insert, so the widget keeps its own
  // copy. A hit emits no loaded signal.
  if (const QPixmap* cached = pictures().object(image_))
    picture_ = *cached;
  else if (!image_.trimmed().isEmpty())
    fetch();
  update();
}

void CustomImage::fetch() {
  const QUrl url(image_);
  if (!url.isValid() || url.scheme().isEmpty()) {
    // Queued because the constructor also gets here, before a caller can have connected to loaded.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT loaded(false); }, Qt::QueuedConnection);
    return;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
  reply_ = network().get(request);
  connect(reply_, &QNetworkReply::finished, this, [this] {
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    reply->deleteLater();
    QPixmap pm;
    if (reply->error() == QNetworkReply::NoError) pm.loadFromData(reply->readAll());
    if (!pm.isNull()) {
      // image_ is still this reply's address, as changing it cancels the load. The cache takes
      // ownership and deletes a picture dearer than its whole limit at once, so the widget uses
      // pm, not the cached object.
      pictures().insert(image_, new QPixmap(pm), costOf(pm));
      picture_ = pm;
      update();
    }
    Q_EMIT loaded(!pm.isNull());
  });
}

void CustomImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (picture_.isNull()) {
    p.drawPixmap(rect(), placeHolder(width(), height()));
    return;
  }
  // Cover the box: scale to fill and crop the middle.
  const QSize scaled = picture_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
  // A 400 × 200 picture in a 100 × 100 box scales to 200 × 100 and starts at x = -50, losing 50 on
  // both sides.
  const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
  p.setClipRect(rect());
  p.drawPixmap(target, picture_);
}

CustomFileImage::CustomFileImage(const QString& file, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("customFileImage"));
  setFixedSize(kSide, kSide);
  setFile(file);
}

void CustomFileImage::setFile(const QString& file) {
  file_ = file;
  picture_ = QPixmap();
  if (!file_.isEmpty()) picture_.load(file_);
  update();
}

void CustomFileImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (picture_.isNull()) {
    p.drawPixmap(rect(), placeHolder());
    return;
  }
  // Fit inside the box, never enlarged, centred.
  QSize fitted = picture_.size();
  // A 400 × 300 picture becomes 200 × 150, placed 25 down; one of 100 × 50 keeps its size.
  if (fitted.width() > width() || fitted.height() > height()) fitted.scale(size(), Qt::KeepAspectRatio);
  const QRect target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
  p.drawPixmap(target, picture_);
}

}  // namespace mezalo

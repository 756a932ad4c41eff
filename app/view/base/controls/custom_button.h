#pragma once

#include <QIcon>
#include <QPushButton>

class QLabel;

namespace mezalo {

class Spinner;

// The wide action button of the sign-in and registration pages: a label in
// white on the primary colour, or, while busy, a spinner and "loading"
// (and no presses).
class CustomButton : public QPushButton {
  Q_OBJECT
public:
  struct Options {
    QString label;
    QIcon icon;
    int width = 1170;  // the widest it grows
    int height = 50;
    int radius = 5;
    bool isBold = false;
  };

  explicit CustomButton(const Options& options, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  QString label() const;
  void setLoading(bool loading);
  bool isLoading() const { return loading_; }
  QLabel* labelWidget() const { return label_; }
  QLabel* iconLabel() const { return iconLabel_; }  // none without an icon
  QLabel* loadingLabel() const { return loadingText_; }
  Spinner* spinner() const { return spinner_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Options options_;
  bool loading_ = false;
  QLabel* iconLabel_ = nullptr;
  QLabel* label_;
  Spinner* spinner_;
  QLabel* loadingText_;
};

}  // namespace mezalo

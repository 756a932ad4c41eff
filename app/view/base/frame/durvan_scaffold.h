#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace mezalo {

class ClockAnimation;
class CustomAppBar;
class LoadingContainer;

// The panel that slides in over a page from its start side (the right, right
// to left) above a dimmed page; a click on the dimmed part closes it.
class Drawer : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSlideMs = 250;
  static constexpr int kWidth = 304;

  explicit Drawer(QWidget* parent);
  // The content (a side bar); it moves into the panel.
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }
  QWidget* panel() const { return panel_; }
  void open();
  void close();
  bool isOpen() const { return open_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void place();

  QWidget* panel_;
  QPointer<QWidget> content_;
  ClockAnimation* slide_;
  bool open_ = false;
};

// Follows the resizes of the window a widget is shown in, for a widget whose
// layout the window's width chooses (the page frame, the order page): `resized`
// runs on each. The widget calls watchWindow() as it is shown (it may have
// moved to another window meanwhile).
class WindowResizeWatch : public QObject {
public:
  WindowResizeWatch(QWidget* owner, std::function<void()> resized);
  void watchWindow();
  // The width of the owner's window (its own when it is the window).
  int windowWidth() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* owner_;
  std::function<void()> resized_;
  QPointer<QWidget> window_;
};

// The frame of a page: the app bar on top (a CustomAppBar for the page by
// default, empty on desktop-like windows), the page's side bar (beside the
// body on desktop-like windows, in the drawer otherwise), the drawer, the
// background colour, and the body under a LoadingContainer: while the
// loading flag is on (DurvanScaffold::setLoading, LoadingGuard), the body
// alone is dimmed and takes no input; the app bar, the drawer and dialogs
// stay usable. A page builds its content and hands it over:
//
//   auto* page = new DurvanScaffold(content, new SideBar(...), parent);
//
// (Options for the rest), or derives from DurvanScaffold and calls setBody.
class DurvanScaffold : public QWidget {
  Q_OBJECT
public:
  struct Options {
    QWidget* body = nullptr;
    // The page's side bar (optional).
    QWidget* sideBar = nullptr;
    // The app bar: a CustomAppBar for this page unless turned off (forms in
    // dialogs have none).
    bool appBar = true;
    // Invalid: the theme's scaffold background; Qt::transparent in dialogs.
    QColor background;
    // The window width from which the side bar stands beside the body and
    // the app bar is empty; below it the side bar is in the drawer.
    int sideBarBesideFrom = 950;
    // The body under the loading layer (LoadingContainer); without it the
    // page has no loading overlay and bodyContainer() is none.
    bool loadingLayer = true;
  };

  explicit DurvanScaffold(const Options& options, QWidget* parent = nullptr);
  // A page's frame: its body and side bar, the page's app bar, the theme's background.
  DurvanScaffold(QWidget* body, QWidget* sideBar, QWidget* parent);

  // Switches the application's loading flag (counted: see UiHost).
  static void setLoading(bool on);
  static bool isLoading();

  void setBody(QWidget* body);
  QWidget* body() const { return body_; }
  LoadingContainer* bodyContainer() const { return container_; }
  CustomAppBar* appBar() const { return appBar_; }
  Drawer* drawer() const { return drawer_; }
  QWidget* sideBar() const { return sideBar_; }
  // Whether the side bar stands beside the body (desktop-like windows).
  bool sideBarBesideBody() const;
  void openDrawer();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void arrange();
  int windowWidth() const { return windowWatch_.windowWidth(); }

  QColor background_;
  bool ownBackground_;
  int besideFrom_;
  QWidget* bodyHolder_;
  QWidget* sideColumn_;
  QWidget* body_ = nullptr;
  QPointer<QWidget> sideBar_;
  LoadingContainer* container_ = nullptr;
  CustomAppBar* appBar_ = nullptr;
  Drawer* drawer_;
  WindowResizeWatch windowWatch_{this, [this] { arrange(); }};
};

}  // namespace mezalo

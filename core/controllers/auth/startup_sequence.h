#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace mezalo {

// The steps after the first frame, in order: the current restaurant from the
// stored login, the preference defaults, the restaurant-side lists, the
// service configuration (local tables first, else the service), the order,
// menu, translation and people lists and the request queue, then for a
// signed-in user the live-update channel and the logo, and last the themes.
// One run at a time.
class StartupSequence : public QObject {
  Q_OBJECT
public:
  enum class Outcome {
    Ready,         // the themes are built: the application frame can show
    ConfigFailed,  // no configuration (offline with empty tables, or refused)
    Error,         // a step failed; `error` says which
  };
  struct Result {
    Outcome outcome = Outcome::Error;
    bool hasConnection = true;  // false when the service was unreachable
    QString error;
  };

  explicit StartupSequence(QObject* parent = nullptr);

  // Runs the steps; `done` follows once. A second call while running is ignored.
  void run(std::function<void(const Result&)> done);
  bool isRunning() const { return running_; }

private:
  void afterConfig(std::function<void(const Result&)> done);
  bool running_ = false;
};

}  // namespace mezalo

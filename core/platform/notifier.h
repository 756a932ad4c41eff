#pragma once

#include <QList>
#include <QString>

namespace mezalo {

// Desktop notifications. The application shows them in the system tray;
// tests record them.
class Notifier {
public:
  struct Note {
    QString id;  // a fresh random identifier (version-4 UUID)
    QString title;
    QString subtitle;
    QString body;
    bool silent = false;
  };
  virtual ~Notifier() = default;
  virtual void show(const Note& note) = 0;
};

// Records what was shown (tests, and the silent default before the
// application installs its own).
class RecordingNotifier final : public Notifier {
public:
  void show(const Note& note) override { shown.append(note); }
  QList<Note> shown;
};

namespace detail {
inline Notifier*& installedNotifier() {
  static Notifier* installed = nullptr;
  return installed;
}
}  // namespace detail

// The notifier in use; a silent recording one until another is installed.
inline Notifier& appNotifier() {
  static RecordingNotifier silent;
  Notifier* n = detail::installedNotifier();
  return n ? *n : silent;
}

// Installs a notifier; nullptr restores the silent one. The caller keeps ownership.
inline void setAppNotifier(Notifier* notifier) { detail::installedNotifier() = notifier; }

}  // namespace mezalo

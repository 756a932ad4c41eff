/*
 * Splits the time since the window opened into the program's own and the person's, closing one
 * stretch at each page change.
 */
#include "controllers/compose/startup_time.h"

#include <algorithm>
#include <array>

#include "routes/page_ids.h"

namespace mezalo {

bool waitsForThePerson(const QString& page) {
  static const std::array kPages = {PageId::ChooseLanguageScreen, PageId::SignInScreen,     PageId::SignUpScreen,
                                    PageId::VerificationScreen,   PageId::ForgetPassScreen, PageId::NewPassScreen};
  return std::any_of(kPages.begin(), kPages.end(), [&](PageId id) { return pageName(id) == page; });
}

void StartupTime::pageShown(const QString& page, std::int64_t atMs) {
  // Opened at 0, sign-in shown at 800 and the next page at 5800 give 800 counted and 5000 waited.
  // A time before since_ adds 0.
  const std::int64_t stretch = std::max<std::int64_t>(atMs - since_, 0);
  (waiting_ ? waited_ : counted_) += stretch;
  since_ = std::max(since_, atMs);
  // Changed last, because the stretch just added belongs to the page that was shown before.
  waiting_ = waitsForThePerson(page);
}

std::int64_t StartupTime::countedMs(std::int64_t atMs) const {
  return counted_ + (waiting_ ? 0 : std::max<std::int64_t>(atMs - since_, 0));
}

std::int64_t StartupTime::waitedMs(std::int64_t atMs) const {
  return waited_ + (waiting_ ? std::max<std::int64_t>(atMs - since_, 0) : 0);
}

}  // namespace mezalo

#pragma once

// The A4 sheet of the dining tables' QR codes: nine tables a page in a grid
// of three by three, each cell "میز شماره " and the table's number, its code
// (which opens the public menu for that table) and "برای دیدن منو اسکن کنید";
// written as "a4QrCode.pdf" and opened.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "printing/document.h"
#include "records/venue/rest_table_model.h"

namespace mezalo {

class DocumentData;

class A4QrCode {
public:
  static constexpr const char* kSheetFile = "a4QrCode.pdf";
  static constexpr int kTablesPerPage = 9;
  // The side of a code's picture in pixels.
  static constexpr int kPicturePixels = 150;
  // The red snack bar of a sheet refused for want of the restaurant's profile.
  static constexpr const char* kNoProfileText = "اطلاعات رستوران بارگذاری نشده است";

  struct Sources {
    std::optional<std::int64_t> restaurantId;  // none while the profile is not loaded
    QString menuSite;
    // The document data's profile and the menu-site setting.
    static Sources from(const DocumentData& data);
  };

  A4QrCode();
  explicit A4QrCode(Sources sources);

  // The pages of the sheet; a table's code that cannot be made fails them.
  Result<std::vector<doc::Page>> pages(std::span<const RestTableModel> tables) const;

  // Writes the sheet to the cache folder and hands it to the file opener
  // without waiting: its path. "" when nothing is written: no tables; no
  // restaurant profile (refused with a red snack bar, since every code would
  // lead nowhere); or a failure (the red snack bar of a failed print).
  QString generateA4QrCode(std::span<const RestTableModel> tables) const;

private:
  Sources sources_;
};

}  // namespace mezalo

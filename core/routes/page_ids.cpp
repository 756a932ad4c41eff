#include "routes/page_ids.h"

#include "routes/page_table.h"

namespace mezalo {

// The names and the workspace flag are the page table's (routes/page_table.cpp).

QString pageName(PageId page) {
  const PageEntry* entry = PageTable::find(page);
  return entry ? QString::fromLatin1(entry->name) : QString();
}

std::optional<PageId> pageIdNamed(const QString& name) {
  const PageEntry* entry = PageTable::find(name);
  return entry ? std::optional<PageId>(entry->page) : std::nullopt;
}

bool isWorkspacePage(PageId page) {
  const PageEntry* entry = PageTable::find(page);
  return entry && entry->workspace;
}

}  // namespace mezalo

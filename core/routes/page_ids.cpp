#include "routes/page_ids.h"

#include "routes/page_table.h"

namespace mezalo {

// The names and the workspace flag are the page table's (routes/page_table.cpp).

QString pageName(PageId page) {
  const PageEntry* entry = PageTable::find(page);
  return entry ? QString::fromLatin1(entry->name) : QString();
}

bool isWorkspacePage(PageId page) {
  const PageEntry* entry = PageTable::find(page);
  return entry && entry->workspace;
}

}  // namespace mezalo

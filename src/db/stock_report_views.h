#pragma once

namespace orvanta {

class DBHelper;

// `view_CurrentStock` walks products in name order through `ix_products_name`,
// so its first page stops after the page's rows, and `view_CurrentStock_Rows`
// holds the same rows unordered for the pager's count. Added to a database that
// lacks the index (a shop's file from before), replacing the view that sorted
// every row, and `view_ReorderItems` is switched to start from the inventory
// records at or below their level; otherwise nothing happens.
void ensureStockReportViews(DBHelper& db);

} // namespace orvanta

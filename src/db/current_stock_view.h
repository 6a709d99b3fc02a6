#pragma once

namespace orvanta {

class DBHelper;

// `view_CurrentStock` walks products in name order through `ix_products_name`,
// so its first page stops after the page's rows, and `view_CurrentStock_Rows`
// holds the same rows unordered for the pager's count. Added to a database that
// lacks the index (a shop's file from before), replacing the view that sorted
// every row; otherwise nothing happens.
void ensureCurrentStockView(DBHelper& db);

} // namespace orvanta

#pragma once

#include <QString>

namespace orvanta {

class DBHelper;

// The product list's name-order index and the trigram search over product
// names and descriptions, kept current by triggers. Building the search reads
// every product: seconds on a large shop. Throws DbError.
void addProductSearch(DBHelper& db);

// The indexes the counter's name search, the return screens' invoice search and
// the invoice lists walk. Throws DbError.
void addScreenIndexes(DBHelper& db);

// The name-order indexes the entry screens' customer and supplier pickers walk
// (`PartySearch`). Throws DbError.
void addPartyPickerIndexes(DBHelper& db);

// The invoice list's group of an invoice status in SQL; `prefix` is the table's
// alias with its dot. The list index holds the same expression (no prefix), so
// the list's queries must use this one.
QString invoiceGroupKeySql(const QString& prefix);

} // namespace orvanta

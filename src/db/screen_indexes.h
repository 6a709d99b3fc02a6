#pragma once

namespace orvanta {

class DBHelper;

// The counter's search by name walks this index of products; a database made
// before it lacks it, and the counter makes it on first use. Throws DbError.
void ensureCounterIndex(DBHelper& db);

// The return screens list a party's invoices newest first and search them
// through these; made on first use like the counter's. Throws DbError.
void ensureReturnInvoiceIndexes(DBHelper& db);

// What the screens add on first use to a database made before them (the
// product list's, the counter's and the return screens' indexes, the product
// search index), rather
// than at start, since on a large shop it takes seconds. A restore brings a
// backup and the program's own schema to this state before comparing them.
// Failures are console lines.
void ensureScreenIndexes(DBHelper& db);

} // namespace orvanta

#pragma once

namespace orvanta {

class DBHelper;

// The GST model on a shop's file: taxes with their compensation cess, the
// shop's registration type and state, the parties' states, each saved line's
// GST rate and its IGST / CGST / SGST / cess amounts, each invoice's place of
// supply and the shop's registration when it was made, the units' GST codes
// (UQC), the current slabs seeded into an empty tax table, and the views that
// read them. What a file already has is left as it is, so old invoices (null
// new columns) keep printing as they printed.
void addTaxModel(DBHelper& db);

} // namespace orvanta

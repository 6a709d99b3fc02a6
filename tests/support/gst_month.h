#pragma once

#include <QString>

namespace orvanta {
class DBHelper;
}

namespace orvanta::test {

// October 2025 at a regular shop in Karnataka (29), saved through the
// invoice saving path with each line's tax worked as the counter works it:
//   SINV-2025-0001 3 Oct  Bengaluru Traders (29, registered): 10 rice at 105 (5 %),
//                         5 notebooks at 118 (18 %)                         1640.00
//   SINV-2025-0002 4 Oct  Kaveri Stores, "தமிழ்" (33, registered): 20 notebooks
//                         at 118, 2 chewing tobacco at 140 (28 % + 12 % cess),
//                         1 box of loose sweets at 105 (5 %, no HSN code)    2745.00
//   SINV-2025-0003 6 Oct  Goa Resorts (30, unregistered): 1000 notebooks at 118  118000.00
//   SINV-2025-0004 10 Oct walk-in: 4 milk at 50 (0 %), 2 rice at 105, 1 pen set
//                         at 99 (18 %)                                         509.00
//   SINV-2025-0005 12 Oct walk-in: 3 soft drinks at 140 (40 %), 1 chewing tobacco
//                         at 140, 1 gift hamper at 118 (18 %, unit "hamper")   678.00
//   SINV-2025-0006 14 Oct Mysore Mart (GSTIN 29AAGCM1234A1Z0 fails its check):
//                         1 rice at 105                                        105.00
//   SRINV-2025-0001 20 Oct 2 notebooks back from SINV-2025-0001                 236.00
//   SRINV-2025-0002 21 Oct 1 rice back from SINV-2025-0004                      105.00
//   PINV-2025-0001  2 Oct  Pune Wholesale (27): 100 rice at 80 (5 %), 100 notebooks
//                         at 70 (18 %), tax on top: IGST 400 + 1260
//   PRINV-2025-0001 25 Oct 10 notebooks back to Pune Wholesale: IGST 126
// The clock is pinned to 10 November 2025.
void buildGstMonth(DBHelper& db);

} // namespace orvanta::test

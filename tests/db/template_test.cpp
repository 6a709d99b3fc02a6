#include "support/test_database.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class TemplateTest : public orvanta::test::DatabaseTest {
protected:
    // Works for views as well as tables. An unknown relation gives an empty list rather than an
    // error, so callers must treat empty as missing, as the column test does.
    QStringList columnsOf(const QString& relation) const {
        QStringList names;
        for (const DbRow& row : m_db.query("SELECT name FROM pragma_table_info(?)", {relation}))
            names.append(row.value("name").toString());
        return names;
    }
    // Tells whether some index of the table begins with the given columns in the given order.
    // Order matters because SQLite can search an index only from its first column on: an index on
    // (customerId, status) serves a search by customerId, one on (status, customerId) does not.
    // Indexes that SQLite makes for unique constraints are listed too and count.
    bool hasIndexLeadingWith(const QString& table, const QStringList& leading) const {
        for (const DbRow& index : m_db.query("SELECT name FROM pragma_index_list(?)", {table})) {
            QStringList columns;
            // Sorting by seqno gives the columns in key order, which the comparison below depends
            // on.
            for (const DbRow& c : m_db.query("SELECT name FROM pragma_index_info(?) ORDER BY seqno",
                                             {index.value("name")}))
                columns.append(c.value("name").toString());
            // mid() cuts to what is there, so an index shorter than the wanted list cannot match:
            // for invoiceId and flag, an index on invoiceId alone gives one name and is passed
            // over.
            if (columns.mid(0, leading.size()) == leading)
                return true;
        }
        return false;
    }
};

// A table or view and the column names it must have, parted by single spaces. A doubled space
// would split into an empty name, which the column test would report as lacking.
struct Relation {
    const char* name;
    const char* columns;
};

// The columns are a minimum: a relation may have more, as salesDetails does with its gstRate.
// Their spelling and capitals count, because the names are compared exactly, so odd spellings must
// stay as the schema has them. Where a list runs over several literals, each part but the last
// must end in a space, or two names would join into one.
const Relation kTables[] = {
    {"users", "userId userName contactNumber userType createdDate lastLoggedIn createdBy password "
              "state location profileImage aadhaarNumber status"},
    {"userPrivilages", "processName privilage userId"},
    {"company", "companyId companyName companyAddress contactNumber companyEmail companyGST "
                "createdDate"},
    {"category", "categoryId categoryName description"},
    {"brand", "brandId brandName brandDesc categoryId"},
    {"customer", "customerId customerName contactNumber location GSTNumber customerAddress"},
    {"supplier", "supplierId supplierName location contactNumber GSTNumber activeOrNot "
                 "paymentTerms paymentMode supplierAddress"},
    {"tax", "taxId taxName activeOrNot taxPercentage"},
    {"discount", "discountId discountName activeOrNot discountPercentage"},
    {"products", "productId productName categoryId brandId location uom taxMode nonStock "
                 "description productImage activeOrNot HSNCode barCodeNumber taxId discountId"},
    {"productSupplier", "productSupplierId productId supplierId purchasePrice mrp sellingPrice"},
    {"inventory", "inventoryId productId productSupplierId minimumStock maximumStock reorderLevel "
                  "currentStock entryBy entryDate editedBy editedDate status"},
    {"stockLedger", "invoiceNumber invoiceType invoiceDate productSupplierId productId qty uom "
                    "stockStatus"},
    {"salesMasters", "salesInvoiceId salesInvoiceDate salesValue totalTaxAmount "
                     "totalDiscountAmount status customerId comments userId TotalPaid"},
    {"salesDetails", "salesInvoiceId productId quantity sellingPrice mrp uom serialNumber taxId "
                     "taxAmount discountId discountAmount productSupplierId"},
    {"purchaseMasters", "purchaseInvoiceId purchaseInvoiceDate purchaseValue totalTaxAmount "
                        "totalDiscountAmount status supplierId comments userId TotalPaid"},
    {"purchaseDetails", "purchaseInvoiceId productId quantity purchasePrice mrp uom serialNumber "
                        "taxId taxAmount discountId discountAmount productSupplierId"},
    {"salesReturnMasters", "salesReturnInvoiceId salesReturnInvoiceDate salesReturnValue "
                           "totalTaxAmount totalDiscountAmount status customerId comments userId "
                           "salesInvoiceId"},
    {"salesReturnDetails", "salesReturnInvoiceId productId quantity sellingPrice mrp uom "
                           "serialNumber taxId taxAmount discountId discountAmount "
                           "productSupplierId"},
    {"purchaseReturnMasters", "purchaseReturnInvoiceId purchaseReturnInvoiceDate "
                              "purchaseReturnValue totalTaxAmount totalDiscountAmount status "
                              "supplierId comments userId purchaseInvoiceId"},
    {"purchaseReturnDetails", "purchaseReturnInvoiceId productId quantity purchasePrice mrp uom "
                              "serialNumber taxId taxAmount discountId discountAmount "
                              "productSupplierId"},
    {"payment", "paymentId invoiceId paymentDate paymentAmount paymentMethod paymentStatus flag "
                "comments"},
    {"reports", "reportId reportName reportCaption viewName parameter parameterField "
                "dateParameter reportTyp reportOrder"},
    // Views
    {"productDetails",
     "productId productName categoryId brandId location uom taxMode nonStock description "
     "productImage activeOrNot HSNCode barCodeNumber taxId taxPercentage discountId "
     "discountPercentage supplierId supplierName productSupplierId purchasePrice mrp sellingPrice "
     "minimumStock maximumStock reorderLevel currentStock entryBy entryDate editedBy editedDate "
     "status"},
    {"view_productDetails_UBQ", "productId productName barCodeNumber HSNCode uom purchasePrice mrp "
                                "taxId taxPercentage discountId discountPercentage "
                                "productSupplierId supplierId"},
    {"view_ReceivableReportsInvoices",
     "customerId customerName totalInvoices totalInvoiceValue totalPending"},
    {"view_PayableReportsInvoices",
     "supplierId supplierName totalInvoices totalInvoiceValue totalPending"},
    {"view_ReceivablePaymentReport",
     "customerId customerName salesInvoiceId salesInvoiceDate "
     "invoiceTotal paymentDate paymentAmount runningBalance status"},
    {"view_PayablePaymentReport", "supplierId supplierName purchaseInvoiceId purchaseInvoiceDate "
                                  "invoiceTotal paymentDate paymentAmount runningBalance status"},
    {"view_ReceivableHistory", "paymentId invoiceId salesInvoiceId paymentDate paymentAmount "
                               "paymentMethod comments"},
    {"view_payablehistory", "paymentId invoiceId purchaseInvoiceId paymentDate paymentAmount "
                            "paymentMethod comments"},
};

// A missing relation stops the test at once, while missing columns are gathered, so one run names
// the gaps of a relation together.
TEST_F(TemplateTest, EveryTableAndViewHasItsColumns) {
    for (const Relation& relation : kTables) {
        const QStringList actual = columnsOf(relation.name);
        ASSERT_FALSE(actual.isEmpty()) << relation.name << " is missing";
        for (const QString& column : QString(relation.columns).split(' '))
            EXPECT_TRUE(actual.contains(column))
                << relation.name << " lacks " << column.toStdString();
    }
}

TEST_F(TemplateTest, KeysAndDefaults) {
    // The inserts leave TotalPaid out, so the zeros read below come from the column's default and
    // not from a given value.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesValue) VALUES ('S1', 10)");
    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseValue) VALUES ('P1', 5)");
    EXPECT_EQ(m_db.queryFirst("SELECT TotalPaid FROM salesMasters")->value("TotalPaid"), 0.0);
    EXPECT_EQ(m_db.queryFirst("SELECT TotalPaid FROM purchaseMasters")->value("TotalPaid"), 0.0);
    // Invoice numbers and product-supplier keys are unique.
    EXPECT_ANY_THROW(m_db.execute("INSERT INTO SalesMasters (salesInvoiceId) VALUES ('S1')"));
    // The product-supplier key is text, and the second insert of the same text must throw. Were it
    // accepted, stock and prices looked up by that key could match two rows.
    m_db.execute("INSERT INTO productSupplier (productSupplierId) VALUES ('12-3')");
    EXPECT_ANY_THROW(
        m_db.execute("INSERT INTO productSupplier (productSupplierId) VALUES ('12-3')"));
    // Tables answer to any capitalisation of their names.
    EXPECT_EQ(count("SELECT 1 FROM SALESMASTERS WHERE salesInvoiceId = 'S1'"), 1);
}

TEST_F(TemplateTest, LookUpsHaveIndexes) {
    // Pairs a table with the columns that one of its indexes must start with. Payment needs
    // invoiceId and flag together, since sales and purchase payments share that table. Inventory
    // stands here twice because one index can start with only one of its two columns.
    const std::pair<const char*, QStringList> expected[] = {
        {"salesDetails", {"salesInvoiceId"}},
        {"purchaseDetails", {"purchaseInvoiceId"}},
        {"salesReturnDetails", {"salesReturnInvoiceId"}},
        {"purchaseReturnDetails", {"purchaseReturnInvoiceId"}},
        {"payment", {"invoiceId", "flag"}},
        {"inventory", {"productSupplierId"}},
        {"inventory", {"productId"}},
        {"products", {"barCodeNumber"}},
        {"stockLedger", {"invoiceNumber"}},
        {"productSupplier", {"productId"}},
        {"salesMasters", {"customerId"}},
        {"userPrivilages", {"userId"}},
    };
    for (const auto& [table, columns] : expected)
        EXPECT_TRUE(hasIndexLeadingWith(table, columns))
            << table << " has no index on " << columns.join(',').toStdString();
}

TEST_F(TemplateTest, EveryReportNamesAViewWithItsDateColumnAndRuns) {
    const DbRows reports = m_db.query("SELECT * FROM reports");
    // A lower bound lets reports be added without touching this test, while an empty list, over
    // which the loop would check nothing, still fails.
    ASSERT_GE(reports.size(), 12);
    QSet<QString> groups;
    for (const DbRow& report : reports) {
        const QString view = report.value("viewName").toString();
        const QString name = report.value("reportName").toString();
        // Puts the report's name into the failures below, which otherwise would not say which row
        // they came from.
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(name.isEmpty());
        // The comparison with sqlite_master is exact, so viewName must match the view's capitals,
        // although SQLite would run the query under other capitals.
        EXPECT_EQ(count("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?", {view}), 1)
            << view.toStdString();
        groups.insert(report.value("reportTyp").toString());
        // SQLite accepts a view whose body names a missing table or column and complains when the
        // view is read, so that the view exists is not enough. The name is put into the text in
        // quotes because a relation name cannot be bound.
        EXPECT_NO_THROW(m_db.query("SELECT * FROM \"" + view + "\""));
        // A report that takes a period must say whether it is a month or a date, and must name a
        // column that its view really has, in the same capitals; otherwise there would be nothing
        // to filter by.
        if (report.value("parameter").toString().compare("yes", Qt::CaseInsensitive) == 0) {
            const QString kind = report.value("parameterField").toString();
            EXPECT_TRUE(kind == "m/y" || kind == "date") << kind.toStdString();
            EXPECT_TRUE(columnsOf(view).contains(report.value("dateParameter").toString()));
        }
    }
    EXPECT_GE(groups.size(), 4);
}

// What is owed follows from payments: the running balance after each payment,
// and the per-customer totals.
TEST_F(TemplateTest, PaymentViewsComputeBalancesFromPayments) {
    m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Ravi')");
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                 "customerId) VALUES ('SINV-2025-0001', '2025-03-01 10:00:00', 1000, 1), "
                 "('SINV-2025-0002', '2025-03-02 10:00:00', 400, 1)");
    // The 999 row has the same invoice number but is flagged as a purchase. If a sales view
    // overlooked the flag, the balance of the first invoice would end at 1000 - 300 - 200 - 999 =
    // -499. TotalPaid is not updated here, so the balances cannot come from it.
    m_db.execute("INSERT INTO payment (invoiceId, paymentDate, paymentAmount, flag) VALUES "
                 "('SINV-2025-0001', '2025-03-01 11:00:00', 300, 'sales'), "
                 "('SINV-2025-0001', '2025-03-05 11:00:00', 200, 'sales'), "
                 "('SINV-2025-0001', '2025-03-06 11:00:00', 999, 'purchase')");

    const DbRows report =
        m_db.query("SELECT * FROM view_ReceivablePaymentReport ORDER BY paymentDate DESC");
    // Two sales payments give two rows: the purchase payment is left out, and so is the second
    // invoice, which has no payment yet.
    ASSERT_EQ(report.size(), 2);
    // The newest payment comes first, so the balances read backwards: 1000 - 300 = 700 after the
    // first payment, then 700 - 200 = 500.
    EXPECT_DOUBLE_EQ(report[0].value("runningBalance").toDouble(), 500.0);
    EXPECT_DOUBLE_EQ(report[1].value("runningBalance").toDouble(), 700.0);
    EXPECT_EQ(report[0].value("customerName").toString(), "Ravi");

    const DbRows summary = m_db.query("SELECT * FROM view_ReceivableReportsInvoices");
    // The unpaid invoice does count in the customer's totals: 1000 + 400 = 1400 invoiced, less 500
    // paid, leaves 900.
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary[0].value("totalInvoices").toInt(), 2);
    EXPECT_DOUBLE_EQ(summary[0].value("totalInvoiceValue").toDouble(), 1400.0);
    EXPECT_DOUBLE_EQ(summary[0].value("totalPending").toDouble(), 900.0);

    EXPECT_EQ(
        count("SELECT * FROM view_ReceivableHistory WHERE salesInvoiceId = ?", {"SINV-2025-0001"}),
        2);
    // The history views divide payments by flag, so the 999 row turns up here although this test
    // stores no purchase invoice with that number.
    EXPECT_EQ(
        count("SELECT * FROM view_payablehistory WHERE purchaseInvoiceId = ?", {"SINV-2025-0001"}),
        1);
}

TEST_F(TemplateTest, GstSummarySplitsTaxIntoHalvesByRate) {
    // Replacing, not plainly inserting, makes sure that tax 1 is an 18% tax even if a seeded row
    // already has that id.
    m_db.execute(
        "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18%', 18)");
    // The sale names no customer, so the summary must not depend on finding one.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue) "
                 "VALUES ('S1', '2025-03-10 12:00:00', 212.4)");
    // 118 x 2 less 10 % discount = 212.40 including 18 % tax of 32.40.
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, quantity, sellingPrice, "
                 "taxId, taxAmount, discountAmount) VALUES ('S1', 1, 2, 118, 1, 32.4, 23.6)");
    const auto row = m_db.queryFirst("SELECT * FROM view_GSTSummary");
    ASSERT_TRUE(row);
    // The sale of 10 March is grouped under the first day of its month.
    EXPECT_EQ(row->value("monthDate").toString(), "2025-03-01");
    EXPECT_DOUBLE_EQ(row->value("gstRate").toDouble(), 18.0);
    // The taxable value is the price less its tax, 212.4 - 32.4 = 180, and the tax is halved into
    // 16.2 and 16.2. These decimals have no exact binary form, so the checks allow a tiny
    // difference.
    EXPECT_NEAR(row->value("taxableValue").toDouble(), 180.0, 1e-9);
    EXPECT_NEAR(row->value("CGST").toDouble(), 16.2, 1e-9);
    EXPECT_NEAR(row->value("SGST").toDouble(), 16.2, 1e-9);
    EXPECT_NEAR(row->value("invoiceValue").toDouble(), 212.4, 1e-9);
}

TEST_F(TemplateTest, ProductDetailsGivesOneRowPerSupplierLink) {
    m_db.execute("INSERT INTO products (productId, productName) VALUES (12, 'Tea')");
    m_db.execute("INSERT INTO productSupplier (productSupplierId, productId, supplierId) "
                 "VALUES ('12-3', 12, 3), ('12-4', 12, 4)");
    // Link 12-3 has two stock rows on purpose. Joining them plainly would list that supplier
    // twice, and adding them up would give 104.
    m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) "
                 "VALUES (12, '12-3', 5), (12, '12-3', 99), (12, '12-4', 7)");
    const DbRows rows = m_db.query("SELECT * FROM productDetails ORDER BY productSupplierId");
    // One row per link is expected, with the stock of the row stored first: 5 for 12-3, not 99,
    // and 7 for 12-4. Sorting by the key text fixes which row comes first.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("currentStock").toDouble(), 5.0);
    EXPECT_EQ(rows[1].value("currentStock").toDouble(), 7.0);
}

} // namespace

/*
 * Holds the server's schema against the shop file's: the fixture opens an SQLite shop file and an
 * empty server database, runs the same statements on both and compares what they answer. The file
 * is the measure, so most tests carry no expected values; rows are turned into plain texts that
 * hide the two databases' differences in number types and row order. Tests first call
 * createSchema, except those about two tills or a foreign database, which call the creation
 * themselves. Objects, views, kept figures, search and SQLite's functions are compared in turn,
 * then repeated, simultaneous and refused creation.
 */
#include "db/db_helper.h"
#include "db/migrations.h"
#include "db/pg/pg_connection.h"
#include "db/pg/server_schema.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "support/console_capture.h"
#include "support/pg_test_server.h"

#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <thread>

using namespace orvanta;

namespace {

// A value as both databases are compared: numbers to the paisa, NULL spelled.
QString cellText(const QVariant& value) {
    // Asked first, because a null number would otherwise read as 0.00 and a null text as empty,
    // and a NULL on one side only would go unseen.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    // One database may give a whole number where the other gives a double, so 5 and 5.0 both
    // become "5.00". Text is left alone: "5" as text stays different from 5 as a number.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::Double) {
        const QString text = QString::number(value.toDouble(), 'f', 2);
        // A tiny negative rest such as -0.001 rounds to "-0.00", which must equal a plain zero.
        return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
    }
    return value.toString();
}

// Cells follow the row's column order and the names are left out, so both queries must give their
// columns in the same order.
QStringList rowTexts(const DbRows& rows) {
    QStringList texts;
    for (const DbRow& row : rows) {
        QStringList cells;
        for (const QString& column : row.columns())
            cells << cellText(row.value(column));
        texts << cells.join(QStringLiteral(" | "));
    }
    return texts;
}

// For queries that promise no order. Duplicates are kept, so a row given twice on one side still
// shows.
QStringList sortedTexts(const DbRows& rows) {
    QStringList texts = rowTexts(rows);
    texts.sort();
    return texts;
}

// Rows one per line, so a failure shows them.
std::string shown(const QStringList& texts) {
    return texts.join(QLatin1Char('\n')).toStdString();
}

// The file keeps names as they were written while the server folds unquoted ones, so names are
// compared in lower case.
QStringList lowered(const DbRows& rows, const QString& column) {
    QStringList names;
    for (const DbRow& row : rows)
        names << row.value(column).toString().toLower();
    return names;
}

// An invoice kind's tables and columns.
struct Kind {
    // These names are put straight into statements. The last one is the column in which a return
    // names the invoice it goes back to; it is empty for sales and purchases, and master() then
    // leaves that column out.
    QString master, id, date, value, party, details, price, original;
};
const Kind kSale{"salesMasters", "salesInvoiceId", "salesInvoiceDate", "salesValue",
                 "customerId",   "salesDetails",   "sellingPrice",     {}};
const Kind kPurchase{"purchaseMasters", "purchaseInvoiceId", "purchaseInvoiceDate", "purchaseValue",
                     "supplierId",      "purchaseDetails",   "purchasePrice",       {}};
const Kind kSaleReturn{"salesReturnMasters", "salesReturnInvoiceId", "salesReturnInvoiceDate",
                       "salesReturnValue",   "customerId",           "salesReturnDetails",
                       "sellingPrice",       "salesInvoiceId"};
const Kind kPurchaseReturn{"purchaseReturnMasters",
                           "purchaseReturnInvoiceId",
                           "purchaseReturnInvoiceDate",
                           "purchaseReturnValue",
                           "supplierId",
                           "purchaseReturnDetails",
                           "purchasePrice",
                           "purchaseInvoiceId"};

struct Line {
    qint64 serial;
    QVariant productId;
    double quantity;
    double price;
    QVariant uom;
    QVariant taxId;
    QVariant tax;
    double igst = 0;
    double cess = 0;
    QString link = {};
};

// A shop file brought up to the latest migration step beside a fresh server
// database; the same statements run on both.
class ServerSchemaTest : public test::PgServerTest {
protected:
    // Only opens the two databases. The server's is left empty, because some tests check creation
    // itself or what a foreign table does to it.
    void SetUp() override {
        PgServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The documents folder and the clock are replaced before the shop file is initialized, so
        // that neither the machine's own documents nor today's date gets into the test.
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
        Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30, 0)));
        m_console = std::make_unique<test::ConsoleCapture>();
        m_file.initialize();
        m_options = freshDatabase();
        Result<std::unique_ptr<PgConnection>> opened = PgConnection::open(m_options);
        ASSERT_TRUE(opened) << opened.error().cause.toStdString();
        m_server = std::move(*opened);
    }

    // Runs even when SetUp skipped or stopped halfway; the pointers may then be empty, and
    // resetting an empty one does nothing. The server connection is closed before the base class
    // clears up.
    void TearDown() override {
        m_server.reset();
        m_console.reset();
        Clock::setFixed(std::nullopt);
        Folders::setDocumentsOverride(QString());
        PgServerTest::TearDown();
    }

    // A failure here returns from this helper only and marks the test as failed; the statements
    // after the call still run.
    void createSchema() {
        const Result<void> created = ServerSchema::create(*m_server);
        ASSERT_TRUE(created) << created.error().cause.toStdString();
    }

    // The one text has to be understood by both databases, so callers keep to question marks and
    // to syntax the two share.
    void onBoth(const QString& sql, const QVariantList& values = {}) {
        m_file.execute(sql, values);
        m_server->execute(sql, values);
    }

    // Writes an invoice's head row for any of the four kinds. The discount is 0, the comments are
    // NULL, and the user and place of supply are fixed, as the comparisons need only equal input.
    void master(const Kind& k, const QString& id, const QString& date, double value, double tax,
                qint64 party, const QString& status, const QString& original = {}) {
        QString columns = QStringLiteral("%1, %2, %3, totalTaxAmount, totalDiscountAmount, "
                                         "status, %4, comments, userId, placeOfSupply")
                              .arg(k.id, k.date, k.value, k.party);
        // Must stay in the order of the columns above; the invoice a return goes back to is added
        // last to both lists.
        QVariantList values{id, date, value, tax, 0.0, status, party, QVariant(), 1, "32"};
        if (!k.original.isEmpty()) {
            columns += QStringLiteral(", ") + k.original;
            values << original;
        }
        // One question mark per value: ten values give nine "?, " and a closing "?", and a return
        // with its eleventh value gets one more.
        onBoth(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(k.master, columns,
                        QStringLiteral("?, ").repeated(values.size() - 1) + QLatin1Char('?')),
               values);
    }

    // Writes one invoice line, with the price used as MRP too and without a discount. An empty
    // link is stored as NULL, not as an empty text.
    void line(const Kind& k, const QString& invoice, const Line& l) {
        // The tax is the whole amount; what IGST and cess leave of it is shared equally by CGST
        // and SGST. 47.62 without either gives 23.81 each, while 57.20 less 55.20 and 2 leaves
        // nothing. A NULL tax counts as 0 here but is still stored as NULL.
        const double halves = (l.tax.isNull() ? 0 : l.tax.toDouble()) - l.igst - l.cess;
        onBoth(
            QStringLiteral("INSERT INTO %1 (%2, productId, quantity, %3, mrp, uom, serialNumber, "
                           "taxId, taxAmount, discountId, discountAmount, productSupplierId, "
                           "gstRate, cessRate, igstAmount, cgstAmount, sgstAmount, cessAmount) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(k.details, k.id, k.price),
            {invoice, l.productId, l.quantity, l.price, l.price, l.uom, l.serial, l.taxId, l.tax,
             QVariant(), 0.0, l.link.isEmpty() ? QVariant() : QVariant(l.link), QVariant(), 0.0,
             l.igst, halves / 2, halves / 2, l.cess});
    }

    // The flag tells whether the invoice number is a sale's or a purchase's. Date and method are
    // QVariants so that a test can leave them NULL, and the invoice need not be there yet.
    void payment(qint64 id, const QString& invoice, const QVariant& date, double amount,
                 const QVariant& method, const QString& flag) {
        onBoth(QStringLiteral("INSERT INTO payment (paymentId, invoiceId, paymentDate, "
                              "paymentAmount, paymentMethod, paymentStatus, flag, comments) "
                              "VALUES (?, ?, ?, ?, ?, 'completed', ?, '')"),
               {id, invoice, date, amount, method, flag});
    }

    // Parties, products, stock and the documents of two months that give every
    // view rows: invoices paid, part paid and unpaid, a payment without a date,
    // IGST and cess, units in another case, a link to a supplier that is gone,
    // stock below its level and credit notes of a month without sales.
    void smallShop() {
        onBoth(QStringLiteral("INSERT INTO category (categoryId, categoryName, description) "
                              "VALUES (1, 'Grains', 'Rice and pulses'), (2, 'Beverages', NULL)"));
        onBoth(QStringLiteral(
            "INSERT INTO customer (customerId, customerName, contactNumber, location, GSTNumber, "
            "customerAddress, stateCode) VALUES (1, 'Cash', '9999988888', 'Kochi', NULL, NULL, "
            "'32'), (2, 'Anita Stores', '9847000001', 'Kochi', '32ABCDE1234F1Z5', 'MG Road', "
            "'32'), (3, 'Bharat Traders', '9900000002', 'Mysuru', '29AAACB1234C1Z2', "
            "'Sayyaji Rao Road', '29')"));
        onBoth(QStringLiteral(
            "INSERT INTO supplier (supplierId, supplierName, location, contactNumber, GSTNumber, "
            "activeOrNot, stateCode) VALUES (1, 'Kerala Wholesale', 'Kochi', '9847000003', "
            "'32AAAAA0000A1Z5', 'Active', '32'), (2, 'Mysore Agro', 'Mysuru', '9900000004', "
            "'29BBBBB1111B1Z1', 'Active', '29')"));
        onBoth(QStringLiteral("INSERT INTO discount (discountId, discountName, activeOrNot, "
                              "discountPercentage) VALUES (1, 'Festival', 'active', 10)"));
        // Product 3 has no category and is marked nonStock; product 2 alone has a discount and a
        // Hindi description. The views thus meet both NULL and filled links.
        onBoth(QStringLiteral(
            "INSERT INTO products (productId, productName, categoryId, uom, nonStock, description, "
            "HSNCode, barCodeNumber, taxId, discountId) VALUES "
            "(1, 'Basmati Rice 5kg', 1, 'kg', 0, 'Long grain', '1006', '8901', 4, NULL), "
            "(2, 'Masala Chai', 2, 'Box', 0, 'मसाला चाय पत्ती', '0902', '8902', 6, 1), "
            "(3, 'Delivery Charge', NULL, 'Nos', 1, NULL, '9965', NULL, 6, NULL), "
            "(4, 'Rice Bran Oil 1L', 1, 'ltr', 0, NULL, '1515', '8904', 4, NULL)"));
        onBoth(QStringLiteral(
            "INSERT INTO productSupplier (productSupplierId, productId, supplierId, "
            "purchasePrice, mrp, sellingPrice) VALUES ('PS1', 1, 1, 400, 520, 500), "
            "('PS2', 2, 1, 90, 130, 120), ('PS3', 2, 2, 85, 130, 125), ('PS4', 3, 1, 0, 100, 100), "
            "('PS5', 1, 99, 380, 520, 480), ('PS6', 4, 2, 150, 210, 200)"));
        // PS1 with 8 of 10, PS3 with 12 of 20 and PS5 with 1 of 5 are below their reorder level;
        // PS2 and PS6 are above it. PS3 and PS5 have no limits at all. Row 4 is a second record
        // for PS2, a day later and with quite another stock, so a view that picked the wrong one
        // would show it.
        onBoth(QStringLiteral(
            "INSERT INTO inventory (inventoryId, productId, productSupplierId, minimumStock, "
            "maximumStock, reorderLevel, currentStock, entryBy, entryDate, status) VALUES "
            "(1, 1, 'PS1', 5, 50, 10, 8, 'Admin', '2025-03-01 09:00:00', 'active'), "
            "(2, 2, 'PS2', 2, 40, 5, 30, 'Admin', '2025-03-01 09:00:00', 'active'), "
            "(3, 2, 'PS3', NULL, NULL, 20, 12, 'Admin', '2025-03-01 09:00:00', 'active'), "
            "(4, 2, 'PS2', 0, 0, 0, 999, 'Admin', '2025-03-02 09:00:00', 'active'), "
            "(5, 1, 'PS5', NULL, NULL, 5, 1, 'Admin', '2025-03-01 09:00:00', 'active'), "
            "(6, 4, 'PS6', 0, 100, 10, 60, 'Admin', '2025-03-01 09:00:00', 'active')"));
        onBoth(QStringLiteral(
            "INSERT INTO stockLedger (invoiceNumber, invoiceType, invoiceDate, productSupplierId, "
            "productId, qty, uom, stockStatus) VALUES "
            "('P1', 'Purchase', '2025-03-05 11:00:00', 'PS1', 1, 10, 'kg', 'In'), "
            "('S1', 'Sales', '2025-03-10 10:00:00', 'PS1', 1, 2, 'kg', 'Out')"));

        // Invoices first, then their lines: the file adds a line's IGST to its
        // figures only then (see the kept figures' test).
        master(kSale, "S1", "2025-03-10 10:00:00", 1120, 65.92, 2, "paid");
        // The head row fits its lines: 2 * 500 + 120 = 1120, with tax 47.62 + 18.30 = 65.92. The
        // other sales and purchases here add up the same way, so a view that reads heads and one
        // that reads lines tell one story.
        line(kSale, "S1", {1, 1, 2, 500, "kg", 4, 47.62, 0, 0, "PS1"});
        line(kSale, "S1", {2, 2, 1, 120, "Box", 6, 18.30, 0, 0, "PS2"});
        master(kSale, "S2", "2025-04-02 18:30:00", 475, 72.46, 3, "partial");
        line(kSale, "S2", {1, 2, 3, 125, "Box", 6, 57.20, 55.20, 2, "PS3"});
        line(kSale, "S2", {2, 3, 1, 100, QVariant(), 6, 15.26, 15.26, 0, "PS4"});
        master(kSale, "S3", "2025-04-15 09:00:00", 200, 9.52, 2, "pending");
        // A part quantity, 0.4 * 500 = 200, and the unit as "KG" where S1 has "kg".
        line(kSale, "S3", {1, 1, 0.4, 500, "KG", 4, 9.52, 0, 0, "PS1"});

        master(kPurchase, "P1", "2025-03-05 11:00:00", 4450, 281, 1, "partial");
        line(kPurchase, "P1", {1, 1, 10, 400, "kg", 4, 200, 0, 0, "PS1"});
        line(kPurchase, "P1", {2, 2, 5, 90, "Box", 6, 81, 81, 0, "PS2"});
        master(kPurchase, "P2", "2025-04-08 10:00:00", 1500, 75, 2, "pending");
        line(kPurchase, "P2", {1, 4, 10, 150, "ltr", 4, 75, 0, 0, "PS6"});

        master(kSaleReturn, "SR1", "2025-03-20 12:00:00", 120, 18.30, 2, "completed", "S1");
        line(kSaleReturn, "SR1", {1, 2, 1, 120, "box", 6, 18.30, 0, 0, "PS2"});
        master(kSaleReturn, "SR2", "2025-05-02 10:00:00", 500, 23.80, 3, "completed", "S2");
        line(kSaleReturn, "SR2", {1, 1, 1, 500, "kg", 4, 23.80, 0, 0, "PS1"});
        master(kPurchaseReturn, "PR1", "2025-03-25 16:00:00", 400, 20, 1, "completed", "P1");
        line(kPurchaseReturn, "PR1", {1, 1, 1, 400, "kg", 4, 20, 0, 0, "PS1"});

        // S1 is settled by three payments, 500 + 300 + 320 = 1120, the last without date or
        // method. S2 has 200 of 475 and P1 1500 of 4450, while S3 and P2 have none.
        payment(1, "S1", "2025-03-10 10:05:00", 500, "Cash", "sales");
        payment(2, "S1", "2025-03-10 10:05:00", 300, "UPI", "sales");
        payment(3, "S1", QVariant(), 320, QVariant(), "sales");
        payment(4, "S2", "2025-04-03 09:00:00", 200, "Card", "sales");
        payment(5, "P1", "2025-03-05 12:00:00", 1000, "Bank Transfer", "purchase");
        payment(6, "P1", "2025-03-06 12:00:00", 500, "Cash", "purchase");
    }

    // Members are destroyed from the last to the first, so the shop file's helper goes before the
    // folder its file lies in. Keep this one first.
    QTemporaryDir m_documents;
    std::unique_ptr<test::ConsoleCapture> m_console;
    DBHelper m_file;
    PgConnectionOptions m_options;
    std::unique_ptr<PgConnection> m_server;
};

// The file's tables and views, FTS5's search tables aside.
DbRows fileObjects(const DBHelper& file) {
    return file.query(QStringLiteral(
        "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE "
        "'sqlite%' AND name NOT LIKE 'productSearch%' ORDER BY name"));
}

// Goes through the file's objects and asks the server for each, then looks the other way for
// tables that only the server has.
TEST_F(ServerSchemaTest, HoldsEveryTableViewIndexAndStartingRowOfTheShopFile) {
    createSchema();
    const DbRows objects = fileObjects(m_file);
    // A lower bound, so that a query that found nothing could not pass by leaving the loop empty.
    ASSERT_GE(objects.size(), 50);
    QStringList fileNames;
    for (const DbRow& object : objects) {
        const QString name = object.value(QStringLiteral("name")).toString();
        fileNames << name.toLower();
        // The catalogue holds the folded name and compares it exactly, hence the lower case.
        const DbRows kind = m_server->query(
            QStringLiteral("SELECT table_type FROM information_schema.tables WHERE table_schema "
                           "= current_schema() AND table_name = ?"),
            {name.toLower()});
        ASSERT_EQ(kind.size(), 1) << name.toStdString() << " is missing on the server";
        EXPECT_EQ(kind.first().value(QStringLiteral("table_type")).toString(),
                  object.value(QStringLiteral("type")) == QLatin1String("view")
                      ? QStringLiteral("VIEW")
                      : QStringLiteral("BASE TABLE"))
            << name.toStdString();
        // Both lists are in the order of definition, so a column in another place fails as well as
        // a missing one. The order matters because SELECT * is compared cell by cell elsewhere.
        const QStringList fileColumns = lowered(
            m_file.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                         {name}),
            QStringLiteral("name"));
        const QStringList serverColumns = lowered(
            m_server->query(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                           "WHERE table_schema = current_schema() AND "
                                           "table_name = ? ORDER BY ordinal_position"),
                            {name.toLower()}),
            QStringLiteral("column_name"));
        EXPECT_EQ(shown(serverColumns), shown(fileColumns)) << name.toStdString();
    }

    QStringList serverOnly = lowered(
        m_server->query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                       "table_schema = current_schema()")),
        QStringLiteral("table_name"));
    // What is left after taking out the file's names must be serverschema alone, the one table the
    // file does not have.
    serverOnly.removeIf([&](const QString& name) { return fileNames.contains(name); });
    EXPECT_EQ(shown(serverOnly), "serverschema");

    // SQLite's own key indexes are the server's primary keys.
    const QStringList serverIndexes =
        lowered(m_server->query(QStringLiteral(
                    "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")),
                QStringLiteral("indexname"));
    // SQLite keeps no statement for indexes it makes itself for keys, so a NULL sql leaves them
    // out. The check runs one way: the server may have further indexes.
    const QStringList fileIndexes = lowered(
        m_file.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                    "sql IS NOT NULL")),
        QStringLiteral("name"));
    ASSERT_GE(fileIndexes.size(), 50);
    for (const QString& index : fileIndexes)
        EXPECT_TRUE(serverIndexes.contains(index)) << index.toStdString();

    // These tables are filled by the set-up itself. Their rows must agree before any test writes,
    // and an empty table in the file would prove nothing.
    for (const char* table : {"reports", "tax", "unitCode", "restoreGeneration"}) {
        const QString select = QStringLiteral("SELECT * FROM ") + QLatin1String(table);
        const QStringList fileRows = sortedTexts(m_file.query(select));
        EXPECT_FALSE(fileRows.isEmpty()) << table;
        EXPECT_EQ(shown(sortedTexts(m_server->query(select))), shown(fileRows)) << table;
    }
    EXPECT_EQ(ServerSchema::version(*m_server), Migrations::latestVersion());
}

TEST_F(ServerSchemaTest, EveryViewGivesTheFileRows) {
    createSchema();
    smallShop();
    // Views that sort give their rows in the file's order, NULLs first.
    const QSet<QString> sorted{QStringLiteral("view_CurrentStock"),
                               QStringLiteral("view_ReorderItems")};
    int views = 0;
    for (const DbRow& object : fileObjects(m_file)) {
        if (object.value(QStringLiteral("type")) != QLatin1String("view"))
            continue;
        ++views;
        const QString name = object.value(QStringLiteral("name")).toString();
        const QString select = QStringLiteral("SELECT * FROM ") + name;
        const DbRows fileRows = m_file.query(select);
        const DbRows serverRows = m_server->query(select);
        // Two empty results would be equal, so a view without rows fails here and asks for more
        // data in smallShop.
        EXPECT_FALSE(fileRows.isEmpty()) << name.toStdString() << " shows nothing to compare";
        if (sorted.contains(name))
            EXPECT_EQ(shown(rowTexts(serverRows)), shown(rowTexts(fileRows))) << name.toStdString();
        else
            EXPECT_EQ(shown(sortedTexts(serverRows)), shown(sortedTexts(fileRows)))
                << name.toStdString();
    }
    // Guards against a list of objects in which the views are missing.
    EXPECT_GE(views, 25);
}

// Writes lines, invoices and payments in awkward orders, changes, moves and deletes them, and only
// then compares. The kept figures must come out as if they had been summed once at the end,
// whatever the steps between.
TEST_F(ServerSchemaTest, KeptFiguresFollowEveryWriteAsTheLinesAndPaymentsSay) {
    createSchema();
    // A save: its lines, then its invoice.
    line(kSale, "S1", {1, 1, 2, 500, "kg", 4, 47.62});
    line(kSale, "S1", {2, 2, 1, 120, "Box", 6, 18.30});
    line(kSale, "S1", {3, 1, 1, 500, "kg", 4, 23.80});
    // The only line without unit and tax id, so its group has NULL among its keys; it is deleted
    // further down.
    line(kSale, "S1", {4, 5, 1, 10, QVariant(), QVariant(), QVariant()});
    master(kSale, "S1", "2025-03-10 10:00:00", 1130, 89.72, 2, "pending");
    line(kSale, "S2", {1, 2, 3, 125, "Box", 6, 57.20, 55.20, 2});
    line(kSale, "S2", {2, 3, 1, 100, "Nos", 6, 15.26, 15.26, 0});
    master(kSale, "S2", "2025-04-02 18:30:00", 475, 72.46, 3, "pending");
    // Paid before its invoice is written; its lines come after it.
    payment(1, "S4", "2025-03-12 09:00:00", 100, "Cash", "sales");
    master(kSale, "S4", "2025-03-12 09:00:00", 240, 36.60, 3, "partial");
    line(kSale, "S4", {1, 2, 2, 120, "Box", 6, 36.60, 36.60, 0});
    line(kSale, "S4", {2, 1, 1, 500, "kg", 4, 23.80, 23.80, 0});

    onBoth(QStringLiteral(
        "UPDATE salesDetails SET quantity = 3 WHERE salesInvoiceId = 'S1' AND serialNumber = 1"));
    onBoth(QStringLiteral("UPDATE salesDetails SET igstAmount = 50 WHERE salesInvoiceId = 'S2' AND "
                          "serialNumber = 1"));
    // Takes S4 from March to May: its lines have to leave one month's figures and enter the
    // other's, though no line is written.
    onBoth(QStringLiteral(
        "UPDATE salesMasters SET salesInvoiceDate = '2025-05-01 09:00:00' WHERE salesInvoiceId = "
        "'S4'"));
    // The last line of its group goes. Summing afresh gives no row for that group, so the kept
    // table may not hold on to one with zero lines.
    onBoth(QStringLiteral(
        "DELETE FROM salesDetails WHERE salesInvoiceId = 'S1' AND serialNumber = 4"));
    // The invoice gets its new number before its lines do. In between the lines belong to no
    // invoice and count nowhere; the next statement brings them back under S2A.
    onBoth(QStringLiteral(
        "UPDATE salesMasters SET salesInvoiceId = 'S2A' WHERE salesInvoiceId = 'S2'"));
    onBoth(QStringLiteral(
        "UPDATE salesDetails SET salesInvoiceId = 'S2A' WHERE salesInvoiceId = 'S2'"));
    // S5's line falls into the group that S4's rice line entered in May. Deleting the invoice and
    // then its line must take it out once, not twice, and leave S4's share.
    line(kSale, "S5", {1, 1, 1, 500, "kg", 4, 23.80});
    master(kSale, "S5", "2025-05-20 11:00:00", 500, 23.80, 2, "pending");
    onBoth(QStringLiteral("DELETE FROM salesMasters WHERE salesInvoiceId = 'S5'"));
    onBoth(QStringLiteral("DELETE FROM salesDetails WHERE salesInvoiceId = 'S5'"));

    // At the end S1 has 600 from payment 3, S2A has 500 from payment 2, S4 has none, and P1 has
    // 100 + 700 = 800 from payments 1 and 4.
    payment(2, "S1", "2025-03-10 10:05:00", 500, "Cash", "sales");
    payment(3, "S1", "2025-03-10 10:06:00", 620, "UPI", "sales");
    // Comes before its purchase is written, as payment 1 did for a sale, so the invoice must take
    // in money that is already there.
    payment(4, "P1", "2025-03-05 10:00:00", 700, "Cash", "purchase");
    master(kPurchase, "P1", "2025-03-05 11:00:00", 4450, 281, 1, "partial");
    payment(5, "P1", "2025-03-06 10:00:00", 300, "Bank Transfer", "purchase");
    onBoth(QStringLiteral("UPDATE payment SET paymentAmount = 600 WHERE paymentId = 3"));
    onBoth(QStringLiteral("UPDATE payment SET invoiceId = 'S2A' WHERE paymentId = 2"));
    // Flag and invoice change in one statement, so the amount has to leave a sale and reach a
    // purchase at once.
    onBoth(QStringLiteral(
        "UPDATE payment SET flag = 'purchase', invoiceId = 'P1' WHERE paymentId = 1"));
    onBoth(QStringLiteral("DELETE FROM payment WHERE paymentId = 5"));

    for (const Kind* k : {&kSale, &kPurchase}) {
        const QString paid = QStringLiteral("SELECT %1, paidAmount FROM %2").arg(k->id, k->master);
        const QStringList filePaid = sortedTexts(m_file.query(paid));
        EXPECT_EQ(shown(sortedTexts(m_server->query(paid))), shown(filePaid))
            << k->master.toStdString();
    }

    // The file's triggers add a line's IGST and cess only when the line is
    // written after its invoice, and miss their later changes; the server keeps
    // them always. So its figures are set against the file's lines summed
    // afresh, and against the file's kept figures without those two columns.
    const QString sums = QStringLiteral(
        "COUNT(*) AS lines, TOTAL(COALESCE(sd.quantity, 0)) AS quantity, "
        "TOTAL(COALESCE(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0), 0)) AS "
        "lineValue, TOTAL(COALESCE(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, "
        "0) - COALESCE(sd.taxAmount, 0), 0)) AS taxableValue, TOTAL(COALESCE(sd.taxAmount, 0)) "
        "AS taxAmount, TOTAL(COALESCE(sd.igstAmount, 0)) AS igstAmount, "
        "TOTAL(COALESCE(sd.cessAmount, 0)) AS cessAmount FROM salesMasters sm JOIN salesDetails "
        "sd ON sd.salesInvoiceId = sm.salesInvoiceId GROUP BY ");
    // Each fresh query is built of its keys, the shared sums and the positions of those keys,
    // because the sums end with an open GROUP BY. They use SQLite's TOTAL and date and run on the
    // file only. The month is its first day: every sale in March falls under 2025-03-01.
    const struct {
        QString table, keys, afresh;
    } figures[] = {
        {QStringLiteral("salesMonthFigures"), QStringLiteral("monthDate, productId, taxId, uom"),
         QStringLiteral("SELECT date(sm.salesInvoiceDate, 'start of month') AS monthDate, "
                        "sd.productId, sd.taxId, sd.uom, ") +
             sums + QStringLiteral("1, 2, 3, 4")},
        {QStringLiteral("salesInvoiceTaxFigures"),
         QStringLiteral("monthDate, taxId, salesInvoiceId"),
         QStringLiteral("SELECT date(sm.salesInvoiceDate, 'start of month') AS monthDate, "
                        "sd.taxId, sd.salesInvoiceId, ") +
             sums + QStringLiteral("1, 2, 3")},
    };
    for (const auto& f : figures) {
        // The columns must stand in the order of the fresh query, as the texts are compared
        // without names.
        const QString kept = QStringLiteral("SELECT %1, lines, quantity, lineValue, taxableValue, "
                                            "taxAmount, igstAmount, cessAmount FROM %2")
                                 .arg(f.keys, f.table);
        const QStringList serverKept = sortedTexts(m_server->query(kept));
        // Four is only a floor against an empty table: the steps above leave six month groups and
        // five of invoice and tax.
        ASSERT_GE(serverKept.size(), 4) << f.table.toStdString();
        EXPECT_EQ(shown(serverKept), shown(sortedTexts(m_file.query(f.afresh))))
            << f.table.toStdString();
        const QString keptWithoutSplit =
            QStringLiteral("SELECT %1, lines, quantity, lineValue, taxableValue, taxAmount FROM %2")
                .arg(f.keys, f.table);
        EXPECT_EQ(shown(sortedTexts(m_server->query(keptWithoutSplit))),
                  shown(sortedTexts(m_file.query(keptWithoutSplit))))
            << f.table.toStdString();
    }
    // If no IGST had been kept, the comparison of that column would have matched zeros only.
    EXPECT_GT(
        m_server->query(QStringLiteral("SELECT 1 FROM salesMonthFigures WHERE igstAmount > 0"))
            .size(),
        0);
}

// The product list's search texts, as it makes them (src/db/product_list.cpp).
QString phrase(const QString& text) {
    // The quotes make FTS5 take the whole text as one phrase and not as query syntax. A quote
    // inside is doubled: 5" pipe becomes "5"" pipe".
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Builds a LIKE pattern that finds the text itself at any place, so 50% becomes %50\%%. The
// backslash is escaped first; done later, it would double the backslashes just put before % and _.
QString anywhere(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Takes the same pattern twice, once for each column. The named collation decides how ILIKE folds
// letters, which matters for names such as CAFÉ. The backslash is the escape that anywhere() puts
// in.
const QString kServerSearch = QStringLiteral(
    "SELECT productId FROM products WHERE productName COLLATE unicodeText ILIKE ? ESCAPE '\\' "
    "OR description COLLATE unicodeText ILIKE ? ESCAPE '\\'");

TEST_F(ServerSchemaTest, ProductSearchFindsWhatTheFileFindsThroughItsIndex) {
    createSchema();
    // Some rows are there to be missed: with a bare % as wildcard, the search for 50% would also
    // bring up "505 pack".
    onBoth(QStringLiteral(
        "INSERT INTO products (productId, productName, description) VALUES "
        "(1, 'Basmati Rice 5kg', 'Long grain'), (2, 'BROWN RICE', NULL), "
        "(3, 'Rice Bran Oil', 'Cold pressed from rice bran'), (4, 'Masala Chai', "
        "'मसाला चाय पत्ती'), (5, 'चाय मसाला', NULL), (6, 'CAFÉ MOCHA', NULL), "
        "(7, 'Discount 50% pack', NULL), (8, '505 pack', NULL), (9, 'Tea_Bags', 'Green'), "
        "(10, 'Teabags', NULL)"));
    // A change after the insert, so the file's search index has to have followed the update.
    onBoth(QStringLiteral("UPDATE products SET productName = 'Brown Rice' WHERE productId = 2"));
    // The needle as the list passes it: lower-cased.
    const struct {
        QString needle;
        bool found;
    } cases[] = {{QStringLiteral("ric"), true},   {QStringLiteral("rice bran"), true},
                 {QStringLiteral("grain"), true}, {QStringLiteral("चाय"), true},
                 {QStringLiteral("café"), true},  {QStringLiteral("50%"), true},
                 {QStringLiteral("a_b"), true},   {QStringLiteral("xyz"), false}};
    for (const auto& c : cases) {
        QList<qint64> file;
        for (const DbRow& row : m_file.query(
                 QStringLiteral("SELECT rowid AS productId FROM productSearch WHERE productSearch "
                                "MATCH ?"),
                 {phrase(c.needle)}))
            file << row.value(QStringLiteral("productId")).toLongLong();
        QList<qint64> server;
        for (const DbRow& row :
             m_server->query(kServerSearch, {anywhere(c.needle), anywhere(c.needle)}))
            server << row.value(QStringLiteral("productid")).toLongLong();
        // Neither query asks for an order, so both lists are sorted before they are compared.
        std::sort(file.begin(), file.end());
        std::sort(server.begin(), server.end());
        EXPECT_EQ(server, file) << c.needle.toStdString();
        // Equal lists could both be empty; this says which needles must find something and which
        // must not.
        EXPECT_EQ(!file.isEmpty(), c.found) << c.needle.toStdString();
    }

    // With ten rows the planner would rather read the whole table. Turning that off shows whether
    // the index can serve this query at all; it holds for this connection only and is set after
    // the results were compared.
    m_server->execute(QStringLiteral("SET enable_seqscan = off"));
    QStringList plan;
    for (const DbRow& row : m_server->query(QStringLiteral("EXPLAIN ") + kServerSearch,
                                            {anywhere("rice"), anywhere("rice")}))
        plan << row.value(QStringLiteral("QUERY PLAN")).toString();
    EXPECT_TRUE(plan.join('\n').contains(QLatin1String("ix_products_search")))
        << plan.join('\n').toStdString();
}

// Runs SQLite's own function calls on both databases and takes the file's answer as the right one.
// Broken dates, unknown modifiers and NULLs are among the input, because the server's functions
// have to give way in the same manner and not raise an error.
TEST_F(ServerSchemaTest, SqliteFunctionsGiveTheFileAnswers) {
    createSchema();
    payment(1, "S1", "2025-03-10 10:05:00", 12.5, "Cash", "sales");
    payment(2, "S1", QVariant(), 0, "Cash", "sales");
    // payment() takes a plain number, so the NULL amount is put in afterwards. It gives total() a
    // group with nothing to add.
    onBoth(QStringLiteral("UPDATE payment SET paymentAmount = NULL WHERE paymentId = 2"));
    const QVariant null;
    // No answers are written here, as SQLite supplies them, and some are unlike what PostgreSQL
    // does by itself. One month after 31 January 2025 is 3 March, since SQLite carries the surplus
    // days over, and max(5, NULL) is NULL where GREATEST would give 5.
    const struct {
        QString sql;
        QVariantList values;
    } cases[] = {
        {"SELECT date(?) AS v", {"2025-03-15 10:30:00"}},
        {"SELECT date(?) AS v", {"2025-02-30 10:00:00"}},
        {"SELECT date(?) AS v", {"2025-03-15"}},
        {"SELECT date(?) AS v", {"2025-03-15T10:30"}},
        {"SELECT date(?) AS v", {"2025-03-15 24:00:00"}},
        {"SELECT date(?) AS v", {"2025-03-15 10:30:00.123"}},
        {"SELECT date(?) AS v", {"2025-03-15 "}},
        {"SELECT date(?) AS v", {"2025-03-15 25:00:00"}},
        {"SELECT date(?) AS v", {"2025-13-01"}},
        {"SELECT date(?) AS v", {"2025-3-5"}},
        {"SELECT date(?) AS v", {""}},
        {"SELECT date(?) AS v", {"garbage"}},
        {"SELECT date(?) AS v", {null}},
        {"SELECT date(?, ?) AS v", {"2025-03-15 10:30:00", "start of month"}},
        {"SELECT date(?, ?) AS v", {"2025-02-30 10:00:00", "start of month"}},
        {"SELECT date(?, ?) AS v", {"2025-03-15", "start of year"}},
        {"SELECT date(?, ?) AS v", {"2025-01-31", "+1 month"}},
        {"SELECT date(?, ?) AS v", {"2025-12-15", "+1 month"}},
        {"SELECT date(?, ?) AS v", {"2025-03-15", "-3 months"}},
        {"SELECT date(?, ?) AS v", {"2024-02-29", "+1 year"}},
        {"SELECT date(?, ?) AS v", {"2025-02-30", "+0 days"}},
        {"SELECT date(?, ?) AS v", {"2025-12-25 18:00:00", "+10 days"}},
        {"SELECT date(?, ?) AS v", {"2025-03-01", "-1 day"}},
        {"SELECT date(?, ?) AS v", {"2025-03-15", "+1 MONTH"}},
        {"SELECT date(?, ?) AS v", {"2025-03-15", "bogus"}},
        {"SELECT date(?, ?) AS v", {"2025-03-15", null}},
        {"SELECT date(?, ?) AS v", {null, "start of month"}},
        {"SELECT date(?, ?) AS v", {"garbage", "+1 month"}},
        // The reports' month range.
        {"SELECT date(? || '-' || ? || '-01', '+1 month') AS v", {"2025", "12"}},
        {"SELECT printf('%.2f', ?) AS v", {2.675}},
        {"SELECT printf('%.2f', ?) AS v", {-0.001}},
        {"SELECT printf('%.2f', ?) AS v", {1234567.891}},
        {"SELECT printf('%.2f', ?) AS v", {null}},
        {"SELECT printf('%d', ?) AS v", {-3.9}},
        {"SELECT instr(?, ?) AS v", {"Basmati Rice", "Rice"}},
        {"SELECT instr(?, ?) AS v", {"Basmati Rice", "rice"}},
        {"SELECT instr(?, ?) AS v", {"abc", ""}},
        {"SELECT instr(?, ?) AS v", {null, "a"}},
        {"SELECT instr(lower(paymentMethod), ?) AS v FROM payment WHERE paymentId = 1", {"as"}},
        {"SELECT total(paymentAmount) AS v FROM payment", {}},
        {"SELECT total(paymentAmount) AS v FROM payment WHERE paymentId = 2", {}},
        {"SELECT total(paymentAmount) AS v FROM payment WHERE flag = 'none'", {}},
        {"SELECT max(?, ?) AS v", {2, 3}},
        {"SELECT max(?, ?) AS v", {5, null}},
        {"SELECT max(?, ?) AS v", {"b", "a"}},
        {"SELECT min(?, ?) AS v", {2.5, 3}},
        {"SELECT ifnull(?, ?) AS v", {null, "x"}},
        // Text in byte order, as SQLite's BINARY: ':' sorts after the digits.
        {"SELECT COUNT(*) AS v FROM payment WHERE paymentDate >= '1900' AND paymentDate < ':'", {}},
        {"SELECT MAX(invoiceId) AS v FROM payment", {}},
    };
    for (const auto& c : cases) {
        const DbRows fileRows = m_file.query(c.sql, c.values);
        const DbRows serverRows = m_server->query(c.sql, c.values);
        // Every case gives one row, even an aggregate over no rows, so an empty answer is a
        // failure and not an equal result.
        ASSERT_EQ(fileRows.size(), 1) << c.sql.toStdString();
        ASSERT_EQ(serverRows.size(), 1) << c.sql.toStdString();
        // Numbers are compared to two decimals, so a whole number on one side and a double on the
        // other still agree.
        EXPECT_EQ(cellText(serverRows.first().value(QStringLiteral("v"))).toStdString(),
                  cellText(fileRows.first().value(QStringLiteral("v"))).toStdString())
            << c.sql.toStdString() << " with "
            << QVariant(c.values).toStringList().join(", ").toStdString();
    }
}

// Creating twice must change nothing: the customer added in between stays, and the starting rows
// and the version row are not written a second time.
TEST_F(ServerSchemaTest, SettingUpAgainLeavesTheShopAsItIs) {
    createSchema();
    m_server->execute(
        QStringLiteral("INSERT INTO customer (customerName) VALUES ('Anita Stores')"));
    createSchema();
    EXPECT_EQ(ServerSchema::version(*m_server), Migrations::latestVersion());
    EXPECT_EQ(m_server->query(QStringLiteral("SELECT 1 FROM customer")).size(), 1);
    EXPECT_EQ(m_server->query(QStringLiteral("SELECT 1 FROM reports")).size(), 15);
    EXPECT_EQ(m_server->query(QStringLiteral("SELECT 1 FROM serverSchema")).size(), 1);
}

// Two connections create the schema at the same moment. Both must report success, including the
// one that finds the work done, and the row counts show that the starting rows went in once.
TEST_F(ServerSchemaTest, TwoTillsStartingTogetherMakeTheSchemaOnce) {
    // A till of its own needs its own connection, as one connection cannot serve two threads at
    // once.
    Result<std::unique_ptr<PgConnection>> other = PgConnection::open(m_options);
    ASSERT_TRUE(other) << other.error().cause.toStdString();
    Result<void> second;
    // The thread writes its result here and it is read only after join(). No ASSERT_ may stand in
    // between: it would return with the thread unjoined, and destroying such a thread ends the
    // program.
    std::thread till([&] { second = ServerSchema::create(**other); });
    const Result<void> first = ServerSchema::create(*m_server);
    till.join();
    // The error is read only after a failure, so the success case gives an empty text.
    EXPECT_TRUE(first) << (first ? std::string() : first.error().cause.toStdString());
    EXPECT_TRUE(second) << (second ? std::string() : second.error().cause.toStdString());
    EXPECT_EQ(m_server->query(QStringLiteral("SELECT 1 FROM reports")).size(), 15);
    EXPECT_EQ(m_server->query(QStringLiteral("SELECT 1 FROM serverSchema")).size(), 1);
}

// Tables that are not the shop's make the creation refuse before it leaves anything behind; the
// version is still 0 and no products table exists.
TEST_F(ServerSchemaTest, RefusesADatabaseHoldingAnotherProgramsTables) {
    // An empty database has no version table to ask and must answer 0, not fail.
    EXPECT_EQ(ServerSchema::version(*m_server), 0);
    m_server->execute(QStringLiteral("CREATE TABLE orders (id bigint)"));
    const Result<void> created = ServerSchema::create(*m_server);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().kind, Failure::Kind::Unusable);
    EXPECT_TRUE(created.error().what.contains(QLatin1String("another program")));
    EXPECT_EQ(ServerSchema::version(*m_server), 0);
    // to_regclass gives NULL for a table that does not exist, where naming it in a query would
    // raise an error.
    EXPECT_TRUE(m_server->query(QStringLiteral("SELECT to_regclass('products') AS t"))
                    .first()
                    .value(QStringLiteral("t"))
                    .isNull());
}

} // namespace

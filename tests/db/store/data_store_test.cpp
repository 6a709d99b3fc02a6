/*
 * Runs the same shop operations against a SQLite file and a PostgreSQL server and expects the same
 * rows, order and figures from both. The parameterised fixture fixes the clock and the documents
 * folder, then opens the backend its parameter names; test bodies go through DBHelper and branch
 * on the backend only where invoice numbers differ in form. Two further suites work on a server
 * database of their own: one expects a database with foreign tables to be refused, the other
 * copies a shop from its file and goes on selling. The clock and folder are set through static
 * calls, so they outlast a test unless it clears them.
 */
#include "billing/invoice_saving.h"
#include "billing/party_search.h"
#include "billing/saleable_products.h"
#include "db/database_settings.h"
#include "db/db_helper.h"
#include "db/invoice_rows.h"
#include "db/migrations.h"
#include "db/partial_payment_operations.h"
#include "db/pg/server_copy.h"
#include "db/pg/server_schema.h"
#include "db/product_list.h"
#include "db/report_operations.h"
#include "db/store/store_shop.h"
#include "db/transaction.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "support/pg_test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

// The same operations on the shop's file and on the shop's server.
class StoreTest : public ::testing::TestWithParam<DataStore::Backend> {
protected:
    // The folder and the clock are set before a database is opened, so that whatever opening reads
    // from them is already fixed. The date matters to the tests as well: invoice series and their
    // years are checked against it.
    void SetUp() override {
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
        Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30, 0)));
        if (GetParam() == DataStore::Backend::Sqlite) {
            m_db.initialize();
            return;
        }
        // Leaving the server out has to be asked for; a server that is merely absent fails the
        // assertion below. Both ways return from SetUp, and GoogleTest then passes over the test
        // body, so no test reaches an unopened m_db. TearDown still runs.
        if (PgTestServer::leftOut())
            GTEST_SKIP() << "ORVANTA_NO_POSTGRES=1";
        ASSERT_FALSE(PgTestServer::socket().isEmpty()) << PgTestServer::kNoServer;
        m_databases = std::make_unique<FreshDatabases>(PgTestServer::options());
        DatabaseSettings settings;
        settings.backend = DatabaseSettings::Backend::Server;
        settings.server = m_databases->make();
        // The till number shows up in the server's invoice series, as the T3 in T3-SINV-2024-0001.
        settings.till = 3;
        m_db.openServer(settings);
    }
    // Clears the static overrides so that the next test starts from the real clock and folder.
    // Members are destroyed after this, so m_db is still open here.
    void TearDown() override {
        Clock::setFixed(std::nullopt);
        Folders::setDocumentsOverride(QString());
    }
    // Taken from the test's parameter rather than asked of m_db, so that the two can be checked
    // against each other.
    bool onServer() const { return GetParam() == DataStore::Backend::Postgres; }
    // The table name is joined into the statement because a name cannot be bound as a value; pass
    // only fixed names. COUNT without GROUP BY gives one row even for an empty table, which is why
    // the result is used without a test.
    qint64 count(const QString& table) {
        return m_db.queryFirst(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table)
            ->value(QStringLiteral("n"))
            .toLongLong();
    }

    // Members are destroyed in reverse order: m_db goes first, while the server databases and the
    // folder it was opened on still have their owners. Moving m_db up would turn that round.
    QTemporaryDir m_documents;
    std::unique_ptr<FreshDatabases> m_databases;
    DBHelper m_db;
};

TEST_P(StoreTest, RowsKeysAndTransactionsBehaveAlike) {
    EXPECT_EQ(m_db.onServer(), onServer());
    const qint64 first = m_db.insert(
        QStringLiteral("INSERT INTO category (categoryName, description) VALUES (?, ?)"),
        {QStringLiteral("Rice and Grains"), QStringLiteral("चावल")});
    const qint64 second = m_db.insert(
        QStringLiteral("INSERT INTO category (categoryName, description) VALUES (?, ?)"),
        {QStringLiteral("Oils"), QVariant()});
    EXPECT_GT(first, 0);
    // Neither insert names the key and nothing else inserts in between, so the second key is
    // exactly one more than the first.
    EXPECT_EQ(second, first + 1);

    // Named as the program spells them, whether the statement names them or not;
    // LIKE ignores case on both.
    const DbRows named =
        m_db.query(QStringLiteral("SELECT categoryId, categoryName AS shownName FROM category "
                                  "WHERE categoryName LIKE ?"),
                   {QStringLiteral("%rice%")});
    ASSERT_EQ(named.size(), 1);
    // PostgreSQL folds unquoted names to lower case: an alias sent as shownName would come back as
    // shownname. The columns must still read as the statement spells them.
    EXPECT_EQ(named.first().columns(), QStringList({"categoryId", "shownName"}));
    EXPECT_EQ(named.first().value("categoryId"), QVariant(first));
    const DbRow all =
        *m_db.queryFirst(QStringLiteral("SELECT * FROM category WHERE categoryId = ?"), {first});
    EXPECT_EQ(all.columns(), QStringList({"categoryId", "categoryName", "description"}));
    EXPECT_EQ(all.value("description"), QVariant(QStringLiteral("चावल")));

    // The callback's answer decides whether reading goes on. At the first row visited becomes 1, 1
    // < 1 is false and the walk ends; with two rows in the table, a store that ignored the answer
    // would leave 2 here.
    int visited = 0;
    m_db.forEachRow(QStringLiteral("SELECT categoryId FROM category ORDER BY categoryId"), {},
                    [&](const DbRow&) { return ++visited < 1; });
    EXPECT_EQ(visited, 1);

    // The delete has already run when the error is thrown. Transaction::run has to undo it and
    // still let the error out to the caller; the count of 2 that follows shows both rows are back.
    EXPECT_THROW(Transaction::run(m_db,
                                  [&] {
                                      m_db.execute(QStringLiteral("DELETE FROM category"));
                                      throw DbError(QStringLiteral("a rule said no"));
                                  }),
                 DbError);
    EXPECT_EQ(count(QStringLiteral("category")), 2);
    // On success run hands back what the function returned, here the number of rows deleted, and
    // the change stays: one category of the two is left.
    EXPECT_EQ(Transaction::run(m_db,
                               [&] {
                                   return m_db.executeCountingChanges(
                                       QStringLiteral("DELETE FROM category WHERE categoryId = ?"),
                                       {first});
                               }),
              1);
    EXPECT_EQ(count(QStringLiteral("category")), 1);
}

// The stores keep the statements they are asked again; what a kept query
// answers still follows the tables.
TEST_P(StoreTest, ARepeatedQueryFollowsTheTableThroughSchemaChanges) {
    m_db.execute(QStringLiteral("CREATE TABLE shelf (shelfId INTEGER, label TEXT)"));
    m_db.execute(QStringLiteral("INSERT INTO shelf VALUES (1, 'A')"));
    const QString everything = QStringLiteral("SELECT * FROM shelf WHERE shelfId = ?");
    const QString first = QStringLiteral("SELECT label FROM shelf ORDER BY shelfId");
    // Asks both statements several times with unchanged text, so that the calls after the schema
    // changes can meet a kept statement rather than a fresh one.
    for (int asked = 0; asked < 3; ++asked) {
        ASSERT_EQ(m_db.query(everything, {1}).size(), 1);
        EXPECT_EQ(m_db.queryFirst(first)->value("label"), QVariant(QStringLiteral("A")));
    }
    // The text of the query stays the same while its star now covers three columns. PostgreSQL
    // refuses to run a prepared statement whose result columns have changed, so a kept one must be
    // prepared again. The row stored earlier reads the new column's default of 7.
    m_db.execute(QStringLiteral("ALTER TABLE shelf ADD COLUMN aisle INTEGER DEFAULT 7"));
    const DbRows widened = m_db.query(everything, {1});
    ASSERT_EQ(widened.size(), 1);
    EXPECT_EQ(widened.first().columns(), QStringList({"shelfId", "label", "aisle"}));
    EXPECT_EQ(widened.first().value("aisle").toLongLong(), 7);

    // The same name made again with its columns in another order.
    m_db.execute(QStringLiteral("DROP TABLE shelf"));
    m_db.execute(QStringLiteral("CREATE TABLE shelf (label TEXT, shelfId INTEGER)"));
    m_db.execute(QStringLiteral("INSERT INTO shelf VALUES ('B', 1)"));
    const std::optional<DbRow> rebuilt = m_db.queryFirst(everything, {1});
    ASSERT_TRUE(rebuilt);
    // Column names have to be read afresh along with the values. Matched to the earlier order,
    // this row would give shelfId as 'B' and label as 1.
    EXPECT_EQ(rebuilt->columns(), QStringList({"label", "shelfId"}));
    EXPECT_EQ(rebuilt->value("label"), QVariant(QStringLiteral("B")));
    EXPECT_EQ(m_db.queryFirst(first)->value("label"), QVariant(QStringLiteral("B")));
}

// Follows one product's stock through three bills: 5 less 2 leaves 3, a bill for 4 is refused, and
// a bill for the remaining 3 brings it to 0. The number series is checked at each stage.
TEST_P(StoreTest, SalesAreNumberedInSeriesAndNeverSellStockThatIsNotThere) {
    const qint64 rice = StoreShop::addProduct(m_db, QStringLiteral("Rice"), 5);
    const qint64 customer = StoreShop::addCustomer(m_db, QStringLiteral("Anil"));
    // The 15th of March 2025 is in the financial year that began in April 2024.
    const QString series =
        onServer() ? QStringLiteral("T3-SINV-2024-") : QStringLiteral("SINV-2025-");
    // Asking for the next number does not use it up: the sale saved below still gets 0001.
    EXPECT_EQ(invoice_rows::nextNumber(m_db, InvoiceKind::Sales), series + "0001");

    const Result<QString> first = saveInvoice(m_db, StoreShop::sale(customer, {{rice, 2}}, "Rice"));
    ASSERT_TRUE(first) << first.error().what.toStdString();
    EXPECT_EQ(*first, series + "0001");
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(m_db, rice), 3);

    // Each line fits the stock of 3 when taken alone, but 1 + 3 = 4 does not. The lines of one
    // bill for the same product must therefore be counted together.
    const Result<QString> tooMany =
        saveInvoice(m_db, StoreShop::sale(customer, {{rice, 1}, {rice, 3}}, "Rice"));
    ASSERT_FALSE(tooMany);
    EXPECT_TRUE(tooMany.error().what.contains(QLatin1String("Insufficient stock for Rice")))
        << tooMany.error().what.toStdString();
    // One row in each table is what the first sale wrote. The refused bill must leave no master,
    // detail or ledger row behind, and the stock must stay at 3.
    EXPECT_EQ(count(QStringLiteral("salesMasters")), 1);
    EXPECT_EQ(count(QStringLiteral("salesDetails")), 1);
    EXPECT_EQ(count(QStringLiteral("stockLedger")), 1);
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(m_db, rice), 3);

    // The refused bill gave its number back: the series has no gap.
    EXPECT_EQ(invoice_rows::nextNumber(m_db, InvoiceKind::Sales), series + "0002");
    // Sells exactly what is left: a quantity equal to the stock is allowed, and only more than
    // that is refused.
    const Result<QString> rest = saveInvoice(m_db, StoreShop::sale(customer, {{rice, 3}}, "Rice"));
    ASSERT_TRUE(rest) << rest.error().what.toStdString();
    EXPECT_EQ(*rest, series + "0002");
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(m_db, rice), 0);
    const DbRow invoice = *m_db.queryFirst(
        QStringLiteral("SELECT salesValue, customerId FROM salesMasters WHERE salesInvoiceId = ?"),
        {*rest});
    // Three units come to 30, so these sales are priced at 10 a unit. The receivables test below
    // relies on the same price when it pays off a one-unit sale with 10.
    EXPECT_DOUBLE_EQ(invoice.value("salesValue").toDouble(), 30);
    EXPECT_EQ(invoice.value("customerId").toLongLong(), customer);
}

TEST_P(StoreTest, TheSchemaIsCurrentAndASecondStartChangesNothing) {
    EXPECT_EQ(Migrations::version(m_db), Migrations::latestVersion());
    EXPECT_TRUE(Migrations::pending(m_db).empty());
    int told = 0;
    // SetUp has already brought the shop to the latest version, so this second run must report no
    // step to the callback.
    Migrations::run(m_db, [&](const Migrations::Step&) { ++told; });
    EXPECT_EQ(told, 0);
    // One administrator, made by the first start alone.
    EXPECT_EQ(m_db.query(QStringLiteral("SELECT userId FROM users WHERE userType = ?"),
                         {QStringLiteral("admin")})
                  .size(),
              1);
}

// The names of rows, in order.
QStringList namesOf(const DbRows& rows, const QString& column = QStringLiteral("productName")) {
    QStringList names;
    for (const DbRow& row : rows)
        names.append(row.value(column).toString());
    return names;
}

TEST_P(StoreTest, TheCounterFindsProductsByPartOfTheNameAndByBarcode) {
    const qint64 basmati = StoreShop::addProduct(m_db, QStringLiteral("Basmati Rice"), 5);
    const qint64 flour = StoreShop::addProduct(m_db, QStringLiteral("rice flour"), 3);
    const qint64 oil = StoreShop::addProduct(m_db, QStringLiteral("Sunflower Oil"), 2);
    StoreShop::addProduct(m_db, QStringLiteral("Rice Bran Oil"), 0); // nothing to sell
    StoreShop::addProduct(m_db, QStringLiteral("चावल बासमती"), 4);
    const qint64 dal = StoreShop::addProduct(m_db, QStringLiteral("Toor Dal"), 6);
    StoreShop::setBarcode(m_db, basmati, QStringLiteral("8901234500017"));
    StoreShop::setBarcode(m_db, flour, QStringLiteral("8901234500024"));
    StoreShop::setBarcode(m_db, oil, QStringLiteral("ABC-77"));
    // A second supplier sells the dal cheaper: the counter offers that link.
    m_db.execute(QStringLiteral("INSERT INTO productSupplier (productSupplierId, productId, "
                                "supplierId, purchasePrice, mrp, sellingPrice) VALUES (?, ?, 2, "
                                "7, 12, 9)"),
                 {QString(StoreShop::linkOf(dal) + QStringLiteral("-b")), dal});

    // Typed text is matched inside names and barcodes, ignoring case and outer spaces: 00024 finds
    // the end of 8901234500024 and abc-7 the start of ABC-77. Rice Bran Oil contains both rice and
    // oil but is in neither answer, because its stock is 0. The percent sign is an ordinary
    // character here; as a LIKE wildcard it would match every name.
    const SaleableProducts counter(m_db);
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"RICE", {"Basmati Rice", "rice flour"}},
        {"  rIcE fl ", {"rice flour"}},
        {"00024", {"rice flour"}},
        {"abc-7", {"Sunflower Oil"}},
        {"oil", {"Sunflower Oil"}},
        {"बासम", {"चावल बासमती"}},
        {"%", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(counter.suggestions(QString::fromUtf8(c.typed))), c.found) << c.typed;

    // The dal now has two supplier links but must be suggested once, not once per link. The test
    // adds no stock under the second link, yet that link is the one offered, at its selling price
    // of 9.
    const DbRows dals = counter.suggestions(QStringLiteral("DAL"));
    ASSERT_EQ(dals.size(), 1);
    EXPECT_EQ(dals.first().value("productSupplierId").toString(), StoreShop::linkOf(dal) + "-b");
    EXPECT_DOUBLE_EQ(dals.first().value("sellingPrice").toDouble(), 9);

    const std::optional<DbRow> scanned = counter.byBarcode(QStringLiteral("8901234500017"));
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->value("productId").toLongLong(), basmati);
    EXPECT_FALSE(counter.byBarcode(QStringLiteral("abc-77"))); // a code is exact

    // The full list, two at a time, in the order of the products' keys.
    QStringList listed;
    // Each call resumes after the last row of the page before, not at a row number. Five products
    // come as pages of 2, 2 and 1, and the empty page after them ends the loop.
    std::optional<DbRow> after;
    for (DbRows page; !(page = counter.listed(QString(), after, 2)).isEmpty(); after = page.last())
        listed << namesOf(page);
    EXPECT_EQ(listed, QStringList({"Basmati Rice", "rice flour", "Sunflower Oil",
                                   QStringLiteral("चावल बासमती"), "Toor Dal"}));
}

TEST_P(StoreTest, ThePartyPickersFindPartiesAsTyped) {
    qint64 anita = 0;
    for (const char* name : {"Anil Kumar", "anita", "Bose Traders", "ANIL K", "50% Stores"}) {
        const qint64 id = StoreShop::addCustomer(m_db, QString::fromUtf8(name));
        if (QLatin1String(name) == QLatin1String("anita"))
            anita = id;
    }
    for (const char* status : {"Active", "Inactive", ""})
        m_db.execute(
            QStringLiteral("INSERT INTO supplier (supplierName, activeOrNot) VALUES (?, ?)"),
            {QStringLiteral("%1 Supplier").arg(*status ? status : "Unmarked"),
             *status ? QVariant(QString::fromUtf8(status)) : QVariant()});

    const PartySearch customers(m_db, PartySearch::Side::Customers);
    // A supplier with no status counts as active: Unmarked Supplier, stored with NULL, is found
    // beside Active Supplier, while Inactive Supplier is left out.
    const PartySearch suppliers(m_db, PartySearch::Side::ActiveSuppliers);
    const struct {
        // A reference, so the two searches must outlive the table of cases.
        const PartySearch& side;
        const char* typed;
        int offset;
        QStringList found;
    } cases[] = {
        {customers, "ani", 0, {"ANIL K", "Anil Kumar", "anita"}},
        {customers, "  BOSE ", 0, {"Bose Traders"}},
        {customers, "%", 0, {"50% Stores"}},
        {customers, "", 1, {"ANIL K", "Anil Kumar", "anita"}},
        {customers, "", 4, {"Bose Traders"}},
        {suppliers, "SUPPLIER", 0, {"Active Supplier", "Unmarked Supplier"}},
    };
    // Ignoring case, the customers run 50% Stores, ANIL K, Anil Kumar, anita, Bose Traders. With a
    // limit of 3, offset 1 gives the middle three and offset 4 leaves Bose Traders alone. A sort
    // by character code would put anita after Bose Traders.
    for (const auto& c : cases) {
        QStringList found;
        for (const Party& party : c.side.find(QString::fromUtf8(c.typed), 3, c.offset))
            found << party.name;
        EXPECT_EQ(found, c.found) << c.typed << " from " << c.offset;
    }
    const std::optional<Party> picked = customers.byId(anita);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->name, QStringLiteral("anita"));
}

TEST_P(StoreTest, TheProductListPagesAndSearchesAlike) {
    const qint64 spices = m_db.insert(
        QStringLiteral("INSERT INTO category (categoryName, description) VALUES (?, NULL)"),
        {QStringLiteral("Spices")});
    // Added out of name order, so that listing by key could not pass for listing by name.
    for (const char* name : {"Toor Dal", "rice flour", "Basmati Rice", "Sunflower Oil",
                             "चावल बासमती", "Rice Bran Oil", "Jeera"})
        StoreShop::addProduct(m_db, QString::fromUtf8(name), 1);
    m_db.execute(QStringLiteral("UPDATE products SET description = ? WHERE productName = ?"),
                 {QStringLiteral("Refined"), QStringLiteral("Sunflower Oil")});
    m_db.execute(QStringLiteral("UPDATE products SET categoryId = ? WHERE productName = ?"),
                 {spices, QStringLiteral("Jeera")});

    const QStringList all = {"Basmati Rice",
                             "Jeera",
                             "Rice Bran Oil",
                             "rice flour",
                             "Sunflower Oil",
                             "Toor Dal",
                             QStringLiteral("चावल बासमती")};
    QStringList uncategorised = all;
    // Jeera is the one product given a category above, so the search for products without one
    // finds the other six.
    uncategorised.removeAll(QStringLiteral("Jeera"));
    const struct {
        const char* search;
        QStringList found;
    } cases[] = {
        {"", all},
        {"RIC", {"Basmati Rice", "Rice Bran Oil", "rice flour"}}, // through the search index
        {"ri", {"Basmati Rice", "Rice Bran Oil", "rice flour"}},  // walking the name order
        {"FINED", {"Sunflower Oil"}},                             // the description
        {"spic", {"Jeera"}},                                      // the category's name
        {"n/a", uncategorised},                                   // no category
        {"बासम", {QStringLiteral("चावल बासमती")}},
        {"चा", {QStringLiteral("चावल बासमती")}},
        {"%", {}},
    };
    const ProductList list(m_db);
    for (const auto& c : cases) {
        QStringList found;
        std::optional<DbRow> after;
        int pages = 0;
        // The list itself says where the next page starts, and an empty resumeAfter ends the walk.
        // Seven names at two a page need four pages; the bound of ten keeps a position that fails
        // to move on from looping for ever.
        do {
            const ProductList::Page page = list.page(QString::fromUtf8(c.search), after, 2);
            found << namesOf(page.lines);
            after = page.resumeAfter;
        } while (after && ++pages < 10);
        EXPECT_EQ(found, c.found) << c.search;
    }
}

TEST_P(StoreTest, PendingReceivablesPageNewestFirstAndUndatedLast) {
    const qint64 rice = StoreShop::addProduct(m_db, QStringLiteral("Rice"), 100);
    const qint64 customer = StoreShop::addCustomer(m_db, QStringLiteral("Anil"));
    QStringList numbers;
    // The dates are out of order and the second and third are the same moment, so neither the
    // order of saving nor the date alone gives the expected list.
    for (const char* date : {"2025-03-10 09:00:00", "2025-03-12 18:00:00", "2025-03-12 18:00:00",
                             "2025-03-11 10:00:00", "2025-03-09 10:00:00", "2025-03-14 10:00:00"}) {
        InvoiceDraft sale = StoreShop::sale(customer, {{rice, 1}}, "Rice");
        sale.invoiceDate = QString::fromLatin1(date);
        const Result<QString> saved = saveInvoice(m_db, sale);
        ASSERT_TRUE(saved) << saved.error().what.toStdString();
        numbers << *saved;
    }
    // The fifth has lost its date; the sixth is paid.
    m_db.execute(QStringLiteral("UPDATE salesMasters SET salesInvoiceDate = NULL WHERE "
                                "salesInvoiceId = ?"),
                 {numbers[4]});
    // The payment of 10 covers the whole of a one-unit sale, so the newest invoice has nothing
    // pending and must drop out of the list.
    m_db.execute(QStringLiteral("INSERT INTO payment (invoiceId, paymentDate, paymentAmount, "
                                "paymentMethod, flag) VALUES (?, ?, 10, 'Cash', 'sales')"),
                 {numbers[5], QStringLiteral("2025-03-14 10:05:00")});

    // Newest first, the same moment by the later number, the undated last.
    const QStringList expected = {numbers[2], numbers[1], numbers[3], numbers[0], numbers[4]};
    PartialPaymentOperations payments(m_db);
    // Reads the list for all parties and then for the one customer. All the sales are that
    // customer's, so both must give the same answer.
    for (const std::optional<qint64>& party : {std::optional<qint64>(), std::optional(customer)}) {
        QStringList read;
        PendingSelection selection{.partyId = party, .limit = 2};
        // Five invoices at two a page take three pages. The third has to pass from dated invoices
        // to the undated one, and the fourth resumes after a row whose date is NULL and must be
        // empty rather than begin again. The fifth turn is spare.
        for (int pages = 0; pages < 5; ++pages) {
            const Result<DbRows> page = payments.getSalesPendingInvoices(selection);
            ASSERT_TRUE(page) << page.error().what.toStdString();
            if (page->isEmpty())
                break;
            read << namesOf(*page, QStringLiteral("invoiceNumber"));
            selection.after = page->last();
        }
        EXPECT_EQ(read, expected);
    }
    // With no limit or party set, a single call must give the five invoices in the order the pages
    // gave them.
    const Result<DbRows> whole = payments.getSalesPendingInvoices({});
    ASSERT_TRUE(whole);
    EXPECT_EQ(namesOf(*whole, QStringLiteral("invoiceNumber")), expected);
    EXPECT_DOUBLE_EQ(whole->first().value("pending").toDouble(), 10);
}

TEST_P(StoreTest, AReportViewSortsAndCountsAlike) {
    const qint64 basmati = StoreShop::addProduct(m_db, QStringLiteral("Basmati Rice"), 100);
    const qint64 flour = StoreShop::addProduct(m_db, QStringLiteral("rice flour"), 12);
    StoreShop::addProduct(m_db, QStringLiteral("Toor Dal"), 5);
    StoreShop::setBarcode(m_db, basmati, QStringLiteral("abc1"));
    StoreShop::setBarcode(m_db, flour, QStringLiteral("ABD2"));

    ReportDataOperations reports(m_db);
    ViewQuery stock;
    stock.viewName = QStringLiteral("view_CurrentStock");
    stock.parameter = QStringLiteral("No");
    // Returns the total and the first page together: the count is 3 although only 2 rows were
    // asked for.
    const auto start = reports.getViewStart(stock, 2);
    ASSERT_TRUE(start) << start.error().what.toStdString();
    EXPECT_EQ(start->rowCount, 3);
    // The view's own order: names as stored, capitals first.
    EXPECT_EQ(namesOf(start->firstPage), QStringList({"Basmati Rice", "Toor Dal"}));

    const struct {
        const char* column;
        bool descending;
        int offset;
        QStringList shown;
    } cases[] = {
        {"currentStock", false, 0, {"Toor Dal", "rice flour", "Basmati Rice"}}, // by value
        {"currentStock", true, 0, {"Basmati Rice", "rice flour", "Toor Dal"}},
        {"barCodeNumber", false, 0, {"Toor Dal", "Basmati Rice", "rice flour"}}, // none first
        {"barCodeNumber", true, 0, {"rice flour", "Basmati Rice", "Toor Dal"}},
        {"productName", true, 1, {"rice flour", "Basmati Rice"}}, // case ignored
    };
    // Stock must sort as numbers: as text, 100 would come before 12 and 5. Products without a
    // barcode come first going up and last going down; left to themselves, SQLite and PostgreSQL
    // place NULLs at opposite ends. With case ignored, abc1 comes before ABD2, and Toor Dal is the
    // last name, so offset 1 going down starts at rice flour.
    for (const auto& c : cases) {
        const auto rows = reports.getViewPage(stock, {.offset = c.offset,
                                                      .limit = 3,
                                                      .sortColumn = QString::fromLatin1(c.column),
                                                      .descending = c.descending});
        ASSERT_TRUE(rows) << rows.error().what.toStdString();
        EXPECT_EQ(namesOf(*rows), c.shown) << c.column << (c.descending ? " down" : " up");
    }

    // A long report is counted by the database, not stepped through.
    m_db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 1100) INSERT INTO products (productName, nonStock) "
                                "SELECT 'Bulk ' || i, 0 FROM n"));
    // Gives each bulk product a link to supplier 1, with a key made unique by the product's own.
    // The name pattern leaves out the three products added earlier.
    m_db.execute(QStringLiteral("INSERT INTO productSupplier (productSupplierId, productId, "
                                "supplierId, sellingPrice) SELECT 'PB-' || productId, productId, "
                                "1, 10 FROM products WHERE productName LIKE 'Bulk %'"));
    const auto counted = reports.getViewStart(stock, 2);
    ASSERT_TRUE(counted) << counted.error().what.toStdString();
    // The 3 earlier products and 1100 bulk ones. The test gives the bulk ones no inventory rows,
    // so a linked product counts in this report without any stock record.
    EXPECT_EQ(counted->rowCount, 1103);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest,
                         ::testing::Values(DataStore::Backend::Sqlite,
                                           DataStore::Backend::Postgres),
                         [](const ::testing::TestParamInfo<DataStore::Backend>& info) {
                             // GoogleTest takes this as the last part of the test's name, so it
                             // must be unique and made of letters, digits or underscores.
                             return info.param == DataStore::Backend::Sqlite ? "File" : "Server";
                         });

// Adds nothing to the server fixture; it gives these tests a suite name of their own.
class ServerStartTest : public PgServerTest {};

TEST_F(ServerStartTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItWas) {
    const PgConnectionOptions where = freshDatabase();
    {
        // The inner block closes this connection before the shop tries to open the same database.
        auto other = PgConnection::open(where);
        ASSERT_TRUE(other);
        (*other)->execute(QStringLiteral("CREATE TABLE ledger_entries (id bigint)"));
    }
    DatabaseSettings settings;
    settings.backend = DatabaseSettings::Backend::Server;
    settings.server = where;
    DBHelper db;
    // Caught by hand rather than with EXPECT_THROW, because the failure carried by the exception
    // is checked too: both its wording and its kind. Reaching the line after openServer means
    // nothing was refused.
    try {
        db.openServer(settings);
        ADD_FAILURE() << "opened another program's database";
    } catch (const ServerProblem& problem) {
        EXPECT_TRUE(problem.failure().what.contains(QLatin1String("another program's tables")))
            << problem.failure().what.toStdString();
        EXPECT_EQ(problem.failure().kind, Failure::Kind::Unusable);
    }
    // Looks again through a new connection. Finding ledger_entries alone shows that the refusal
    // came before any of the shop's own tables were created.
    auto other = PgConnection::open(where);
    ASSERT_TRUE(other);
    const DbRows tables = (*other)->query(
        QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                       "current_schema()"));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables.first().value("table_name"), QVariant(QStringLiteral("ledger_entries")));
}

} // namespace

namespace {

class CopyToServerTest : public PgServerTest {};

// A shop that sold on its file carries on at the server where it stopped.
TEST_F(CopyToServerTest, AShopCopiedToANewServerDatabaseSellsOnFromWhereItWas) {
    // Stock is followed across the move: 10 less 4 sold on the file leaves 6, and 5 more sold at
    // the server leaves 1.
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    Folders::setDocumentsOverride(documents.path());
    Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30, 0)));
    DBHelper file;
    file.initialize();
    const qint64 rice = StoreShop::addProduct(file, QStringLiteral("Rice"), 10);
    const qint64 customer = StoreShop::addCustomer(file, QStringLiteral("Anil"));
    ASSERT_TRUE(saveInvoice(file, StoreShop::sale(customer, {{rice, 4}}, "Rice")));

    const PgConnectionOptions where = freshDatabase();
    {
        auto server = PgConnection::open(where);
        ASSERT_TRUE(server);
        // The tables must exist before the copy fills them, so the schema is created first on the
        // same connection. The block then closes it before the till opens the database.
        ASSERT_TRUE(ServerSchema::create(**server));
        const Result<CopyReport> copied = ServerCopy(file.databasePath(), **server).run();
        ASSERT_TRUE(copied) << copied.error().what.toStdString();
        EXPECT_TRUE(copied->summed.contains(QStringLiteral("salesMonthFigures")));
    }
    DatabaseSettings settings;
    settings.backend = DatabaseSettings::Backend::Server;
    settings.server = where;
    settings.till = 1;
    DBHelper till;
    till.openServer(settings);
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(till, rice), 6);
    // Used before and after the next sale. The copied figure of 4 must be there at the start, and
    // the new sale must add to it, giving 4 + 5 = 9.
    const QString figures =
        QStringLiteral("SELECT SUM(quantity) AS sold FROM salesMonthFigures WHERE productId = ?");
    EXPECT_DOUBLE_EQ(till.queryFirst(figures, {rice})->value("sold").toDouble(), 4);
    // One administrator: the file's, signed in with the file's password.
    EXPECT_EQ(till.query(QStringLiteral("SELECT userId FROM users")).size(), 1);

    const Result<QString> sold = saveInvoice(till, StoreShop::sale(customer, {{rice, 5}}, "Rice"));
    ASSERT_TRUE(sold) << sold.error().what.toStdString();
    // The file numbered its sale in the SINV-2025- series, so the till's own series starts at 0001
    // without clashing with the copied invoice.
    EXPECT_EQ(*sold, QStringLiteral("T1-SINV-2024-0001"));
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(till, rice), 1);
    EXPECT_DOUBLE_EQ(till.queryFirst(figures, {rice})->value("sold").toDouble(), 9);
    // The invoice copied from the file and the one just saved.
    EXPECT_EQ(till.query(QStringLiteral("SELECT salesInvoiceId FROM salesMasters")).size(), 2);
    // StoreTest's TearDown does not run for this suite, so the test puts the clock and the folder
    // back itself.
    Clock::setFixed(std::nullopt);
    Folders::setDocumentsOverride(QString());
}

} // namespace

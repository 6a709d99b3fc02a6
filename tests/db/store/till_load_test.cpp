/*
 * Runs several till processes against one fresh database and checks that no sale is lost, doubled
 * or miscounted. The test stocks the shop, starts a worker per till and reads back the report file
 * each one writes. The reports are added up into expected figures, which are then compared with
 * the invoices, stock and receivables in the database. The final checks rely on every report
 * having been read first.
 */
#include "db/database_settings.h"
#include "db/db_helper.h"
#include "db/store/store_shop.h"
#include "support/pg_test_server.h"

#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

using namespace orvanta;
using namespace orvanta::test;

namespace {

constexpr int kTills = 4;
// Passed to each worker and also the exact number of lines its report must hold, refusals
// included.
constexpr int kBillsPerTill = 250;
constexpr double kCommonStock = 100000;
constexpr double kScarceStock = 40; // every fourth bill wants one: most go without

class TillLoadTest : public PgServerTest {};

TEST_F(TillLoadTest, FourTillsSellingTheSameStockAtOnceKeepEveryFigureRight) {
    DatabaseSettings settings;
    settings.backend = DatabaseSettings::Backend::Server;
    settings.server = freshDatabase();
    // Worker 1 uses this till number too, but this connection saves no invoices, so that series is
    // the worker's alone.
    settings.till = 1;
    DBHelper db;
    db.openServer(settings);
    // Opening stock by product, the base for the stock check at the end.
    QHash<qint64, double> stock;
    for (int i = 1; i <= 8; ++i)
        stock.insert(StoreShop::addProduct(db, QStringLiteral("Item %1").arg(i), kCommonStock),
                     kCommonStock);
    const qint64 scarce = StoreShop::addProduct(db, QStringLiteral("Scarce"), kScarceStock);
    stock.insert(scarce, kScarceStock);
    for (int i = 1; i <= 12; ++i)
        StoreShop::addCustomer(db, QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0')));

    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    const auto reportOf = [&](int till) { return reports.filePath(QString::number(till)); };
    std::vector<std::unique_ptr<QProcess>> tills;
    for (int till = 1; till <= kTills; ++till) {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(ORVANTA_TILL_WORKER));
        process->setArguments({settings.server.host, settings.server.database,
                               QString::number(till), QString::number(kBillsPerTill),
                               reportOf(till)});
        // While the test waits on one till it reads no other till's pipe, and a full pipe would
        // block its worker. Standard error stays readable for the exit code message.
        process->setStandardOutputFile(QProcess::nullDevice());
        // All workers start before any is waited for; waiting inside this loop would make the
        // tills sell in turn and never compete.
        process->start();
        tills.push_back(std::move(process));
    }
    QHash<QString, QString> customerOf; // number → customer
    QHash<qint64, double> sold;         // product → units
    QHash<QString, int> billsOfCustomer;
    double billed = 0;
    int refused = 0;
    for (int till = 1; till <= kTills; ++till) {
        QProcess& process = *tills[size_t(till - 1)];
        ASSERT_TRUE(process.waitForFinished(8 * 60 * 1000)) << "till " << till << " did not end";
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QList<int> counters;
        QFile report(reportOf(till));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(report.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), kBillsPerTill) << "till " << till;
        for (const QString& line : lines) {
            // Fields are split by spaces: outcome, invoice number, customer id, items. A refused
            // bill is only counted, so it adds nothing to the expected sales.
            const QStringList parts = line.split(QLatin1Char(' '));
            ASSERT_NE(parts.first(), QStringLiteral("failed")) << line.toStdString();
            if (parts.first() == QLatin1String("refused")) {
                ++refused;
                continue;
            }
            const QString number = parts.at(1);
            ASSERT_FALSE(customerOf.contains(number)) << "twice: " << number.toStdString();
            customerOf.insert(number, parts.at(2));
            ++billsOfCustomer[parts.at(2)];
            EXPECT_TRUE(number.startsWith(QStringLiteral("T%1-SINV-").arg(till)))
                << number.toStdString();
            // A number ending in -0007 gives 7. Refused bills never get here, so a refusal that
            // used up a number would leave a gap and fail the series check below.
            counters.append(number.section(QLatin1Char('-'), -1).toInt());
            // Items read as product:units, so "3:2,7:1" adds 2 units to product 3, 1 to product 7
            // and 30 to the billed total.
            for (const QString& item : parts.at(3).split(QLatin1Char(','))) {
                const double quantity = item.section(QLatin1Char(':'), 1).toDouble();
                sold[item.section(QLatin1Char(':'), 0, 0).toLongLong()] += quantity;
                billed += 10 * quantity;
            }
        }
        // Each till's own series: 1, 2, 3, … in the order it saved them.
        for (int i = 0; i < counters.size(); ++i)
            ASSERT_EQ(counters.at(i), i + 1) << "till " << till;
    }
    EXPECT_GT(refused, 0) << "the scarce product never ran out: the test proves nothing";
    // Sold to the last unit and no further: more than 40 would mean two tills took the same unit.
    EXPECT_DOUBLE_EQ(sold.value(scarce), kScarceStock);

    // Every bill a till reported is there, once, and nothing else.
    const DbRows invoices =
        db.query(QStringLiteral("SELECT salesInvoiceId, customerId FROM salesMasters"));
    // Equal counts rule out a missing bill. A number no till reported looks up an empty customer
    // below and fails there.
    ASSERT_EQ(invoices.size(), customerOf.size());
    for (const DbRow& invoice : invoices)
        EXPECT_EQ(customerOf.value(invoice.value("salesInvoiceId").toString()),
                  invoice.value("customerId").toString());
    // A product nobody bought counts as 0 sold and must keep its opening stock; one with 300 sold
    // must stand at 99700.
    for (auto it = stock.cbegin(); it != stock.cend(); ++it)
        EXPECT_DOUBLE_EQ(StoreShop::stockOf(db, it.key()), it.value() - sold.value(it.key()))
            << "product " << it.key();

    // What each customer owes is what they were billed.
    double pending = 0;
    for (const DbRow& row :
         db.query(QStringLiteral("SELECT customerId, totalInvoices, totalPending FROM "
                                 "view_ReceivableReportsInvoices"))) {
        EXPECT_EQ(row.value("totalInvoices").toInt(),
                  billsOfCustomer.value(row.value("customerId").toString()));
        pending += row.value("totalPending").toDouble();
    }
    // The loop sees only customers the view returns; one left out would show here as a pending
    // total short of the billed one.
    EXPECT_NEAR(pending, billed, 0.001);
}

} // namespace

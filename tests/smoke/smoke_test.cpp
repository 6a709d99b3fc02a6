// Starts the real program in a real X window (Xvfb) with a scratch home folder,
// signs in through real key events and checks what it left in the database.
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/statement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first column of the first row, or nothing while the program holds the file.
std::optional<QVariant> firstValue(const QString& database, const QString& sql) {
    try {
        SqliteConnection connection(database);
        Statement statement(connection.handle(), sql);
        statement.bind({});
        if (statement.step())
            return statement.column(0);
    } catch (const DbError&) {
    }
    return std::nullopt;
}

template <typename Predicate> bool waitFor(Predicate predicate, int timeoutMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (predicate())
            return true;
        QThread::msleep(100);
    }
    return false;
}

class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_FAIL() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
        // Xvfb picks a free display and writes its number to stdout.
        m_xvfb.start("Xvfb",
                     {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.waitForStarted());
        ASSERT_TRUE(waitFor([&] {
            m_xvfb.waitForReadyRead(100);
            return m_xvfb.canReadLine();
        }));
        m_display = ":" + QString::fromUtf8(m_xvfb.readLine()).trimmed();

        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("DISPLAY", m_display);
        m_env.insert("HOME", m_home.path());
        m_env.insert("QT_QPA_PLATFORM", "xcb");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORVANTA_DOCUMENTS_DIR"})
            m_env.remove(name);
        ASSERT_TRUE(waitFor([&] {
            return run("xdotool", {"getdisplaygeometry"}, m_env).contains(' ');
        })) << "Xvfb did not come up";
    }
    void TearDown() override {
        m_app.kill();
        m_app.waitForFinished();
        m_xvfb.kill();
        m_xvfb.waitForFinished();
    }
    QString windowId() const {
        return run("xdotool", {"search", "--name", "^Velmora v1\\.0$"}, m_env).section('\n', 0, 0);
    }
    void xdotool(const QStringList& args) { run("xdotool", args, m_env); }
    void type(const QString& text) { xdotool({"type", "--delay", "30", text}); }
    void keys(const QStringList& names) {
        for (const QString& name : names) {
            xdotool({"key", name});
            QThread::msleep(60);
        }
    }
    void click(int x, int y) {
        xdotool({"mousemove", QString::number(x), QString::number(y), "click", "1"});
        QThread::msleep(700);
    }
    QString database() const { return QDir(m_home.path()).filePath("Documents/BillingDB.db"); }
    bool waitForValue(const QString& sql, const QString& expected) {
        return waitFor([&] {
            const auto value = firstValue(database(), sql);
            return value && value->toString() == expected;
        });
    }

    // Starts the program and signs in as the administrator with real key events:
    // the name, Enter to the password, Tab to Login, Space.
    void startAndSignIn() {
        m_app.setProcessEnvironment(m_env);
        m_app.start(ORVANTA_BINARY, {});
        ASSERT_TRUE(m_app.waitForStarted());
        QString window;
        ASSERT_TRUE(waitFor([&] { return !(window = windowId()).isEmpty(); }))
            << "no window titled Velmora v1.0; output: " << m_app.readAll().toStdString();
        xdotool({"windowfocus", "--sync", window});
        QThread::msleep(500);
        type("Admin");
        keys({"Return"});
        type("470865");
        keys({"Tab", "space"});
        ASSERT_TRUE(waitFor([&] {
            const auto stamp =
                firstValue(database(), "SELECT lastLoggedIn FROM users WHERE userName = 'Admin'");
            return stamp && !stamp->isNull();
        })) << "the administrator was not signed in";
        QThread::msleep(800);
    }
    void stopApp() {
        m_app.kill();
        m_app.waitForFinished();
    }

    QTemporaryDir m_home;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_app;
    QProcessEnvironment m_env;
};

TEST_F(SmokeTest, FirstStartSignsInAndAsksForTheCompanyFirst) {
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    EXPECT_EQ(firstValue(database(), "SELECT password FROM users WHERE userType = 'admin' AND "
                                     "userName = 'Admin'")
                  .value_or(QVariant())
                  .toString(),
              DBHelper::hashPassword("470865"));

    // Without a company the company window opens by itself with the name field
    // focused; F2 saves it.
    type("Anand Stores");
    keys({"F2"});
    EXPECT_TRUE(waitForValue("SELECT companyName FROM company", "Anand Stores"))
        << "the company was not saved from the window that opened by itself";
}

// The counter end to end on a 1366 x 768 screen: a product entered through the
// product screen from the keyboard, then sold by typing its barcode and Enter.
TEST_F(SmokeTest, RingsUpASaleOfAProductEnteredThroughTheProductScreen) {
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    type("Anand Stores");
    keys({"F2"});
    ASSERT_TRUE(waitForValue("SELECT companyName FROM company", "Anand Stores"));
    stopApp();
    {
        SqliteConnection connection(database());
        for (const char* sql : {"INSERT INTO category (categoryName) VALUES ('Beverages')",
                                "INSERT INTO brand (brandName, categoryId) VALUES ('Tata', 1)",
                                "INSERT INTO supplier (supplierName, activeOrNot) VALUES "
                                "('Kerala Traders', 'Active')"}) {
            Statement statement(connection.handle(), sql);
            statement.execute();
        }
    }

    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    click(614, 150); // the "Products" quick-access icon
    type("Masala Chai");
    keys({"Tab", "Down", "Tab", "Down", "Tab", "Down", "Tab", "Down", "Tab", "Down", "Tab"});
    type("0902");
    keys({"Tab"});
    type("8901234500017");
    // Status, Non-Stock (switched on: the stock fields are skipped), Description,
    // Upload, Supplier, Selling Price.
    keys({"Tab", "Tab", "space", "Tab", "Tab", "Tab", "Down", "Tab"});
    type("25");
    keys({"F2"});
    ASSERT_TRUE(waitForValue("SELECT productSupplierId FROM productDetails WHERE barCodeNumber = "
                             "'8901234500017' AND nonStock = 1",
                             "1-1"))
        << "the product was not saved from the keyboard";

    click(42, 572); // the "Sales" menu entry of the collapsed sidebar, under "Purchase Return"
    type("8901234500017");
    keys({"Return"});
    click(1182, 525); // "Save"
    ASSERT_TRUE(waitForValue("SELECT salesValue FROM salesMasters WHERE salesInvoiceId LIKE "
                             "'SINV-%-0001'",
                             "25"))
        << "the sale was not saved";
    EXPECT_TRUE(waitForValue("SELECT stockStatus FROM stockLedger", "Out"));

    click(1182, 575);              // "Process Payment"
    keys({"Tab", "Tab", "space"}); // Payment Method, Cancel, Confirm Payment
    EXPECT_TRUE(waitForValue("SELECT paymentAmount FROM payment WHERE flag = 'sales'", "25"));
    EXPECT_TRUE(waitForValue("SELECT status FROM salesMasters", "paid"));
}

// Purchase entry end to end: choose the supplier in the real drop-down, scan a
// product twice, save with F2, pay in full; the stock rises on the product's
// own supplier link.
TEST_F(SmokeTest, EntersAPurchaseThatRaisesTheStockOfItsOwnLink) {
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    type("Anand Stores");
    keys({"F2"});
    ASSERT_TRUE(waitForValue("SELECT companyName FROM company", "Anand Stores"));
    stopApp();
    {
        SqliteConnection connection(database());
        for (const char* sql :
             {"INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
              "(1, 'Kerala Traders', 'Active'), (2, 'Nilgiri Estates', 'Active')",
              "INSERT INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 5%', 5)",
              "INSERT INTO products (productId, productName, barCodeNumber, nonStock, taxId) "
              "VALUES (5, 'Nilgiri Tea', '8901234500055', 0, 1)",
              "INSERT INTO productSupplier VALUES ('5-1', 5, 1, 90, 130, 120), "
              "('5-2', 5, 2, 80, 130, 120)",
              "INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
              "(5, '5-1', 10)"}) {
            Statement statement(connection.handle(), sql);
            statement.execute();
        }
    }

    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    click(944, 150); // the "Purchase" quick-access icon
    QThread::msleep(500);
    click(600, 187); // the "Supplier" drop-down
    QThread::msleep(300);
    keys({"Down", "Down", "Return"}); // "Select Supplier", "Kerala Traders", "Nilgiri Estates"
    QThread::msleep(300);
    for (int i = 0; i < 2; ++i) {
        type("8901234500055");
        keys({"Return"});
    }
    keys({"F2"});
    ASSERT_TRUE(waitForValue("SELECT purchaseValue FROM purchaseMasters WHERE purchaseInvoiceId "
                             "LIKE 'PINV-%-0001' AND supplierId = 2",
                             "160"))
        << "the purchase was not saved";
    EXPECT_TRUE(waitForValue("SELECT totalTaxAmount FROM purchaseMasters", "8"));
    EXPECT_TRUE(waitForValue("SELECT qty || ' ' || stockStatus FROM stockLedger", "2.0 In"));
    EXPECT_TRUE(
        waitForValue("SELECT currentStock FROM inventory WHERE productSupplierId = '5-2'", "2"));
    EXPECT_TRUE(waitForValue("SELECT SUM(currentStock) FROM inventory WHERE productId = 5", "12"));

    click(1182, 575);              // "Process Payment"
    keys({"Tab", "Tab", "space"}); // Payment Method, Cancel, Confirm Payment
    EXPECT_TRUE(waitForValue("SELECT paymentAmount FROM payment WHERE flag = 'purchase'", "160"));
    EXPECT_TRUE(waitForValue("SELECT status FROM purchaseMasters", "paid"));
}

} // namespace

// Starts the real program in a real X window (Xvfb) with a scratch home folder,
// signs in through real key events and checks what it left in the database.
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/statement.h"
#include "db/user_privilege_operations.h"
#include "platform/folders.h"
#include "support/esc_pos_decoder.h"
#include "support/fake_receipt_printer.h"
#include "support/pg_test_server.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <iostream>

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
        m_bus.kill();
        m_bus.waitForFinished();
        m_xvfb.kill();
        m_xvfb.waitForFinished();
    }
    // A session bus of the test's own, so the program publishes its controls on
    // the accessibility bus as it does for a screen reader; tests then find a
    // control by its accessible name and click it where it is drawn.
    void enableAccessibility() {
        // The accessibility bus it starts puts its socket under this test's home,
        // apart from any other run's.
        m_bus.setProcessEnvironment(m_env);
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(m_bus.waitForStarted()) << "dbus-daemon is needed (scripts/setup.sh)";
        ASSERT_TRUE(waitFor([&] {
            m_bus.waitForReadyRead(100);
            return m_bus.canReadLine();
        }));
        m_env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(m_bus.readLine()).trimmed());
        m_env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }
    struct AccessibleObject {
        QString role;
        QString name;
        QPoint centre;
    };
    QString accessibleListing() const {
        return run("/usr/bin/python3", {SMOKE_DIR "/accessible_objects.py"}, m_env);
    }
    QList<AccessibleObject> accessibleObjects() const {
        QList<AccessibleObject> objects;
        for (const QString& line : accessibleListing().split('\n')) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 4)
                objects.append({fields[0], fields[1], {fields[2].toInt(), fields[3].toInt()}});
        }
        return objects;
    }
    // The first showing object of the role whose name the pattern matches.
    std::optional<AccessibleObject> waitForObject(const QString& role, const QString& pattern) {
        const QRegularExpression name(pattern);
        std::optional<AccessibleObject> found;
        waitFor([&] {
            for (const AccessibleObject& object : accessibleObjects())
                if (object.role == role && name.match(object.name).hasMatch())
                    return (found = object).has_value();
            return false;
        });
        return found;
    }
    void clickObject(const QString& role, const QString& name) {
        const auto object = waitForObject(role, "^" + QRegularExpression::escape(name) + "$");
        ASSERT_TRUE(object) << "no " << role.toStdString() << " named " << name.toStdString();
        click(object->centre.x(), object->centre.y());
    }
    // A sidebar entry, focused through its accessible action and pressed with
    // Space: the menu scrolls, so an entry may be out of sight where a click
    // would land on another control.
    void openFromMenu(const QString& entry) {
        ASSERT_TRUE(waitFor([&] {
            return run("/usr/bin/python3",
                       {SMOKE_DIR "/accessible_objects.py", "focus", "check box", entry},
                       m_env) == "focused";
        })) << "no menu entry "
            << entry.toStdString();
        keys({"space"});
        QThread::msleep(700);
    }
    // Presses Tab until the counter's scan field has the focus; false when it never does.
    bool tabToScanField() {
        for (int i = 0; i < 30; ++i) {
            if (focusedObject().second == "Scan/Search")
                return true;
            keys({"Tab"});
            QThread::msleep(120);
        }
        return false;
    }
    static constexpr const char* kMainWindow = "^Orvanta( — .+)?$";
    QString windowId(const QString& title = kMainWindow) const {
        // Shown windows only: Qt keeps a hidden window named after the program.
        return run("xdotool", {"search", "--onlyvisible", "--name", title}, m_env)
            .section('\n', 0, 0);
    }
    // The role and name of the object holding the keyboard focus, as a screen
    // reader announces it ("push button", "Save"); empty while nothing has it.
    std::pair<QString, QString> focusedObject() const {
        const QStringList fields =
            run("/usr/bin/python3", {SMOKE_DIR "/accessible_objects.py", "focused"}, m_env)
                .split('\t');
        return fields.size() == 2 ? std::pair{fields[0], fields[1]} : std::pair<QString, QString>{};
    }
    // What the focus passes through for `count` presses of Tab.
    QList<std::pair<QString, QString>> tabStops(int count) {
        QList<std::pair<QString, QString>> stops;
        for (int i = 0; i < count; ++i) {
            keys({"Tab"});
            QThread::msleep(120);
            stops.append(focusedObject());
        }
        return stops;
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
            const auto value = valueOf(sql);
            return value && value->toString() == expected;
        });
    }

    void start() {
        m_app.setProcessEnvironment(m_env);
        m_app.setProcessChannelMode(QProcess::MergedChannels);
        m_app.start(ORVANTA_BINARY, {});
        ASSERT_TRUE(m_app.waitForStarted());
    }
    // Starts the program and waits for its first window, whose id `window` gets.
    // On a loaded machine a fresh start now and then shows no window for a long
    // while (cause not yet found); one restart keeps that from failing the run,
    // while a program that never shows the window still fails.
    void startUntilWindow(const QString& title, QString& window) {
        ASSERT_NO_FATAL_FAILURE(start());
        if (!waitFor([&] { return !(window = windowId(title)).isEmpty(); })) {
            std::cerr << "no window after 20 s; restarting the program once\n";
            stopApp();
            ASSERT_NO_FATAL_FAILURE(start());
        }
        ASSERT_TRUE(waitFor([&] { return !(window = windowId(title)).isEmpty(); }))
            << "no window titled " << title.toStdString() << "; database problem dialog shown: "
            << !windowId("^Orvanta cannot use its database$").isEmpty()
            << "; running: " << (m_app.state() == QProcess::Running)
            << "; output: " << m_app.readAll().toStdString();
    }
    // Starts the program and signs in with real key events: the name, Enter to
    // the password, Tab to Login, Space.
    void startAndSignIn(const QString& name = "Admin", const QString& password = "470865") {
        QString window;
        ASSERT_NO_FATAL_FAILURE(startUntilWindow(kMainWindow, window));
        xdotool({"windowfocus", "--sync", window});
        QThread::msleep(500);
        type(name);
        keys({"Return"});
        type(password);
        keys({"Tab", "space"});
        ASSERT_TRUE(waitFor([&] {
            const auto stamp =
                valueOf("SELECT lastLoggedIn FROM users WHERE userName = '" + name + "'");
            return stamp && !stamp->isNull();
        })) << name.toStdString()
            << " was not signed in";
        QThread::msleep(800);
    }
    // A first start that enters the company through the window that opens by
    // itself, so the later starts reach the workspace; the program is stopped.
    void makeShop() {
        ASSERT_NO_FATAL_FAILURE(startAndSignIn());
        type("Anand Stores");
        keys({"F2"});
        ASSERT_TRUE(waitForValue("SELECT companyName FROM company", "Anand Stores"));
        stopApp();
    }
    void stopApp() {
        m_app.kill();
        m_app.waitForFinished();
        m_output.clear();
    }
    // Waits until the program's console holds a line the predicate accepts.
    bool waitForLine(const std::function<bool(const QString&)>& accepts) {
        return waitFor([&] {
            m_app.waitForReadyRead(50);
            m_output += QString::fromUtf8(m_app.readAllStandardOutput());
            const QStringList lines = m_output.split('\n');
            return std::any_of(lines.begin(), lines.end(), accepts);
        });
    }
    bool waitForLine(const QString& line) {
        return waitForLine([&](const QString& l) { return l == line; });
    }
    // The first column of the first row, from the server when the shop is on one.
    std::optional<QVariant> valueOf(const QString& sql) {
        if (!m_server)
            return firstValue(database(), sql);
        auto connection = PgConnection::open(*m_server);
        if (!connection)
            return std::nullopt;
        try {
            const DbRows rows = (*connection)->query(sql);
            if (!rows.isEmpty() && !rows.first().columns().isEmpty())
                return rows.first().value(rows.first().columns().first());
        } catch (const DbError&) {
        }
        return std::nullopt;
    }
    void execute(const QStringList& statements) {
        if (m_server) {
            auto connection = PgConnection::open(*m_server);
            ASSERT_TRUE(connection) << connection.error().cause.toStdString();
            for (const QString& sql : statements)
                (*connection)->execute(sql);
            return;
        }
        SqliteConnection connection(database());
        for (const QString& sql : statements) {
            Statement statement(connection.handle(), sql);
            statement.execute();
        }
    }

    QTemporaryDir m_home;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_bus;
    QProcess m_app;
    QProcessEnvironment m_env;
    QString m_output;
    // Set when the shop's data is on the test run's server.
    std::optional<PgConnectionOptions> m_server;
};

TEST_F(SmokeTest, FirstStartSignsInAndAsksForTheCompanyFirst) {
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    const QString stored = firstValue(database(), "SELECT password FROM users WHERE userType = "
                                                  "'admin' AND userName = 'Admin'")
                               .value_or(QVariant())
                               .toString();
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
    EXPECT_TRUE(DBHelper::verifyPassword("470865", stored));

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
    ASSERT_NO_FATAL_FAILURE(makeShop());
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
    click(724, 150); // the "Products" quick-access icon
    type("Masala Chai");
    // Category and brand (one each), then the unit, tax and discount chosen by
    // their first letter: Number, GST 0%, No Discount.
    keys({"Tab", "Down", "Tab", "Down", "Tab"});
    type("N");
    keys({"Tab"});
    type("G");
    keys({"Tab"});
    type("N");
    keys({"Tab"});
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

    keys({"Escape"}); // closes the product window, uncovering the quick-access icons
    QThread::msleep(500);
    click(1019, 150); // the "Sales" quick-access icon, beside the collapsed menu
    type("8901234500017");
    keys({"Return"});
    click(1182, 525); // "Save"
    ASSERT_TRUE(waitForValue("SELECT salesValue FROM salesMasters WHERE salesInvoiceId LIKE "
                             "'SINV-%-0001'",
                             "25"))
        << "the sale was not saved";
    EXPECT_TRUE(waitForValue("SELECT stockStatus FROM stockLedger", "Out"));

    click(1182, 575);              // "Process Payment"
    QThread::msleep(500);          // the payment dialog opens and takes the focus
    keys({"Tab", "Tab", "space"}); // Payment Method, Cancel, Confirm Payment
    EXPECT_TRUE(waitForValue("SELECT paymentAmount FROM payment WHERE flag = 'sales'", "25"));
    EXPECT_TRUE(waitForValue("SELECT status FROM salesMasters", "paid"));
}

// The database becomes unreadable under an open product screen: searching,
// opening the drop-downs and scrolling the list each say what could not be read,
// and the program keeps running with its window up.
TEST_F(SmokeTest, AnUnreadableDatabaseUnderTheProductScreenIsReportedNotFatal) {
    ASSERT_NO_FATAL_FAILURE(makeShop());
    execute({"INSERT INTO category (categoryName) VALUES ('Grains')",
             "INSERT INTO brand (brandName, categoryId) VALUES ('Tata', 1)",
             "INSERT INTO supplier (supplierName, activeOrNot) VALUES ('Kerala Traders', "
             "'Active')",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
             "INSERT INTO products (productName, categoryId, brandId) SELECT 'Rice ' || i, 1, 1 "
             "FROM n",
             "INSERT INTO productSupplier (productSupplierId, productId, supplierId) SELECT "
             "productId || '-1', productId, 1 FROM products"});

    ASSERT_NO_FATAL_FAILURE(enableAccessibility());
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    click(724, 150); // the "Products" quick-access icon
    // The list runs below the screen's edge: its first line is where the wheel turns it.
    const auto firstLine = waitForObject("table cell", "^Rice 1$");
    ASSERT_TRUE(firstLine) << accessibleListing().toStdString();

    // The files are emptied under the open connection, its shared index too,
    // so the next read finds no database where there was one.
    for (const QString& suffix : {QString(), QStringLiteral("-wal")})
        ASSERT_TRUE(QFile::resize(database() + suffix, 0));
    {
        QFile index(database() + "-shm");
        ASSERT_TRUE(index.open(QIODevice::ReadWrite));
        index.write(QByteArray(index.size(), '\0'));
    }
    QString seen; // the console so far, kept for the final check
    const auto saysCouldNotBeRead = [&](const QString& doing) {
        const bool said = waitForLine([&](const QString& line) { return line.startsWith(doing); });
        seen += m_output;
        m_output.clear();
        return said;
    };

    clickObject("combo box", "Category");
    EXPECT_TRUE(saysCouldNotBeRead("The categories could not be read")) << seen.toStdString();
    keys({"Escape"});

    // The list as it was shown, scrolled past its first page.
    xdotool({"mousemove", QString::number(firstLine->centre.x()),
             QString::number(firstLine->centre.y())});
    for (int i = 0; i < 60; ++i)
        xdotool({"click", "5"});
    EXPECT_TRUE(saysCouldNotBeRead("The product list could not be read")) << seen.toStdString();

    clickObject("text", "Search Products");
    type("Rice 2");
    EXPECT_TRUE(saysCouldNotBeRead("The product list could not be read")) << seen.toStdString();

    EXPECT_EQ(m_app.state(), QProcess::Running);
    EXPECT_FALSE(windowId().isEmpty()) << "the main window is gone";
    seen += m_output + QString::fromUtf8(m_app.readAllStandardOutput());
    EXPECT_FALSE(seen.contains("Something went wrong")) << "a failure reached the event loop";
}

// A cash sale at the counter with the receipt printer set to print by itself:
// one receipt reaches the printer, 80 mm wide, with one kick of the drawer.
TEST_F(SmokeTest, ACashSaleWithAutoPrintPrintsOneReceiptAndOpensTheDrawerOnce) {
    ASSERT_NO_FATAL_FAILURE(makeShop());
    execute({"INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
             "(1, 'Kerala Traders', 'Active')",
             "INSERT INTO products (productId, productName, barCodeNumber, nonStock) "
             "VALUES (5, 'मसाला चाय', '8901234500055', 1)",
             "INSERT INTO productSupplier VALUES ('5-1', 5, 1, 90, 130, 120)"});
    orvanta::test::FakeReceiptPrinter printer;
    {
        QSettings settings(QDir(m_home.path()).filePath("Documents/Orvanta.ini"),
                           QSettings::IniFormat);
        settings.setValue("receipt/printer", printer.url());
        settings.setValue("receipt/autoPrint", "true");
        settings.setValue("receipt/drawer", "true");
        settings.setValue("receipt/cut", "true");
    }

    ASSERT_NO_FATAL_FAILURE(enableAccessibility());
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    ASSERT_NO_FATAL_FAILURE(openFromMenu("Sales"));
    ASSERT_TRUE(tabToScanField());
    type("8901234500055");
    keys({"Return"});
    QThread::msleep(500);
    // Either "Save" (the icon or the panel's button) saves the bill.
    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Save"));
    ASSERT_TRUE(waitForValue("SELECT salesValue FROM salesMasters", "120"))
        << "the sale was not saved";
    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Process Payment"));
    keys({"Tab", "Tab", "space"}); // Payment Method (Cash), Cancel, Confirm Payment
    ASSERT_TRUE(waitForValue("SELECT paymentMethod FROM payment WHERE flag = 'sales'", "Cash"));

    ASSERT_TRUE(printer.waitForJobs(1, 20000)) << "no receipt reached the printer";
    QThread::msleep(1500);
    ASSERT_EQ(printer.jobs().size(), 1) << "one receipt for one bill";
    const auto receipt = orvanta::test::decodeEscPos(printer.jobs().first());
    EXPECT_TRUE(receipt.error.isEmpty()) << receipt.error.toStdString();
    EXPECT_EQ(receipt.image.width(), 576);
    EXPECT_GT(receipt.image.height(), 300);
    EXPECT_EQ(receipt.drawerKicks, 1);
    EXPECT_EQ(receipt.cuts, 1);
}

// A till of a shop whose data is on its server: signs in, sells at the counter,
// and the bill is in the server's database under the till's own series.
TEST_F(SmokeTest, SellsAtTheCounterIntoTheShopsServerDatabase) {
    if (test::PgTestServer::leftOut())
        GTEST_SKIP() << "ORVANTA_NO_POSTGRES=1";
    const QString socket = test::PgTestServer::socket();
    ASSERT_FALSE(socket.isEmpty()) << test::PgTestServer::kNoServer;
    test::FreshDatabases databases(test::PgTestServer::options());
    m_server = databases.make();
    const QDir documents(QDir(m_home.path()).filePath("Documents"));
    ASSERT_TRUE(documents.mkpath("."));
    {
        QFile password(documents.filePath("server.password"));
        ASSERT_TRUE(password.open(QIODevice::WriteOnly));
        password.write("trusted-on-the-socket\n");
        password.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QSettings settings(documents.filePath("Orvanta.ini"), QSettings::IniFormat);
        settings.setValue("database/url",
                          QString("postgresql://postgres@" +
                                  QString::fromLatin1(QUrl::toPercentEncoding(socket)) + "/" +
                                  m_server->database));
        settings.setValue("database/passwordFile", "server.password");
        settings.setValue("database/till", 2);
    }
    ASSERT_NO_FATAL_FAILURE(makeShop());
    execute({"INSERT INTO supplier (supplierName, activeOrNot) VALUES ('Kerala Traders', "
             "'Active')",
             "INSERT INTO products (productName, barCodeNumber, nonStock) VALUES ('मसाला चाय', "
             "'8901234500055', 1)",
             "INSERT INTO productSupplier VALUES ('5-1', (SELECT productId FROM products), "
             "(SELECT supplierId FROM supplier), 90, 130, 120)"});

    ASSERT_NO_FATAL_FAILURE(enableAccessibility());
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    ASSERT_NO_FATAL_FAILURE(openFromMenu("Sales"));
    ASSERT_TRUE(tabToScanField());
    type("8901234500055");
    keys({"Return"});
    QThread::msleep(500);
    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Save"));
    ASSERT_TRUE(waitForValue("SELECT salesValue FROM salesMasters", "120"))
        << "the sale was not saved on the server";
    EXPECT_TRUE(valueOf("SELECT salesInvoiceId FROM salesMasters")
                    .value_or(QVariant())
                    .toString()
                    .startsWith("T2-SINV-"));
    EXPECT_TRUE(QFileInfo(database()).exists() == false) << "a till of a server made a file";
}

// A database file of random bytes: the program names the file and what is
// wrong in a dialog of its own, never reaching the login screen, and leaves
// the file as it was.
TEST_F(SmokeTest, UnusableDatabaseShowsTheProblemNotTheLoginScreen) {
    QDir().mkpath(QFileInfo(database()).absolutePath());
    QByteArray noise(16384, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    {
        QFile file(database());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(noise);
    }
    QString dialog;
    ASSERT_NO_FATAL_FAILURE(startUntilWindow("^Orvanta cannot use its database$", dialog));
    EXPECT_TRUE(windowId().isEmpty()) << "the login window opened on an unusable database";

    xdotool({"windowfocus", "--sync", dialog});
    keys({"Return"});
    EXPECT_TRUE(m_app.waitForFinished(10000)) << "the program did not end after the dialog";
    EXPECT_EQ(m_app.exitCode(), 1);
    QFile file(database());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), noise) << "the unusable file was changed";
}

// On a good database: the day's automatic backup is there after start, and
// "Backup now" writes a copy into the folder typed into the folder dialog.
TEST_F(SmokeTest, GoodDatabaseIsBackedUpAtStartAndByBackupNow) {
    ASSERT_NO_FATAL_FAILURE(enableAccessibility());
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    type("Anand Stores");
    keys({"F2"});
    ASSERT_TRUE(waitForValue("SELECT companyName FROM company", "Anand Stores"));
    const QDir daily(QFileInfo(database()).dir().filePath("BillingDB backups"));
    EXPECT_EQ(daily.entryList(QDir::Files).size(), 1) << "no daily backup at start";

    QTemporaryDir usbStick;
    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Backup now"));
    QString picker;
    ASSERT_TRUE(waitFor([&] {
        return !(picker = windowId("^Choose the backup folder$")).isEmpty();
    })) << "the folder dialog did not open";
    xdotool({"windowfocus", "--sync", picker});
    QThread::msleep(300);
    type(usbStick.path());
    keys({"Return"});
    QString backup;
    ASSERT_TRUE(waitFor([&] {
        const QStringList files = QDir(usbStick.path()).entryList({"*.db"}, QDir::Files);
        if (files.isEmpty())
            return false;
        backup = QDir(usbStick.path()).filePath(files.first());
        return true;
    })) << "no backup in the chosen folder";
    EXPECT_EQ(firstValue(backup, "PRAGMA integrity_check").value_or(QVariant()).toString(), "ok");
    EXPECT_EQ(firstValue(backup, "SELECT companyName FROM company").value_or(QVariant()).toString(),
              "Anand Stores");
}

// The reports screen on a real screen: the administrator picks the GST summary of
// March 2025 with the drop-downs and prints it through the platform's print
// dialog (to a PDF file); a staff user holding one report sees only that one.
TEST_F(SmokeTest, ReportsForTheAdministratorAndForAStaffUser) {
    ASSERT_NO_FATAL_FAILURE(makeShop());
    execute({"INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18', 18)",
             "INSERT INTO products (productId, productName, taxId) VALUES (1, 'Rice', 1)",
             "INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
             "totalTaxAmount) VALUES ('SINV-2025-0001', '2025-03-07 11:00:00', 118, 18)",
             "INSERT INTO salesDetails (salesInvoiceId, productId, quantity, sellingPrice, taxId, "
             "taxAmount) VALUES ('SINV-2025-0001', 1, 1, 118, 1, 18)"});
    {
        // The staff user is made as the users screen makes one, password and all.
        Folders::setDocumentsOverride(QDir(m_home.path()).filePath("Documents"));
        DBHelper db;
        db.initialize();
        const qint64 staff = db.insertUser(
            {{}, "9000000001", "Admin", {}, "secret1", {}, {}, "active", "Staff", "Salesman"});
        ASSERT_TRUE(UserPrivilegeOperations(db).insertUserPrivilegesBatch(
            {{"REPORTS", true}, {"Sales Register", true}, {"GST Summary", false}}, staff));
        Folders::setDocumentsOverride(QString());
    }

    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    // The quick-access strip's right arrow, until the strip shows its end.
    xdotool({"mousemove", "1358", "209", "click", "--repeat", "25", "--delay", "50", "1"});
    QThread::msleep(500);
    click(1302, 150); // the "Reports" quick-access icon, the last: the GST Summary opens first
    ASSERT_TRUE(waitForLine([](const QString& line) {
        return line.startsWith("Executing SQL: SELECT * FROM \"view_GSTSummary\"");
    })) << m_output.toStdString();
    QThread::msleep(500);
    click(154, 186); // "Month"
    type("March");
    keys({"Return"});
    click(235, 186); // "Year"
    type("2025");
    keys({"Return"});
    click(310, 186); // "Apply"
    ASSERT_TRUE(waitForLine("With args: [03, 2025]")) << m_output.toStdString();
    click(1315, 175); // the printer button: the console copy, then the print dialog
    ASSERT_TRUE(waitForLine("=== REPORT: GST Summary ===")) << m_output.toStdString();
    EXPECT_TRUE(waitForLine([](const QString& line) {
        return line.startsWith("2025-03-01 ") && line.contains("| 18 ") && line.contains("| 118");
    })) << m_output.toStdString();
    click(700, 420); // "Print" in the dialog, whose printer writes a PDF into the home folder
    const QString printed = QDir(m_home.path()).filePath("print.pdf");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(printed).size() > 0; }));
    QThread::msleep(500);
    const QString text = run("pdftotext", {"-layout", printed, "-"}, m_env);
    EXPECT_TRUE(text.contains("ANAND STORES")) << text.toStdString();
    EXPECT_TRUE(text.contains("Period: March 2025")) << text.toStdString();
    EXPECT_TRUE(text.contains("Total Records: 1")) << text.toStdString();
    stopApp();

    ASSERT_NO_FATAL_FAILURE(startAndSignIn("Staff", "secret1"));
    click(284, 150); // "Reports", the only quick-access icon this user holds
    ASSERT_TRUE(waitForLine([](const QString& line) {
        return line.startsWith("Executing SQL: SELECT * FROM \"view_SalesRegister\"");
    })) << m_output.toStdString();
    const QStringList granted =
        m_output.split('\n').filter(QRegularExpression("^User \\d+ access to .*: true$"));
    EXPECT_EQ(granted.size(), 1) << m_output.toStdString();
    EXPECT_TRUE(granted.value(0).endsWith("access to Sales Register: true"));
}

// A fresh shop in Kerala sells an 18% product, with the slab it was seeded
// with: to a buyer registered in Maharashtra the saved PDF shows IGST 18% and
// no CGST/SGST; to the walk-in customer at the counter CGST 9% + SGST 9%.
TEST_F(SmokeTest, SellsAcrossStatesWithIgstAndAtTheCounterWithCgstAndSgst) {
    ASSERT_NO_FATAL_FAILURE(enableAccessibility());
    ASSERT_NO_FATAL_FAILURE(makeShop());
    execute({"UPDATE company SET companyGST = '32ABCDE1234F1Z9', stateCode = '32', "
             "registrationType = 'Regular'",
             "INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
             "(1, 'Kerala Traders', 'Active')",
             "INSERT INTO customer (customerId, customerName) VALUES (1, 'Cash')",
             "INSERT INTO customer (customerId, customerName, GSTNumber, customerAddress) VALUES "
             "(2, 'Pune Traders', '27AAPFU0939F1ZV', 'FC Road, Pune')",
             "INSERT INTO products (productId, productName, barCodeNumber, nonStock, taxId) "
             "SELECT 5, 'Nilgiri Tea', '8901234500055', 1, taxId FROM tax "
             "WHERE taxName = 'GST 18%'",
             "INSERT INTO productSupplier VALUES ('5-1', 5, 1, 90, 130, 118)"});
    ASSERT_EQ(
        firstValue(database(), "SELECT COUNT(*) FROM products WHERE taxId IS NOT NULL")->toInt(), 1)
        << "no 18% slab on a fresh shop";

    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    QStringList written;
    // Sells one tea to the customer found by typing part of the name into the
    // customer field (none: the walk-in customer), saves it and its PDF; answers
    // the PDF's text.
    const auto sellAndSavePdf = [&](const QString& customer) -> QString {
        openFromMenu("Sales");
        if (!customer.isEmpty()) {
            clickObject("text", "Customer");
            QThread::msleep(300);
            type(customer);
            QThread::msleep(600); // the search runs once typing stops
            keys({"Return"});     // the only match
            QThread::msleep(300);
        }
        clickObject("text", "Scan/Search");
        type("8901234500055");
        keys({"Return"});
        clickObject("push button", "Save");
        if (!waitForValue("SELECT COUNT(*) FROM salesMasters", QString::number(written.size() + 1)))
            return "the sale was not saved";
        clickObject("push button", "PDF");
        QThread::msleep(1500);
        keys({"Return"}); // the dialog's own file name
        QString pdf;
        waitFor([&] {
            QDirIterator files(m_home.path(), {"*.pdf"}, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString file = files.next();
                if (!written.contains(file) && QFileInfo(file).size() > 0)
                    pdf = file;
            }
            return !pdf.isEmpty();
        });
        if (pdf.isEmpty())
            return "no PDF was saved";
        QThread::msleep(500);
        written << pdf;
        clickObject("push button", "Close window");
        return run("pdftotext", {"-layout", pdf, "-"}, m_env);
    };

    const QString across = sellAndSavePdf("pune");
    EXPECT_TRUE(waitForValue("SELECT placeOfSupply || ' ' || ROUND(SUM(d.igstAmount), 2) FROM "
                             "salesMasters m JOIN salesDetails d USING (salesInvoiceId)",
                             "27 18.0"));
    EXPECT_TRUE(QRegularExpression("IGST\\s+IGST Amt").match(across).hasMatch())
        << across.toStdString();
    EXPECT_TRUE(QRegularExpression("100\\.00\\s+18%\\s+18\\.00").match(across).hasMatch())
        << across.toStdString();
    EXPECT_FALSE(across.contains("CGST")) << across.toStdString();
    EXPECT_FALSE(across.contains("SGST")) << across.toStdString();
    EXPECT_TRUE(across.contains("Place of Supply: 27-Maharashtra")) << across.toStdString();

    const QString counter = sellAndSavePdf(QString());
    EXPECT_TRUE(
        QRegularExpression("100\\.00\\s+9%\\s+9\\.00\\s+9%\\s+9\\.00").match(counter).hasMatch())
        << counter.toStdString();
    EXPECT_TRUE(counter.contains("CGST")) << counter.toStdString();
    EXPECT_FALSE(counter.contains("IGST")) << counter.toStdString();
    EXPECT_TRUE(counter.contains("Place of Supply: 32-Kerala")) << counter.toStdString();
}

// Purchase entry end to end: choose the supplier in the real supplier field, scan a
// product twice, save with F2, pay in full; the stock rises on the product's
// own supplier link.
TEST_F(SmokeTest, EntersAPurchaseThatRaisesTheStockOfItsOwnLink) {
    ASSERT_NO_FATAL_FAILURE(makeShop());
    {
        SqliteConnection connection(database());
        for (const char* sql :
             {"INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
              "(1, 'Kerala Traders', 'Active'), (2, 'Nilgiri Estates', 'Active')",
              "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 5%', 5)",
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
    click(1054, 150); // the "Purchase" quick-access icon
    QThread::msleep(500);
    click(600, 187); // the "Supplier" field, which lists the suppliers when entered
    QThread::msleep(300);
    keys({"Down", "Down", "Return"}); // "Kerala Traders", "Nilgiri Estates"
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
    QThread::msleep(500);          // the payment dialog opens and takes the focus
    keys({"Tab", "Tab", "space"}); // Payment Method, Cancel, Confirm Payment
    EXPECT_TRUE(waitForValue("SELECT paymentAmount FROM payment WHERE flag = 'purchase'", "160"));
    EXPECT_TRUE(waitForValue("SELECT status FROM purchaseMasters", "paid"));
}

// A sale of 3, a return of 2 against it, and then 2 more refused once the last
// one is in the bill, the message naming what is left; all through the real
// window, the controls found by their accessible names.
TEST_F(SmokeTest, ReturnsNoMoreThanIsLeftOnTheInvoice) {
    ASSERT_NO_FATAL_FAILURE(enableAccessibility());
    ASSERT_NO_FATAL_FAILURE(makeShop());
    execute({"INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
             "(1, 'Kerala Traders', 'Active')",
             "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 5%', 5)",
             "INSERT INTO products (productId, productName, barCodeNumber, nonStock, taxId) "
             "VALUES (5, 'Nilgiri Tea', '8901234500055', 0, 1)",
             "INSERT INTO productSupplier VALUES ('5-1', 5, 1, 90, 130, 120)",
             "INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
             "(5, '5-1', 10)"});

    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    const auto scan = [this](int times) {
        clickObject("text", "Scan/Search");
        for (int i = 0; i < times; ++i) {
            type("8901234500055");
            keys({"Return"});
        }
    };
    ASSERT_NO_FATAL_FAILURE(openFromMenu("Sales"));
    ASSERT_NO_FATAL_FAILURE(scan(3));
    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Save"));
    ASSERT_TRUE(waitForValue("SELECT COUNT(*) FROM salesMasters WHERE salesValue = 360", "1"))
        << "the sale was not saved";
    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Close window"));

    const QString invoice = firstValue(database(), "SELECT salesInvoiceId FROM salesMasters")
                                .value_or(QVariant())
                                .toString();
    const auto chooseInvoice = [&] {
        clickObject("text", "Sales Invoice");
        type(invoice);
        keys({"Return"});
    };
    ASSERT_NO_FATAL_FAILURE(openFromMenu("Sales Return"));
    ASSERT_NO_FATAL_FAILURE(chooseInvoice());
    ASSERT_NO_FATAL_FAILURE(scan(2));
    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Save"));
    ASSERT_TRUE(waitForValue("SELECT salesReturnValue FROM salesReturnMasters WHERE "
                             "salesInvoiceId = '" +
                                 invoice + "'",
                             "240"))
        << "the return was not saved; on the screen:\n"
        << accessibleListing().toStdString() << m_output.toStdString()
        << m_app.readAll().toStdString();
    EXPECT_TRUE(
        waitForValue("SELECT currentStock FROM inventory WHERE productSupplierId = '5-1'", "9"));

    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "New"));
    ASSERT_NO_FATAL_FAILURE(chooseInvoice());
    ASSERT_NO_FATAL_FAILURE(scan(2));
    EXPECT_TRUE(waitForObject("label", "^Cannot return more than originally sold\\. Sold: 3\\.0, "
                                       "Already returning: 1\\.0\\. Returned earlier: 2\\.0, "
                                       "left to return: 1\\.0$"))
        << "the second return was not refused with what is left";
    EXPECT_TRUE(waitForObject("table cell", "^Quantity 1$"));
    EXPECT_EQ(firstValue(database(), "SELECT COUNT(*) FROM salesReturnMasters")->toInt(), 1);
}

// A credit sale at the counter paid off in two parts on the Receivables
// screen, all from the keyboard there; the receivables report then shows the
// balance the invoice owed after each payment.
TEST_F(SmokeTest, CreditSaleIsPaidOffInPartsAndTheReportShowsTheRunningBalance) {
    ASSERT_NO_FATAL_FAILURE(enableAccessibility());
    ASSERT_NO_FATAL_FAILURE(makeShop());
    execute({"INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
             "(1, 'Kerala Traders', 'Active')",
             "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 5%', 5)",
             "INSERT INTO products (productId, productName, barCodeNumber, nonStock, taxId) "
             "VALUES (5, 'Masala Chai', '8901234500017', 1, 1)",
             "INSERT INTO productSupplier VALUES ('5-1', 5, 1, 15, 30, 25)"});

    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    ASSERT_NO_FATAL_FAILURE(openFromMenu("Sales"));
    ASSERT_NO_FATAL_FAILURE(clickObject("text", "Scan/Search"));
    type("8901234500017");
    keys({"Return"});
    // "Save", and no payment: a sale on credit.
    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Save"));
    ASSERT_TRUE(waitForValue("SELECT salesValue || ' ' || status FROM salesMasters WHERE "
                             "salesInvoiceId LIKE 'SINV-%-0001'",
                             "25.0 pending"))
        << "the sale was not saved";
    const QString invoice =
        firstValue(database(), "SELECT salesInvoiceId FROM salesMasters").value_or("").toString();

    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Close window"));
    // The quick-access icon (the sidebar's entry is a check box).
    ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Receivables"));
    // The list of pending invoices has the focus: Enter chooses its first line;
    // Tab to the amount, filled with the balance.
    QThread::msleep(1500);
    keys({"Return"});
    ASSERT_TRUE(waitForLine("Loading payment history for invoice: " + invoice))
        << m_output.toStdString();
    keys({"Tab", "ctrl+a"});
    type("10");
    keys({"Tab", "Tab"}); // Payment Mode, Comments
    type("first part");
    keys({"Tab", "space"}); // "Pay"
    ASSERT_TRUE(waitForValue("SELECT paymentAmount || ' ' || comments FROM payment WHERE flag = "
                             "'sales' AND invoiceId = '" +
                                 invoice + "'",
                             "10.0 first part"))
        << m_output.toStdString();
    EXPECT_TRUE(waitForValue("SELECT status FROM salesMasters", "Partial"));

    keys({"shift+Tab", "shift+Tab", "shift+Tab"}); // Comments, Payment Mode, Amount To Pay
    type("15");
    keys({"Return"});
    ASSERT_TRUE(waitForValue("SELECT SUM(paymentAmount) FROM payment WHERE flag = 'sales'", "25"))
        << m_output.toStdString();
    EXPECT_TRUE(waitForValue("SELECT status FROM salesMasters", "Paid"));
    // Paid off: the invoice has left the pending list, which held only it.
    EXPECT_TRUE(waitForValue("SELECT COUNT(*) FROM salesMasters WHERE salesValue - paidAmount >= "
                             "0.005",
                             "0"));

    m_output.clear();
    // The list, then "Reports" (the quick-access strip has a "Reports" too).
    keys({"shift+Tab", "shift+Tab", "space"});
    ASSERT_TRUE(waitForLine("📋 ReceivableHistoryListView data:")) << m_output.toStdString();
    const auto paymentLine = [&](const QString& amount, const QString& balance) {
        return waitForLine([&](const QString& line) {
            return line.contains("salesInvoiceId: " + invoice) &&
                   line.contains("paymentAmount: " + amount + ",") &&
                   line.contains("runningBalance: " + balance + ",");
        });
    };
    EXPECT_TRUE(paymentLine("15", "0")) << m_output.toStdString();
    EXPECT_TRUE(paymentLine("10", "15")) << m_output.toStdString();
}

// At a 1366 x 768 laptop the keyboard alone reaches every menu entry: Tab goes
// through the workspace with no window open, and Space opens the entry.
TEST_F(SmokeTest, EveryMenuEntryIsReachedWithTheKeyboardAlone) {
    ASSERT_NO_FATAL_FAILURE(enableAccessibility());
    ASSERT_NO_FATAL_FAILURE(makeShop());
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    const QStringList entries = {"Users",       "Company",          "Brand",
                                 "Category",    "Products",         "Taxes",
                                 "Discounts",   "Supplier",         "Customer",
                                 "Purchase",    "Purchase Pending", "Purchase Return",
                                 "Sales",       "Sales Pending",    "Sales Return",
                                 "Receivables", "Payable",          "REPORTS",
                                 "Settings"};
    QStringList reached;
    for (const auto& [role, name] : tabStops(80))
        if (role == "check box")
            reached << name;
    for (const QString& entry : entries)
        EXPECT_TRUE(reached.contains(entry))
            << entry.toStdString() << " not reached; Tab went through "
            << reached.join(" | ").toStdString();

    bool onSales = false;
    for (int i = 0; i < 80 && !onSales; ++i) {
        keys({"Tab"});
        QThread::msleep(120);
        onSales = focusedObject() == std::pair<QString, QString>{"check box", "Sales"};
    }
    ASSERT_TRUE(onSales);
    keys({"space"});
    EXPECT_TRUE(waitForObject("text", "^Scan/Search$")) << "Space did not open Sales";
}

// A shopkeeper at a 1366 x 768 laptop with the keyboard alone: in every bill
// window Tab reaches the date, the party, the scan field and, once a line is
// on the bill, Save; it goes round and never leaves the window for the menu.
TEST_F(SmokeTest, EveryFieldOfTheBillScreensIsReachedWithTabInsideItsWindow) {
    ASSERT_NO_FATAL_FAILURE(enableAccessibility());
    ASSERT_NO_FATAL_FAILURE(makeShop());
    execute({"INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
             "(1, 'Kerala Traders', 'Active')",
             "INSERT INTO products (productId, productName, barCodeNumber, nonStock) "
             "VALUES (5, 'Nilgiri Tea', '8901234500055', 0)",
             "INSERT INTO productSupplier VALUES ('5-1', 5, 1, 90, 130, 120)",
             "INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
             "(5, '5-1', 10)"});
    ASSERT_NO_FATAL_FAILURE(startAndSignIn());
    const QStringList outside = {"Users",       "Company",          "Brand",
                                 "Category",    "Products",         "Taxes",
                                 "Discounts",   "Supplier",         "Customer",
                                 "Purchase",    "Purchase Pending", "Purchase Return",
                                 "Sales",       "Sales Pending",    "Sales Return",
                                 "Receivables", "Payable",          "REPORTS",
                                 "Logout",      "Change Password",  "Backup now",
                                 "Restore",     "Settings"};
    // Tab until the named control has the focus.
    QStringList passed;
    const auto tabTo = [&](const QString& name) {
        passed.clear();
        for (int i = 0; i < 30; ++i) {
            keys({"Tab"});
            QThread::msleep(120);
            passed << focusedObject().second;
            if (passed.last() == name)
                return true;
        }
        return false;
    };
    // Tab once round (and a little more); every stop inside the window.
    const auto ringReaches = [&](const QStringList& reached) {
        const QList<std::pair<QString, QString>> stops = tabStops(30);
        QStringList names;
        for (const auto& [role, name] : stops) {
            names << name;
            // Inside the window a field may share a menu entry's name
            // ("Customer"); the menu's entries are check boxes and buttons.
            EXPECT_FALSE((role == "check box" || role == "push button") && outside.contains(name))
                << "Tab left the window for the " << role.toStdString() << " "
                << name.toStdString();
        }
        for (const QString& name : reached)
            EXPECT_TRUE(names.contains(name))
                << name.toStdString() << " not reached; Tab went through "
                << names.join(" | ").toStdString();
        EXPECT_GT(stops.mid(1).count(stops.first()), 0)
            << "the first stop comes round again: " << names.join(" | ").toStdString();
    };
    struct Screen {
        const char* entry;
        const char* chooseSupplier; // a supplier picked with Down and Enter first, or null
        QStringList reached;        // on the empty bill
        bool scanALine;             // then Save is reached with a line on the bill
    };
    const Screen screens[] = {
        {"Sales", nullptr, {"Date", "Customer", "Comments", "Items", "Scan/Search"}, true},
        {"Purchase", "Supplier", {"Date", "Supplier", "Comments", "Scan/Search"}, true},
        {"Sales Return", nullptr, {"Date", "Customer", "Comments", "Sales Invoice"}, false},
        {"Purchase Return", "Supplier", {"Date", "Supplier", "Purchase Invoice"}, false},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.entry);
        ASSERT_NO_FATAL_FAILURE(openFromMenu(screen.entry));
        if (screen.chooseSupplier) {
            ASSERT_TRUE(tabTo(screen.chooseSupplier)) << passed.join(" | ").toStdString();
            keys({"Down", "Return"});
            QThread::msleep(300);
        }
        ringReaches(screen.reached);
        if (screen.scanALine) {
            ASSERT_TRUE(tabTo("Scan/Search")) << passed.join(" | ").toStdString();
            type("8901234500055");
            keys({"Return"});
            QThread::msleep(500);
            ringReaches({"Scan/Search", "Save", "New"});
        }
        // A bill with a line asks before Escape throws it away.
        keys({"Escape"});
        QThread::msleep(600);
        if (screen.scanALine) {
            ASSERT_NO_FATAL_FAILURE(clickObject("push button", "Discard"));
            // Without a window manager nothing hands the keyboard back.
            xdotool({"windowfocus", "--sync", windowId()});
            QThread::msleep(300);
        }
    }
}

} // namespace

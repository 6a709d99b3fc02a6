/*
 * Walks the accessibility tree of the registered screens, the invoice detail windows, the
 * workspace and the login, and fails on a visible focusable control without a name. The windows
 * are really shown first, since the walk passes over what is invisible. Further tests check that
 * drop-downs and the counter's customer field keep label and value apart, and that figures carry
 * caption and amount in their names. The rows a test needs are inserted into the fixture's
 * database before its window is built.
 */
#include "app/homepage.h"
#include "app/login_page.h"
#include "app/screen_registry.h"
#include "db/master_data_operations.h"
#include "screens/invoice_detail_page.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/figure_label.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Focusable controls in the accessibility tree under `node` whose name is empty,
// each described by its class and object name.
void collectUnnamed(QAccessibleInterface* node, QStringList& unnamed) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // Item views answer their cells, which are data rather than controls.
        if (!child || !child->object() || !child->object()->isWidgetType())
            continue;
        const QAccessible::State state = child->state();
        if (state.invisible)
            continue;
        if (state.focusable && child->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 \"%2\"")
                           .arg(QString::fromLatin1(child->object()->metaObject()->className()),
                                child->object()->objectName());
        // Goes on below named and unnamed controls alike, so one run reports the whole tree; what
        // lies under an invisible node was skipped above.
        collectUnnamed(child, unnamed);
    }
}

QStringList unnamedControls(QWidget* window) {
    window->resize(1600, 1000);
    window->show();
    // Delivers the pending show and layout events before states are read. A control still reported
    // as invisible would be skipped, and its missing name would go unnoticed.
    QApplication::processEvents();
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}

// Adds nothing of its own: it gives the tests their suite name, while m_db comes from the base
// fixture.
class AccessibleNamesTest : public orvanta::test::DatabaseTest {};

TEST_F(AccessibleNamesTest, EveryFocusableControlOfEveryScreenHasAName) {
    ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Anand Stores", "", "", "", ""));
    const QStringList keys = screenKeys();
    // Without this, an empty registry would let the loop below pass with no screen checked.
    ASSERT_FALSE(keys.isEmpty());
    for (const QString& key : keys) {
        ScreenContext context{m_db, SignedInUser{1, "Admin", "admin"}, [] {}, [] {}};
        // Owned for one turn of the loop, so a screen is destroyed before the next one is built.
        std::unique_ptr<QWidget> screen(createScreen(key, context));
        ASSERT_TRUE(screen) << key.toStdString();
        EXPECT_EQ(unnamedControls(screen.get()), QStringList()) << key.toStdString();
    }
}

TEST_F(AccessibleNamesTest, InvoiceDetailWindowsNameEveryControl) {
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesValue) VALUES ('S-1', 10)");
    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseValue) VALUES "
                 "('P-1', 10)");
    InvoiceDetailPage sale(m_db, PaymentSide::Sales, "S-1", "Admin", 1);
    EXPECT_EQ(unnamedControls(&sale), QStringList());
    InvoiceDetailPage purchase(m_db, PaymentSide::Purchase, "P-1", "Admin", 1);
    EXPECT_EQ(unnamedControls(&purchase), QStringList());
}

TEST_F(AccessibleNamesTest, WorkspaceWithAWindowOpenAndLoginNameEveryControl) {
    ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Anand Stores", "", "", "", ""));
    HomePage home(m_db, SignedInUser{1, "Admin", "admin"});
    // Opens an entry first, so that the walk covers a window inside the workspace as well as the
    // workspace itself.
    home.openEntry("category");
    EXPECT_EQ(unnamedControls(&home), QStringList());

    LoginPage login(m_db);
    EXPECT_EQ(unnamedControls(&login), QStringList());
}

} // namespace

namespace {

QString accessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST_F(AccessibleNamesTest, DropDownsAreNamedByTheirLabelsNotTheirValues) {
    ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Anand Stores", "", "", "", ""));
    struct Case {
        const char* screen;
        const char* dropdown;
        const char* label;
    };
    const Case cases[] = {
        {"supplier", "paymentTermsField", "Payment Terms"},
        {"supplier", "paymentModeField", "Payment Mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropdown);
        ScreenContext context{m_db, SignedInUser{1, "Admin", "admin"}, [] {}, [] {}};
        std::unique_ptr<QWidget> screen(createScreen(c.screen, context));
        screen->show();
        QApplication::processEvents();
        auto* dropdown = screen->findChild<StandardDropdown*>(c.dropdown);
        ASSERT_TRUE(dropdown);
        // With an empty box, a name taken from the value could not be told from a missing one, so
        // a value must be present.
        ASSERT_FALSE(dropdown->comboBox()->currentText().isEmpty()) << "a value is shown";
        // Checked from both sides: the name has to be the label and the value the current text, so
        // a box announcing its value as its name fails here.
        EXPECT_EQ(accessibleName(dropdown->comboBox()), QString(c.label));
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(dropdown->comboBox())->text(QAccessible::Value),
            dropdown->comboBox()->currentText());
    }
    // The counter picks its customer in a search field, named by its label too.
    ScreenContext context{m_db, SignedInUser{1, "Admin", "admin"}, [] {}, [] {}};
    std::unique_ptr<QWidget> counter(createScreen("sales", context));
    counter->show();
    QApplication::processEvents();
    auto* party = counter->findChild<QLineEdit*>("partyField");
    ASSERT_TRUE(party);
    EXPECT_EQ(accessibleName(party), "Customer");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(party)->text(QAccessible::Value), "Cash");
}

TEST_F(AccessibleNamesTest, FiguresAreNamedWithTheirCaptionAndValue) {
    // An invoice of 118 with 18 paid leaves 118 - 18 = 100, the balance expected below.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesValue, status) VALUES "
                 "('S-1', 118, 'pending')");
    m_db.execute("INSERT INTO payment (invoiceId, paymentAmount, flag) VALUES ('S-1', 18, "
                 "'sales')");
    InvoiceDetailPage sale(m_db, PaymentSide::Sales, "S-1", "Admin", 1);
    sale.show();
    QApplication::processEvents();
    QStringList names;
    for (auto* figure : sale.findChildren<FigureLabel*>())
        names << accessibleName(figure);
    // Each expected name is looked up in the list, so the order of the figures and any further
    // ones on the page do not matter.
    for (const char* expected :
         {"Total Amount: ₹118.00", "Amount Paid: ₹18.00", "Balance: ₹100.00"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected)))
            << expected << " in " << names.join(" | ").toStdString();
}

} // namespace

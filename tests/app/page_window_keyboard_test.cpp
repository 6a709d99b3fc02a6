/*
 * Checks where the focus goes and what Escape closes in the workspace's page windows, using key
 * presses and clicks. SetUp stores one company, customer, supplier and product, then shows an
 * active HomePage, which the tests share with the helpers through m_home. A test opens a window by
 * its key, finds the screen inside the frame and sends keys to the focused widget. Since focus may
 * move only after events or timers have run, helpers poll for it, and after a dialog the workspace
 * has to be activated again before the focus is checked.
 */
#include "app/homepage.h"
#include "db/master_data_operations.h"
#include "screens/bill_entry_screen.h"
#include "screens/return_entry_screen.h"
#include "support/test_database.h"
#include "widgets/bill_line_table.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/invoice_picker_field.h"
#include "widgets/page_window_frame.h"
#include "widgets/party_picker_field.h"
#include "widgets/payment_dialog.h"
#include "widgets/product_scan_field.h"
#include "widgets/quantity_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The workspace at 1366×768 driven from the keyboard, as a shopkeeper at a
// laptop does: Tab, Escape and the keys of the bill screens.
class PageWindowKeyboardTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Without a company the workspace opens the company window by itself and answers
        // openEntry() with a message, so the tests need one first.
        ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Kochi Chai House", "MG Road", "98470",
                                                          "", "32ABCDE1234F1Z5"));
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Cash')");
        m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                     "(1, 'Nilgiri Traders', 'Active')");
        m_db.execute("INSERT INTO category (categoryId, categoryName) VALUES (1, 'Beverages')");
        // Replaces row 1 if the database already holds a tax with that id.
        m_db.execute(
            "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18%', 18)");
        m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock, "
                     "taxId) VALUES (1, 'Tea', '8901', 0, 1)");
        // There is no column list, so the values must follow the table's column order. The key
        // '1-1' is the one the inventory row below refers to.
        m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 100, 130, 118)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(1, '1-1', 50)");
        m_home = std::make_unique<HomePage>(m_db, SignedInUser{1, "Admin", "admin"});
        m_home->resize(1366, 768);
        m_home->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_home.get()));
        m_home->activateWindow();
        // Until the window is active QApplication::focusWidget() can be null, and the helpers
        // would have no widget to send keys to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_home.get()));
    }
    void TearDown() override {
        // The workspace was built on m_db, so it goes before the base class tears down.
        m_home.reset();
        DatabaseTest::TearDown();
    }

    PageWindowFrame* open(const QString& key) {
        m_home->openEntry(key);
        QApplication::processEvents(); // the wrapper takes the focus after the first frame
        return m_home->frameFor(key);
    }
    template <typename Screen> Screen* screenIn(const QString& key) {
        // Gives null both when the window is not open and when it holds no such screen.
        PageWindowFrame* frame = m_home->frameFor(key);
        return frame ? frame->findChild<Screen*>() : nullptr;
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // The offscreen platform does not hand the activation back when a dialog
    // closes: the workspace takes it again, with the focus its window kept.
    void reactivate() {
        m_home->activateWindow();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_home.get()));
    }
    bool scanFocused(BillEntryScreen* page) {
        // Asks the workspace which widget keeps its focus, which has an answer even while another
        // window is active; focused() asks for the whole application.
        return waitFor([&] { return m_home->focusWidget() == page->scanField(); });
    }
    // The Tab ring from `start` once round; every stop inside the frame.
    static QList<QWidget*> tabRing(PageWindowFrame* frame, QWidget* start) {
        // The focus has to be on the starting widget first, since each Tab below goes to whatever
        // is focused at that moment.
        start->setFocus(Qt::TabFocusReason);
        QList<QWidget*> ring{start};
        // The limit of 80 ends the walk if the focus circles without coming back to the start.
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            EXPECT_TRUE(frame->isAncestorOf(focused()))
                << "Tab left the window for " << focused()->accessibleName().toStdString();
            // Stops before the starting widget is added twice, or once the focus has left the
            // frame. Sending more keys outside it would only repeat the failure.
            if (focused() == start || !frame->isAncestorOf(focused()))
                break;
            ring.append(focused());
        }
        EXPECT_EQ(focused(), start) << "Tab from the last control wraps to the first";
        return ring;
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focused(), Qt::Key(key), modifiers);
    }
    static bool waitFor(const std::function<bool()>& condition) {
        // Up to 50 waits of 20 ms, about a second in all. The condition is asked once more at the
        // end, so a change during the last wait still counts.
        for (int i = 0; i < 50 && !condition(); ++i)
            QTest::qWait(20);
        return condition();
    }
    template <typename Dialog> Dialog* shownDialog(QWidget* within) {
        // Closed dialogs may remain as children, so being visible is what tells the open one
        // apart.
        for (Dialog* dialog : within->findChildren<Dialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    static QComboBox* firstDropDown(QWidget* frame) {
        // An empty drop-down has no list to open, and a disabled or hidden one cannot be reached
        // by a user, so these are passed over.
        for (QComboBox* combo : frame->findChildren<QComboBox*>())
            if (combo->isVisible() && combo->isEnabled() && combo->count() > 0)
                return combo;
        return nullptr;
    }
    // Escape sent where the keyboard is while the popup is open: the popup's
    // focused list, or the popup itself when it lends its focus to a field.
    static void escapeOnPopup(QWidget* popup) {
        QWidget* inner = popup->focusWidget();
        QWidget* target = inner && popup->isAncestorOf(inner) ? inner : popup;
        QTest::keyClick(target, Qt::Key_Escape);
        // Lets the closing of the popup finish before the caller looks for it.
        QApplication::processEvents();
    }

    std::unique_ptr<HomePage> m_home;
};

TEST_F(PageWindowKeyboardTest, EscapeOnAnOpenDropDownClosesOnlyTheDropDown) {
    // The bill screens pick their party in a field of their own (below).
    const char* const keys[] = {"users",   "products",    "brand",  "supplier",
                                "Payable", "Receivables", "REPORTS"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        PageWindowFrame* frame = open(key);
        ASSERT_TRUE(frame);
        // If Escape wrongly closed the whole window, the drop-down could be deleted with it; the
        // pointer would then be null and the later check would fail cleanly.
        QPointer<QComboBox> combo = firstDropDown(frame);
        ASSERT_TRUE(combo) << "the screen has a drop-down";
        combo->setFocus();
        combo->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        escapeOnPopup(popup);
        EXPECT_FALSE(QApplication::activePopupWidget()) << "the list closed";
        ASSERT_TRUE(m_home->frameFor(key)) << "the window stayed open";
        ASSERT_TRUE(combo);
        EXPECT_FALSE(combo->view()->isVisible());
        // Each round starts without the previous round's window, so the next popup and focus
        // belong to the next key alone.
        m_home->closePage(key);
    }
}

TEST_F(PageWindowKeyboardTest, EscapeOnACompleterOrTheCalendarClosesOnlyThat) {
    // Gives the invoice field one stored invoice that the typed "SINV" can match.
    m_db.execute(
        "INSERT INTO salesMasters (salesInvoiceId, customerId, salesInvoiceDate, salesValue) "
        "VALUES ('SINV-2025-0001', 1, '2025-03-14', 130)");
    ASSERT_TRUE(open("salesReturn"));
    auto* page = screenIn<ReturnEntryScreen>("salesReturn");
    ASSERT_TRUE(page);
    // The invoice field's list: Escape closes the list, not the window.
    ASSERT_TRUE(scanFocused(page)) << "where the screen puts the focus once shown";
    QTest::qWait(150); // its later hand-offs to the scan field (100 ms each) have run
    InvoicePickerField* invoice = page->invoiceField();
    invoice->setFocus();
    QTest::keyClicks(invoice, "SINV");
    auto* debounce = invoice->findChild<QTimer*>("invoiceSearchDebounce");
    // The search waits for a pause in the typing, so the list is looked at only after this timer
    // has stopped.
    ASSERT_TRUE(waitFor([&] { return !debounce->isActive(); }));
    ASSERT_TRUE(invoice->invoiceList()->isVisible());
    QTest::keyClick(invoice, Qt::Key_Escape);
    ASSERT_TRUE(m_home->frameFor("salesReturn"));
    EXPECT_FALSE(invoice->invoiceList()->isVisible());
    EXPECT_EQ(invoice->text(), "SINV") << "what was typed stays";

    // The customer field's list: entering it lists the customers; Escape closes
    // only the list, and leaving shows the chosen customer again.
    PartyPickerField* party = page->partyField();
    party->setFocus();
    ASSERT_TRUE(party->partyList()->isVisible());
    // "zz" is not the name of the one customer. If leaving the field kept the typed text, the
    // comparison with "Cash" below would fail.
    QTest::keyClicks(party, "zz");
    QTest::keyClick(party, Qt::Key_Escape);
    ASSERT_TRUE(m_home->frameFor("salesReturn"));
    EXPECT_FALSE(party->partyList()->isVisible());
    invoice->setFocus();
    EXPECT_EQ(party->text(), "Cash");

    // The date field opens its calendar from the keyboard; Escape closes the calendar.
    auto* date = m_home->frameFor("salesReturn")->findChild<DatePickerField*>();
    ASSERT_TRUE(date);
    // The line edit inside the date field takes the keys, not the field around it.
    QLineEdit* dateField = date->findChild<QLineEdit*>();
    dateField->setFocus();
    QTest::keyClick(dateField, Qt::Key_Space);
    QDialog* picker = shownDialog<QDialog>(date);
    ASSERT_TRUE(picker);
    picker->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    // Offscreen, the calendar may share the workspace's activation without
    // taking the focus; a user's key goes to the dialog on top.
    picker->windowHandle()->requestActivate();
    // The next key goes to focused(), so the calendar's window must hold the focus by then;
    // otherwise Escape would reach the workspace and could close the page window instead.
    ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == picker->windowHandle(); }));
    QTest::keyClick(focused(), Qt::Key_Escape);
    // Looked up again instead of using the old pointer, since closing may have deleted the dialog.
    EXPECT_FALSE(shownDialog<QDialog>(date));
    EXPECT_TRUE(m_home->frameFor("salesReturn"));
}

TEST_F(PageWindowKeyboardTest, TabGoesRoundTheBillWindowInReadingOrderAndNeverLeavesIt) {
    PageWindowFrame* frame = open("sales");
    ASSERT_TRUE(frame);
    auto* page = screenIn<BillEntryScreen>("sales");
    QWidget* const date = frame->findChild<DatePickerField*>()->findChild<QLineEdit*>();
    QWidget* const party = page->partyField();
    QWidget* const comments = frame->findChild<QWidget*>("commentsField")->findChild<QLineEdit*>();
    QWidget* const scan = page->scanField();

    // An empty bill: the head is reached going forward, in reading order.
    QList<QWidget*> ring = tabRing(frame, date);
    // Refers to the ring variable itself, so after the second walk it gives positions in the new
    // ring. A widget that was never reached gives -1. The date field is at 0, so the chain of
    // comparisons below also proves that party, comments and scan field were all reached.
    const auto at = [&](QWidget* w) { return ring.indexOf(w); };
    EXPECT_LT(at(date), at(party));
    EXPECT_LT(at(party), at(comments));
    EXPECT_LT(at(comments), at(scan));

    // With a line the Save buttons take part; the totals panel on the right comes last.
    QTest::keyClicks(scan, "8901");
    QTest::keyClick(scan, Qt::Key_Return);
    // The second walk only means something if the scan really added a line, as that is what brings
    // the Save buttons into the ring.
    ASSERT_EQ(page->controller().bill().lines().size(), 1);
    ring = tabRing(frame, date);
    QWidget* const saveIcon = frame->findChild<QToolButton*>("saveIcon");
    QWidget* const saveButton = page->totalsPanel()->saveButton();
    EXPECT_LT(at(scan), at(saveIcon));
    EXPECT_LT(at(saveIcon), at(saveButton));
    EXPECT_LT(at(comments), at(scan));

    // Shift+Tab walks the same ring backwards, from the first to the last.
    for (qsizetype i = ring.size() - 1; i >= 0; --i) {
        // The walk above ended on the first stop, so the first step back lands on the last one.
        // With four stops the indexes checked are 3, 2, 1 and 0, which leaves the focus where it
        // began.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(focused(), ring[i]) << i;
    }
}

TEST_F(PageWindowKeyboardTest, ScanFieldTakesTheFocusBackAfterEveryCounterAction) {
    ASSERT_TRUE(open("sales"));
    auto* page = screenIn<BillEntryScreen>("sales");
    ProductScanField* scan = page->scanField();
    ASSERT_TRUE(scanFocused(page));
    QTest::keyClicks(scan, "8901");
    QTest::keyClick(scan, Qt::Key_Return);
    ASSERT_TRUE(scanFocused(page)) << "after adding a line";

    BillLineTable* table = page->lineTable();
    // Mouse events of a scrolling widget arrive at its viewport, so the click goes there, at the
    // point the table reports for the + of row 0.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->increasePoint(0));
    EXPECT_EQ(page->controller().bill().lines()[0].quantity, 2);
    EXPECT_TRUE(scanFocused(page)) << "after a click on the line's +";

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->quantityPoint(0));
    // The dialog is found straight after the click, so it must open without blocking. A nested
    // exec() would keep mouseClick() from returning.
    auto* quantity = shownDialog<QuantityDialog>(page);
    ASSERT_TRUE(quantity);
    quantity->field()->setText("3");
    // Only this click applies the new quantity; the text set above stays in the dialog until then.
    QTest::mouseClick(quantity->findChild<QPushButton*>("updateButton"), Qt::LeftButton);
    EXPECT_EQ(page->controller().bill().lines()[0].quantity, 3);
    // The dialog took the activation, so the workspace gets it back before its focus is checked.
    reactivate();
    EXPECT_TRUE(scanFocused(page)) << "after the quantity dialog";

    QTest::mouseClick(page->totalsPanel()->saveButton(), Qt::LeftButton);
    // Stops here if saving failed, since the payment step below is meant for a saved bill.
    ASSERT_TRUE(page->controller().isSaved());
    EXPECT_TRUE(scanFocused(page)) << "after saving";

    QTest::mouseClick(page->totalsPanel()->payButton(), Qt::LeftButton);
    auto* payment = shownDialog<PaymentDialog>(page);
    ASSERT_TRUE(payment);
    // Cancelled on purpose: the focus must come back even when no payment was made.
    QTest::mouseClick(payment->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    reactivate();
    EXPECT_TRUE(scanFocused(page)) << "after the payment dialog closed";
}

TEST_F(PageWindowKeyboardTest, EscapeAsksBeforeLosingTypedWork) {
    // Nothing typed (a search is not work): Escape closes at once.
    PageWindowFrame* brand = open("brand");
    ASSERT_TRUE(brand);
    auto* search = brand->findChild<QLineEdit*>("searchField");
    search->setFocus();
    QTest::keyClicks(search, "Tat");
    press(Qt::Key_Escape);
    EXPECT_FALSE(m_home->frameFor("brand"));

    PageWindowFrame* customer = open("customer");
    ASSERT_TRUE(customer);
    auto* name = customer->findChild<StandardTextField*>("nameField");
    ASSERT_TRUE(name);
    name->lineEdit()->setFocus();
    QTest::keyClicks(name->lineEdit(), "Ravi Kumar");
    press(Qt::Key_Escape);
    // Searched for under the customer window, so a question belonging to another window would not
    // be found.
    auto* question = shownDialog<ConfirmDialog>(customer);
    ASSERT_TRUE(question) << "typed work asks first";
    EXPECT_EQ(question->question(), "Discard what you typed in this window?");
    auto* keep = question->findChild<QPushButton*>("cancelButton");
    EXPECT_EQ(keep->text(), "Keep editing");
    QTest::mouseClick(keep, Qt::LeftButton);
    // The window must still be there before the name field inside it is used again.
    ASSERT_TRUE(m_home->frameFor("customer"));
    EXPECT_EQ(name->text(), "Ravi Kumar");
    reactivate();
    EXPECT_EQ(m_home->focusWidget(), name->lineEdit()) << "back where the typing was";

    // The title bar's close button asks the same; "Discard" closes.
    auto* close = customer->findChild<QToolButton*>();
    for (QToolButton* button : customer->findChildren<QToolButton*>())
        if (button->accessibleName() == "Close window")
            close = button;
    QTest::mouseClick(close, Qt::LeftButton);
    // Looked up afresh, as the first question was answered and may be hidden or deleted. Only a
    // visible dialog is returned.
    question = shownDialog<ConfirmDialog>(customer);
    ASSERT_TRUE(question);
    QTest::mouseClick(question->findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
    // The window is gone as soon as the click returns, so the pointers into it must not be used
    // after this.
    EXPECT_FALSE(m_home->frameFor("customer"));
}

TEST_F(PageWindowKeyboardTest, AnUnsavedBillAsksAndASavedOneClosesAtOnce) {
    ASSERT_TRUE(open("sales"));
    auto* page = screenIn<BillEntryScreen>("sales");
    ProductScanField* scan = page->scanField();
    // Waits on the application's focus and not only the workspace's own, because press() sends its
    // key to the focused widget.
    ASSERT_TRUE(waitFor([&] { return focused() == scan; }));
    QTest::keyClicks(scan, "8901");
    QTest::keyClick(scan, Qt::Key_Return);
    press(Qt::Key_Escape);
    auto* question = shownDialog<ConfirmDialog>(m_home->frameFor("sales"));
    ASSERT_TRUE(question) << "the bill's line is unsaved";
    QTest::mouseClick(question->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    // Declining the question must leave the bill as it was, with its one line.
    ASSERT_EQ(page->controller().bill().lines().size(), 1);
    reactivate();

    QTest::mouseClick(page->totalsPanel()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(page->controller().isSaved());
    // Saving moves the focus, so Escape waits until the scan field has it and the key reaches this
    // window.
    ASSERT_TRUE(scanFocused(page));
    press(Qt::Key_Escape);
    EXPECT_FALSE(m_home->frameFor("sales"));
}

} // namespace

/*
 * Drives the settings screen through a real home page on a test database, with simulated clicks
 * and keystrokes. A test signs a user in with openHome, reaches the screen through openSettings,
 * fills fields and saves, then reads the outcome back from Settings, the settings file, a payment
 * dialog or a fake printer. The home page is shared fixture state, so openHome has to run before
 * openSettings.
 */
#include "app/homepage.h"
#include "app/sidebar.h"
#include "db/master_data_operations.h"
#include "db/user_privilege_operations.h"
#include "platform/settings.h"
#include "support/esc_pos_decoder.h"
#include "support/fake_receipt_printer.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/invoice_payment_dialogs.h"
#include "widgets/message_bar.h"
#include "widgets/page_window_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class SettingsScreenTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The tests start with a company on record; one of them deletes it to see the menu without
        // it.
        ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Kochi Chai House", "MG Road", "98470",
                                                          "", "32ABCDE1234F1Z5"));
    }
    HomePage* openHome(const SignedInUser& user) {
        m_home = std::make_unique<HomePage>(m_db, user);
        m_home->resize(1366, 768);
        m_home->show();
        // Delivers the pending show and layout events, so that visibility checks and mouse clicks
        // act on a window that is really up.
        QCoreApplication::processEvents();
        return m_home.get();
    }
    // Opens Settings the way a user does: its menu entry.
    PageWindowFrame* openSettings() {
        QToolButton* entry = m_home->sidebar()->entryButton("settings");
        // An ASSERT cannot be used in a function that returns a value, so this records the
        // failure, returns null for a missing entry, and leaves it to the caller to stop by
        // asserting on the frame.
        EXPECT_TRUE(entry && entry->isVisibleTo(m_home.get()));
        if (!entry)
            return nullptr;
        QTest::mouseClick(entry, Qt::LeftButton);
        return m_home->frameFor("settings");
    }
    // Replaces the text through key events, so the line edit handles it as user input. Delete
    // clears the selection first, which means an empty text would still empty the field.
    static void retype(StandardTextField* field, const QString& text) {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Finds the field by its object name and gives null when there is none; most callers use the
    // result unchecked.
    static StandardTextField* field(QWidget* frame, const char* name) {
        return frame->findChild<StandardTextField*>(name);
    }
    static void clickSave(QWidget* frame) {
        QTest::mouseClick(frame->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    }

    // Destroyed before the members of the base fixture, because a derived class's members go
    // first.
    std::unique_ptr<HomePage> m_home;
};

TEST_F(SettingsScreenTest, AdministratorSetsThePayeeAndTheNextUpiRequestUsesIt) {
    // The type is in capitals here and in small letters in other tests; both spellings have to
    // open Settings.
    openHome({1, "Admin", "ADMIN"});
    PageWindowFrame* frame = openSettings();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->findChild<QLabel*>("settingsFilePath")->text(),
              "Settings file: " + QDir::toNativeSeparators(Settings::filePath()));
    // This test has saved nothing yet, so this is the footer shown by default.
    EXPECT_EQ(field(frame, "receiptFooter")->text(), "Thank you, visit again");

    retype(field(frame, "upiPayeeAddress"), "chaihouse@okaxis");
    retype(field(frame, "upiPayeeName"), "Kochi Chai House");
    retype(field(frame, "receiptFooter"), "Come again!");
    clickSave(frame);
    EXPECT_EQ(frame->findChild<MessageBar*>()->lastMessage(), "Settings saved");
    EXPECT_EQ(Settings::receiptFooter(), "Come again!");

    // No restart: the payment dialog opened next reads the new payee.
    PaymentMethodDialog dialog(m_home.get(), 99.5, "UPI", {});
    // The amount 99.5 becomes 99.50 with two decimals, and the spaces in the payee name become
    // %20, while the @ in the address stays as it is.
    EXPECT_EQ(dialog.upiText(),
              "upi://pay?pa=chaihouse@okaxis&pn=Kochi%20Chai%20House&tn=Purchase&am=99.50&cu=INR");
}

TEST_F(SettingsScreenTest, StaffDoNotSeeSettingsEvenWithAPrivilegeRowOrBeforeTheCompany) {
    NewUser user;
    user.userName = "Meera";
    user.password = "secret";
    user.status = "active";
    user.userType = "Salesman";
    const qint64 id = m_db.insertUser(user);
    // With this row stored, a hidden entry shows that the user type decides, not a lacking
    // privilege.
    UserPrivilegeOperations(m_db).insertUserPrivilegesBatch({{"Settings", true}}, id);

    openHome({id, "Meera", "Salesman"});
    EXPECT_FALSE(m_home->sidebar()->isEntryVisible("settings"));
    // Goes round the menu, since hiding the entry alone would not stop a call by key.
    m_home->openEntry("settings");
    EXPECT_FALSE(m_home->frameFor("settings")) << "not even by its key";

    m_db.execute("DELETE FROM company");
    // The page is already open, so it has to be told to read the company again.
    m_home->reloadCompany();
    EXPECT_TRUE(m_home->sidebar()->isEntryVisible("sales")) << "the dimmed menu shows the rest";
    EXPECT_FALSE(m_home->sidebar()->isEntryVisible("settings"));
}

TEST_F(SettingsScreenTest, ABadUpiAddressIsRefusedBesideTheFieldAndNothingIsWritten) {
    openHome({1, "Admin", "admin"});
    PageWindowFrame* frame = openSettings();
    ASSERT_TRUE(frame);
    StandardTextField* address = field(frame, "upiPayeeAddress");
    // The space is the sole difference from the address accepted further down.
    retype(address, "chai house@okaxis");
    retype(field(frame, "upiPayeeName"), "Kochi Chai House");
    clickSave(frame);

    // The payee name was valid, so the lack of a file shows that one bad field holds back the
    // whole save.
    EXPECT_FALSE(QFile::exists(Settings::filePath())) << "nothing written";
    // Asserted before the search below, as an empty reason would match an empty visible label.
    ASSERT_FALSE(address->errorText().isEmpty());
    bool shown = false;
    for (QLabel* label : address->findChildren<QLabel*>())
        shown = shown || (label->isVisible() && label->text() == address->errorText());
    EXPECT_TRUE(shown) << "the reason sits with the field";
    EXPECT_EQ(frame->findChild<MessageBar*>()->lastMessage(),
              "Settings not saved: correct the marked fields");

    // Only the address is typed again; the second save uses the name still in the form.
    retype(address, "chaihouse@okaxis");
    clickSave(frame);
    EXPECT_TRUE(address->errorText().isEmpty());
    EXPECT_EQ(Settings::upiPayeeAddress(), "chaihouse@okaxis");
}

} // namespace

namespace {

TEST_F(SettingsScreenTest, TheReceiptPrinterIsCheckedThenTriedWithATestReceipt) {
    openHome({1, "Admin", "admin"});
    PageWindowFrame* frame = openSettings();
    ASSERT_TRUE(frame);
    StandardTextField* printerField = field(frame, "receiptPrinter");
    ASSERT_TRUE(printerField);
    // Host and port without a scheme are refused, and the reason has to quote an example of each
    // of the four accepted forms.
    retype(printerField, "192.168.1.50:9100");
    clickSave(frame);
    EXPECT_FALSE(QFile::exists(Settings::filePath())) << "nothing written";
    for (const char* example : {"tcp://192.168.1.50:9100", "file:///dev/usb/lp0",
                                "serial:///dev/ttyUSB0?baud=9600", "cups://"})
        EXPECT_TRUE(printerField->errorText().contains(example)) << example;

    orvanta::test::FakeReceiptPrinter printer;
    retype(printerField, printer.url());
    auto* width = frame->findChild<QComboBox*>("paperWidth");
    width->setCurrentIndex(width->findText("58 mm"));
    auto* cut = frame->findChild<QCheckBox*>("receiptCut");
    cut->setFocus();
    // The space key flips the box, so it must start unticked for the assertion below to hold.
    QTest::keyClick(cut, Qt::Key_Space);
    ASSERT_TRUE(cut->isChecked());
    // The one save so far was refused, so the printer, width and cut used for this receipt can
    // come only from the form.
    QTest::mouseClick(frame->findChild<QPushButton*>("printTestReceiptButton"), Qt::LeftButton);
    EXPECT_TRUE(printerField->errorText().isEmpty());
    // Asserted because taking the first job of an empty list is not valid.
    ASSERT_TRUE(printer.waitForJobs(1));
    const auto decoded = orvanta::test::decodeEscPos(printer.jobs().first());
    EXPECT_EQ(decoded.image.width(), 384) << "the width as chosen, before saving";
    EXPECT_EQ(decoded.cuts, 1);
    EXPECT_EQ(decoded.drawerKicks, 0);
    // The job can reach the printer before the screen reports it, so the message is waited for
    // while events keep running.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame->findChild<MessageBar*>()->lastMessage() == "Receipt printed"; }));

    clickSave(frame);
    const Settings::ReceiptPrinterValues stored = Settings::receiptPrinterValues();
    EXPECT_EQ(stored.printer, printer.url());
    EXPECT_EQ(stored.widthMm, 58);
    EXPECT_TRUE(stored.cut);
    // The test never touches automatic printing, so saving the other printer values must leave it
    // off.
    EXPECT_FALSE(stored.autoPrint);
}

} // namespace

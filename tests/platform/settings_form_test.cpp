/*
 * Checks how settings are validated, written to disk and read back, and how printer addresses are
 * parsed. The form tests fill a SettingsForm, call save() and look at the outcome from two sides:
 * through the Settings getters and through the file at Settings::filePath() itself. A refused save
 * must leave that file as it was, so the state before it is compared with the state after. The
 * parser test needs neither file nor database; it feeds text to PrinterAddress::parse() and
 * inspects the optional that comes back.
 */
#include "platform/printer_address.h"
#include "platform/settings.h"
#include "platform/settings_form.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class SettingsFormTest : public orvanta::test::DatabaseTest {
protected:
    // Gives an empty array both for an empty file and for one that cannot be opened, so a
    // comparison means something only after an earlier save has put content there.
    static QByteArray fileBytes() {
        QFile file(Settings::filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SettingsFormTest, UpiAddressMustLookLikeNameAtBank) {
    // Both sides of the single @ must be filled. Dots, hyphens, underscores and digits pass before
    // it, but a plus sign or a space does not; after it, "ok1" fails for its digit while mixed
    // case is accepted.
    const std::pair<const char*, bool> cases[] = {
        {"anand@upi", true},     {"anand.stores-1_x@okaxis", true},
        {"ANAND@OkIcici", true}, {"anand", false},
        {"anand@", false},       {"@upi", false},
        {"an and@upi", false},   {"anand@ok1", false},
        {"a@b@c", false},        {"anand@upi&am=1", false},
        {"anand+1@upi", false},
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(SettingsForm::isUpiAddress(address), valid) << address;
}

TEST_F(SettingsFormTest, SavedValuesAreReadBackTrimmedAndTheFileStaysPrivate) {
    {
        // The inner block matters: QSettings writes its pending values when it is destroyed, so
        // the key is on disk before the form loads. The footer default below therefore comes from
        // a missing key in an existing file.
        QSettings file(Settings::filePath(), QSettings::IniFormat);
        file.setValue("admin/initialPassword", "kept-as-is");
    }
    EXPECT_EQ(SettingsForm::load().receiptFooter, "Thank you, visit again") << "the default";

    const SettingsForm form{" anand@okaxis ", " Anand Stores ", " Come again soon ", {}};
    const Result<void> outcome = form.save();
    // The streamed text is evaluated only when the expectation fails, so error() is not asked of a
    // successful result.
    EXPECT_TRUE(outcome) << outcome.error().what.toStdString();
    EXPECT_EQ(Settings::upiPayeeAddress(), "anand@okaxis");
    EXPECT_EQ(Settings::upiPayeeName(), "Anand Stores");
    EXPECT_EQ(Settings::receiptFooter(), "Come again soon");
    EXPECT_EQ(Settings::initialAdminPassword(), "kept-as-is") << "other keys stay";
    // The mask keeps just the read and write bits of group and others, so an empty result means
    // none of them is set; the owner's bits are not looked at.
    EXPECT_EQ(QFile::permissions(Settings::filePath()) &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // Clearing the payee is allowed: the UPI choice then says how to set one.
    EXPECT_TRUE((SettingsForm{"", "", "Thanks", {}}.save()));
    EXPECT_EQ(Settings::upiPayeeAddress(), "");
}

TEST_F(SettingsFormTest, ARefusedSaveNamesTheFieldAndWritesNothing) {
    // Puts known values on disk first, so that "nothing written" below can be told from "nothing
    // there".
    ASSERT_TRUE((SettingsForm{"anand@upi", "Anand Stores", "Thanks", {}}.save()));
    const QByteArray before = fileBytes();

    // Each case breaks one field only. In the last one the address is good but the name is two
    // spaces, which counts as empty; a blank name is refused here although it was accepted
    // together with a blank address.
    const struct {
        SettingsForm form;
        SettingsForm::Field field;
    } cases[] = {
        {{"anand upi", "Anand Stores", "Bye", {}}, SettingsForm::Field::upiPayeeAddress},
        {{"chai@ok1", "Chai House", "Bye", {}}, SettingsForm::Field::upiPayeeAddress},
        {{"chai@okhdfc", "  ", "Bye", {}}, SettingsForm::Field::upiPayeeName},
    };
    for (const auto& c : cases) {
        const Result<void> outcome = c.form.save();
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().what, "Settings not saved: correct the marked fields");
        // save() reports one general sentence, and validate() on the same form tells which field
        // to mark and why.
        const QList<SettingsForm::FieldRefusal> refusals = c.form.validate();
        ASSERT_EQ(refusals.size(), 1) << c.form.upiPayeeAddress.toStdString();
        EXPECT_EQ(refusals.first().field, c.field);
        EXPECT_FALSE(refusals.first().message.isEmpty());
        // Comparing the whole file also catches a partial write, for instance the footer "Bye"
        // being stored before the bad address is noticed.
        EXPECT_EQ(fileBytes(), before) << c.form.upiPayeeAddress.toStdString();
    }
    EXPECT_EQ(Settings::upiPayeeAddress(), "anand@upi");
}

TEST_F(SettingsFormTest, AFileThatCannotBeWrittenIsReportedNotCalledSaved) {
    // A directory at that path makes opening it as a file fail whatever the user's rights are,
    // whereas removed write permission would not stop a root user.
    ASSERT_TRUE(QDir().mkpath(Settings::filePath())); // a folder in the file's place
    const Result<void> outcome = SettingsForm{"anand@upi", "Anand", "Thanks", {}}.save();
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().what, "Settings could not be written to " + Settings::filePath());
}

} // namespace

namespace {

TEST(PrinterAddressTest, ReadsTheFourFormsAndRefusesTheRest) {
    using Kind = PrinterAddress::Kind;
    struct Case {
        const char* text;
        // Empty means the text must be refused; place is then not compared.
        std::optional<Kind> kind;
        const char* place;
    };
    const Case cases[] = {
        {"tcp://192.168.1.50:9100", Kind::Tcp, "192.168.1.50:9100"},
        {" tcp://printer.local:9100 ", Kind::Tcp, "printer.local:9100"},
        {"file:///dev/usb/lp0", Kind::File, "/dev/usb/lp0"},
        {"serial:///dev/ttyUSB0?baud=9600", Kind::Serial, "/dev/ttyUSB0"},
        {"serial:///dev/ttyS0", Kind::Serial, "/dev/ttyS0"},
        {"cups://Receipt_80", Kind::Cups, "CUPS queue Receipt_80"},
        {"", std::nullopt, ""},
        {"192.168.1.50:9100", std::nullopt, ""},
        {"tcp://192.168.1.50", std::nullopt, ""},
        {"tcp://192.168.1.50:0", std::nullopt, ""},
        {"tcp://192.168.1.50:9100/x", std::nullopt, ""},
        {"http://192.168.1.50:9100", std::nullopt, ""},
        {"file://dev/usb/lp0", std::nullopt, ""},
        {"file:///", std::nullopt, ""},
        {"serial:///dev/ttyUSB0?baud=fast", std::nullopt, ""},
        {"serial:///dev/ttyUSB0?baud=1234", std::nullopt, ""},
        {"serial:///dev/ttyUSB0?speed=9600", std::nullopt, ""},
        {"cups://", std::nullopt, ""},
        {"cups://Receipt:631", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<PrinterAddress> address = PrinterAddress::parse(c.text);
        // Has to stop the test on a mismatch, because the lines below dereference both optionals.
        ASSERT_EQ(address.has_value(), c.kind.has_value()) << c.text;
        if (!address)
            continue;
        EXPECT_EQ(address->kind(), *c.kind) << c.text;
        EXPECT_EQ(address->place(), c.place) << c.text;
    }
    // Port 9101 and baud 19200 differ from the values used in the table, so a parser that returned
    // fixed numbers would fail. Without a baud option the speed is 9600.
    EXPECT_EQ(PrinterAddress::parse("tcp://10.0.0.7:9101")->port(), 9101);
    EXPECT_EQ(PrinterAddress::parse("serial:///dev/ttyUSB0?baud=19200")->baud(), 19200);
    EXPECT_EQ(PrinterAddress::parse("serial:///dev/ttyUSB0")->baud(), 9600);
}

} // namespace

TEST_F(SettingsFormTest, TheReceiptPrinterIsCheckedAndKeptWithItsOptions) {
    // Loading must work with no settings file and must not create one, since the file is still
    // expected to be absent after the refused save below.
    SettingsForm form = SettingsForm::load();
    EXPECT_TRUE(form.receiptPrinter.printer.isEmpty()) << "no printer until one is set";
    EXPECT_EQ(form.receiptPrinter.widthMm, 80);
    EXPECT_FALSE(form.receiptPrinter.autoPrint);

    form.receiptPrinter.printer = "192.168.1.50:9100";
    EXPECT_FALSE(form.save());
    const QList<SettingsForm::FieldRefusal> refused = form.validate();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().field, SettingsForm::Field::receiptPrinter);
    // The refusal has to teach the accepted forms, so one example of each is looked for in its
    // text.
    for (const char* example : {"tcp://192.168.1.50:9100", "file:///dev/usb/lp0",
                                "serial:///dev/ttyUSB0?baud=9600", "cups://"})
        EXPECT_TRUE(refused.first().message.contains(example)) << example;
    EXPECT_FALSE(QFile::exists(Settings::filePath())) << "nothing written";

    // The width and autoPrint differ from the defaults checked above, 80 and false, so reading
    // back 58 and true proves they were stored. The spaces around the address must be gone
    // afterwards.
    form.receiptPrinter = {" tcp://192.168.1.50:9100 ", 58, true, true, true};
    ASSERT_TRUE(form.save());
    const Settings::ReceiptPrinterValues stored = Settings::receiptPrinterValues();
    EXPECT_EQ(stored.printer, "tcp://192.168.1.50:9100");
    EXPECT_EQ(stored.widthMm, 58);
    EXPECT_TRUE(stored.autoPrint);
    EXPECT_TRUE(stored.cut);
    EXPECT_TRUE(stored.drawer);
    EXPECT_TRUE(fileBytes().contains("autoPrint=true"));
}

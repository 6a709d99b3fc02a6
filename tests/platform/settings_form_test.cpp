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
    static QByteArray fileBytes() {
        QFile file(Settings::filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SettingsFormTest, UpiAddressMustLookLikeNameAtBank) {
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
        QSettings file(Settings::filePath(), QSettings::IniFormat);
        file.setValue("admin/initialPassword", "kept-as-is");
    }
    EXPECT_EQ(SettingsForm::load().receiptFooter, "Thank you, visit again") << "the default";

    const SettingsForm form{" anand@okaxis ", " Anand Stores ", " Come again soon "};
    const SettingsForm::Outcome outcome = form.save();
    EXPECT_TRUE(outcome.saved) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, "Settings saved");
    EXPECT_EQ(Settings::upiPayeeAddress(), "anand@okaxis");
    EXPECT_EQ(Settings::upiPayeeName(), "Anand Stores");
    EXPECT_EQ(Settings::receiptFooter(), "Come again soon");
    EXPECT_EQ(Settings::initialAdminPassword(), "kept-as-is") << "other keys stay";
    EXPECT_EQ(QFile::permissions(Settings::filePath()) &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // Clearing the payee is allowed: the UPI choice then says how to set one.
    EXPECT_TRUE((SettingsForm{"", "", "Thanks"}.save().saved));
    EXPECT_EQ(Settings::upiPayeeAddress(), "");
}

TEST_F(SettingsFormTest, ARefusedSaveNamesTheFieldAndWritesNothing) {
    ASSERT_TRUE((SettingsForm{"anand@upi", "Anand Stores", "Thanks"}.save().saved));
    const QByteArray before = fileBytes();

    const struct {
        SettingsForm form;
        SettingsForm::Field field;
    } cases[] = {
        {{"anand upi", "Anand Stores", "Bye"}, SettingsForm::Field::upiPayeeAddress},
        {{"chai@ok1", "Chai House", "Bye"}, SettingsForm::Field::upiPayeeAddress},
        {{"chai@okhdfc", "  ", "Bye"}, SettingsForm::Field::upiPayeeName},
    };
    for (const auto& c : cases) {
        const SettingsForm::Outcome outcome = c.form.save();
        EXPECT_FALSE(outcome.saved);
        ASSERT_EQ(outcome.failures.size(), 1) << c.form.upiPayeeAddress.toStdString();
        EXPECT_EQ(outcome.failures.first().field, c.field);
        EXPECT_FALSE(outcome.failures.first().message.isEmpty());
        EXPECT_EQ(fileBytes(), before) << c.form.upiPayeeAddress.toStdString();
    }
    EXPECT_EQ(Settings::upiPayeeAddress(), "anand@upi");
}

TEST_F(SettingsFormTest, AFileThatCannotBeWrittenIsReportedNotCalledSaved) {
    ASSERT_TRUE(QDir().mkpath(Settings::filePath())); // a folder in the file's place
    const SettingsForm::Outcome outcome = SettingsForm{"anand@upi", "Anand", "Thanks"}.save();
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.message, "Settings could not be written to " + Settings::filePath());
}

} // namespace

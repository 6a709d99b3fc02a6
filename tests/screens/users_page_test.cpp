/*
 * Exercises the user administration page against a test database: creating, editing, deleting and
 * searching users, their privileges and their pictures. The fixture's open builds the page and a
 * driver bound to it; tests then fill fields by object name, press buttons through the driver, and
 * compare messages, field errors, table rows and files with what was expected. Users that should
 * be listed are added before open. The picture picker is replaced by a function, so no file dialog
 * is needed.
 */
#include "db/user_privilege_operations.h"
#include "screens/users.h"
#include "support/master_screen_driver.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/image_picker.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::MasterScreenDriver;

namespace {

class UsersPageTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Read from the database rather than assumed; open uses this id when a test names no other
        // account. The result is used unchecked, so the base fixture must have left an
        // administrator in place.
        m_admin = m_db.getAdminUser()->value("userId").toLongLong();
    }
    void TearDown() override {
        // The replacement is static and outlives a test. The one set in the picture test refers to
        // a local variable, so leaving it in place would let a later test call into a dead stack
        // frame.
        ImagePicker::setReplacement({});
        DatabaseTest::TearDown();
    }

    // An id of 0 stands for the administrator. Another id changes only who is signed in; the name
    // and type passed stay those of an administrator. The driver gets a bare pointer, so use it
    // only while the returned page is alive.
    std::unique_ptr<UserPage> open(qint64 signedIn = 0) {
        const SignedInUser user{signedIn ? signedIn : m_admin, "Admin", "admin"};
        auto page = std::make_unique<UserPage>(m_db, user, [] {});
        m_driver = std::make_unique<MasterScreenDriver>(page.get());
        return page;
    }
    // The values go in by position: contact second, password fifth, then status, name and type in
    // the last three places. A change in the order of the members would shift them silently where
    // the types agree.
    qint64 addUser(const QString& name, const QString& contact) {
        return m_db.insertUser(
            {{}, contact, "Admin", {}, "secret1", {}, {}, "active", name, "Salesman"});
    }
    static void type(QWidget* page, const char* field, const QString& text) {
        auto* input = page->findChild<StandardTextField*>(field);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(input) << field;
        input->setText(text);
    }
    static StandardTextField* fieldOf(QWidget* page, const char* name) {
        return page->findChild<StandardTextField*>(name);
    }
    // Sales and REPORTS are looked up with tab 0 showing and GST Summary with tab 1, all in the
    // one table. Switch to the right tab before calling toggle or shownTicked.
    static void showTab(QWidget* page, int tab) {
        page->findChild<QTabBar*>("privilegeTabs")->setCurrentIndex(tab);
    }
    // Toggles the tick of a privilege with the keyboard, as a user does.
    static void toggle(QWidget* page, const QString& name) {
        // Column 0 holds the privilege name and column 1 its tick, so the space key must land on
        // column 1 of the matching row.
        auto* table = page->findChild<QTableWidget*>("privilegeTable");
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() != name)
                continue;
            table->setFocus();
            table->setCurrentCell(row, 1);
            QTest::keyClick(table, Qt::Key_Space);
            return;
        }
        ADD_FAILURE() << "no privilege " << name.toStdString();
    }
    static bool shownTicked(QWidget* page, const QString& name) {
        auto* table = page->findChild<QTableWidget*>("privilegeTable");
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() == name)
                return table->item(row, 1)->checkState() == Qt::Checked;
        // Without this failure, a misspelt name would return false and quietly satisfy an
        // EXPECT_FALSE.
        ADD_FAILURE() << "no privilege " << name.toStdString();
        return false;
    }
    // Keeps the names of the rows marked Y, in the order the query gives them. Callers compare
    // whole lists, so that order matters as well as the content.
    QStringList granted(qint64 userId) {
        QStringList names;
        const DbRows privileges = UserPrivilegeOperations(m_db).getUserPrivileges(userId).value();
        for (const DbRow& row : privileges)
            if (row.value("privilage").toString() == "Y")
                names.append(row.value("processName").toString());
        return names;
    }
    // The row is used unchecked, so the name must exist exactly as stored.
    qint64 idOf(const QString& name) {
        return m_db.queryFirst("SELECT userId FROM users WHERE userName = ?", {name})
            ->value("userId")
            .toLongLong();
    }
    // Makes either a real 8 by 8 picture, whose format follows the file suffix, or a text file
    // under the same kind of name. The folder must already exist, or the write fails.
    QString picture(const char* name, bool image) {
        const QString path = documentsPath() + "/" + name;
        if (image) {
            QImage pixels(8, 8, QImage::Format_RGB32);
            pixels.fill(Qt::blue);
            EXPECT_TRUE(pixels.save(path));
        } else {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        return path;
    }

    qint64 m_admin = 0;
    std::unique_ptr<MasterScreenDriver> m_driver;
};

TEST_F(UsersPageTest, CreateWithPrivilegesThenEditThem) {
    auto page = open();
    // The spaces around the name are deliberate: idOf below looks for plain Meera, so the save has
    // to trim them.
    type(page.get(), "userNameField", " Meera ");
    type(page.get(), "contactField", "9000000001");
    type(page.get(), "passwordField", "secret1");
    type(page.get(), "confirmPasswordField", "secret1");
    toggle(page.get(), "Sales");
    showTab(page.get(), 1);
    toggle(page.get(), "GST Summary");
    showTab(page.get(), 0);
    EXPECT_TRUE(shownTicked(page.get(), "REPORTS")) << "a ticked report ticks REPORTS";
    m_driver->click("saveButton");
    EXPECT_EQ(m_driver->message(), "User created successfully");
    EXPECT_EQ(fieldOf(page.get(), "userNameField")->text(), "") << "the form is cleared";
    EXPECT_FALSE(shownTicked(page.get(), "Sales"));
    const qint64 meera = idOf("Meera");
    // REPORTS was never toggled by hand; it is stored because ticking GST Summary ticked it.
    EXPECT_EQ(granted(meera), QStringList({"Sales", "REPORTS", "GST Summary"}));
    EXPECT_EQ(m_db.queryFirst("SELECT createdBy FROM users WHERE userId = ?", {meera})
                  ->value("createdBy")
                  .toString(),
              "Admin");

    // A double click loads the row into the form for editing, which turns the save button into
    // Update and hides the password.
    m_driver->doubleClickRow(m_driver->rowWith(0, "Meera"));
    EXPECT_EQ(m_driver->button("saveButton")->text(), "Update");
    EXPECT_FALSE(fieldOf(page.get(), "passwordField")->isVisible());
    EXPECT_TRUE(shownTicked(page.get(), "Sales"));
    showTab(page.get(), 1);
    // GST Summary was the one ticked report, so unticking it takes REPORTS with it and leaves
    // Sales alone in the stored list.
    toggle(page.get(), "GST Summary");
    showTab(page.get(), 0);
    EXPECT_FALSE(shownTicked(page.get(), "REPORTS")) << "the last report unticked";
    type(page.get(), "locationField", "Kochi");
    m_driver->click("saveButton");
    EXPECT_EQ(m_driver->message(), "User updated successfully");
    EXPECT_EQ(granted(meera), QStringList({"Sales"}));
}

TEST_F(UsersPageTest, SelectingAnotherUserShowsOnlyItsStoredTicks) {
    const qint64 a = addUser("Anu", "9000000001");
    addUser("Binu", "9000000002");
    UserPrivilegeOperations(m_db).insertUserPrivilegesBatch({{"Sales", true}}, a);
    auto page = open();
    // Anu is loaded first so that her Sales tick is on screen; if loading Binu did not reset the
    // table, it would still show.
    m_driver->doubleClickRow(m_driver->rowWith(0, "Anu"));
    EXPECT_TRUE(shownTicked(page.get(), "Sales"));
    m_driver->doubleClickRow(m_driver->rowWith(0, "Binu"));
    EXPECT_FALSE(shownTicked(page.get(), "Sales"));
    m_driver->click("saveButton");
    // An unticked privilege is kept as a row marked N rather than left out, which is why granted
    // has to filter on Y.
    EXPECT_EQ(count("SELECT 1 FROM userPrivilages WHERE userId = ? AND privilage = 'N' "
                    "AND processName = 'Sales'",
                    {idOf("Binu")}),
              1);
}

TEST_F(UsersPageTest, FailingRulesStopTheSaveAndSayWhyBesideTheirFields) {
    auto page = open();
    type(page.get(), "userNameField", "Meera");
    type(page.get(), "contactField", "9000000001");
    // Five characters, one short of the minimum; the 123456 used later sits exactly on it.
    type(page.get(), "passwordField", "12345");
    type(page.get(), "confirmPasswordField", "12345");
    type(page.get(), "aadhaarField", "12345");
    EXPECT_TRUE(page->findChild<QLabel*>("aadhaarHint")->isVisible());
    m_driver->click("saveButton");
    // Broken field rules are told beside the fields, so the message bar stays empty.
    EXPECT_EQ(m_driver->message(), "");
    // The single row is the administrator, so no user was added.
    EXPECT_EQ(count("SELECT 1 FROM users"), 1);
    EXPECT_TRUE(fieldOf(page.get(), "passwordField")->errorFlag());
    EXPECT_TRUE(fieldOf(page.get(), "aadhaarField")->errorFlag());
    EXPECT_EQ(fieldOf(page.get(), "passwordField")->errorText(),
              "Password must be at least 6 characters");
    EXPECT_EQ(fieldOf(page.get(), "aadhaarField")->errorText(), "Aadhaar must be 12 digits");
    EXPECT_EQ(fieldOf(page.get(), "contactField")->errorText(), "");
    // The pointer is used again after the second save, so the label has to be hidden and not
    // deleted when its error clears.
    auto* said = fieldOf(page.get(), "passwordField")->findChild<QLabel*>("errorText");
    EXPECT_TRUE(said->isVisible());
    EXPECT_EQ(said->accessibleName(), "Password must be at least 6 characters");
    EXPECT_EQ(fieldOf(page.get(), "userNameField")->text(), "Meera") << "the form keeps its input";

    // The administrator's number is taken; the right password clears its words.
    type(page.get(), "contactField", "9874563210");
    type(page.get(), "passwordField", "123456");
    type(page.get(), "confirmPasswordField", "123456");
    type(page.get(), "aadhaarField", "");
    m_driver->click("saveButton");
    EXPECT_EQ(count("SELECT 1 FROM users"), 1);
    EXPECT_EQ(fieldOf(page.get(), "contactField")->errorText(), "Contact number already exists");
    EXPECT_EQ(fieldOf(page.get(), "passwordField")->errorText(), "");
    EXPECT_FALSE(said->isVisible());
    type(page.get(), "aadhaarField", "");
    // The hint showed while the field held five digits and goes once it is empty, and an empty
    // number raised no error in the save above.
    EXPECT_FALSE(page->findChild<QLabel*>("aadhaarHint")->isVisible());
}

TEST_F(UsersPageTest, SavingTheAdministratorShowsTheStoresRefusal) {
    auto page = open();
    m_driver->doubleClickRow(m_driver->rowWith(0, "Admin"));
    EXPECT_EQ(page->findChild<StandardDropdown*>("userTypeField")->selectedValue(), "Admin");
    // Nothing was edited after loading, so the refusal meets even a plain save. It is shown with
    // an Error prefix and also logged to the console under _saveUser.
    m_driver->click("saveButton");
    EXPECT_EQ(m_driver->message(), "Error: Cannot change admin user type");
    EXPECT_TRUE(m_console->contains("Error in _saveUser: Cannot change admin user type"));
}

TEST_F(UsersPageTest, OwnAccountCannotBeDeactivatedOrDeleted) {
    const qint64 self = addUser("Latha", "9000000001");
    // The page is told the name Admin while the row says Latha, so the id is what ties the
    // signed-in user to this row.
    auto page = open(self);
    m_driver->doubleClickRow(m_driver->rowWith(0, "Latha"));
    page->findChild<QCheckBox*>("statusSwitch")->click();
    EXPECT_EQ(page->findChild<QCheckBox*>("statusSwitch")->text(), "Inactive");
    m_driver->click("saveButton");
    EXPECT_EQ(m_driver->message(), "Error: You cannot deactivate your own account");

    m_driver->deleteRow(m_driver->rowWith(0, "Latha"));
    m_driver->confirmDelete();
    // The bar may still hold the refusal from the save, so the new message is polled for instead
    // of read once.
    QTRY_COMPARE(m_driver->message(), QString("You cannot delete your own account"));
    // One check for both refusals: the row is still there, and its status was not changed to
    // inactive.
    EXPECT_EQ(count("SELECT 1 FROM users WHERE userId = ? AND status = 'active'", {self}), 1);
}

TEST_F(UsersPageTest, DeleteRulesAndOrphanedPictures) {
    const qint64 seller = addUser("Seller", "9000000001");
    // This sales return ties the seller to a record, which is what blocks the delete below.
    m_db.execute("INSERT INTO salesReturnMasters (salesReturnInvoiceId, userId) VALUES ('R', ?)",
                 {seller});
    QDir().mkpath(documentsPath() + "/user_images");
    // Three pictures for three cases: user_1 belongs to Keeper, user_2 to nobody, and user_3 to
    // Leaver, who is deleted.
    const QString kept = picture("user_images/user_1.png", true);
    const QString orphan = picture("user_images/user_2.png", true);
    const QString gone = picture("user_images/user_3.png", true);
    // The stored path may be spelt differently from the listed one.
    m_db.insertUser({{},
                     "9000000002",
                     "Admin",
                     {},
                     "secret1",
                     QDir::toNativeSeparators(documentsPath() + "/user_images/../user_images/"
                                                                "user_1.png"),
                     {},
                     "active",
                     "Keeper",
                     "Salesman"});
    m_db.insertUser(
        {{}, "9000000003", "Admin", {}, "secret1", gone, {}, "active", "Leaver", "Salesman"});
    // A separate account signs in, so neither the seller's nor the administrator's delete is
    // refused for being the user's own. The argument is evaluated first, so Boss is stored before
    // the page opens.
    auto page = open(addUser("Boss", "9000000009"));

    m_driver->deleteRow(m_driver->rowWith(0, "Seller"));
    m_driver->confirmDelete();
    EXPECT_EQ(m_driver->message(), "Cannot delete this user, it exists in sales/purchase records");
    m_driver->deleteRow(m_driver->rowWith(0, "Admin"));
    m_driver->confirmDelete();
    EXPECT_EQ(m_driver->message(), "Cannot delete this user, it exists in sales/purchase records");

    m_driver->deleteRow(m_driver->rowWith(0, "Leaver"));
    m_driver->confirmDelete();
    EXPECT_EQ(m_driver->message(), "User deleted successfully");
    // The driver gives -1 for a name not in the list, so the list was refreshed after the delete.
    EXPECT_EQ(m_driver->rowWith(0, "Leaver"), -1);
    // Keeper's stored path takes a detour through user_images/../user_images, so it equals this
    // file only once both paths are brought to one form. Comparing the raw strings would remove a
    // picture still in use.
    EXPECT_TRUE(QFile::exists(kept));
    // No user ever pointed at this file, so the clean-up must look through the folder and not just
    // at the deleted user's picture.
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_FALSE(QFile::exists(gone));
}

TEST_F(UsersPageTest, PictureMustBeAnImageAndIsCopiedIntoUserImages) {
    auto page = open();
    QString picked = picture("notes.png", false);
    // Captured by reference, so giving picked a new value below changes what the next choice
    // returns.
    ImagePicker::setReplacement([&picked] { return picked; });
    const auto choose = [&] {
        m_driver->click("uploadImage");
        auto* gallery = page->findChild<QPushButton*>("galleryButton");
        ASSERT_TRUE(gallery);
        gallery->click();
        // Destroys widgets waiting on deleteLater at once. Otherwise the second call could find
        // the galleryButton left from the first.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    choose();
    // The file is called notes.png but holds text, so the content decides and not the suffix.
    EXPECT_EQ(m_driver->message(), "Failed to save image: the file is not an image");
    EXPECT_EQ(page->chosenPicture(), "");

    picked = picture("face.png", true);
    choose();
    // The chosen path already points to a copy with a new name in user_images, although the user
    // has not been saved yet.
    EXPECT_TRUE(page->chosenPicture().startsWith(documentsPath() + "/user_images/user_"));
    EXPECT_TRUE(page->chosenPicture().endsWith(".png"));
    EXPECT_TRUE(QFile::exists(page->chosenPicture()));

    type(page.get(), "userNameField", "Meera");
    type(page.get(), "contactField", "9000000001");
    type(page.get(), "passwordField", "secret1");
    type(page.get(), "confirmPasswordField", "secret1");
    // Taken before the save, because a successful create clears the form.
    const QString stored = page->chosenPicture();
    m_driver->click("saveButton");
    EXPECT_EQ(m_db.queryFirst("SELECT profileImage FROM users WHERE userName = 'Meera'")
                  ->value("profileImage")
                  .toString(),
              stored);
}

TEST_F(UsersPageTest, SearchFindsNameTypeContactAadhaarAndState) {
    addUser("zara", "9000000001");
    m_db.insertUser({"123412341234",
                     "9000000002",
                     "Admin",
                     {},
                     "secret1",
                     {},
                     "Goa",
                     "active",
                     "Binu",
                     "Manager"});
    auto page = open();
    EXPECT_EQ(m_driver->list()->cellText(0, 0), "Admin");
    EXPECT_EQ(m_driver->list()->cellText(2, 0), "zara") << "sorted without regard to case";
    // Binu alone matches the first three: the type in other capitals, the state Goa, and part of
    // the Aadhaar number. The digits 900000000 begin both added contacts, hence 2, and kochi
    // matches nobody.
    for (const auto& [text, rows] : QList<std::pair<QString, int>>{
             {"MANAGER", 1}, {"goa", 1}, {"1234", 1}, {"900000000", 2}, {"kochi", 0}}) {
        m_driver->search(text);
        EXPECT_EQ(m_driver->rowCount(), rows) << text.toStdString();
    }
}

} // namespace

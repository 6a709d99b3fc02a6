/*
 * Checks what a user form refuses, how privilege ticks follow each other, and what a save leaves
 * in the users and userPrivilages tables. Most tests start from newForm(), change a field or two
 * and then either validate() the form against rows already read, which yields a list of messages,
 * or save() it, which yields a Result. Tick lists are worked on their own first and then handed to
 * save(), after which the rows are read back. The fixture's helpers query m_db on each call, so
 * they show the database as it is at that moment.
 */
#include "db/db_error.h"
#include "db/user_form.h"
#include "db/user_operations.h"
#include "db/user_privilege_operations.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvanta;

namespace {

class UserFormTest : public orvanta::test::DatabaseTest {
protected:
    // Passes validation as it stands, so a case can break one thing at a time. The spaces around
    // the name let the saving test see trimming, and with no userId set a save creates a user
    // instead of updating one.
    static UserForm newForm() {
        UserForm form;
        form.userName = " Meera ";
        form.contactNumber = "9000000001";
        form.password = "secret1";
        form.confirmation = "secret1";
        return form;
    }
    DbRows users() { return UserOperations(m_db).getAllUsers(); }
    qint64 adminId() { return m_db.getAdminUser()->value("userId").toLongLong(); }
    SignedInUser admin() { return {adminId(), "Admin", "admin"}; }
    // Keeps the names whose row holds exactly "Y", in the order the read returns them. Refused
    // privileges have rows too, stored as N, so counting rows would not do.
    QStringList granted(qint64 userId) {
        QStringList names;
        const DbRows privileges = UserPrivilegeOperations(m_db).getUserPrivileges(userId).value();
        for (const DbRow& row : privileges)
            if (row.value("privilage").toString() == "Y")
                names.append(row.value("processName").toString());
        return names;
    }
    // Gives the position that setTicked() takes, or -1 for a name not in the list, so tests need
    // not know the order of the entries.
    static int indexOf(const PrivilegeLists& lists, ActiveTab tab, const QString& name) {
        const auto& entries = lists.entries(tab);
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].processName == name)
                return i;
        return -1;
    }
    // A name that is not in the list counts as unticked.
    static bool ticked(const PrivilegeLists& lists, ActiveTab tab, const QString& name) {
        const int i = indexOf(lists, tab, name);
        return i >= 0 && lists.entries(tab)[i].ticked;
    }
};

// Each case changes a fresh form and lists the messages expected, in order. The trimmed values are
// what count: " 1234 " has six characters but only four without its spaces, so it is too short,
// and " 9000000002 " clashes with the stored 9000000002.
TEST_F(UserFormTest, RulesThatStopASave) {
    // Holds the contact and Aadhaar numbers that the duplicate cases run into.
    m_db.insertUser({"111122223333",
                     "9000000002",
                     "Admin",
                     {},
                     "secret1",
                     {},
                     {},
                     "active",
                     "Ravi",
                     "Manager"});
    // The change is applied to a fresh form, and an empty failures list means the form must pass.
    struct Case {
        const char* what;
        std::function<void(UserForm&)> change;
        QStringList failures;
    };
    const QList<Case> cases = {
        {"complete", [](UserForm&) {}, {}},
        {"name of spaces", [](UserForm& f) { f.userName = "   "; }, {"Required field"}},
        {"no contact", [](UserForm& f) { f.contactNumber = ""; }, {"Required field"}},
        {"contact of another user, spaces around",
         [](UserForm& f) { f.contactNumber = " 9000000002 "; },
         {"Contact number already exists"}},
        {"11-digit Aadhaar",
         [](UserForm& f) { f.aadhaarNumber = "12345678901"; },
         {"Aadhaar must be 12 digits"}},
        {"13-digit Aadhaar",
         [](UserForm& f) { f.aadhaarNumber = "1234567890123"; },
         {"Aadhaar must be 12 digits"}},
        {"Aadhaar of another user",
         [](UserForm& f) { f.aadhaarNumber = "111122223333"; },
         {"Aadhaar number already exists"}},
        {"no password",
         [](UserForm& f) {
             // Emptying both fields yields two messages, one for the password and one for its
             // confirmation.
             f.password = "";
             f.confirmation = "";
         },
         {"Required field", "Please confirm your password"}},
        {"5 characters",
         [](UserForm& f) { f.password = f.confirmation = "12345"; },
         {"Password must be at least 6 characters"}},
        {"6 characters only with the spaces",
         [](UserForm& f) { f.password = f.confirmation = " 1234 "; },
         {"Password must be at least 6 characters"}},
        {"confirmation differs",
         [](UserForm& f) { f.confirmation = "secret2"; },
         {"Passwords do not match"}},
        {"editing needs no password",
         [](UserForm& f) {
             // A set userId turns the form into an edit, where an empty password is accepted.
             f.userId = 99;
             f.password = f.confirmation = "";
         },
         {}},
        {"the edited user's own contact",
         [&](UserForm& f) {
             // The last row read must be the user inserted above. With its id on the form, the
             // contact number is the user's own and no longer a duplicate.
             f.userId = users().last().value("userId").toLongLong();
             f.contactNumber = "9000000002";
         },
         {}},
    };
    // Read once, because the cases change only their forms. validate() looks for duplicates in
    // these rows.
    const DbRows loaded = users();
    for (const Case& c : cases) {
        UserForm form = newForm();
        c.change(form);
        QStringList messages;
        for (const UserForm::FieldRefusal& failure : form.validate(loaded))
            messages.append(failure.message);
        EXPECT_EQ(messages, c.failures) << c.what;
    }
}

// One PrivilegeLists goes through the whole test, so each block starts from the ticks the previous
// one left, until loadUser() sets them from stored rows.
TEST_F(UserFormTest, PrivilegeTicksFollowTheReportsAndStoredRows) {
    PrivilegeLists lists;
    EXPECT_EQ(lists.entries(ActiveTab::forms).size(), 16);
    // The three rows cover the naming fallbacks: the name wins over the caption, the caption
    // stands in for a missing name, and "Unknown Report" is used when both are missing. The print
    // list adds " Print" to the same names.
    lists.loadReports({DbRow({"reportId", "reportName", "reportCaption"}, {1, "GST", "x"}),
                       DbRow({"reportId", "reportName", "reportCaption"}, {2, {}, "Caption"}),
                       DbRow({"reportId", "reportName", "reportCaption"}, {3, {}, {}})});
    QStringList prints;
    for (const PrivilegeTick& tick : lists.entries(ActiveTab::print))
        prints.append(tick.processName);
    EXPECT_EQ(prints, QStringList({"GST Print", "Caption Print", "Unknown Report Print"}));

    // "REPORTS" among the forms follows the report list: it is ticked while at least one report
    // is. Here GST is ticked, then Caption, then GST is cleared; Caption alone still holds it up
    // until it is cleared as well.
    lists.setTicked(ActiveTab::reports, 0, true);
    EXPECT_TRUE(ticked(lists, ActiveTab::forms, "REPORTS"));
    lists.setTicked(ActiveTab::reports, 1, true);
    lists.setTicked(ActiveTab::reports, 0, false);
    EXPECT_TRUE(ticked(lists, ActiveTab::forms, "REPORTS"));
    lists.setTicked(ActiveTab::reports, 1, false);
    EXPECT_FALSE(ticked(lists, ActiveTab::forms, "REPORTS")) << "the last report unticked";

    // A print tick set beforehand shows that the changes to "REPORTS" below reach the reports but
    // not the prints.
    lists.setTicked(ActiveTab::print, 0, true);
    // The link also works the other way: ticking "REPORTS" ticks the reports, and unticking it
    // clears them.
    lists.setTicked(ActiveTab::forms, indexOf(lists, ActiveTab::forms, "REPORTS"), true);
    for (const PrivilegeTick& tick : lists.entries(ActiveTab::reports))
        EXPECT_TRUE(tick.ticked);
    lists.setTicked(ActiveTab::forms, indexOf(lists, ActiveTab::forms, "REPORTS"), false);
    EXPECT_FALSE(ticked(lists, ActiveTab::reports, "GST"));
    EXPECT_TRUE(ticked(lists, ActiveTab::print, "GST Print")) << "prints stay as they are";

    // Stored rows: exact names after trimming, and only "Y" grants.
    lists.loadUser({DbRow({"processName", "privilage"}, {" Sales ", "Y"}),
                    DbRow({"processName", "privilage"}, {"Company", "y"}),
                    DbRow({"processName", "privilage"}, {"gst", "Y"}),
                    DbRow({"processName", "privilage"}, {"Caption", "Y"})});
    EXPECT_TRUE(ticked(lists, ActiveTab::forms, "Sales"));
    EXPECT_FALSE(ticked(lists, ActiveTab::forms, "Company"));
    // The stored name is "gst", and names are matched with their case.
    EXPECT_FALSE(ticked(lists, ActiveTab::reports, "GST"));
    EXPECT_FALSE(ticked(lists, ActiveTab::print, "GST Print")) << "no row: unticked";
    EXPECT_TRUE(ticked(lists, ActiveTab::reports, "Caption"));
    // No stored row names "REPORTS"; it is ticked because the report "Caption" is.
    EXPECT_TRUE(ticked(lists, ActiveTab::forms, "REPORTS"));

    // Without reports, "REPORTS" is a tick of its own.
    PrivilegeLists none;
    none.setTicked(ActiveTab::forms, indexOf(none, ActiveTab::forms, "REPORTS"), true);
    EXPECT_TRUE(ticked(none, ActiveTab::forms, "REPORTS"));
}

TEST_F(UserFormTest, CreatingStoresTheTrimmedValuesTheCreatorAndEveryTick) {
    PrivilegeLists lists;
    lists.setTicked(ActiveTab::forms, indexOf(lists, ActiveTab::forms, "Sales"), true);
    UserForm form = newForm();
    // Login below works with "secret1" and fails with the spaces, so the password is trimmed
    // before it is stored.
    form.password = form.confirmation = "  secret1  ";
    form.userType = "Manager";
    // The name differs from the administrator's, so createdBy shows whose name was taken.
    const SignedInUser creator{42, "Latha", "Manager"};
    const Result<UserForm::Saved> outcome = form.save(m_db, lists, creator);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->privilegesSaved);
    EXPECT_EQ(outcome->message, "User created successfully");
    const DbRow row = *m_db.queryFirst("SELECT * FROM users WHERE userId = ?", {outcome->userId});
    EXPECT_EQ(row.value("userName").toString(), "Meera");
    EXPECT_EQ(row.value("createdBy").toString(), "Latha") << "the signed-in user, not row one";
    EXPECT_EQ(row.value("status").toString(), "active");
    EXPECT_TRUE(m_db.login("Meera", "secret1"));
    EXPECT_FALSE(m_db.login("Meera", "  secret1  "));
    EXPECT_EQ(granted(outcome->userId), QStringList({"Sales"}));
    // The batch has an entry for unticked names as well, so the row count equals its size although
    // only "Sales" is granted.
    EXPECT_EQ(count("SELECT 1 FROM userPrivilages WHERE userId = ?", {outcome->userId}),
              lists.batch().size())
        << "refused privileges are stored as N";
}

TEST_F(UserFormTest, AFailedPrivilegeSaveKeepsTheOldPrivilegesAndSaysSo) {
    PrivilegeLists lists;
    lists.setTicked(ActiveTab::forms, indexOf(lists, ActiveTab::forms, "Sales"), true);
    const Result<UserForm::Saved> created = newForm().save(m_db, lists, admin());
    ASSERT_TRUE(created && created->privilegesSaved);

    // Makes the insert of the "Company" row fail, so anything the batch did before it has to be
    // rolled back.
    m_db.execute("CREATE TRIGGER no_company BEFORE INSERT ON userPrivilages "
                 "WHEN NEW.processName = 'Company' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The edit swaps Sales for Products. A half-finished replacement would show up in granted() as
    // a missing Sales or an added Products.
    lists.setTicked(ActiveTab::forms, indexOf(lists, ActiveTab::forms, "Sales"), false);
    lists.setTicked(ActiveTab::forms, indexOf(lists, ActiveTab::forms, "Products"), true);
    UserForm edit = newForm();
    edit.userId = created->userId;
    edit.location = "Kochi";
    const Result<UserForm::Saved> updated = edit.save(m_db, lists, admin());
    // The save as a whole still succeeds: a failure in the privileges is reported through the flag
    // and the message, not as an error.
    ASSERT_TRUE(updated);
    EXPECT_FALSE(updated->privilegesSaved);
    EXPECT_EQ(updated->message, "User saved, but its privileges could not be saved");
    EXPECT_EQ(granted(created->userId), QStringList({"Sales"})) << "nothing half-replaced";
    EXPECT_TRUE(m_console->hasLineStartingWith("Insert user privileges batch failed: "));
}

// Skips validate() and goes straight to save(), so these refusals come from the save itself.
TEST_F(UserFormTest, RefusalsComeBackAsMessagesAndStoreNothing) {
    // Takes the contact number that newForm() gives again in the first case.
    const Result<UserForm::Saved> first = newForm().save(m_db, {}, admin());
    ASSERT_TRUE(first);
    struct Case {
        const char* what;
        std::function<void(UserForm&)> change;
        SignedInUser signedIn;
        QString message;
    };
    // Has the id of the user just created, which makes the last case a change to one's own
    // account.
    const SignedInUser self{first->userId, "Meera", "Salesman"};
    const QList<Case> cases = {
        {"same contact, checked by the store", [](UserForm&) {}, admin(),
         "This contact number is already registered"},
        {"same Aadhaar",
         [&](UserForm& f) {
             // A free contact number, so that the Aadhaar number is the only clash.
             f.contactNumber = "9000000005";
             f.aadhaarNumber = "123412341234";
         },
         admin(), "This Aadhaar number is already registered"},
        {"administrator shown as Admin",
         [&](UserForm& f) {
             // The contact number left by newForm() belongs to the first user, yet the message is
             // about the type, so that rule is reported first. "Admin" with a capital counts as a
             // change from the stored "admin".
             f.userId = adminId();
             f.userName = "Admin";
             f.userType = "Admin";
         },
         admin(), "Error: Cannot change admin user type"},
        {"own account made inactive",
         [&](UserForm& f) {
             f.userId = first->userId;
             f.active = false;
         },
         self, "Error: You cannot deactivate your own account"},
    };
    m_db.execute("UPDATE users SET aadhaarNumber = '123412341234' WHERE userId = ?",
                 {first->userId});
    for (const Case& c : cases) {
        UserForm form = newForm();
        c.change(form);
        // Cleared so that the line found below was logged by this case.
        m_console->clear();
        const Result<UserForm::Saved> outcome = form.save(m_db, {}, c.signedIn);
        ASSERT_FALSE(outcome) << c.what;
        EXPECT_EQ(outcome.error().what, c.message) << c.what;
        EXPECT_TRUE(m_console->hasLineStartingWith("Error in _saveUser: ")) << c.what;
    }
    // The administrator and the first user: no case added a row, and the next check shows that
    // none was made inactive.
    EXPECT_EQ(count("SELECT 1 FROM users"), 2);
    EXPECT_EQ(count("SELECT 1 FROM users WHERE status = 'active'"), 2);
}

// Calls the store directly, where a refusal is a thrown DbError with the bare message, without the
// "Error: " that the form's messages carry.
TEST_F(UserFormTest, TheAdministratorCannotBeDeactivated) {
    UserUpdate update;
    update.userId = adminId();
    update.userName = "Admin";
    update.userType = "admin";
    update.contactNumber = "9874563210";
    update.status = "inactive";
    try {
        UserOperations(m_db).updateUser(update);
        // Reached only if updateUser() did not throw.
        ADD_FAILURE() << "no refusal";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "Cannot deactivate admin user");
    }
    // Inactive users cannot sign in, so a successful login shows that the status was not changed.
    EXPECT_TRUE(m_db.login("Admin", "470865"));
    // The same update passes once the status is active, so the status alone caused the refusal.
    update.status = "active";
    update.location = "Kottayam";
    EXPECT_TRUE(UserOperations(m_db).updateUser(update));
}

} // namespace

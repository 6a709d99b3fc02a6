/*
 * Exercises the user and privilege operations without a form in between: sign-in, adding,
 * updating, deleting, changing a password and replacing privileges. Tests add users with
 * addUser(), take a stored row as an update with updateOf(), alter a field and look at the
 * outcome. That outcome may be a return value, a DbError caught by errorOf() or a console line,
 * and the tests fix which of these each refusal uses. The two operations members work on the same
 * m_db as the direct SQL, so a row written one way can be read the other.
 */
#include "db/db_error.h"
#include "db/user_operations.h"
#include "db/user_privilege_operations.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class UserTest : public orvanta::test::DatabaseTest {
protected:
    // Contact and Aadhaar are empty by default, and empty numbers do not clash, so several users
    // can be added by name alone.
    qint64 addUser(const QString& name, const QString& contact = QString(),
                   const QString& aadhaar = QString(), const QString& status = "active",
                   const QString& password = "secret") {
        NewUser user;
        user.userName = name;
        user.contactNumber = contact;
        user.aadhaarNumber = aadhaar;
        user.status = status;
        user.password = password;
        user.userType = "Salesman";
        user.createdBy = "Admin";
        return m_db.insertUser(user);
    }
    qint64 adminId() { return m_db.getAdminUser()->value("userId").toLongLong(); }
    // Copies the stored name, type, numbers and status, so the update changes nothing until a test
    // alters a field. Picture, location and password are not copied, which lets a test see what
    // happens to values an update does not give.
    UserUpdate updateOf(qint64 userId) {
        const DbRow row = *m_db.queryFirst("SELECT * FROM users WHERE userId = ?", {userId});
        UserUpdate u;
        u.userId = userId;
        u.userName = row.value("userName");
        u.userType = row.value("userType");
        u.contactNumber = row.value("contactNumber");
        u.aadhaarNumber = row.value("aadhaarNumber");
        u.status = row.value("status");
        return u;
    }
    // An empty string means the action threw no DbError; other exceptions pass through to the
    // test.
    QString errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const DbError& e) {
            return e.message();
        }
        return QString();
    }

    // m_db comes from the base class, so it is constructed before these members are initialised
    // with it.
    UserOperations m_users{m_db};
    UserPrivilegeOperations m_privileges{m_db};
};

TEST_F(UserTest, SignInByNameOrContactOnlyForActiveUsersWithTheExactPassword) {
    const qint64 id = addUser("Meera", "9000000001");
    addUser("Ravi", "9000000002", "", "inactive");

    const auto byContact = m_db.login("9000000001", "secret");
    ASSERT_TRUE(byContact);
    EXPECT_EQ(byContact->value("userName").toString(), "Meera");
    EXPECT_TRUE(byContact->value("lastLoggedIn").isNull()) << "the row as read before the stamp";
    // The exact time holds only while the fixture's clock stands still at this moment. The row
    // returned by login() still has no stamp, while the table has it.
    EXPECT_EQ(m_db.queryFirst("SELECT lastLoggedIn FROM users WHERE userId = ?", {id})
                  ->value("lastLoggedIn")
                  .toString(),
              "2025-03-15 10:30:00");

    // Neither name nor password is adjusted before comparing: the case of the name and a trailing
    // space in the password both matter.
    EXPECT_TRUE(m_db.login("Meera", "secret"));
    EXPECT_FALSE(m_db.login("meera", "secret"));
    EXPECT_FALSE(m_db.login("Meera", "secret "));
    EXPECT_FALSE(m_db.login("Ravi", "secret"));
    EXPECT_FALSE(m_db.login("' OR '1'='1", "' OR '1'='1"));
    EXPECT_TRUE(m_db.login("Admin", "470865"));
}

TEST_F(UserTest, TwoUsersWithTheSameNameAndPasswordSignInAsTheFirst) {
    const qint64 first = addUser("Sam");
    addUser("Sam");
    EXPECT_EQ(m_db.login("Sam", "secret")->value("userId").toLongLong(), first);
}

// Empty numbers are no duplicates, so A and B can both be without them, while D and E each repeat
// one of C's numbers and are refused.
TEST_F(UserTest, ContactAndAadhaarNumbersAreUniqueWhenGiven) {
    addUser("A", "", "");
    EXPECT_NO_THROW(addUser("B", "", ""));
    addUser("C", "9000000003", "123412341234");
    EXPECT_EQ(errorOf([&] { addUser("D", "9000000003"); }), "Contact number already exists");
    EXPECT_TRUE(m_console->contains("Insert user failed: Contact number already exists"));
    EXPECT_EQ(errorOf([&] { addUser("E", "", "123412341234"); }), "Aadhaar number already exists");
    // The administrator, A, B and C; the refused D and E left no row.
    EXPECT_EQ(count("SELECT * FROM users"), 4);
}

TEST_F(UserTest, AdministratorKeepsItsNameAndType) {
    UserUpdate admin = updateOf(adminId());
    // Type and name are both wrong here and the type is reported, so it is checked first. With the
    // type put back, the name is refused on its own.
    admin.userType = "Admin";
    admin.userName = "Boss";
    EXPECT_EQ(errorOf([&] { m_users.updateUser(admin); }), "Cannot change admin user type");
    admin.userType = "admin";
    EXPECT_EQ(errorOf([&] { m_users.updateUser(admin); }), "Cannot change admin username");
    EXPECT_TRUE(m_console->hasLineStartingWith("Update user failed: Cannot change admin username"));

    // With name and type as stored, other fields of the administrator may change.
    admin.userName = "Admin";
    admin.contactNumber = "9111111111";
    EXPECT_TRUE(m_users.updateUser(admin));
    EXPECT_FALSE(m_users.canDeleteUser(adminId()).value());
    // Unlike a refused update, a refused delete does not throw: it returns false and logs the
    // reason.
    EXPECT_FALSE(m_users.deleteUser(adminId()));
    EXPECT_TRUE(m_console->contains("Delete user failed: Cannot delete admin user"));
    EXPECT_TRUE(m_db.getAdminUser());
}

TEST_F(UserTest, UpdateRefusesAnotherUsersNumbersAndKeepsThePictureWhenNoneIsGiven) {
    const qint64 meera = addUser("Meera", "9000000001", "111122223333");
    const qint64 ravi = addUser("Ravi", "9000000002");
    // Written directly, so that the update below, which carries no picture, has something to keep.
    m_db.execute("UPDATE users SET profileImage = 'meera.png' WHERE userId = ?", {meera});

    UserUpdate update = updateOf(ravi);
    update.contactNumber = "9000000001";
    EXPECT_EQ(errorOf([&] { m_users.updateUser(update); }),
              "Contact number already exists for another user");
    // Gives Ravi his own contact number back, leaving the Aadhaar number as the only conflict.
    update.contactNumber = "9000000002";
    update.aadhaarNumber = "111122223333";
    EXPECT_EQ(errorOf([&] { m_users.updateUser(update); }),
              "Aadhaar number already exists for another user");

    UserUpdate self = updateOf(meera);
    self.location = "Thrissur";
    EXPECT_TRUE(m_users.updateUser(self)) << "a user's own numbers are no conflict";
    const DbRow stored = *m_db.queryFirst("SELECT * FROM users WHERE userId = ?", {meera});
    EXPECT_EQ(stored.value("profileImage").toString(), "meera.png");
    EXPECT_EQ(stored.value("location").toString(), "Thrissur");
    // The update carried no password either, and the old one must still verify.
    EXPECT_TRUE(DBHelper::verifyPassword("secret", stored.value("password").toString()));

    UserUpdate missing = updateOf(meera);
    missing.userId = 999;
    // Under id 999 Meera's numbers would belong to another user and the update would be refused
    // for that. Cleared, they let the update get as far as finding no such user, which returns
    // false instead of throwing.
    missing.contactNumber = QVariant();
    missing.aadhaarNumber = QVariant();
    EXPECT_FALSE(m_users.updateUser(missing));
    EXPECT_TRUE(m_console->contains("User with ID 999 not found"));
}

TEST_F(UserTest, UsersWhoSavedInvoicesOrReturnsCannotBeDeleted) {
    const qint64 clerk = addUser("Clerk");
    const qint64 idle = addUser("Idle");
    // One sales return under the clerk's id is enough to block deletion; idle has none.
    m_db.execute("INSERT INTO salesReturnMasters (salesReturnInvoiceId, userId) VALUES (?, ?)",
                 {"SRINV-2025-0001", clerk});
    EXPECT_FALSE(m_users.canDeleteUser(clerk).value());
    EXPECT_TRUE(m_users.canDeleteUser(idle).value());

    // Gives idle a privilege row, to show that deleting the user removes it too.
    ASSERT_TRUE(m_privileges.insertUserPrivilegesBatch({{"Sales", true}}, idle));
    EXPECT_TRUE(m_users.deleteUser(idle));
    EXPECT_EQ(count("SELECT * FROM users WHERE userId = ?", {idle}), 0);
    EXPECT_EQ(count("SELECT * FROM userPrivilages WHERE userId = ?", {idle}), 0);
}

TEST_F(UserTest, PasswordChangeNeedsTheCurrentPassword) {
    const qint64 id = addUser("Meera");
    // The refused attempt must leave the password alone: the next change still succeeds with
    // "secret".
    EXPECT_FALSE(m_db.changePasswordByUserId("wrong", "new-one", id));
    EXPECT_TRUE(m_db.changePasswordByUserId("secret", "new-one", id));
    EXPECT_FALSE(m_db.login("Meera", "secret"));
    EXPECT_TRUE(m_db.login("Meera", "new-one"));
}

TEST_F(UserTest, PrivilegeBatchReplacesAllOrNothing) {
    const qint64 id = addUser("Meera");
    // A refused privilege gets a row as well, hence two rows but only one grant.
    ASSERT_TRUE(m_privileges.insertUserPrivilegesBatch({{"Sales", true}, {"Users", false}}, id));
    EXPECT_EQ(count("SELECT * FROM userPrivilages WHERE userId = ?", {id}), 2);
    EXPECT_TRUE(m_privileges.hasPrivilege(id, "Sales").value());
    EXPECT_FALSE(m_privileges.hasPrivilege(id, "Users").value());

    // "maybe" is not accepted as a privilege value, and it fails the whole batch: the valid
    // Products entry is not stored and Sales from the earlier batch stays.
    EXPECT_FALSE(m_privileges.insertUserPrivilegesBatch(
        {{"Products", true}, {"Company", QVariant("maybe")}}, id));
    EXPECT_TRUE(m_console->hasLineStartingWith("Insert user privileges batch failed: "));
    EXPECT_TRUE(m_privileges.hasPrivilege(id, "Sales").value()) << "previous privileges untouched";
    EXPECT_FALSE(m_privileges.hasPrivilege(id, "Products").value());

    // An empty batch is a valid replacement and leaves the user without privileges.
    EXPECT_TRUE(m_privileges.insertUserPrivilegesBatch({}, id));
    EXPECT_TRUE(m_privileges.getUserPrivileges(id).value().isEmpty());
}

// Rows are inserted directly to get a name with spaces, a lower-case "y" and a missing name into
// the table.
TEST_F(UserTest, PrivilegeReadsTrimNamesButTheCheckIsExact) {
    const qint64 id = addUser("Meera");
    m_db.execute("INSERT INTO userPrivilages (processName, privilage, userId) VALUES "
                 "(' Sales ', 'Y', ?), ('Company', 'y', ?), (NULL, 'Y', ?)",
                 {id, id, id});
    const DbRows rows = m_privileges.getUserPrivileges(id).value();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value("processName").toString(), "Sales");
    EXPECT_TRUE(rows[2].value("processName").isNull());
    // getUserPrivileges() returned this name as "Sales", but hasPrivilege() compares the stored "
    // Sales " and finds no match.
    EXPECT_FALSE(m_privileges.hasPrivilege(id, "Sales").value());
    EXPECT_FALSE(m_privileges.hasPrivilege(id, "Company").value()) << "lower-case y grants nothing";
    // Returns the number of rows removed, the one without a name included.
    EXPECT_EQ(m_privileges.deleteUserPrivileges(id).value(), 3);
}

} // namespace

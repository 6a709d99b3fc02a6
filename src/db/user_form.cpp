/*
 * Checks the values of the user form and stores them, as a new user or as an update depending on
 * whether userId is set. validate() compares them with users already loaded and reports refusals
 * by field; save() does not call it, so the caller must do so first. save() writes the user, turns
 * exceptions into a Failure with words for the screen, and only then replaces the privileges,
 * which need the stored user's id.
 */
#include "db/user_form.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/user_operations.h"
#include "db/user_privilege_operations.h"
#include "platform/console.h"

namespace orvanta {

namespace {

// Looks for the value on any user but the one being edited, who would otherwise clash with their
// own number. Stored values are trimmed before comparing, so the value passed in must be trimmed
// too; while creating, userId is empty and no user is skipped.
bool takenByAnother(const DbRows& users, const QString& column, const QString& value,
                    const std::optional<qint64>& userId) {
    for (const DbRow& user : users) {
        if (userId && user.value(QStringLiteral("userId")).toLongLong() == *userId)
            continue;
        if (user.value(column).toString().trimmed() == value)
            return true;
    }
    return false;
}

// A null picture matters on update: UserOperations::updateUser then keeps the stored one.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// Goes through all the fields instead of stopping at the first refusal, with at most one refusal
// for each. An empty list means the form may be saved.
QList<UserForm::FieldRefusal> UserForm::validate(const DbRows& users) const {
    QList<FieldRefusal> failures;
    if (userName.trimmed().isEmpty())
        failures.append({Field::userName, QStringLiteral("Required field")});
    const QString contact = contactNumber.trimmed();
    if (contact.isEmpty())
        failures.append({Field::contactNumber, QStringLiteral("Required field")});
    else if (takenByAnother(users, QStringLiteral("contactNumber"), contact, userId))
        failures.append({Field::contactNumber, QStringLiteral("Contact number already exists")});
    const QString aadhaar = aadhaarNumber.trimmed();
    // This number is optional, so a blank one passes; the length is checked before the search for
    // duplicates.
    if (!aadhaar.isEmpty() && aadhaar.size() != 12)
        failures.append({Field::aadhaarNumber, QStringLiteral("Aadhaar must be 12 digits")});
    else if (!aadhaar.isEmpty() &&
             takenByAnother(users, QStringLiteral("aadhaarNumber"), aadhaar, userId))
        failures.append({Field::aadhaarNumber, QStringLiteral("Aadhaar number already exists")});
    // An update carries no password, so both password fields are ignored while editing.
    if (creating()) {
        // Measured as stored: the password is kept without surrounding spaces.
        if (password.trimmed().isEmpty())
            failures.append({Field::password, QStringLiteral("Required field")});
        else if (password.trimmed().size() < 6)
            failures.append(
                {Field::password, QStringLiteral("Password must be at least 6 characters")});
        if (confirmation.isEmpty())
            failures.append({Field::confirmation, QStringLiteral("Please confirm your password")});
        else if (confirmation != password)
            failures.append({Field::confirmation, QStringLiteral("Passwords do not match")});
    }
    return failures;
}

Result<UserForm::Saved> UserForm::save(DBHelper& db, const PrivilegeLists& privileges,
                                       const SignedInUser& signedIn) const {
    Saved saved;
    const QString status = active ? QStringLiteral("active") : QStringLiteral("inactive");
    try {
        // Keeps users from locking themselves out. Thrown inside the try so that it comes back as
        // a Failure like the database's errors.
        if (userId && *userId == signedIn.userId && !active)
            throw DbError(QStringLiteral("You cannot deactivate your own account"));
        if (creating()) {
            NewUser user;
            user.userName = userName.trimmed();
            user.contactNumber = contactNumber.trimmed();
            user.aadhaarNumber = aadhaarNumber.trimmed();
            user.location = location.trimmed();
            user.state = state.trimmed();
            user.password = password.trimmed();
            user.userType = userType;
            user.status = status;
            user.profileImage = textOrNull(picture);
            user.createdBy = signedIn.userName;
            saved.userId = db.insertUser(user);
            saved.message = QStringLiteral("User created successfully");
        } else {
            UserUpdate user;
            user.userId = *userId;
            user.userName = userName.trimmed();
            user.contactNumber = contactNumber.trimmed();
            user.aadhaarNumber = aadhaarNumber.trimmed();
            user.location = location.trimmed();
            user.state = state.trimmed();
            user.userType = userType;
            user.status = status;
            user.profileImage = textOrNull(picture);
            // False means that no user has this id any more; other problems arrive as exceptions
            // and are handled below.
            if (!UserOperations(db).updateUser(user))
                return std::unexpected(
                    orvanta::Failure::refused(QStringLiteral("Failed to update user")));
            saved.userId = *userId;
            saved.message = QStringLiteral("User updated successfully");
        }
    } catch (const std::exception& e) {
        const QString text = errorText(e);
        orvanta::Failure failure = orvanta::Failure::ofSave(e);
        // Only when the store has no wording of its own is the text matched here. updateUser's
        // "Contact number already exists for another user" contains the first phrase and becomes
        // "already registered", while "Cannot change admin username" is shown after "Error: ".
        if (storeFailureInWords(e).isEmpty()) {
            if (text.contains(QLatin1String("Contact number already exists")))
                failure.what = QStringLiteral("This contact number is already registered");
            else if (text.contains(QLatin1String("Aadhaar number already exists")))
                failure.what = QStringLiteral("This Aadhaar number is already registered");
            else
                failure.what = QStringLiteral("Error: ") + text;
        }
        console(QStringLiteral("Error in _saveUser: ") + text);
        printCallStack();
        return std::unexpected(failure);
    }
    // The batch replaces the old privileges in its own transaction; when it fails
    // the old ones stay and the screen says so instead of claiming success.
    saved.privilegesSaved = UserPrivilegeOperations(db)
                                .insertUserPrivilegesBatch(privileges.batch(), saved.userId)
                                .has_value();
    // Still returned as a value and not as a failure, because the user is already stored and
    // saved.userId is valid.
    if (!saved.privilegesSaved)
        saved.message = QStringLiteral("User saved, but its privileges could not be saved");
    return saved;
}

} // namespace orvanta

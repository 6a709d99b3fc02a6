/*
 * Declares the page on which users are listed and edited along with their picture and privileges.
 * It plugs into MasterScreen by overriding its hooks: some lay out the page and read rows, some
 * fill or empty the form, and others save or delete a record. The picture and the privilege lists
 * are kept as members, and two public getters expose them.
 */
#pragma once

#include "db/privilege_lists.h"
#include "db/signed_in_user.h"
#include "screens/master_screen.h"

#include <QDateTime>

class QCheckBox;
class QLabel;
class QTabBar;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace orvanta {

class StandardDropdown;
class StandardTextField;

// Users with their picture and their per-screen, per-report and print privileges.
class UserPage : public MasterScreen {
    Q_OBJECT
public:
    UserPage(DBHelper& db, const SignedInUser& signedIn, std::function<void()> close,
             QWidget* parent = nullptr);

    // Refers to the page's own lists, so the reference must not outlive the page.
    const PrivilegeLists& privileges() const { return m_privileges; }
    QString chosenPicture() const { return m_picture; }

protected:
    void arrange(QWidget* formCard, QWidget* listCard) override;
    DbRows readRows() override;
    void fillForm(const DbRow& row) override;
    void emptyForm() override;
    // Answers true whatever the fields hold, so a refusal has to be told through the SaveResult of
    // writeRecord().
    bool formComplete() const override { return true; }
    SaveResult writeRecord(const std::optional<DbRow>& edited) override;
    DeleteResult deleteRecord(const DbRow& row) override;
    void reload() override;

private:
    void uploadImage();
    void saveImage(const QString& picked);
    void removeOrphanedPictures();
    void showPicture();
    void showStatus();
    void showPasswords();
    void showPrivileges();
    void privilegeChanged(QTableWidgetItem* item);
    void aadhaarChanged();

    SignedInUser m_signedIn;
    PrivilegeLists m_privileges;
    ActiveTab m_tab = ActiveTab::forms;
    QString m_picture;
    std::optional<QDateTime> m_lastLoggedIn;
    bool m_showingPrivileges = false;

    // These pointers have no initial value here, so each must be assigned before it is read; the
    // last three start as null and can be tested.
    StandardTextField* m_name;
    StandardDropdown* m_type;
    StandardTextField* m_contact;
    StandardTextField* m_aadhaar;
    QLabel* m_aadhaarHint;
    StandardTextField* m_location;
    StandardTextField* m_state;
    QCheckBox* m_status;
    QWidget* m_passwords;
    StandardTextField* m_password;
    QToolButton* m_showPassword;
    StandardTextField* m_confirmation;
    QToolButton* m_showConfirmation;
    QLabel* m_lastLogin;
    QLabel* m_pictureFrame;
    QWidget* m_privilegeCard = nullptr;
    QTabBar* m_tabs = nullptr;
    QTableWidget* m_privilegeTable = nullptr;
};

} // namespace orvanta

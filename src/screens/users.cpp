/*
 * Lets an administrator's screen edit user accounts: a form with picture and passwords, the user
 * list, and a card of privilege ticks. MasterScreen drives the form and list through the overrides
 * here, while m_privileges holds the ticks of all three tabs and the table shows just the tab in
 * m_tab. Loading a user fills the controls and m_privileges together; saving collects them into a
 * UserForm, which validates and stores them. Changes to the ticks stay in memory until that save.
 * m_showingPrivileges must be set whenever code changes the table, so that its signals are not
 * taken for clicks.
 */
#include "screens/users.h"

#include "db/db_error.h"
#include "db/report_operations.h"
#include "db/user_form.h"
#include "db/user_operations.h"
#include "db/user_privilege_operations.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "platform/picture_store.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/image_picker.h"
#include "widgets/list_header.h"
#include "widgets/row_table.h"
#include "widgets/styles.h"
#include "widgets/text_cell_delegate.h"

#include <QCheckBox>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace orvanta {

namespace {

// Column names for reading a user row. Saving does not go through them, apart from the id:
// writeRecord fills the fields of a UserForm instead.
const QString kId = QStringLiteral("userId");
const QString kName = QStringLiteral("userName");
const QString kType = QStringLiteral("userType");
const QString kContact = QStringLiteral("contactNumber");
const QString kAadhaar = QStringLiteral("aadhaarNumber");
const QString kLocation = QStringLiteral("location");
const QString kState = QStringLiteral("state");
const QString kStatus = QStringLiteral("status");
const QString kPicture = QStringLiteral("profileImage");
const QString kLastLoggedIn = QStringLiteral("lastLoggedIn");
// The dropdown offers the types in this order, and fillForm maps a stored type onto these
// spellings.
const QStringList kTypes = {QStringLiteral("Admin"), QStringLiteral("Manager"),
                            QStringLiteral("Salesman")};

MasterScreenSetup userSetup() {
    MasterScreenSetup s;
    s.idColumn = kId;
    s.nameColumn = kName;
    s.searchLabel = QStringLiteral("Search Users");
    s.searchColumns = {kName, kType, kContact, kAadhaar, kState};
    s.emptyText = QStringLiteral("No users");
    s.listName = QStringLiteral("Users");
    s.added = QStringLiteral("User created successfully");
    s.updated = QStringLiteral("User updated successfully");
    s.deleteTitle = QStringLiteral("Delete User");
    s.deleteQuestion = QStringLiteral("Are you sure you want to delete this user?");
    s.deleted = QStringLiteral("User deleted successfully");
    s.deleteRefused =
        QStringLiteral("Cannot delete this user, it exists in sales/purchase records");
    s.deleteFailed = QStringLiteral("Failed to delete user");
    return s;
}

// The folder name is the same "user_images" that saveImage hands to PictureStore::store.
// removeOrphanedPictures deletes files in this folder, so the two names have to change together.
QString userImagesFolder() {
    return Folders::documents() + QStringLiteral("/user_images");
}

// One spelling of a path for comparing: absolute, forward slashes, no "..".
QString comparablePath(const QString& path) {
    const QFileInfo info(QDir::fromNativeSeparators(path));
    // Qt returns an empty canonical path for a file that does not exist. The fallback then tidies
    // the absolute path as text alone, turning "a/b/../c.png" into "a/c.png" below the current
    // folder.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

StandardTextField* field(const QString& label, const QString& name) {
    auto* result = new StandardTextField(label);
    result->setObjectName(name);
    return result;
}

// The starting texts fit a password that is masked, as the constructor sets it; showPasswords
// keeps them in step afterwards.
QToolButton* showHideButton(const QString& name) {
    auto* button = new QToolButton();
    button->setObjectName(name);
    button->setText(QStringLiteral("Show"));
    button->setAccessibleName(QStringLiteral("Show password"));
    button->setToolTip(QStringLiteral("Show password"));
    return button;
}

} // namespace

// The order matters: controls and privileges card first, then buildScreen, then the reports and
// the signal connections, and last the first filling of form and list, which uses all of these.
UserPage::UserPage(DBHelper& db, const SignedInUser& signedIn, std::function<void()> close,
                   QWidget* parent)
    : MasterScreen(db, userSetup(), std::move(close), {}, parent), m_signedIn(signedIn) {
    setObjectName(QStringLiteral("userPage"));

    m_name = field(QStringLiteral("Username*"), QStringLiteral("userNameField"));
    m_type = new StandardDropdown(QStringLiteral("User Type"));
    m_type->setObjectName(QStringLiteral("userTypeField"));
    QList<StandardDropdown::Item> types;
    for (const QString& type : kTypes)
        types.append({type, type});
    m_type->setItems(types);
    m_contact = field(QStringLiteral("Contact Number*"), QStringLiteral("contactField"));
    m_contact->setDigitsOnly();
    m_contact->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_aadhaar = field(QStringLiteral("Aadhaar Number"), QStringLiteral("aadhaarField"));
    // Twelve is the full length; aadhaarChanged shows the hint below while 1 to 11 digits are
    // typed.
    m_aadhaar->setDigitsOnly(12);
    m_aadhaarHint = new QLabel(QStringLiteral("Aadhaar must be 12 digits"));
    m_aadhaarHint->setObjectName(QStringLiteral("aadhaarHint"));
    Styles::styleText(m_aadhaarHint, QColor(0xd3, 0x2f, 0x2f));
    m_aadhaarHint->hide();
    m_location = field(QStringLiteral("Location"), QStringLiteral("locationField"));
    m_state = field(QStringLiteral("State"), QStringLiteral("stateField"));
    m_status = new QCheckBox();
    m_status->setObjectName(QStringLiteral("statusSwitch"));
    m_status->setChecked(true);

    m_password = field(QStringLiteral("Password*"), QStringLiteral("passwordField"));
    m_password->setHidden(true);
    m_showPassword = showHideButton(QStringLiteral("showPassword"));
    m_confirmation =
        field(QStringLiteral("Confirm Password*"), QStringLiteral("confirmPasswordField"));
    m_confirmation->setHidden(true);
    m_showConfirmation = showHideButton(QStringLiteral("showConfirmPassword"));
    // One container holds both password fields and their buttons, so fillForm can hide them and
    // emptyForm show them with a single call.
    m_passwords = new QWidget();
    auto* passwordRow = new QHBoxLayout(m_passwords);
    passwordRow->setContentsMargins(0, 0, 0, 0);
    passwordRow->addWidget(m_password, 1);
    passwordRow->addWidget(m_showPassword);
    passwordRow->addWidget(m_confirmation, 1);
    passwordRow->addWidget(m_showConfirmation);

    m_lastLogin = new QLabel();
    m_lastLogin->setObjectName(QStringLiteral("lastLoggedIn"));
    m_lastLogin->hide();

    // The picture panel beside the fields.
    auto* picturePanel = new QWidget();
    picturePanel->setFixedWidth(200);
    auto* pictureLayout = new QVBoxLayout(picturePanel);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    m_pictureFrame = new QLabel();
    m_pictureFrame->setObjectName(QStringLiteral("pictureFrame"));
    m_pictureFrame->setFixedSize(120, 120);
    m_pictureFrame->setAlignment(Qt::AlignCenter);
    m_pictureFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Qt draws a plain frame in the palette's WindowText colour, so changing that colour makes the
    // border light grey.
    QPalette line = m_pictureFrame->palette();
    line.setColor(QPalette::WindowText, QColor(0xbd, 0xbd, 0xbd));
    m_pictureFrame->setPalette(line);
    auto* upload = makeButton(QStringLiteral("Upload Image"), picturePanel);
    upload->setObjectName(QStringLiteral("uploadImage"));
    pictureLayout->addWidget(m_pictureFrame, 0, Qt::AlignHCenter);
    pictureLayout->addWidget(upload);
    pictureLayout->addStretch();

    auto* first = new ResponsiveRow(12);
    first->addWidget(m_name);
    first->addWidget(m_type);
    first->addWidget(m_contact);
    // The hint shares a column with its field, so the two stay together when the row places its
    // cells.
    auto* aadhaarColumn = new QWidget();
    auto* aadhaarLayout = new QVBoxLayout(aadhaarColumn);
    aadhaarLayout->setContentsMargins(0, 0, 0, 0);
    aadhaarLayout->setSpacing(2);
    aadhaarLayout->addWidget(m_aadhaar);
    aadhaarLayout->addWidget(m_aadhaarHint);
    auto* second = new ResponsiveRow(12);
    second->addWidget(aadhaarColumn);
    second->addWidget(m_location);
    second->addWidget(m_state);
    auto* statusRow = new QHBoxLayout();
    statusRow->addWidget(new QLabel(QStringLiteral("Status")));
    statusRow->addWidget(m_status);
    statusRow->addStretch();
    statusRow->addWidget(m_lastLogin);
    // The two rows of fields take the whole width; the picture sits beside the
    // status and the passwords.
    auto* lower = new QVBoxLayout();
    lower->addLayout(statusRow);
    lower->addWidget(m_passwords);
    lower->addStretch();
    auto* third = new QHBoxLayout();
    third->addLayout(lower, 1);
    third->addWidget(picturePanel);
    auto* fields = new QVBoxLayout();
    auto* heading = new QLabel(QStringLiteral("User Details"));
    Styles::styleText(heading, QColor(), 12, QFont::Bold); // 16 px
    fields->addWidget(heading);
    fields->addWidget(first);
    fields->addWidget(second);
    fields->addLayout(third);

    // The privileges card, right of the form and the list.
    m_privilegeCard = makeCard(nullptr);
    // arrange puts this card into the page's layout, so the card has to exist before the screen is
    // put together.
    m_privilegeCard->setObjectName(QStringLiteral("privilegesCard"));
    m_tabs = new QTabBar(m_privilegeCard);
    m_tabs->setObjectName(QStringLiteral("privilegeTabs"));
    // The tab's index is cast straight to ActiveTab when the user switches, so the order of these
    // three calls must match the values of that enum.
    m_tabs->addTab(QStringLiteral("Forms"));
    m_tabs->addTab(QStringLiteral("Reports"));
    m_tabs->addTab(QStringLiteral("Print"));
    m_privilegeTable = new QTableWidget(0, 2, m_privilegeCard);
    m_privilegeTable->setObjectName(QStringLiteral("privilegeTable"));
    // Header and names drawn as every list's are, not through the style; the
    // tick boxes stay the style's, which also takes their clicks.
    m_privilegeTable->setHorizontalHeader(new ListHeader(m_privilegeTable));
    m_privilegeTable->setItemDelegateForColumn(0, new TextCellDelegate(m_privilegeTable));
    m_privilegeTable->setAccessibleName(QStringLiteral("Privileges"));
    m_privilegeTable->setHorizontalHeaderLabels(
        {QStringLiteral("Process Name"), QStringLiteral("Privilage")});
    m_privilegeTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_privilegeTable->verticalHeader()->setVisible(false);
    // This stops text editing only. Tick boxes react without an edit trigger, as long as their
    // items are user-checkable.
    m_privilegeTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* cardLayout = new QVBoxLayout(m_privilegeCard);
    cardLayout->addWidget(m_tabs);
    cardLayout->addWidget(m_privilegeTable, 1);

    auto* model = new RowTableModel(
        {{QStringLiteral("Username"), 15, [](const DbRow& r, int) { return textOf(r, kName); }},
         {QStringLiteral("User Type"), 10, [](const DbRow& r, int) { return textOf(r, kType); }},
         {QStringLiteral("Contact"), 10,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kContact); }},
         {QStringLiteral("Aadhaar"), 15,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kAadhaar); }},
         {QStringLiteral("Location"), 15,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kLocation); }},
         {QStringLiteral("State"), 10,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kState); }},
         {QStringLiteral("Status"), 5,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kStatus); },
          [](const DbRow& r) {
              // Only "inactive", in any case, is red. A user without a status is green, which
              // agrees with fillForm, where a null status ticks the box.
              return textOf(r, kStatus).compare(QLatin1String("inactive"), Qt::CaseInsensitive) == 0
                         ? QColor(0xD3, 0x2F, 0x2F)
                         : QColor(0x38, 0x8E, 0x3C);
          }}},
        true);
    buildScreen(fields, model);

    // The reports are loaded before emptyForm first shows the privileges. If they can't be read
    // the failure is shown and the page is still built, without loadReports having been called.
    if (const Result<DbRows> reports = ReportOperations(db).getAllReports())
        m_privileges.loadReports(*reports);
    else
        messages()->showFailure(reports.error());

    connect(m_aadhaar, &StandardTextField::textChanged, this, &UserPage::aadhaarChanged);
    connect(m_status, &QCheckBox::toggled, this, &UserPage::showStatus);
    connect(upload, &QPushButton::clicked, this, &UserPage::uploadImage);
    connect(m_showPassword, &QToolButton::clicked, this, [this] {
        // Normal echo mode means the password is readable, so the click masks it; otherwise the
        // click reveals it. showPasswords then relabels the button from the new mode.
        m_password->setHidden(m_password->lineEdit()->echoMode() == QLineEdit::Normal);
        showPasswords();
    });
    connect(m_showConfirmation, &QToolButton::clicked, this, [this] {
        m_confirmation->setHidden(m_confirmation->lineEdit()->echoMode() == QLineEdit::Normal);
        showPasswords();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // m_tab has to change before showPrivileges, which reads it to choose the entries.
        m_tab = static_cast<ActiveTab>(index);
        showPrivileges();
    });
    // itemChanged also fires for changes made by code, which is why privilegeChanged checks
    // m_showingPrivileges first.
    connect(m_privilegeTable, &QTableWidget::itemChanged, this, &UserPage::privilegeChanged);

    // The class keeps no pointer to this button, so it is found by object name. That works only
    // once the button is a child of the page, hence after buildScreen.
    auto* closeButton = findChild<QPushButton*>(QStringLiteral("closeButton"));
    setFocusOrder(this,
                  {m_name->input(), m_type->comboBox(), m_contact->input(), m_aadhaar->input(),
                   m_location->input(), m_state->input(), m_status, m_password->input(),
                   m_showPassword, m_confirmation->input(), m_showConfirmation, upload, closeButton,
                   clearButton(), saveButton()},
                  true);
    setFocusProxy(m_name);

    // Also sets the status text and the picture placeholder, which have not been drawn up to this
    // point.
    emptyForm();
    reload();
    refreshButtons();
}

// Form and list are stacked on the left and take about two thirds of the width; the privileges
// card gets the rest. The layout is installed on the page itself, and a widget can have only one,
// so this must run once per page.
void UserPage::arrange(QWidget* formCard, QWidget* listCard) {
    // The form keeps its height; the list takes what is left.
    formCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* left = new QVBoxLayout();
    left->addWidget(formCard);
    left->addWidget(listCard, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(left, 2);
    layout->addWidget(m_privilegeCard, 1);
}

DbRows UserPage::readRows() {
    DbRows users = UserOperations(db()).getAllUsers();
    // Sorts by name without regard to case. The stable sort keeps users whose names differ only in
    // case in the order the database gave them.
    std::stable_sort(users.begin(), users.end(), [](const DbRow& a, const DbRow& b) {
        return textOf(a, kName).compare(textOf(b, kName), Qt::CaseInsensitive) < 0;
    });
    return users;
}

void UserPage::reload() {
    // After a save or delete every user is shown again.
    searchField()->clear();
    MasterScreen::reload();
}

// Shows a stored user in the controls and loads that user's privileges, replacing the ticks in
// m_privileges. writeRecord relies on this and saves the ticks aside before calling it.
void UserPage::fillForm(const DbRow& row) {
    m_name->setText(textOf(row, kName));
    m_contact->setText(textOf(row, kContact));
    m_aadhaar->setText(textOf(row, kAadhaar));
    m_state->setText(textOf(row, kState));
    m_location->setText(textOf(row, kLocation));
    const QVariant status = row.value(kStatus);
    // A null status counts as active. Other text ticks the box only if it reads "active" in any
    // case.
    m_status->setChecked(status.isNull() || status.toString().compare(QLatin1String("active"),
                                                                      Qt::CaseInsensitive) == 0);
    // "Salesman" is the fallback: a stored "admin" selects "Admin", while a type missing from
    // kTypes, or an empty one, selects "Salesman", which is also what a save would then pass on.
    QString type = QStringLiteral("Salesman");
    for (const QString& candidate : kTypes)
        if (candidate.compare(textOf(row, kType), Qt::CaseInsensitive) == 0)
            type = candidate;
    m_type->setSelectedValue(type);
    // The separator "T" becomes a space and the text is cut to 19 characters, which drops
    // fractions and a zone suffix. A time stored as "T09:07:02.123" is thus read as 09:07:02 and
    // shown as "9:7", without padding or zone conversion. Text that does not parse hides the
    // label.
    const QDateTime lastLoggedIn = QDateTime::fromString(
        textOf(row, kLastLoggedIn).replace(QLatin1Char('T'), QLatin1Char(' ')).left(19),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_lastLoggedIn = lastLoggedIn.isValid() ? std::optional(lastLoggedIn) : std::nullopt;
    m_lastLogin->setText(m_lastLoggedIn
                             ? QStringLiteral("Last Logged In ") +
                                   m_lastLoggedIn->toString(QStringLiteral("d/M/yyyy H:m"))
                             : QString());
    m_lastLogin->setVisible(m_lastLoggedIn.has_value());

    const QString picture = textOf(row, kPicture);
    // A path whose file is gone is treated as no picture, so showPicture draws the placeholder and
    // a save passes an empty picture.
    m_picture = !picture.isEmpty() && QFileInfo::exists(picture) ? picture : QString();
    showPicture();

    const Result<DbRows> granted =
        UserPrivilegeOperations(db()).getUserPrivileges(row.value(kId).toLongLong());
    if (!granted)
        messages()->showFailure(granted.error());
    // After a failed read loadUser is still called, with an empty list, and the failure stays
    // visible in the message bar.
    m_privileges.loadUser(granted.value_or(DbRows()));
    showPrivileges();
    // Passwords are asked for only while a new user is entered; emptyForm brings the fields back.
    m_passwords->hide();
    for (StandardTextField* f : {m_name, m_contact, m_aadhaar, m_password, m_confirmation})
        f->setErrorFlag(false);
    m_name->setFocus();
}

void UserPage::emptyForm() {
    for (StandardTextField* f :
         {m_name, m_contact, m_aadhaar, m_location, m_state, m_password, m_confirmation}) {
        f->setText(QString());
        f->setErrorFlag(false);
    }
    m_type->setSelectedValue(QStringLiteral("Salesman"));
    m_status->setChecked(true);
    // toggled fires only when the state changes. If the box was ticked already, as on the first
    // call from the constructor, nothing else would set its text.
    showStatus();
    m_picture.clear();
    showPicture();
    m_lastLoggedIn.reset();
    m_lastLogin->hide();
    m_password->setHidden(true);
    m_confirmation->setHidden(true);
    showPasswords();
    m_passwords->show();
    // The ticks are cleared in m_privileges first, because showPrivileges copies from there into
    // the table.
    m_privileges.untickAll();
    showPrivileges();
    m_name->setFocus();
}

// Has three outcomes besides a failed validation: an error from save, which stops with its
// message; user and privileges stored, which is Saved; and the user stored without the privileges,
// which keeps the form open on that user.
MasterScreen::SaveResult UserPage::writeRecord(const std::optional<DbRow>& edited) {
    UserForm form;
    if (edited)
        form.userId = edited->value(kId).toLongLong();
    form.userName = m_name->text();
    form.userType = m_type->selectedValue().toString();
    form.contactNumber = m_contact->text();
    form.aadhaarNumber = m_aadhaar->text();
    form.location = m_location->text();
    form.state = m_state->text();
    form.active = m_status->isChecked();
    form.password = m_password->text();
    form.confirmation = m_confirmation->text();
    form.picture = m_picture;

    // A failing rule stops the save; its field says why and its "*" turns red.
    const QList<UserForm::FieldRefusal> failures = form.validate(allRows());
    // Gives the first message for a field, or an empty text if it has none. The texts below are
    // set on every attempt, so an error from an earlier try disappears once its field passes.
    const auto failure = [&](UserForm::Field f) {
        const auto found =
            std::find_if(failures.begin(), failures.end(),
                         [f](const UserForm::FieldRefusal& x) { return x.field == f; });
        return found == failures.end() ? QString() : found->message;
    };
    m_name->setErrorText(failure(UserForm::Field::userName));
    m_contact->setErrorText(failure(UserForm::Field::contactNumber));
    m_aadhaar->setErrorText(failure(UserForm::Field::aadhaarNumber));
    m_password->setErrorText(failure(UserForm::Field::password));
    m_confirmation->setErrorText(failure(UserForm::Field::confirmation));
    // Checked after the texts are set, so all failing fields are marked at once and not one per
    // attempt.
    if (!failures.isEmpty())
        return SaveResult::Stopped;

    const Result<UserForm::Saved> saved = form.save(db(), m_privileges, m_signedIn);
    if (!saved) {
        messages()->showMessage(saved.error().what, 1000, MessageBar::Tone::Error);
        return SaveResult::Stopped;
    }
    if (saved->privilegesSaved)
        return SaveResult::Saved;
    // The user is stored: keep editing it so Update can store the privileges again.
    const PrivilegeLists ticks = m_privileges;
    // The fresh rows are needed to find a user that was only just inserted; saved->userId
    // identifies it. markEdited then makes that row the edited one, so that the next save carries
    // its id.
    reload();
    for (const DbRow& row : allRows())
        if (row.value(kId).toLongLong() == saved->userId) {
            fillForm(row);
            markEdited(row);
        }
    // fillForm has replaced the ticks with the stored privileges, so the user's own choices are
    // put back and drawn again.
    m_privileges = ticks;
    showPrivileges();
    // Comes last because fillForm can show a message of its own.
    messages()->showMessage(saved->message, 3000, MessageBar::Tone::Error);
    return SaveResult::Stopped;
}

MasterScreen::DeleteResult UserPage::deleteRecord(const DbRow& row) {
    const qint64 id = row.value(kId).toLongLong();
    UserOperations users(db());
    // The signed-in user's own account is refused before the database is asked.
    if (id == m_signedIn.userId) {
        // Shown after the screen's general refusal, which it replaces.
        QTimer::singleShot(0, this, [this] {
            messages()->showMessage(QStringLiteral("You cannot delete your own account"), 2000,
                                    MessageBar::Tone::Error);
        });
        return DeleteResult::Refused;
    }
    // The check runs first, and the deletion is passed as a callable. It refers to the locals
    // here, so it has to run before deleteChecked returns.
    const DeleteResult deleted =
        deleteChecked(users.canDeleteUser(id), [&] { return users.deleteUser(id); });
    // Only a completed deletion can leave a picture without its user, so a refused or failed one
    // skips the folder scan.
    if (deleted == DeleteResult::Deleted)
        removeOrphanedPictures();
    return deleted;
}

// Removes the files in the pictures folder that no stored user refers to. The set of used paths is
// complete before the first removal, so an exception while reading the users leaves the folder
// untouched.
void UserPage::removeOrphanedPictures() {
    try {
        const QDir folder(userImagesFolder());
        if (!folder.exists())
            return;
        // Both the stored paths and the files found go through comparablePath, so that a
        // difference in slashes or a ".." does not make a used picture look unused.
        QSet<QString> used;
        for (const DbRow& user : UserOperations(db()).getAllUsers())
            if (!textOf(user, kPicture).isEmpty())
                used.insert(comparablePath(textOf(user, kPicture)));
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
            if (!used.contains(comparablePath(file.absoluteFilePath())))
                QFile::remove(file.absoluteFilePath());
    } catch (const std::exception& e) {
        // The error is only written to the console: the user is already deleted by then, and
        // deleteRecord still reports that.
        console(QStringLiteral("Error cleaning up unused images: ") + errorText(e));
    }
}

// Asks for the source in a dialog that is made anew for each click and deletes itself when closed.
void UserPage::uploadImage() {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("imageSourceDialog"));
    dialog->setWindowTitle(QStringLiteral("Select Image Source"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("Select Image Source"), dialog));
    auto* gallery = new QPushButton(QStringLiteral("Gallery"), dialog);
    gallery->setObjectName(QStringLiteral("galleryButton"));
    gallery->setAccessibleName(QStringLiteral("Gallery"));
    layout->addWidget(gallery);
    // The dialog is closed before the picker opens and is not touched afterwards, as closing it
    // schedules its deletion. An empty path means nothing was picked and leaves the present
    // picture alone.
    connect(gallery, &QPushButton::clicked, this, [this, dialog] {
        dialog->close();
        const QString picked = ImagePicker::pickImage(this);
        if (!picked.isEmpty())
            saveImage(picked);
    });
    dialog->setWindowModality(Qt::WindowModal);
    // open returns at once, so the work continues in the click handler above and not after this
    // line.
    dialog->open();
}

// On failure m_picture and the frame keep what they had. On success m_picture takes the stored
// path, not the picked one; the user's record gets it only when writeRecord runs.
void UserPage::saveImage(const QString& picked) {
    const PictureStore::Stored stored =
        PictureStore::store(picked, QStringLiteral("user_images"), QStringLiteral("user_"));
    if (!stored.ok()) {
        qDebug().noquote() << QStringLiteral("Error saving image: ") + stored.error;
        messages()->showMessage(QStringLiteral("Failed to save image: ") + stored.error, 1000,
                                MessageBar::Tone::Error);
        return;
    }
    m_picture = stored.path;
    showPicture();
    qDebug().noquote() << QStringLiteral("Image saved to: ") + stored.path;
}

void UserPage::showPicture() {
    // The pixmap is null without a path and also when the file can't be read as an image, so both
    // cases end in the placeholder.
    const QPixmap picture = m_picture.isEmpty() ? QPixmap() : QPixmap(m_picture);
    if (picture.isNull()) {
        // A grey person: head and shoulders.
        QPixmap person(72, 72);
        person.fill(Qt::transparent);
        QPainter painter(&person);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x9E, 0x9E, 0x9E));
        // The head spans x 22 to 50, centred on 36, the middle of the 72-pixel drawing.
        painter.drawEllipse(QRectF(22, 6, 28, 28));
        // Qt counts angles in sixteenths of a degree, so 180 * 16 is a half turn. It keeps the
        // upper half of the ellipse, from y 38 to 68, as the shoulders.
        painter.drawChord(QRectF(8, 38, 56, 60), 0, 180 * 16);
        // Painting is finished before the label takes the pixmap.
        painter.end();
        m_pictureFrame->setPixmap(person);
        m_pictureFrame->setAccessibleName(QStringLiteral("No picture"));
    } else {
        // Keeps the proportions: a picture of 600 by 300 becomes 120 by 60 and is centred in the
        // frame. Smaller pictures are enlarged.
        m_pictureFrame->setPixmap(
            picture.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_pictureFrame->setAccessibleName(QStringLiteral("User picture"));
    }
}

void UserPage::showStatus() {
    m_status->setText(m_status->isChecked() ? QStringLiteral("Active")
                                            : QStringLiteral("Inactive"));
    m_status->setAccessibleName(m_status->text());
}

// Reads the state from each field's echo mode instead of a separate flag, so the button can't
// disagree with the field. Its text names what a click will do.
void UserPage::showPasswords() {
    for (auto [field, button] :
         {std::pair{m_password, m_showPassword}, std::pair{m_confirmation, m_showConfirmation}}) {
        const bool hidden = field->lineEdit()->echoMode() != QLineEdit::Normal;
        button->setText(hidden ? QStringLiteral("Show") : QStringLiteral("Hide"));
        button->setToolTip(hidden ? QStringLiteral("Show password")
                                  : QStringLiteral("Hide password"));
        button->setAccessibleName(button->toolTip());
    }
}

void UserPage::aadhaarChanged() {
    const qsizetype digits = m_aadhaar->text().size();
    // An empty field shows no hint, and neither does a complete one with 12 digits.
    m_aadhaarHint->setVisible(digits >= 1 && digits <= 11);
}

// Rebuilds the table from the entries of the current tab. Row n shows entry n, and
// privilegeChanged relies on that when it passes a row number to setTicked.
void UserPage::showPrivileges() {
    // Filling the table can emit itemChanged; the flag keeps privilegeChanged from writing
    // half-built rows back into m_privileges.
    m_showingPrivileges = true;
    const QList<PrivilegeTick>& entries = m_privileges.entries(m_tab);
    m_privilegeTable->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        auto* name = new QTableWidgetItem(entries[row].processName);
        // Replaces the default flags, so the name can be neither selected nor edited.
        name->setFlags(Qt::ItemIsEnabled);
        m_privilegeTable->setItem(row, 0, name);
        auto* tick = new QTableWidgetItem();
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(entries[row].ticked ? Qt::Checked : Qt::Unchecked);
        // The tick cell has no text of its own, so assistive tools get the process name from here.
        tick->setData(Qt::AccessibleTextRole, entries[row].processName);
        m_privilegeTable->setItem(row, 1, tick);
    }
    m_showingPrivileges = false;
}

// Takes a click on a tick box into m_privileges, then copies the whole tab back. Changes made by
// code and changes in the name column are ignored.
void UserPage::privilegeChanged(QTableWidgetItem* item) {
    if (m_showingPrivileges || !item || item->column() != 1)
        return;
    m_privileges.setTicked(m_tab, item->row(), item->checkState() == Qt::Checked);
    // Ticking a report or "REPORTS" moves other ticks of the tab along.
    m_showingPrivileges = true;
    const QList<PrivilegeTick>& entries = m_privileges.entries(m_tab);
    // The bounds and the null check allow for a table that does not match the entries row for row.
    for (int row = 0; row < entries.size() && row < m_privilegeTable->rowCount(); ++row)
        if (QTableWidgetItem* tick = m_privilegeTable->item(row, 1))
            tick->setCheckState(entries[row].ticked ? Qt::Checked : Qt::Unchecked);
    // Cleared only after the loop, since each setCheckState that changes a box calls this slot
    // again.
    m_showingPrivileges = false;
}

} // namespace orvanta

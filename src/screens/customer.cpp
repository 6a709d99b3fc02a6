/*
 * Supplies the customer-specific parts of a master screen: its wording and switches, the form
 * fields, the list columns and the database calls. customerSetup() goes to the MasterScreen
 * constructor, and the page's own constructor then builds the form and table and loads the rows.
 * The overrides carry data between a DbRow and the form in both directions, with the GSTIN and
 * state held by m_tax and the other values by plain text fields. Whether a record is inserted or
 * updated depends on the row passed to writeRecord().
 */
#include "screens/customer.h"

#include "db/master_data_operations.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/gstin_state_fields.h"
#include "widgets/row_table.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

namespace {
// These names are the keys under which values are read from a DbRow, shared by the setup, the
// table columns and the form. A misspelt key would still compile.
const QString kId = QStringLiteral("customerId");
const QString kName = QStringLiteral("customerName");
const QString kAddress = QStringLiteral("customerAddress");
const QString kLocation = QStringLiteral("location");
const QString kContact = QStringLiteral("contactNumber");
const QString kGst = QStringLiteral("GSTNumber");

// Evaluated for the base class constructor, before the members of the page are set, so it may use
// nothing but constants.
MasterScreenSetup customerSetup() {
    MasterScreenSetup s;
    s.idColumn = kId;
    s.nameColumn = kName;
    s.searchLabel = QStringLiteral("Search Customers");
    s.listName = QStringLiteral("Customers");
    s.searchColumns = {kName, kLocation, kContact, kGst, kAddress};
    s.searchReadsStore = true;
    s.emptyText = QStringLiteral("No customers");
    s.clearButtonAlwaysShown = false;
    s.saveTooltipNamesF2 = false;
    s.closeDialogResult = true;
    s.saveFailed = QStringLiteral("Operation failed");
    s.deleteTitle = QStringLiteral("Delete Customer");
    s.deleteQuestion = QStringLiteral("Are you sure you want to delete this customer?");
    s.deleted = QStringLiteral("Customer deleted");
    s.deleteRefused = QStringLiteral("Cannot delete this customer: associated sales exist");
    s.clearFormWhenEditedRowDeleted = false;
    s.notifyChangedOnDelete = false;
    return s;
}
} // namespace

CustomerPage::CustomerPage(DBHelper& db, std::function<void()> close, std::function<void()> changed,
                           QWidget* parent)
    : MasterScreen(db, customerSetup(), std::move(close), std::move(changed), parent) {
    setObjectName(QStringLiteral("customerPage"));
    // The fields are made without a parent; Qt gives them one when the layout that holds them is
    // installed on a widget.
    auto field = [](const QString& label, const QString& name) {
        auto* f = new StandardTextField(label);
        f->setObjectName(name);
        return f;
    };
    m_name = field(QStringLiteral("Customer Name*"), QStringLiteral("nameField"));
    m_address = field(QStringLiteral("Address"), QStringLiteral("addressField"));
    m_location = field(QStringLiteral("Location"), QStringLiteral("locationField"));
    m_contact = field(QStringLiteral("Contact Number"), QStringLiteral("contactField"));
    // This is a request to input methods such as an on-screen keyboard. It does not validate the
    // text, so other characters can still arrive from a hardware keyboard.
    m_contact->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_tax = new GstinStateFields(this);

    // Name and address share the row 2 to 3: of 1000 pixels left after the gap, 400 go to the name
    // and 600 to the address.
    auto* first = new QHBoxLayout();
    first->setSpacing(12);
    first->addWidget(m_name, 2);
    first->addWidget(m_address, 3);
    auto* second = new ResponsiveRow(12);
    second->addWidget(m_location);
    second->addWidget(m_contact);
    second->addWidget(m_tax->gstin());
    second->addWidget(m_tax->state());
    auto* fields = new QVBoxLayout();
    fields->addLayout(first);
    fields->addWidget(second);

    auto* model = new RowTableModel(
        {{QStringLiteral("Customer Name"), 15,
          [](const DbRow& r, int) { return textOf(r, kName); }},
         {QStringLiteral("Address"), 20, [](const DbRow& r, int) { return textOf(r, kAddress); }},
         {QStringLiteral("Location"), 10,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kLocation); }},
         {QStringLiteral("Contact"), 10,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kContact); }},
         {QStringLiteral("GST"), 10,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kGst); }}},
        true);
    // Calls to overrides such as readRows() reach this class only after the base constructor has
    // finished, which is why the building and first loading are done here.
    buildScreen(fields, model);

    // The name alone decides formComplete(), so it is the one field whose edits need to refresh
    // the buttons.
    connect(m_name, &StandardTextField::textChanged, this, &CustomerPage::refreshButtons);
    setFocusProxy(m_name);
    reload();
    refreshButtons();
}

DbRows CustomerPage::readRows() {
    return CustomerOperations(db()).getAllCustomer();
}

// The state code is handed on as the stored QVariant, not as text, and m_tax receives it together
// with the GSTIN.
void CustomerPage::fillForm(const DbRow& row) {
    m_name->setText(textOf(row, kName));
    m_address->setText(textOf(row, kAddress));
    m_location->setText(textOf(row, kLocation));
    m_contact->setText(textOf(row, kContact));
    m_tax->load(textOf(row, kGst), row.value(QStringLiteral("stateCode")));
    m_name->setFocus();
}

// The GSTIN and state are not in the loop because m_tax clears them itself. The cursor returns to
// the name for the next entry.
void CustomerPage::emptyForm() {
    for (StandardTextField* field : {m_name, m_address, m_location, m_contact})
        field->setText(QString());
    m_tax->clear();
    m_name->setFocus();
}

// Only the name is required, and a name of blanks does not count.
bool CustomerPage::formComplete() const {
    return !m_name->text().trimmed().isEmpty();
}

// The mark stays until writeRecord() takes it off.
void CustomerPage::showMissing() {
    m_name->setErrorFlag(true);
}

// Updates the row given in edited, or inserts a new one when there is none. A refusal from the tax
// fields is shown and answered with Stopped, with nothing written.
MasterScreen::SaveResult CustomerPage::writeRecord(const std::optional<DbRow>& edited) {
    m_name->setErrorFlag(false);
    if (const QString refusal = m_tax->refusal(); !refusal.isEmpty()) {
        messages()->showMessage(refusal, 4000, MessageBar::Tone::Error);
        return SaveResult::Stopped;
    }
    CustomerOperations customers(db());
    // Surrounding blanks are removed before storing, so "  Cash " is saved as "Cash".
    const QString name = m_name->text().trimmed();
    const QString contact = m_contact->text().trimmed();
    const QString location = m_location->text().trimmed();
    const QString gst = m_tax->gstinText();
    const QVariant state = m_tax->stateCode();
    const QString address = m_address->text().trimmed();
    // The row is found by its id, so the name itself can be changed. Name, contact, location, GST
    // and address are all strings in a fixed order that differs from the order on screen; a swap
    // would compile.
    return resultOf(edited
                        ? customers.updateCustomer(edited->value(kId), name, contact, location, gst,
                                                   address, state)
                        : customers.insertCustomer(name, contact, location, gst, address, state));
}

// The check runs first, and the deletion is passed as a function for deleteChecked() to call or
// leave. It captures the local variables by reference, so it must not be kept beyond this call.
MasterScreen::DeleteResult CustomerPage::deleteRecord(const DbRow& row) {
    CustomerOperations customers(db());
    const QVariant id = row.value(kId);
    return deleteChecked(customers.canDeleteCustomer(id),
                         [&] { return customers.deleteCustomer(id); });
}

} // namespace orvanta

/*
 * Puts a supplier form over a list on top of MasterScreen, which gets its texts, rows and record
 * operations from here through a setup value and overridden methods. Rows come from
 * SupplierOperations; fillForm spreads one over the controls, emptyForm sets the defaults, and
 * writeRecord gathers the controls back into a map keyed by column name for an insert or an
 * update. The constructor must create the controls before it builds the screen, since the
 * overrides use them without a null check. A stored payment term or mode outside the fixed lists
 * survives an edit, because setChoice adds it to the dropdown.
 */
#include "screens/supplier.h"

#include "db/master_data_operations.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/gstin_state_fields.h"
#include "widgets/row_table.h"
#include "widgets/styles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

namespace {
// Column names shared by the setup, the list and the form. writeRecord repeats several of them as
// literals, so a renamed column has to change there too.
const QString kId = QStringLiteral("supplierId");
const QString kName = QStringLiteral("supplierName");
const QString kAddress = QStringLiteral("supplierAddress");
const QString kLocation = QStringLiteral("location");
const QString kContact = QStringLiteral("contactNumber");
const QString kGst = QStringLiteral("GSTNumber");
const QString kActive = QStringLiteral("activeOrNot");

// A null status counts as "Active", so such a supplier gets the tick in the list and a ticked box
// in the form. Other values come back as stored.
QString statusOf(const DbRow& row) {
    const QVariant value = row.value(kActive);
    return value.isNull() ? QStringLiteral("Active") : value.toString();
}

// Runs for the base constructor's argument, before the page's own members exist, so it can use
// only constants and literals.
MasterScreenSetup supplierSetup() {
    MasterScreenSetup s;
    s.idColumn = kId;
    s.nameColumn = kName;
    s.searchLabel = QStringLiteral("Search Suppliers");
    s.listName = QStringLiteral("Suppliers");
    s.searchClearButton = false;
    s.searchColumns = {kName, kContact, kLocation, kGst, kAddress};
    s.clearButtonAlwaysShown = false;
    s.saveTooltipNamesF2 = false;
    s.added = QStringLiteral("Supplier added successfully");
    s.updated = QStringLiteral("Supplier updated successfully");
    s.deleteTitle = QStringLiteral("Delete Supplier");
    s.deleteQuestion = QStringLiteral("Are you sure you want to delete this supplier?");
    s.deleted = QStringLiteral("Supplier deleted");
    s.deleteRefused =
        QStringLiteral("Cannot delete this supplier, it exists in purchase/return records");
    s.deleteFailed = QStringLiteral("Delete failed");
    s.clearFormWhenEditedRowDeleted = false;
    return s;
}
} // namespace

// fillForm and emptyForm name "30 days" and "Cash" as literals. If one of them left these lists,
// setChoice would add it as an extra entry behind the offered ones.
const QStringList SupplierPage::kPaymentTerms = {"20 days", "30 days", "40 days"};
const QStringList SupplierPage::kPaymentModes = {"Cash", "UPI", "Cash/UPI"};

// Virtual calls made while the base constructor runs don't reach this class's overrides, so
// building the screen and first filling it happen in this body, after the controls exist.
SupplierPage::SupplierPage(DBHelper& db, std::function<void()> close, std::function<void()> changed,
                           QWidget* parent)
    : MasterScreen(db, supplierSetup(), std::move(close), std::move(changed), parent) {
    setObjectName(QStringLiteral("supplierPage"));
    // The fields are made without a parent; they get one from the layout or row that takes them
    // in.
    auto field = [](const QString& label, const QString& name) {
        auto* f = new StandardTextField(label);
        f->setObjectName(name);
        return f;
    };
    m_name = field(QStringLiteral("Supplier Name*"), QStringLiteral("nameField"));
    m_address = field(QStringLiteral("Address"), QStringLiteral("addressField"));
    m_location = field(QStringLiteral("Location"), QStringLiteral("locationField"));
    m_contact = field(QStringLiteral("Contact Number"), QStringLiteral("contactField"));
    m_contact->setDigitsOnly();
    m_tax = new GstinStateFields(this);
    m_terms = new StandardDropdown(QStringLiteral("Payment Terms"));
    m_terms->setObjectName(QStringLiteral("paymentTermsField"));
    m_mode = new StandardDropdown(QStringLiteral("Payment Mode"));
    m_mode->setObjectName(QStringLiteral("paymentModeField"));
    m_active = new QCheckBox(QStringLiteral("Active"));
    m_active->setObjectName(QStringLiteral("activeSwitch"));

    auto* first = new QHBoxLayout();
    first->setSpacing(12);
    first->addWidget(m_name, 2);
    first->addWidget(m_address, 3);
    auto* second = new ResponsiveRow(12);
    second->addWidget(m_location);
    second->addWidget(m_contact);
    second->addWidget(m_tax->gstin());
    second->addWidget(m_tax->state());
    auto* third = new QHBoxLayout();
    third->setSpacing(12);
    third->addWidget(m_terms, 1);
    third->addWidget(m_mode, 1);
    third->addWidget(m_active, 0, Qt::AlignBottom);
    auto* fields = new QVBoxLayout();
    fields->addLayout(first);
    fields->addWidget(second);
    fields->addLayout(third);

    auto* model = new RowTableModel(
        {{QStringLiteral("Supplier Name"), 2, [](const DbRow& r, int) { return textOf(r, kName); }},
         {QStringLiteral("Contact"), 1,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kContact); }},
         {QStringLiteral("Location"), 1,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kLocation); }},
         {QStringLiteral("GST"), 1,
          [](const DbRow& r, int) { return textOrNotAvailable(r, kGst); }},
         {QStringLiteral("Status"), 1,
          [](const DbRow& r, int) -> QString {
              // The comparison is exact: "Inactive" becomes "− Inactive" in the error colour, and
              // a null status becomes "✔ Active" in the success colour.
              return (statusOf(r) == QLatin1String("Active") ? QStringLiteral("✔ ")
                                                             : QStringLiteral("− ")) +
                     statusOf(r);
          },
          [](const DbRow& r) {
              return statusOf(r) == QLatin1String("Active") ? Styles::success() : Styles::error();
          }}},
        true);
    buildScreen(fields, model);

    // The name is the one field formComplete looks at, so only its edits are wired to
    // refreshButtons.
    connect(m_name, &StandardTextField::textChanged, this, &SupplierPage::refreshButtons);
    setFocusProxy(m_name);
    clearForm();
    reload();
}

// The items are rebuilt on each call, so an extra value from the supplier shown before does not
// linger. With "45 days" stored the terms dropdown has four entries; a next supplier with "30
// days" brings it back to three. The match is case-sensitive, and the items are set first so that
// the value to select is among them.
void SupplierPage::setChoice(StandardDropdown* dropdown, const QStringList& offered,
                             const QString& value) {
    QList<StandardDropdown::Item> items;
    for (const QString& option : offered)
        items.append({option, option});
    if (!offered.contains(value))
        items.append({value, value});
    dropdown->setItems(items);
    dropdown->setSelectedValue(value);
}

DbRows SupplierPage::readRows() {
    return SupplierOperations(db()).getAllSuppliers();
}

// Null terms or mode are shown as "30 days" and "Cash". Since writeRecord sends what the controls
// hold, saving such a supplier also stores these defaults.
void SupplierPage::fillForm(const DbRow& row) {
    m_name->setText(textOf(row, kName));
    m_address->setText(textOf(row, kAddress));
    m_location->setText(textOf(row, kLocation));
    m_contact->setText(textOf(row, kContact));
    m_tax->load(textOf(row, kGst), row.value(QStringLiteral("stateCode")));
    // Text other than "Active" leaves the box unticked, and a save then writes it as "Inactive".
    m_active->setChecked(statusOf(row) == QLatin1String("Active"));
    const QVariant terms = row.value(QStringLiteral("paymentTerms"));
    const QVariant mode = row.value(QStringLiteral("paymentMode"));
    setChoice(m_terms, kPaymentTerms,
              terms.isNull() ? QStringLiteral("30 days") : terms.toString());
    setChoice(m_mode, kPaymentModes, mode.isNull() ? QStringLiteral("Cash") : mode.toString());
}

// The defaults here are the ones fillForm uses for null columns; keep the two in step.
void SupplierPage::emptyForm() {
    for (StandardTextField* field : {m_name, m_address, m_location, m_contact})
        field->setText(QString());
    m_tax->clear();
    m_active->setChecked(true);
    setChoice(m_terms, kPaymentTerms, QStringLiteral("30 days"));
    setChoice(m_mode, kPaymentModes, QStringLiteral("Cash"));
}

// A name of spaces alone counts as missing, in line with writeRecord, which trims the name before
// storing it.
bool SupplierPage::formComplete() const {
    return !m_name->text().trimmed().isEmpty();
}

// The flag raised here is lowered again at the start of writeRecord.
void SupplierPage::showMissing() {
    m_name->setErrorFlag(true);
}

// The edited row supplies only the id; the values to store all come from the controls.
MasterScreen::SaveResult SupplierPage::writeRecord(const std::optional<DbRow>& edited) {
    m_name->setErrorFlag(false);
    // An empty refusal means the tax fields are acceptable. Otherwise the reason is shown and the
    // save stops before the database is touched.
    if (const QString refusal = m_tax->refusal(); !refusal.isEmpty()) {
        messages()->showMessage(refusal, 4000, MessageBar::Tone::Error);
        return SaveResult::Stopped;
    }
    const QVariantMap values = {
        {QStringLiteral("supplierName"), m_name->text().trimmed()},
        {QStringLiteral("supplierAddress"), m_address->text().trimmed()},
        {QStringLiteral("location"), m_location->text().trimmed()},
        {QStringLiteral("contactNumber"), m_contact->text().trimmed()},
        {QStringLiteral("GSTNumber"), m_tax->gstinText()},
        {QStringLiteral("stateCode"), m_tax->stateCode()},
        {kActive, m_active->isChecked() ? QStringLiteral("Active") : QStringLiteral("Inactive")},
        {QStringLiteral("paymentTerms"), m_terms->selectedValue()},
        {QStringLiteral("paymentMode"), m_mode->selectedValue()},
    };
    SupplierOperations suppliers(db());
    // Without an edited row this is a new supplier and is inserted; with one, its id picks the
    // record to update.
    return resultOf(edited ? suppliers.updateSupplier(values, edited->value(kId))
                           : suppliers.insertSupplier(values));
}

MasterScreen::DeleteResult SupplierPage::deleteRecord(const DbRow& row) {
    SupplierOperations suppliers(db());
    const QVariant id = row.value(kId);
    // The check is evaluated first, as an argument, while the deletion is only handed over as a
    // callable. It captures the locals by reference, so it must run before deleteChecked returns.
    return deleteChecked(suppliers.canDeleteSupplier(id),
                         [&] { return suppliers.deleteSupplier(id); });
}

} // namespace orvanta

#include "screens/supplier.h"

#include "db/master_data_operations.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/row_table.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kId = QStringLiteral("supplierId");
const QString kName = QStringLiteral("supplierName");
const QString kAddress = QStringLiteral("supplierAddress");
const QString kLocation = QStringLiteral("location");
const QString kContact = QStringLiteral("contactNumber");
const QString kGst = QStringLiteral("GSTNumber");
const QString kActive = QStringLiteral("activeOrNot");

QString orNotAvailable(const DbRow& row, const QString& column) {
    const QVariant value = row.value(column);
    return value.isNull() ? QStringLiteral("N/A") : value.toString();
}

QString statusOf(const DbRow& row) {
    const QVariant value = row.value(kActive);
    return value.isNull() ? QStringLiteral("Active") : value.toString();
}
} // namespace

const QStringList SupplierPage::kPaymentTerms = {"20 days", "30 days", "40 days"};
const QStringList SupplierPage::kPaymentModes = {"Cash", "UPI", "Cash/UPI"};

SupplierPage::SupplierPage(DBHelper& db, std::function<void()> close, std::function<void()> changed,
                           QWidget* parent)
    : QWidget(parent), m_db(db), m_close(std::move(close)), m_changed(std::move(changed)) {
    setObjectName(QStringLiteral("supplierPage"));

    QFrame* form = makeCard(this);
    auto field = [form](const QString& label, const QString& name) {
        auto* f = new StandardTextField(label, form);
        f->setObjectName(name);
        return f;
    };
    m_name = field(QStringLiteral("Supplier Name*"), QStringLiteral("nameField"));
    m_address = field(QStringLiteral("Address"), QStringLiteral("addressField"));
    m_location = field(QStringLiteral("Location"), QStringLiteral("locationField"));
    m_contact = field(QStringLiteral("Contact Number"), QStringLiteral("contactField"));
    m_contact->setDigitsOnly();
    m_gst = field(QStringLiteral("GST Number"), QStringLiteral("gstField"));
    m_terms = new StandardDropdown(QStringLiteral("Payment Terms"), form);
    m_terms->setObjectName(QStringLiteral("paymentTermsField"));
    m_mode = new StandardDropdown(QStringLiteral("Payment Mode"), form);
    m_mode->setObjectName(QStringLiteral("paymentModeField"));
    m_active = new QCheckBox(QStringLiteral("Active"), form);
    m_active->setObjectName(QStringLiteral("activeSwitch"));
    m_active->setAccessibleName(QStringLiteral("Active"));

    auto* closeButton = makeButton(QStringLiteral("Close"), form);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    m_new = makeButton(QStringLiteral("New"), form);
    m_new->setObjectName(QStringLiteral("newButton"));
    m_save = makeButton(QStringLiteral("Save"), form, true);
    m_save->setObjectName(QStringLiteral("saveButton"));

    auto* first = new QHBoxLayout();
    first->setSpacing(12);
    first->addWidget(m_name, 2);
    first->addWidget(m_address, 3);
    auto* second = new ResponsiveRow(12, form);
    second->addWidget(m_location);
    second->addWidget(m_contact);
    second->addWidget(m_gst);
    auto* third = new QHBoxLayout();
    third->setSpacing(12);
    third->addWidget(m_terms, 1);
    third->addWidget(m_mode, 1);
    third->addWidget(m_active, 0, Qt::AlignBottom);
    QHBoxLayout* buttons = formButtons(closeButton, {m_new, m_save});
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 16, 20, 16);
    formLayout->setSpacing(10);
    formLayout->addLayout(first);
    formLayout->addWidget(second);
    formLayout->addLayout(third);
    formLayout->addLayout(buttons);

    m_search = makeSearchField(QStringLiteral("Search Suppliers"), false, this);
    auto* model = new RowTableModel(
        {{QStringLiteral("Supplier Name"), 2, [](const DbRow& r, int) { return textOf(r, kName); }},
         {QStringLiteral("Contact"), 1,
          [](const DbRow& r, int) { return orNotAvailable(r, kContact); }},
         {QStringLiteral("Location"), 1,
          [](const DbRow& r, int) { return orNotAvailable(r, kLocation); }},
         {QStringLiteral("GST"), 1, [](const DbRow& r, int) { return orNotAvailable(r, kGst); }},
         {QStringLiteral("Status"), 1,
          [](const DbRow& r, int) -> QString {
              return (statusOf(r) == QLatin1String("Active") ? QStringLiteral("✔ ")
                                                             : QStringLiteral("− ")) +
                     statusOf(r);
          },
          [](const DbRow& r) {
              return statusOf(r) == QLatin1String("Active") ? QColor(0x2e, 0x7d, 0x32)
                                                            : QColor(0xc6, 0x28, 0x28);
          }}},
        true);
    m_list = new RowTableView(model, QString(), this);
    m_list->setObjectName(QStringLiteral("list"));
    stackFormOverList(this, form, makeListCard(this, m_search, m_list));
    m_messages = new MessageBar(this);

    connect(m_name, &StandardTextField::textChanged, this, &SupplierPage::refreshButtons);
    connect(closeButton, &QPushButton::clicked, this, &SupplierPage::_close);
    connect(m_new, &QPushButton::clicked, this, &SupplierPage::_clearForm);
    connect(m_save, &QPushButton::clicked, this, &SupplierPage::_saveSupplier);
    connect(m_search, &QLineEdit::textChanged, this, &SupplierPage::applySearch);
    connect(m_list, &RowTableView::rowDoubleClicked, this, &SupplierPage::_editSupplier);
    connect(m_list, &RowTableView::deleteClicked, this, &SupplierPage::_confirmDeleteSupplier);
    setFocusProxy(m_name);

    _clearForm();
    _loadSuppliers();
}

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

void SupplierPage::_loadSuppliers() {
    m_all = SupplierOperations(m_db).getAllSuppliers();
    applySearch();
}

void SupplierPage::applySearch() {
    showRows(m_list,
             rowsContaining(m_all, {kName, kContact, kLocation, kGst, kAddress}, m_search->text()),
             kId, m_editing);
}

void SupplierPage::refreshButtons() {
    m_new->setVisible(isEditing());
    m_save->setText(isEditing() ? QStringLiteral("Update") : QStringLiteral("Save"));
    m_save->setToolTip(m_save->text());
    m_save->setEnabled(!m_name->text().trimmed().isEmpty());
}

void SupplierPage::_editSupplier(int shownRow) {
    const std::optional<DbRow> row = m_list->rowModel()->rowAt(shownRow);
    if (!row)
        return;
    m_editing = row;
    m_name->setText(textOf(*m_editing, kName));
    m_address->setText(textOf(*m_editing, kAddress));
    m_location->setText(textOf(*m_editing, kLocation));
    m_contact->setText(textOf(*m_editing, kContact));
    m_gst->setText(textOf(*m_editing, kGst));
    m_active->setChecked(statusOf(*m_editing) == QLatin1String("Active"));
    const QVariant terms = m_editing->value(QStringLiteral("paymentTerms"));
    const QVariant mode = m_editing->value(QStringLiteral("paymentMode"));
    setChoice(m_terms, kPaymentTerms,
              terms.isNull() ? QStringLiteral("30 days") : terms.toString());
    setChoice(m_mode, kPaymentModes, mode.isNull() ? QStringLiteral("Cash") : mode.toString());
    m_list->rowModel()->setHighlightedRow(shownRow);
    refreshButtons();
}

void SupplierPage::_clearForm() {
    m_editing.reset();
    for (StandardTextField* field : {m_name, m_address, m_location, m_contact, m_gst})
        field->setText(QString());
    m_active->setChecked(true);
    setChoice(m_terms, kPaymentTerms, QStringLiteral("30 days"));
    setChoice(m_mode, kPaymentModes, QStringLiteral("Cash"));
    m_list->rowModel()->setHighlightedRow(-1);
    refreshButtons();
}

void SupplierPage::_saveSupplier() {
    if (m_name->text().isEmpty()) {
        m_name->setErrorFlag(true);
        return;
    }
    m_name->setErrorFlag(false);
    const QVariantMap values = {
        {QStringLiteral("supplierName"), m_name->text().trimmed()},
        {QStringLiteral("supplierAddress"), m_address->text().trimmed()},
        {QStringLiteral("location"), m_location->text().trimmed()},
        {QStringLiteral("contactNumber"), m_contact->text().trimmed()},
        {QStringLiteral("GSTNumber"), m_gst->text().trimmed()},
        {kActive, m_active->isChecked() ? QStringLiteral("Active") : QStringLiteral("Inactive")},
        {QStringLiteral("paymentTerms"), m_terms->selectedValue()},
        {QStringLiteral("paymentMode"), m_mode->selectedValue()},
    };
    const bool updating = isEditing();
    SupplierOperations suppliers(m_db);
    const bool saved = updating ? suppliers.updateSupplier(values, m_editing->value(kId))
                                : suppliers.insertSupplier(values);
    if (!saved) {
        m_messages->showMessage(QStringLiteral("Error: Exception: Database operation failed"));
        return;
    }
    _clearForm();
    _loadSuppliers();
    if (m_changed)
        m_changed();
    m_messages->showMessage(updating ? QStringLiteral("Supplier updated successfully")
                                     : QStringLiteral("Supplier added successfully"));
}

void SupplierPage::_confirmDeleteSupplier(int shownRow) {
    const std::optional<DbRow> row = m_list->rowModel()->rowAt(shownRow);
    if (!row)
        return;
    const QVariant id = row->value(kId);
    ConfirmDeleteDialog::ask(
        this, QStringLiteral("Delete Supplier"),
        QStringLiteral("Are you sure you want to delete this supplier?"),
        [this, id](ConfirmDeleteDialog* dialog) {
            SupplierOperations suppliers(m_db);
            if (!suppliers.canDeleteSupplier(id)) {
                dialog->reject();
                m_messages->showMessage(
                    QStringLiteral("Cannot delete this supplier, it exists in purchase/return "
                                   "records"),
                    2000, MessageBar::Tone::Error);
                return;
            }
            if (!suppliers.deleteSupplier(id)) {
                dialog->reject();
                m_messages->showMessage(QStringLiteral("Delete failed"));
                return;
            }
            _loadSuppliers();
            if (m_changed)
                m_changed();
            dialog->accept();
            m_messages->showMessage(QStringLiteral("Supplier deleted"));
        });
}

void SupplierPage::_close() {
    closeScreen(this, false, m_close);
}

} // namespace orvanta

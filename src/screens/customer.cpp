#include "screens/customer.h"

#include "db/master_data_operations.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/row_table.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kId = QStringLiteral("customerId");
const QString kName = QStringLiteral("customerName");
const QString kAddress = QStringLiteral("customerAddress");
const QString kLocation = QStringLiteral("location");
const QString kContact = QStringLiteral("contactNumber");
const QString kGst = QStringLiteral("GSTNumber");

QString orNotAvailable(const DbRow& row, const QString& column) {
    const QVariant value = row.value(column);
    return value.isNull() ? QStringLiteral("N/A") : value.toString();
}
} // namespace

CustomerPage::CustomerPage(DBHelper& db, std::function<void()> close, std::function<void()> changed,
                           QWidget* parent)
    : QWidget(parent), m_db(db), m_close(std::move(close)), m_changed(std::move(changed)) {
    setObjectName(QStringLiteral("customerPage"));

    QFrame* form = makeCard(this);
    auto field = [form](const QString& label, const QString& name) {
        auto* f = new StandardTextField(label, form);
        f->setObjectName(name);
        return f;
    };
    m_name = field(QStringLiteral("Customer Name*"), QStringLiteral("nameField"));
    m_address = field(QStringLiteral("Address"), QStringLiteral("addressField"));
    m_location = field(QStringLiteral("Location"), QStringLiteral("locationField"));
    m_contact = field(QStringLiteral("Contact Number"), QStringLiteral("contactField"));
    m_contact->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_gst = field(QStringLiteral("GST Number"), QStringLiteral("gstField"));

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
    QHBoxLayout* buttons = formButtons(closeButton, {m_new, m_save});
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 16, 20, 16);
    formLayout->setSpacing(10);
    formLayout->addLayout(first);
    formLayout->addWidget(second);
    formLayout->addLayout(buttons);

    m_search = makeSearchField(QStringLiteral("Search Customers"), true, this);
    auto* model = new RowTableModel(
        {{QStringLiteral("Customer Name"), 15,
          [](const DbRow& r, int) { return textOf(r, kName); }},
         {QStringLiteral("Address"), 20, [](const DbRow& r, int) { return textOf(r, kAddress); }},
         {QStringLiteral("Location"), 10,
          [](const DbRow& r, int) { return orNotAvailable(r, kLocation); }},
         {QStringLiteral("Contact"), 10,
          [](const DbRow& r, int) { return orNotAvailable(r, kContact); }},
         {QStringLiteral("GST"), 10, [](const DbRow& r, int) { return orNotAvailable(r, kGst); }}},
        true);
    m_list = new RowTableView(model, QStringLiteral("No customers"), this);
    m_list->setObjectName(QStringLiteral("list"));
    stackFormOverList(this, form, makeListCard(this, m_search, m_list));
    m_messages = new MessageBar(this);

    connect(m_name, &StandardTextField::textChanged, this, &CustomerPage::refreshButtons);
    connect(closeButton, &QPushButton::clicked, this, &CustomerPage::_close);
    connect(m_new, &QPushButton::clicked, this, &CustomerPage::_clearForm);
    connect(m_save, &QPushButton::clicked, this, &CustomerPage::_saveCustomer);
    connect(m_search, &QLineEdit::textChanged, this, &CustomerPage::_loadCustomers);
    connect(m_list, &RowTableView::rowDoubleClicked, this, &CustomerPage::_editCustomer);
    connect(m_list, &RowTableView::deleteClicked, this, &CustomerPage::_confirmDeleteCustomer);
    setFocusProxy(m_name);

    _loadCustomers();
    refreshButtons();
}

void CustomerPage::_loadCustomers() {
    showRows(m_list,
             rowsContaining(CustomerOperations(m_db).getAllCustomer(),
                            {kName, kLocation, kContact, kGst, kAddress}, m_search->text()),
             kId, m_editing);
}

void CustomerPage::refreshButtons() {
    m_new->setVisible(isEditing());
    m_save->setText(isEditing() ? QStringLiteral("Update") : QStringLiteral("Save"));
    m_save->setToolTip(m_save->text());
    m_save->setEnabled(!m_name->text().trimmed().isEmpty());
}

void CustomerPage::_editCustomer(int shownRow) {
    const std::optional<DbRow> row = m_list->rowModel()->rowAt(shownRow);
    if (!row)
        return;
    m_editing = row;
    m_name->setText(textOf(*m_editing, kName));
    m_address->setText(textOf(*m_editing, kAddress));
    m_location->setText(textOf(*m_editing, kLocation));
    m_contact->setText(textOf(*m_editing, kContact));
    m_gst->setText(textOf(*m_editing, kGst));
    m_list->rowModel()->setHighlightedRow(shownRow);
    refreshButtons();
    m_name->setFocus();
}

void CustomerPage::_clearForm() {
    m_editing.reset();
    for (StandardTextField* field : {m_name, m_address, m_location, m_contact, m_gst})
        field->setText(QString());
    m_list->rowModel()->setHighlightedRow(-1);
    refreshButtons();
    m_name->setFocus();
}

void CustomerPage::_saveCustomer() {
    if (m_name->text().isEmpty()) {
        m_name->setErrorFlag(true);
        return;
    }
    m_name->setErrorFlag(false);
    CustomerOperations customers(m_db);
    const QString name = m_name->text().trimmed();
    const QString contact = m_contact->text().trimmed();
    const QString location = m_location->text().trimmed();
    const QString gst = m_gst->text().trimmed();
    const QString address = m_address->text().trimmed();
    const bool saved =
        isEditing()
            ? customers.updateCustomer(m_editing->value(kId), name, contact, location, gst, address)
            : customers.insertCustomer(name, contact, location, gst, address);
    if (!saved) {
        m_messages->showMessage(QStringLiteral("Operation failed"));
        return;
    }
    _clearForm();
    _loadCustomers();
    if (m_changed)
        m_changed();
}

void CustomerPage::_confirmDeleteCustomer(int shownRow) {
    const std::optional<DbRow> row = m_list->rowModel()->rowAt(shownRow);
    if (!row)
        return;
    const QVariant id = row->value(kId);
    ConfirmDeleteDialog::ask(
        this, QStringLiteral("Delete Customer"),
        QStringLiteral("Are you sure you want to delete this customer?"),
        [this, id](ConfirmDeleteDialog* dialog) {
            CustomerOperations customers(m_db);
            if (!customers.canDeleteCustomer(id)) {
                dialog->reject();
                m_messages->showMessage(
                    QStringLiteral("Cannot delete this customer: associated sales exist"), 2000,
                    MessageBar::Tone::Error);
                return;
            }
            if (!customers.deleteCustomer(id))
                return; // the dialog stays open
            _loadCustomers();
            dialog->accept();
            m_messages->showMessage(QStringLiteral("Customer deleted"));
        });
}

void CustomerPage::_close() {
    closeScreen(this, true, m_close);
}

} // namespace orvanta

/*
 * Edits either taxes or discounts on one MasterScreen, with the kind fixed at construction.
 * rateSetup() turns the kind into captions, column names and messages for the base class, and the
 * constructor builds the fields and list columns to match. Rows are read, saved and deleted
 * through a short-lived RateMaster made from the database and m_kind, so no record data is cached
 * here. Cess belongs to taxes alone: m_cess is null on the discount page and has to be checked
 * before use.
 */
#include "screens/rate_page.h"

#include "billing/invoice_line.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/row_table.h"
#include "widgets/styles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kActive = QStringLiteral("activeOrNot");
const QString kCess = QStringLiteral("cessPercentage");

MasterScreenSetup rateSetup(RateMaster::Kind kind) {
    const bool tax = kind == RateMaster::Kind::Tax;
    // Leads the messages below, so a tax gives "Tax added successfully" and "Tax '%1' deleted";
    // the %1 is still unfilled when the setup is returned.
    const QString one = tax ? QStringLiteral("Tax") : QStringLiteral("Discount");
    MasterScreenSetup s;
    s.idColumn = tax ? QStringLiteral("taxId") : QStringLiteral("discountId");
    s.nameColumn = tax ? QStringLiteral("taxName") : QStringLiteral("discountName");
    s.searchLabel = tax ? QStringLiteral("Search Taxes") : QStringLiteral("Search Discounts");
    s.listName = tax ? QStringLiteral("Taxes") : QStringLiteral("Discounts");
    s.searchColumns = {s.nameColumn};
    s.emptyText = tax ? QStringLiteral("No taxes") : QStringLiteral("No discounts");
    s.added = one + QStringLiteral(" added successfully");
    s.updated = one + QStringLiteral(" updated successfully");
    s.savedMilliseconds = 2000;
    s.savedTone = MessageBar::Tone::Success;
    s.deleteTitle = QStringLiteral("Delete ") + one;
    s.deleteQuestion = QStringLiteral("Are you sure you want to delete '%1'?");
    s.deleted = one + QStringLiteral(" '%1' deleted");
    s.deleteRefused =
        QStringLiteral("Cannot delete '%1' because products or invoices use it: make it inactive");
    s.deleteFailed = QStringLiteral("Delete failed");
    // Opened from the product form: closing it offers what was added there.
    s.closeDialogResult = true;
    return s;
}

QString percentCell(const DbRow& row, const QString& column) {
    return rateText(realOf(row.value(column))) + QLatin1Char('%');
}
} // namespace

RatePage::RatePage(DBHelper& db, RateMaster::Kind kind, std::function<void()> close,
                   std::function<void()> changed, QWidget* parent)
    : MasterScreen(db, rateSetup(kind), std::move(close), std::move(changed), parent),
      m_kind(kind) {
    const bool tax = kind == RateMaster::Kind::Tax;
    setObjectName(tax ? QStringLiteral("taxPage") : QStringLiteral("discountPage"));
    m_name =
        new StandardTextField(tax ? QStringLiteral("Tax Name*") : QStringLiteral("Discount Name*"));
    m_name->setObjectName(QStringLiteral("nameField"));
    m_rate = new StandardTextField(QStringLiteral("Rate (%)*"));
    m_rate->setObjectName(QStringLiteral("rateField"));
    m_rate->setNumeric();
    if (tax) {
        m_cess = new StandardTextField(QStringLiteral("Cess (%)"));
        m_cess->setObjectName(QStringLiteral("cessField"));
        m_cess->setNumeric();
    }
    m_active = new QCheckBox(QStringLiteral("Active"));
    m_active->setObjectName(QStringLiteral("activeSwitch"));

    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    row->addWidget(m_name, 3);
    row->addWidget(m_rate, 1);
    if (m_cess)
        row->addWidget(m_cess, 1);
    row->addWidget(m_active, 0, Qt::AlignBottom);
    auto* fields = new QVBoxLayout();
    fields->addLayout(row);

    const RateMaster master(db, kind);
    // Copied into strings because the column lambdas below run after this constructor has
    // returned; they capture by value, and a reference to these locals would dangle.
    const QString nameColumn = master.nameColumn();
    const QString rateColumn = master.rateColumn();
    QList<ListColumn> columns = {
        {tax ? QStringLiteral("Tax Name") : QStringLiteral("Discount Name"), 3,
         [nameColumn](const DbRow& r, int) { return textOf(r, nameColumn); }},
        {QStringLiteral("Rate"), 1,
         [rateColumn](const DbRow& r, int) { return percentCell(r, rateColumn); }}};
    if (tax)
        columns.append(
            {QStringLiteral("Cess"), 1, [](const DbRow& r, int) { return percentCell(r, kCess); }});
    columns.append({QStringLiteral("Status"), 1,
                    [](const DbRow& r, int) -> QString {
                        return RateMaster::isActive(r) ? QStringLiteral("✔ Active")
                                                       : QStringLiteral("− Inactive");
                    },
                    [](const DbRow& r) {
                        return RateMaster::isActive(r) ? Styles::success() : Styles::error();
                    }});
    buildScreen(fields, new RowTableModel(columns, true));

    // Only the two required fields drive the buttons as they are typed in; formComplete() does not
    // look at the cess, so it is not connected.
    for (StandardTextField* field : {m_name, m_rate})
        connect(field, &StandardTextField::textChanged, this, &RatePage::refreshButtons);
    QList<QWidget*> order = {m_name, m_rate};
    if (m_cess)
        order.append(m_cess);
    order << m_active << clearButton() << saveButton();
    setFocusOrder(this, order);
    setFocusProxy(m_name);
    clearForm();
    reload();
    refreshButtons();
}

DbRows RatePage::readRows() {
    return RateMaster(db(), m_kind).all();
}

void RatePage::fillForm(const DbRow& row) {
    clearRefusals();
    const RateMaster master(db(), m_kind);
    m_name->setText(textOf(row, master.nameColumn()).trimmed());
    m_rate->setText(rateText(realOf(row.value(master.rateColumn()))));
    if (m_cess)
        m_cess->setText(rateText(realOf(row.value(kCess))));
    m_active->setChecked(RateMaster::isActive(row));
}

void RatePage::emptyForm() {
    clearRefusals();
    m_name->setText(QString());
    m_rate->setText(QString());
    // A new tax starts with a cess of 0 and active, which leaves only the name and rate to be
    // typed.
    if (m_cess)
        m_cess->setText(QStringLiteral("0"));
    m_active->setChecked(true);
}

// Tests the trimmed text, so a name of three spaces counts as missing. showMissing() applies the
// same test to each field, and the two have to stay in step or the marked fields would not explain
// an incomplete form.
bool RatePage::formComplete() const {
    return !m_name->text().trimmed().isEmpty() && !m_rate->text().trimmed().isEmpty();
}

void RatePage::showMissing() {
    m_name->setErrorFlag(m_name->text().trimmed().isEmpty());
    m_rate->setErrorFlag(m_rate->text().trimmed().isEmpty());
}

void RatePage::clearRefusals() {
    // The list may hold a null m_cess, hence the check inside the loop.
    for (StandardTextField* field : {m_name, m_rate, m_cess})
        if (field)
            field->setErrorText(QString());
}

// Copies the form into a draft and lets RateMaster::save() judge it. A refusal is shown at its
// field and in the message bar and ends in Stopped; otherwise the outcome of the write itself is
// passed on through resultOf().
MasterScreen::SaveResult RatePage::writeRecord(const std::optional<DbRow>& edited) {
    clearRefusals();
    RateDraft draft;
    // The id is set only when an existing row is being edited; for a new record it keeps the
    // draft's default.
    if (edited)
        draft.id = edited->value(setup().idColumn);
    draft.name = m_name->text();
    draft.rate = m_rate->text();
    draft.cess = m_cess ? m_cess->text() : QString();
    draft.active = m_active->isChecked();
    RateRefusal refusal;
    const Result<void> written = RateMaster(db(), m_kind).save(draft, refusal);
    // Checked before `written` is looked at, so refused input is reported at the form and not as
    // the result of a write.
    if (!refusal.isEmpty()) {
        // Any field name other than "name" or "cess" lands on the rate. A "cess" refusal on the
        // discount page would give a null field, and then only the message bar shows it.
        StandardTextField* field = refusal.field == QLatin1String("name")   ? m_name
                                   : refusal.field == QLatin1String("cess") ? m_cess
                                                                            : m_rate;
        if (field)
            field->setErrorText(refusal.message);
        messages()->showMessage(refusal.message, 4000, MessageBar::Tone::Error);
        return SaveResult::Stopped;
    }
    return resultOf(written);
}

MasterScreen::DeleteResult RatePage::deleteRecord(const DbRow& row) {
    RateMaster master(db(), m_kind);
    const QVariant id = row.value(setup().idColumn);
    // inUse() is negated because deleteChecked() is given whether the row is unused: a tax found
    // on a product yields false here. Both lambdas borrow `master` and `id` by reference, so they
    // have to run before this method returns.
    const Result<bool> unused = capture(QStringLiteral("Whether it is in use could not be read"),
                                        [&] { return !master.inUse(id); });
    return deleteChecked(unused, [&] { return master.remove(id); });
}

} // namespace orvanta

/*
 * Edits the company record through a form and repeats the loaded values in summary cards beneath
 * it. The constructor builds the widgets and then calls loadCompany(), which fills the form,
 * remembers the record's id and redraws the summary. saveCompany() checks the form, inserts or
 * updates depending on that id, and loads the record again so that form, id, button caption and
 * summary agree before the callbacks run. That id is the shared state: while it is null no row has
 * been read, and a save inserts one.
 */
#include "screens/company.h"

#include "billing/supply_place.h"
#include "db/master_data_operations.h"
#include "platform/console.h"
#include "widgets/button_fill.h"
#include "widgets/card.h"
#include "widgets/commonwidgets.h"
#include "widgets/gstin_state_fields.h"
#include "widgets/message_bar.h"
#include "widgets/styles.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

// The callbacks may be empty, as each is tested before it is called. loadCompany() comes last
// because it writes to the fields, the summary labels and the save button, which must exist by
// then.
CompanyPage::CompanyPage(DBHelper& db, std::function<void()> saved,
                         std::function<void()> savedAgain, std::function<void()> close,
                         QWidget* parent)
    : QWidget(parent), m_db(db), m_saved(std::move(saved)), m_savedAgain(std::move(savedAgain)),
      m_close(std::move(close)) {
    setObjectName(QStringLiteral("companyPage"));

    auto* form = new Card(QStringLiteral("companyForm"));
    form->setMaximumWidth(880);

    m_name = new StandardTextField(QStringLiteral("Company Name*"), form);
    m_name->setObjectName(QStringLiteral("companyName"));
    m_address = new StandardTextField(QStringLiteral("Address"), form, 2);
    m_address->setObjectName(QStringLiteral("companyAddress"));
    m_contact = new StandardTextField(QStringLiteral("Contact Number"), form);
    m_contact->setObjectName(QStringLiteral("contactNumber"));
    m_contact->setDigitsOnly();
    QAction* call = m_contact->lineEdit()->addAction(QIcon::fromTheme(QStringLiteral("call-start")),
                                                     QLineEdit::LeadingPosition);
    call->setText(QStringLiteral("Call"));
    call->setToolTip(QStringLiteral("Call"));
    m_email = new StandardTextField(QStringLiteral("Email"), form);
    m_email->setObjectName(QStringLiteral("companyEmail"));
    // m_tax loads the GSTIN and the state, checks them and supplies their values on saving. m_gst
    // is a second pointer to its GSTIN field, used for the layout and the summary.
    m_tax = new GstinStateFields(this);
    m_gst = m_tax->gstin();
    // Both fields become descendants of the card, while m_tax itself stays a child of the page.
    m_gst->setParent(form);
    m_gst->setObjectName(QStringLiteral("companyGST"));
    m_tax->state()->setParent(form);
    m_registration = new StandardDropdown(QStringLiteral("GST Registration"), form);
    m_registration->setObjectName(QStringLiteral("registrationField"));
    // The same word serves as caption and value, and the selected value is passed on for storing,
    // so rewording an entry also changes what is saved.
    m_registration->setItems({{QStringLiteral("Regular"), QStringLiteral("Regular")},
                              {QStringLiteral("Composition"), QStringLiteral("Composition")},
                              {QStringLiteral("Unregistered"), QStringLiteral("Unregistered")}});

    auto* row = new ResponsiveRow(12, form);
    row->addWidget(m_contact);
    row->addWidget(m_email);
    row->addWidget(m_gst);
    auto* registrationRow = new ResponsiveRow(12, form);
    registrationRow->addWidget(m_registration);
    registrationRow->addWidget(m_tax->state());

    auto* closeButton =
        new StandardElevatedButton(QStringLiteral("Close"), [this] { closePage(); });
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setFixedWidth(130);
    m_saveButton = new StandardElevatedButton(QStringLiteral("Save"), [this] { saveCompany(); });
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setToolTip(QStringLiteral("Save (F2)"));
    m_saveButton->setFixedWidth(130);
    ButtonFill::apply(m_saveButton, ButtonFill::primary());

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(closeButton);
    buttons->addStretch(2);
    buttons->addWidget(m_saveButton);

    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 14, 20, 14);
    formLayout->setSpacing(10);
    formLayout->addWidget(m_name);
    formLayout->addWidget(m_address);
    formLayout->addWidget(row);
    formLayout->addWidget(registrationRow);
    formLayout->addLayout(buttons);

    auto* cards = new QHBoxLayout();
    cards->setSpacing(10);
    cards->addStretch();
    // Each pair hands over the address of a label member, which buildSummaryCard() fills in. The
    // members are null until then, and refreshSummary() uses them without a check.
    cards->addWidget(buildSummaryCard(QStringLiteral("Basic Info"),
                                      {{QStringLiteral("Name:"), &m_summaryName},
                                       {QStringLiteral("Contact:"), &m_summaryContact}}));
    cards->addWidget(buildSummaryCard(QStringLiteral("Address"),
                                      {{QStringLiteral("Address:"), &m_summaryAddress}}));
    cards->addWidget(buildSummaryCard(
        QStringLiteral("Other Details"),
        {{QStringLiteral("Email:"), &m_summaryEmail}, {QStringLiteral("GST:"), &m_summaryGst}}));
    cards->addStretch();

    auto* content = new QWidget();
    content->setMaximumWidth(1200);
    auto* contentLayout = new QVBoxLayout(content);
    // Three 280-wide cards and their gaps fit the 910-wide company window.
    contentLayout->setContentsMargins(8, 8, 8, 8);
    contentLayout->setSpacing(14);
    // The form takes the width it is given, up to its maximum, centred.
    auto* centred = new QHBoxLayout();
    // Stretches of 1, 100 and 1 offer the form about 98 percent of the row; once it reaches its
    // maximum of 880 the rest goes to the two sides.
    centred->addStretch(1);
    centred->addWidget(form, 100);
    centred->addStretch(1);
    contentLayout->addLayout(centred);
    contentLayout->addLayout(cards);
    contentLayout->addStretch();

    auto* scroll = new QScrollArea(this);
    // The content follows the width of the viewport up to its own maximum of 1200, and scrolls
    // when the window is too low for it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps Tab moving from field to field without a stop at the scroll area itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    m_messages = new MessageBar(this);
    setFocusProxy(m_name);
    loadCompany();
}

// Builds one card with a heading and a label for each line, and returns the label through the
// pointer given with its caption. The labels stay blank until refreshSummary() writes to them.
QWidget* CompanyPage::buildSummaryCard(const QString& title,
                                       const QList<std::pair<QString, QLabel**>>& lines) {
    auto* card = new Card(QStringLiteral("summaryCard"));
    // Three cards of 280 and two gaps of 10 take 860, and 876 with the content's side margins. A
    // wider card has to be weighed against that sum.
    card->setFixedWidth(280);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* heading = new QLabel(title, card);
    Styles::styleHeading(heading);
    layout->addWidget(heading);
    for (const auto& [caption, target] : lines) {
        auto* value = new QLabel(card);
        value->setWordWrap(true);
        // The caption is kept on the label as a property, so refreshSummary() can compose the
        // whole text anew without a second list of captions.
        value->setProperty("caption", caption);
        layout->addWidget(value);
        *target = value;
    }
    layout->addStretch();
    return card;
}

// Takes the values from the form fields, not from the database. They are the saved values because
// loadCompany() calls this straight after filling the form; typing alone does not change the
// summary.
void CompanyPage::refreshSummary() {
    const std::pair<QLabel*, StandardTextField*> lines[] = {{m_summaryName, m_name},
                                                            {m_summaryContact, m_contact},
                                                            {m_summaryAddress, m_address},
                                                            {m_summaryEmail, m_email},
                                                            {m_summaryGst, m_gst}};
    for (const auto& [label, field] : lines) {
        // An empty field is shown as a dash, so a company without an e-mail reads "Email: -".
        const QString value = field->text().isEmpty() ? QStringLiteral("-") : field->text();
        label->setText(label->property("caption").toString() + QLatin1Char(' ') + value);
    }
}

// Joins the five labels, captions included, one to a line in the order name, contact, address,
// e-mail, GST.
QString CompanyPage::summaryText() const {
    QStringList lines;
    for (QLabel* label :
         {m_summaryName, m_summaryContact, m_summaryAddress, m_summaryEmail, m_summaryGst})
        lines.append(label->text());
    return lines.join(QLatin1Char('\n'));
}

// Runs at construction and again after each successful save. When there is no record the text
// fields and the id are left as they are, and just the registration is set.
void CompanyPage::loadCompany() {
    const auto company = CompanyOperations(m_db).getCompany();
    if (company) {
        // Keeping the id here is what turns the save after a first insert into an update instead
        // of a second insert.
        m_companyId = company->value(QStringLiteral("companyId"));
        m_name->setText(company->value(QStringLiteral("companyName")).toString());
        m_address->setText(company->value(QStringLiteral("companyAddress")).toString());
        m_contact->setText(company->value(QStringLiteral("contactNumber")).toString());
        m_email->setText(company->value(QStringLiteral("companyEmail")).toString());
        const QString gstin = company->value(QStringLiteral("companyGST")).toString();
        m_tax->load(gstin, company->value(QStringLiteral("stateCode")));
        // A record from before is billed as a regular taxpayer's.
        m_registration->setSelectedValue(registrationText(
            registrationOf(company->value(QStringLiteral("registrationType")).toString())));
    } else {
        m_registration->setSelectedValue(QStringLiteral("Regular"));
    }
    // The caption and tooltip follow the id, so the button says beforehand whether a save will
    // insert or update.
    const bool update = hasCompanyRow();
    m_saveButton->setText(update ? QStringLiteral("Update") : QStringLiteral("Save"));
    m_saveButton->setAccessibleName(m_saveButton->text());
    m_saveButton->setToolTip(update ? QStringLiteral("Update (F2)") : QStringLiteral("Save (F2)"));
    refreshSummary();
}

// Stops at the first check that fails, before anything is written: first the name, then the GSTIN
// and state.
void CompanyPage::saveCompany() {
    // A name of blanks counts as missing. The flag on the field is the only sign given, and it is
    // taken away by the next attempt that has a name.
    if (m_name->text().trimmed().isEmpty()) {
        m_name->setErrorFlag(true);
        return;
    }
    m_name->setErrorFlag(false);
    // An empty refusal means that the tax fields may be saved; any other text is the reason shown
    // to the user.
    if (const QString refusal = m_tax->refusal(); !refusal.isEmpty()) {
        m_messages->showMessage(refusal, 4000, MessageBar::Tone::Error);
        return;
    }
    const QString registration = m_registration->selectedValue().toString();
    const QString gstin = m_tax->gstinText();
    CompanyOperations company(m_db);
    // Both calls take the values in the same order, with the id in front for an update. Several
    // neighbours are plain strings, so the compiler would not notice two of them swapped.
    const Result<void> written =
        m_companyId.isNull()
            ? company.insertCompany(m_name->text(), m_address->text(), m_contact->text(),
                                    m_email->text(), gstin, registration, m_tax->stateCode())
            : company.updateCompany(m_companyId, m_name->text(), m_address->text(),
                                    m_contact->text(), m_email->text(), gstin, registration,
                                    m_tax->stateCode());
    if (!written) {
        // The form keeps what was typed, to be saved again once the cause is gone.
        m_messages->showFailure(written.error());
        return;
    }
    // Reading the record back picks up the id of a new row and redraws the summary, so the
    // callbacks below find the page up to date.
    loadCompany();
    m_messages->showMessage(QStringLiteral("Company saved successfully"));
    if (m_saved)
        m_saved();
    if (m_savedAgain)
        m_savedAgain();
}

// Tries the surrounding dialog first, then the close callback, and logs a line when there is
// neither.
void CompanyPage::closePage() {
    // window() is the top-level widget holding the page. The result 1 equals QDialog::Accepted, so
    // a caller waiting in exec() sees an accepted dialog.
    if (auto* dialog = qobject_cast<QDialog*>(window())) {
        dialog->done(1);
        return;
    }
    if (m_close) {
        m_close();
        return;
    }
    console(QStringLiteral("⚠️ No Navigator to pop — Close action ignored."));
}

} // namespace orvanta

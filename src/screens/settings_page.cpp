/*
 * Builds the settings form and moves values between its controls and a SettingsForm, which does
 * the reading, checking and storing. load() fills the controls and typed() gathers them back into
 * a form. Save and the test print both start from typed(), and both pass refusals to
 * showFailures(), which marks the fields concerned. A successful save loads again, so the controls
 * show the stored values, while a test print works from the typed values and leaves the stored
 * ones alone.
 */
#include "screens/settings_page.h"

#include "documents/receipt_output.h"
#include "platform/printer_address.h"
#include "platform/settings.h"
#include "platform/settings_form.h"
#include "widgets/button_fill.h"
#include "widgets/card.h"
#include "widgets/commonwidgets.h"
#include "widgets/message_bar.h"
#include "widgets/receipt_actions.h"
#include "widgets/styles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

// `close` may be empty; the Close button tests it before calling. The controls must all exist
// before load() runs at the end, because it writes to them without null checks.
SettingsPage::SettingsPage(std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_close(std::move(close)) {
    setObjectName(QStringLiteral("settingsPage"));

    // Created without a parent; it gets one when the layout holding it is attached to `content`.
    auto* form = new Card(QStringLiteral("settingsForm"));
    form->setMaximumWidth(880);

    auto* upiHeading = new QLabel(QStringLiteral("UPI payments"), form);
    Styles::styleHeading(upiHeading);
    m_upiAddress = new StandardTextField(QStringLiteral("UPI Payee Address"), form);
    m_upiAddress->setObjectName(QStringLiteral("upiPayeeAddress"));
    m_upiAddress->lineEdit()->setPlaceholderText(QStringLiteral("name@bank"));
    m_upiName = new StandardTextField(QStringLiteral("UPI Payee Name"), form);
    m_upiName->setObjectName(QStringLiteral("upiPayeeName"));
    auto* receiptHeading = new QLabel(QStringLiteral("Receipts"), form);
    Styles::styleHeading(receiptHeading);
    m_receiptFooter = new StandardTextField(QStringLiteral("Receipt Footer"), form);
    m_receiptFooter->setObjectName(QStringLiteral("receiptFooter"));

    auto* printerHeading = new QLabel(QStringLiteral("Receipt printer"), form);
    Styles::styleHeading(printerHeading);
    m_printer = new StandardTextField(QStringLiteral("Receipt Printer"), form);
    m_printer->setObjectName(QStringLiteral("receiptPrinter"));
    m_printer->lineEdit()->setPlaceholderText(QStringLiteral("tcp://192.168.1.50:9100"));
    m_printer->setToolTip(PrinterAddress::examples());
    auto* widthLabel = new QLabel(QStringLiteral("Paper Width"), form);
    m_paperWidth = new QComboBox(form);
    m_paperWidth->setObjectName(QStringLiteral("paperWidth"));
    m_paperWidth->setAccessibleName(widthLabel->text());
    // The number stored with each item is the width in millimetres. load() selects by it and
    // typed() reads it back, so the label can be reworded freely but the number must match the
    // stored setting.
    m_paperWidth->addItem(QStringLiteral("80 mm"), 80);
    m_paperWidth->addItem(QStringLiteral("58 mm"), 58);
    widthLabel->setBuddy(m_paperWidth);
    // The lambda copies the `form` pointer, making each box a child of the card, and uses the
    // visible text as the accessible name so the two stay equal.
    auto check = [form](const QString& text, const QString& name) {
        auto* box = new QCheckBox(text, form);
        box->setObjectName(name);
        box->setAccessibleName(text);
        return box;
    };
    m_autoPrint = check(QStringLiteral("Print the receipt when a bill is paid"),
                        QStringLiteral("receiptAutoPrint"));
    m_cut = check(QStringLiteral("Cut the paper after each receipt"), QStringLiteral("receiptCut"));
    m_drawer = check(QStringLiteral("Open the cash drawer on cash payments"),
                     QStringLiteral("receiptDrawer"));
    auto* testButton = new StandardElevatedButton(QStringLiteral("Print test receipt"),
                                                  [this] { printTestReceipt(); });
    testButton->setObjectName(QStringLiteral("printTestReceiptButton"));
    testButton->setToolTip(QStringLiteral("Print test receipt"));
    auto* widthRow = new QHBoxLayout();
    widthRow->addWidget(widthLabel);
    widthRow->addWidget(m_paperWidth);
    widthRow->addStretch();
    widthRow->addWidget(testButton);

    // The file stays the place to set what has no field here.
    const QString path = QDir::toNativeSeparators(Settings::filePath());
    m_filePath = new QLabel(QStringLiteral("Settings file: ") + path, form);
    m_filePath->setObjectName(QStringLiteral("settingsFilePath"));
    m_filePath->setWordWrap(true);
    // Lets the user select the path with the mouse and copy it.
    m_filePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_filePath->setAccessibleName(m_filePath->text());

    auto* closeButton = new StandardElevatedButton(QStringLiteral("Close"), [this] {
        if (m_close)
            m_close();
    });
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setFixedWidth(130);
    auto* saveButton = new StandardElevatedButton(QStringLiteral("Save"), [this] { save(); });
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setToolTip(QStringLiteral("Save (F2)"));
    saveButton->setFixedWidth(130);
    ButtonFill::apply(saveButton, ButtonFill::primary());

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(closeButton);
    buttons->addStretch(2);
    buttons->addWidget(saveButton);

    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 14, 20, 14);
    formLayout->setSpacing(10);
    formLayout->addWidget(upiHeading);
    formLayout->addWidget(m_upiAddress);
    formLayout->addWidget(m_upiName);
    formLayout->addWidget(receiptHeading);
    formLayout->addWidget(m_receiptFooter);
    formLayout->addWidget(printerHeading);
    formLayout->addWidget(m_printer);
    formLayout->addLayout(widthRow);
    formLayout->addWidget(m_autoPrint);
    formLayout->addWidget(m_cut);
    formLayout->addWidget(m_drawer);
    formLayout->addWidget(m_filePath);
    formLayout->addLayout(buttons);

    auto* content = new QWidget();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(8, 8, 8, 8);
    auto* centred = new QHBoxLayout();
    // The stretches of 1, 100 and 1 give the form nearly all the width until its 880 limit.
    // Ignoring spacing, in 1020 pixels its share would be 1000, so it stops at 880 and the other
    // 140 are split between the sides, which keeps it centred.
    centred->addStretch(1);
    centred->addWidget(form, 100);
    centred->addStretch(1);
    contentLayout->addLayout(centred);
    contentLayout->addStretch();

    auto* scroll = new QScrollArea(this);
    // Makes the content follow the width of the viewport; without this it would keep its own size
    // and the centring stretches would have no effect.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Must come before ReceiptActions, which is handed this pointer.
    m_messages = new MessageBar(this);
    m_receipts = new ReceiptActions(this, m_messages);
    // Giving focus to the page puts the cursor in the first field.
    setFocusProxy(m_upiAddress);
    load();
}

// Overwrites every editable control, so anything typed but not saved is lost. It runs at
// construction and after a successful save.
void SettingsPage::load() {
    const SettingsForm form = SettingsForm::load();
    m_upiAddress->setText(form.upiPayeeAddress);
    m_upiName->setText(form.upiPayeeName);
    m_receiptFooter->setText(form.receiptFooter);
    m_printer->setText(form.receiptPrinter.printer);
    // findData() returns -1 for a width not in the list. With 72, for example, no item would be
    // selected, and typed() would then report a width of 0, since an invalid QVariant converts to
    // 0.
    m_paperWidth->setCurrentIndex(m_paperWidth->findData(form.receiptPrinter.widthMm));
    m_autoPrint->setChecked(form.receiptPrinter.autoPrint);
    m_cut->setChecked(form.receiptPrinter.cut);
    m_drawer->setChecked(form.receiptPrinter.drawer);
}

// The values are matched by position, so their order must follow the members of SettingsForm and
// of its printer group. Only the printer address is trimmed here; the other texts are passed on as
// typed.
SettingsForm SettingsPage::typed() const {
    return {m_upiAddress->text(),
            m_upiName->text(),
            m_receiptFooter->text(),
            {m_printer->text().trimmed(), m_paperWidth->currentData().toInt(),
             m_autoPrint->isChecked(), m_cut->isChecked(), m_drawer->isChecked()}};
}

// Shows at most one message per field: the first non-empty one in the list. Two refusals for the
// printer therefore show only the earlier. A field left out of the table below would have its
// refusals ignored.
void SettingsPage::showFailures(const QList<SettingsForm::FieldRefusal>& failures) {
    const std::pair<SettingsForm::Field, StandardTextField*> fields[] = {
        {SettingsForm::Field::upiPayeeAddress, m_upiAddress},
        {SettingsForm::Field::upiPayeeName, m_upiName},
        {SettingsForm::Field::receiptFooter, m_receiptFooter},
        {SettingsForm::Field::receiptPrinter, m_printer}};
    for (const auto& [field, control] : fields) {
        QString message;
        for (const SettingsForm::FieldRefusal& failure : failures)
            if (failure.field == field && message.isEmpty())
                message = failure.message;
        // Runs for fields without a refusal too, where the empty text clears a message left by an
        // earlier attempt.
        control->setErrorText(message);
    }
}

// validate() only marks the fields here; whether the save succeeded is decided by the result of
// form.save().
void SettingsPage::save() {
    const SettingsForm form = typed();
    showFailures(form.validate());
    // Returns before load() on failure, so the typed values stay on screen to be corrected.
    if (const Result<void> saved = form.save(); !saved) {
        m_messages->showMessage(saved.error().what, 4000, MessageBar::Tone::Error);
        return;
    }
    load(); // shows what was stored, trimmed, and leaves nothing unsaved
    m_messages->showMessage(QStringLiteral("Settings saved"));
}

void SettingsPage::printTestReceipt() {
    // The printer as typed, so it can be tried before it is saved.
    const SettingsForm form = typed();
    // Only printer refusals block the test, so a bad UPI address does not prevent it. Passing this
    // shorter list to showFailures() also clears messages shown on the other fields.
    QList<SettingsForm::FieldRefusal> failures;
    for (const SettingsForm::FieldRefusal& failure : form.validate())
        if (failure.field == SettingsForm::Field::receiptPrinter)
            failures.append(failure);
    showFailures(failures);
    if (!failures.isEmpty())
        return;
    // The job is built from the typed printer group, so address, width and the checkbox choices
    // all come from the screen.
    m_receipts->print(testReceiptJob(form.receiptPrinter), true);
}

} // namespace orvanta

#include "platform/settings_form.h"

#include "platform/printer_address.h"

#include <QRegularExpression>

namespace orvanta {

SettingsForm SettingsForm::load() {
    const Settings::ShopValues values = Settings::shopValues();
    return {values.upiPayeeAddress, values.upiPayeeName, values.receiptFooter,
            Settings::receiptPrinterValues()};
}

bool SettingsForm::isUpiAddress(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]+@[A-Za-z]+$"));
    return pattern.match(text).hasMatch();
}

QList<SettingsForm::Failure> SettingsForm::validate() const {
    QList<Failure> failures;
    // An empty address is allowed: the UPI choice then says how to set one.
    const QString address = upiPayeeAddress.trimmed();
    if (!address.isEmpty() && !isUpiAddress(address))
        failures.append({Field::upiPayeeAddress,
                         QStringLiteral("Enter the UPI ID as name@bank: letters, digits, . - _ "
                                        "before the @, letters after")});
    if (!address.isEmpty() && upiPayeeName.trimmed().isEmpty())
        failures.append(
            {Field::upiPayeeName, QStringLiteral("Enter the name payers see for this UPI ID")});
    const QString printer = receiptPrinter.printer.trimmed();
    if (!printer.isEmpty() && !PrinterAddress::parse(printer))
        failures.append(
            {Field::receiptPrinter, QStringLiteral("Enter the printer in one of these forms:\n") +
                                        PrinterAddress::examples()});
    return failures;
}

SettingsForm::Outcome SettingsForm::save() const {
    Outcome outcome;
    outcome.failures = validate();
    if (!outcome.failures.isEmpty()) {
        outcome.message = QStringLiteral("Settings not saved: correct the marked fields");
        return outcome;
    }
    Settings::ReceiptPrinterValues printer = receiptPrinter;
    printer.printer = printer.printer.trimmed();
    if (!Settings::setShopValues(
            {upiPayeeAddress.trimmed(), upiPayeeName.trimmed(), receiptFooter.trimmed()}) ||
        !Settings::setReceiptPrinterValues(printer)) {
        outcome.message =
            QStringLiteral("Settings could not be written to ") + Settings::filePath();
        return outcome;
    }
    outcome.saved = true;
    outcome.message = QStringLiteral("Settings saved");
    return outcome;
}

} // namespace orvanta

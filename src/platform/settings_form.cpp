/*
 * Carries the Settings screen's values between the settings file and the form, and checks them in
 * between. load() fills the form, validate() lists each refused field with its message, and save()
 * runs validate() again before it writes, so a caller cannot skip the rules. Checks and writes
 * both use trimmed text.
 */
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
    // Compiled once and reused. The anchors make the whole text count: "shop.1@bank" matches,
    // while "shop@bank1" and text with a leading space do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]+@[A-Za-z]+$"));
    return pattern.match(text).hasMatch();
}

QList<SettingsForm::FieldRefusal> SettingsForm::validate() const {
    QList<FieldRefusal> failures;
    // An empty address is allowed: the UPI choice then says how to set one.
    const QString address = upiPayeeAddress.trimmed();
    if (!address.isEmpty() && !isUpiAddress(address))
        failures.append({Field::upiPayeeAddress,
                         QStringLiteral("Enter the UPI ID as name@bank: letters, digits, . - _ "
                                        "before the @, letters after")});
    // A name is required only beside an address; a name without an address passes.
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

Result<void> SettingsForm::save() const {
    if (!validate().isEmpty())
        return std::unexpected(
            Failure::refused(QStringLiteral("Settings not saved: correct the marked fields")));
    // save() is const, so the address is trimmed in a copy.
    Settings::ReceiptPrinterValues printer = receiptPrinter;
    printer.printer = printer.printer.trimmed();
    // Two separate writes: when the first fails, || skips the second.
    if (!Settings::setShopValues(
            {upiPayeeAddress.trimmed(), upiPayeeName.trimmed(), receiptFooter.trimmed()}) ||
        !Settings::setReceiptPrinterValues(printer)) {
        const QString words =
            QStringLiteral("Settings could not be written to ") + Settings::filePath();
        return std::unexpected(Failure{Failure::Kind::Io, words, words});
    }
    return {};
}

} // namespace orvanta

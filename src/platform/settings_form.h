#pragma once

#include "platform/settings.h"

#include "db/failure.h"

#include <QList>
#include <QString>

namespace orvanta {

// The Settings screen's form without its window: the values as typed, the
// rules that stop a save, and the save into the settings file.
struct SettingsForm {
    enum class Field { upiPayeeAddress, upiPayeeName, receiptFooter, receiptPrinter };
    struct FieldRefusal {
        Field field;
        QString message;
    };
    QString upiPayeeAddress;
    QString upiPayeeName;
    QString receiptFooter;
    // The receipt printer (Settings::ReceiptPrinterValues); its address may be
    // empty (no printer) or one of PrinterAddress's forms.
    Settings::ReceiptPrinterValues receiptPrinter;

    // The values the settings file holds now.
    static SettingsForm load();
    // A UPI ID: letters, digits, ".", "-" or "_" before the "@", letters after.
    static bool isUpiAddress(const QString& text);
    QList<FieldRefusal> validate() const;
    // Writes the trimmed values when every rule holds (the fields say why not,
    // through `validate`); nothing is written otherwise.
    Result<void> save() const;
};

} // namespace orvanta

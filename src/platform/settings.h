#pragma once

#include <QString>

namespace orvanta {

// Installation settings, kept in "Orvanta.ini" beside the database in the
// documents folder. Missing keys take their defaults.
class Settings {
public:
    // What the shop sets on the Settings screen.
    struct ShopValues {
        QString upiPayeeAddress;
        QString upiPayeeName;
        QString receiptFooter;
    };

    // The receipt printer, set by an administrator on the Settings screen.
    struct ReceiptPrinterValues {
        QString printer;        // an address PrinterAddress reads; empty: none
        int widthMm = 80;       // the roll: 58 or 80
        bool autoPrint = false; // print a receipt as soon as a bill is paid
        bool cut = false;       // cut the paper after each receipt
        bool drawer = false;    // open the cash drawer on cash payments
    };

    static QString filePath();
    static QString initialAdminPassword();
    static QString upiPayeeAddress();
    static QString upiPayeeName();
    // The closing line of a printed receipt.
    static QString receiptFooter();
    static ShopValues shopValues();
    // Writes all of them at once; false when the file could not be written.
    static bool setShopValues(const ShopValues& values);
    static ReceiptPrinterValues receiptPrinterValues();
    static bool setReceiptPrinterValues(const ReceiptPrinterValues& values);
    // The folder "Backup now" last wrote to, where a copy cut short may be left.
    static QString lastBackupFolder();
    static void setLastBackupFolder(const QString& folder);
};

} // namespace orvanta

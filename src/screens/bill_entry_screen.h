#pragma once

#include "billing/bill_controller.h"
#include "billing/party_search.h"
#include "widgets/commonwidgets.h"

#include <QWidget>

#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QToolButton;

namespace orvanta {

class BillLineTable;
class BillTotalsPanel;
class DBHelper;
class MessageBar;
class PartyPickerField;
struct Failure;
class ProductCatalogue;
class ProductScanField;
struct BillDocumentSource;

// What every entry screen shows and does around its bill: the head (invoice
// number, date, party, comments, bill amount), the line table with the scan
// field under it, the icon bar, the totals panel and the messages. A kind's
// screen supplies its parties, its catalogue and what differs in its texts.
class BillEntryScreen : public QWidget {
    Q_OBJECT
public:
    const BillController& controller() const { return m_controller; }
    QString lastMessage() const;
    ProductScanField* scanField() const { return m_scan; }
    BillLineTable* lineTable() const { return m_table; }
    BillTotalsPanel* totalsPanel() const { return m_panel; }
    PartyPickerField* partyField() const { return m_party; }
    QToolButton* addPartyButton() const { return m_addParty; }
    // Closes the window at once; Escape and the Close icon ask first while
    // the bill holds unsaved work.
    void close();
    // Lines or comments not yet saved.
    bool hasUnsavedWork() const;

protected:
    struct Texts {
        QString partyLabel;        // "Customer"
        QString selectPartyFirst;  // the scan field's hint without a party
        QString pleaseSelectParty; // suggestions and Enter without a party
        QString panelTitle;        // "Invoice Items"
        QString listTitle;         // the product list's title
    };

    BillEntryScreen(DBHelper& db, InvoiceKind kind, const QString& userName, qint64 userId,
                    std::function<void()> close, const Texts& texts, StockLookup cap,
                    QWidget* parent);

    // Builds the controls; the kind's constructor calls it once it can answer
    // the hooks below.
    void build();

    // The walk-in customer (the stored "Cash" row), else the first one, else
    // none (a failure to read is shown).
    Party walkInCustomerOrFirst();
    virtual const ProductCatalogue* catalogue() const = 0;
    // The product list: the kind's columns and what a chosen row does first.
    virtual void showProductList() = 0;
    virtual void navigateToPartyPage() = 0;
    // After the party changed (none included).
    virtual void partyChanged() {}
    // After a bill was paid, with what it was, once the screen is ready for the next one.
    virtual void billPaid(const BillDocumentSource& paid) { Q_UNUSED(paid); }
    // After a new bill began; `soldOrBought` names the products the last bill moved.
    virtual void billCleared(const QList<QVariant>& soldOrBought) { Q_UNUSED(soldOrBought); }
    // A click on a line's plain cell.
    virtual void lineClicked(int row) { Q_UNUSED(row); }
    // A field of the kind's own beside the comments (none by default).
    virtual QWidget* headExtra(QWidget* head) {
        Q_UNUSED(head);
        return nullptr;
    }
    // The quantity dialog's caption for a line (none by default).
    virtual QString quantityCaption(int row) const {
        Q_UNUSED(row);
        return {};
    }
    // After every render: the kind's own controls follow the bill.
    virtual void rendered() {}

    DBHelper& db() { return m_db; }
    BillController& bill() { return m_controller; }
    // Shows the chosen party as it is stored now (renamed on its own screen).
    void refreshParties();
    // The party's master screen in a dialog (the "+" beside the drop-down); the
    // parties are read again when it closes. `makePage` gets the close action.
    void openPartyPage(const QString& title,
                       const std::function<QWidget*(std::function<void()> close)>& makePage);
    void chooseParty(const Party& party);
    void addProduct(const DbRow& row);
    void editQuantity(int row);
    void save();
    void pay();
    void newBill();
    void render();
    void showMessage(const QString& text, int milliseconds = 1000);
    void showFailure(const Failure& failure);
    void focusScanSoon(int milliseconds = 100);
    // The scan field takes the focus back when the dialog closes.
    void focusScanAfter(QDialog* dialog);
    QString partyName() const;
    BillDocumentSource documentSource() const;
    MessageBar* messageBar() const { return m_messages; }

private:
    QWidget* buildHead();
    QWidget* buildParty(QWidget* head);
    PartySearch partySearch() const;
    QWidget* buildItems();
    void scan(const QString& code);
    void increase(int row);
    void decrease(int row);
    void remove(int row);
    void savePdf();
    void print();

    DBHelper& m_db;
    BillController m_controller;
    Texts m_texts;
    std::function<void()> m_close;

    QLineEdit* m_invoiceNumber = nullptr;
    DatePickerField* m_date = nullptr;
    PartyPickerField* m_party = nullptr;
    QToolButton* m_addParty = nullptr;
    Party m_chosenParty; // what the field shows when no other is being picked
    StandardTextField* m_comments = nullptr;
    QLabel* m_billAmount = nullptr;
    BillLineTable* m_table = nullptr;
    QLabel* m_entryNumber = nullptr;
    ProductScanField* m_scan = nullptr;
    QToolButton* m_showAll = nullptr;
    QLabel* m_placeholder = nullptr;
    QList<QToolButton*> m_iconButtons; // close, pdf, print, save
    BillTotalsPanel* m_panel = nullptr;
    MessageBar* m_messages = nullptr;
};

} // namespace orvanta

/*
 * Keeps one bill, the products and customers around it and the controls that show them in a single
 * widget. The public methods that change the page return nothing, so a caller learns the outcome
 * from accessors such as isSaved(), totalAmount() and lastMessage(). The control pointers have no
 * initial value, so each must be assigned before a method reads it.
 */
#pragma once

#include "billing/saleable_products.h"
#include "billing/bill_model.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace orvanta {

class DBHelper;
class DatePickerField;
class MessageBar;
class StandardDropdown;
class StandardTextField;

// The sales counter: pick the customer, scan or search products, adjust
// quantities, watch the totals, save, take payment and print the invoice.
class SalesPageSimple : public QWidget {
    Q_OBJECT
public:
    static const QStringList kPaymentMethods;

    // `db` is kept by reference and must outlive the page. `close` may be left empty, and calling
    // an empty std::function throws, so it has to be tested before use.
    SalesPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                    std::function<void()> close = {}, QWidget* parent = nullptr);

    void _loadInitialData();
    void _generateAndSetSalesInvoiceId();
    void _refreshCustomers();
    void _navigateToCustomerPage();
    void _selectCustomer(const QVariant& customerId);
    void _filterProducts();
    void _handleBarcodeOrSearch();
    void _showAllProductsDialog();
    void _addProductToCart(const DbRow& productRow);
    void _increaseQuantity(int index);
    void _decreaseQuantity(int index);
    void _editQuantity(int index);
    void _removeItem(int index);
    void _updateSellingPrice(int index, const QString& text);
    void _calculateTotal();
    void _saveSale();
    void _processPayment();
    void _confirmPayment(const QString& method);
    void _clearCart();
    void _saveInvoicePdf();
    void _generatePrint();
    void _close();

    // This and saleable() return the live members, not snapshots: the contents can change with the
    // page and the reference dies with it.
    const BillModel& bill() const { return m_bill; }
    const SaleableProducts& saleable() const { return m_saleable; }
    double totalAmount() const { return m_totalAmount; }
    bool isSaved() const { return m_isSaved; }
    QString savedInvoiceId() const { return m_savedInvoiceId; }
    QVariant selectedCustomerId() const { return m_selectedCustomerId; }
    QString paymentMethod() const { return m_paymentMethod; }
    QString lastMessage() const;
    QLineEdit* scanField() const { return m_scan; }
    QListWidget* suggestionList() const { return m_suggestions; }
    void showSuggestions();

protected:
    // Sees events only from objects this page is installed on as a filter. Returning true stops an
    // event there; returning false lets it reach its target.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHead();
    QWidget* buildItems();
    QWidget* buildPanel();
    void renderLines();
    void renderState();
    void focusScanSoon();
    void showMessage(const QString& text, int milliseconds = 1000);
    // The optional keeps "no figure" apart from a stock of 0: an optional holding 0 still tests as
    // true, so check it before reading the value.
    std::optional<double> availableStock(const QVariant& productId);
    QDateTime invoiceDateTime() const;

    DBHelper& m_db;
    QString m_userName;
    qint64 m_userId;
    std::function<void()> m_close;

    BillModel m_bill;
    SaleableProducts m_saleable;
    DbRows m_matching;
    DbRows m_customers;
    // Starts as an invalid QVariant, which differs from a customer id of 0.
    QVariant m_selectedCustomerId;
    bool m_customerSelectable = true;
    bool m_isSaved = false;
    QString m_savedInvoiceId;
    QString m_paymentMethod = QStringLiteral("Cash");
    // Null until assigned, as is m_pickedDate, so test validity before using either.
    QDateTime m_billDate;
    QDate m_pickedDate;
    double m_totalAmount = 0;
    QTimer m_suggestTimer;

    QLineEdit* m_invoiceNumber;
    DatePickerField* m_date;
    StandardDropdown* m_customer;
    StandardTextField* m_comments;
    QLabel* m_billAmount;
    QTableWidget* m_table;
    QLabel* m_entryNumber;
    QLineEdit* m_scan;
    QToolButton* m_showAll;
    QListWidget* m_suggestions;
    QLabel* m_panelNumber;
    QLabel* m_panelDate;
    QLabel* m_panelItems;
    QLabel* m_panelSubtotal;
    QLabel* m_panelTax;
    QLabel* m_panelDiscount;
    QLineEdit* m_flatDiscount;
    QLabel* m_panelTotal;
    QPushButton* m_save;
    QPushButton* m_pay;
    QPushButton* m_pdf;
    QPushButton* m_print;
    QPushButton* m_new;
    QList<QToolButton*> m_iconButtons; // close, pdf, print, save
    MessageBar* m_messages;
};

} // namespace orvanta

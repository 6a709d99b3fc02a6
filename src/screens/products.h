#pragma once

#include "db/db_row.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvanta {

class DBHelper;
class MessageBar;
class RowTableView;
class StandardDropdown;
class StandardTextField;

// Units a product is sold in, in the order offered.
const QStringList& unitsOfMeasure();

// The product master: a product with one supplier's prices and stock limits,
// over the list of every product and supplier line.
class ProductPage : public QWidget {
    Q_OBJECT
public:
    ProductPage(DBHelper& db, std::function<void()> close, const QString& userName,
                QWidget* parent = nullptr);

    void refreshProducts();
    // Loads a list row into the form; `editing` turns the captions to New/Update.
    void showAddProductPopup(const DbRow& row, bool editing = true);
    void _onSavePressed();
    void _saveProducts();
    void _clearForm();
    void _deleteProduct(int shownRow);
    void _addSupplierLine();
    void _pickImage();
    void _pickFromGallery();
    void _saveImage(const QString& file);
    void _addCategory();
    void _addBrand();
    void _addSupplier();
    void _close();
    void setCategory(const QVariant& categoryId);
    void setNonStock(bool nonStock);

    RowTableView* list() const { return m_list; }
    QVariant productId() const { return m_productId; }
    bool isEditing() const { return m_editing; }
    QString pictureFile() const { return m_picture; }

private:
    QWidget* buildForm();
    QWidget* buildList();
    void loadLookups();
    void reloadBrands();
    void applySearch();
    void refreshCaptions();
    bool checkRequired();
    QString categoryName(const QVariant& id) const;
    void showPicture();
    // Opens a master screen as a dialog; when it closes accepted, `reload` runs
    // and `updated` is shown.
    void openManageDialog(const QString& title,
                          const std::function<QWidget*(std::function<void()>)>& makeScreen,
                          const std::function<void()>& reload, const QString& updated);

    DBHelper& m_db;
    std::function<void()> m_close;
    QString m_userName;

    DbRows m_allRows;
    QHash<qint64, QString> m_categoryNames;
    QHash<qint64, QString> m_brandNames;
    QHash<qint64, QString> m_supplierNames;

    QVariant m_productId;
    bool m_editing = false;
    bool m_showErrors = false;
    QVariant m_storedNonStock; // null for a new product
    QString m_unit;
    QString m_taxMode = QStringLiteral("exclusive");
    QString m_location = QStringLiteral("shop");
    QString m_active = QStringLiteral("Y");
    QString m_currentStock = QStringLiteral("0");
    QString m_entryBy, m_entryDate, m_editedBy, m_editedDate, m_status;
    QString m_picture;

    StandardTextField* m_name;
    StandardDropdown* m_category;
    StandardDropdown* m_brand;
    StandardDropdown* m_uom;
    StandardDropdown* m_tax;
    StandardDropdown* m_discount;
    StandardTextField* m_hsn;
    StandardTextField* m_barcode;
    QCheckBox* m_activeSwitch;
    QCheckBox* m_nonStockSwitch;
    StandardTextField* m_description;
    QLabel* m_pictureBox;
    QPushButton* m_upload;
    StandardDropdown* m_supplier;
    QPushButton* m_supplierButton;
    StandardTextField* m_purchase;
    StandardTextField* m_mrp;
    StandardTextField* m_selling;
    StandardTextField* m_maxStock;
    StandardTextField* m_minStock;
    StandardTextField* m_reorder;
    QPushButton* m_clear;
    QPushButton* m_save;
    QLineEdit* m_search;
    RowTableView* m_list;
    MessageBar* m_messages;
};

} // namespace orvanta

#pragma once

#include "db/product_form.h"
#include "db/product_list.h"
#include "db/rate_master.h"
#include "screens/master_screen.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QTimer;

namespace orvanta {

class StandardDropdown;
class StandardTextField;
struct ProductSave;

// Units a product is sold in, in the order offered.
const QStringList& unitsOfMeasure();

// The product master: a product with one supplier's prices and stock limits,
// over the list of every product and supplier line, read a page at a time.
class ProductPage : public MasterScreen {
    Q_OBJECT
public:
    ProductPage(DBHelper& db, std::function<void()> close, const QString& userName,
                QWidget* parent = nullptr);

    // Reloads the lookups and the list and clears the search.
    void refreshProducts();
    // Loads a list line into the form; `editing` turns the captions to New/Update.
    void showAddProductPopup(const DbRow& row, bool editing = true);

    QVariant productId() const { return m_productId; }
    QString pictureFile() const { return m_picture; }

protected:
    void arrange(QWidget* formCard, QWidget* listCard) override;
    void reload() override;
    void search(const QString& text) override;
    DbRows readRows() override { return {}; }
    void fillForm(const DbRow& row) override;
    void emptyForm() override;
    bool formComplete() const override { return true; }
    void saveClicked() override;
    bool updatesRecord() const override { return !m_productId.isNull(); }
    SaveResult writeRecord(const std::optional<DbRow>& edited) override;
    DeleteResult deleteRecord(const DbRow& row) override;
    void rowClicked(int shownRow) override;
    void rowDoubleClicked(int shownRow) override;
    void refreshButtons() override;

private:
    QBoxLayout* buildFields();
    RowTableModel* buildListModel();
    void showList();
    void loadLookups();
    void readLookups();
    void reloadBrands();
    void readBrands();
    void setCategory(const QVariant& categoryId);
    void setNonStock(bool nonStock);
    // The form as typed, with what the screen keeps of the shown product.
    ProductForm typed() const;
    void markMissing(const QList<ProductForm::Field>& missing);
    SaveResult write(const ProductForm& form);
    void showPicture();
    void addSupplierLine();
    void pickImage();
    void pickFromGallery();
    void saveImage(const QString& file);
    void addCategory();
    void addBrand();
    void addSupplier();
    void addRate(RateMaster::Kind kind);
    // The active taxes or discounts, and `kept` (the product's own) even when
    // inactive; `kept` stays selected.
    void offerRates(StandardDropdown* field, RateMaster::Kind kind, const QVariant& kept);
    // Opens a master screen as a dialog; when it closes accepted, `reload` runs
    // and `updated` is shown.
    void openManageDialog(const QString& title,
                          const std::function<MasterScreen*(std::function<void()>)>& makeScreen,
                          const std::function<void()>& reload, const QString& updated);

    QString m_userName;
    ProductList m_products;
    QTimer* m_searchDebounce;
    QString m_shownSearch;
    QHash<qint64, QString> m_categoryNames;
    QHash<qint64, QString> m_brandNames;
    QHash<qint64, QString> m_supplierNames;

    QVariant m_productId;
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
};

} // namespace orvanta

/*
 * Builds a product form above a list of products and their supplier lines, and moves records
 * between the two and the database. Part of the form's state lives in the input widgets and part
 * in plain members such as the unit, the picture path and the tax mode, so filling and clearing
 * must set both. Saving gathers them into one ProductForm, which judges the input, looks for
 * another owner of the bar code and writes the record. The list pulls its pages through a source
 * that is replaced on each search. The shared screen behaviour, including save, edit marking and
 * deletion, comes from MasterScreen.
 */
#include "screens/products.h"

#include "billing/invoice_line.h"
#include "billing/money.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/product_operations.h"
#include "db/product_saving.h"
#include "db/rate_master.h"
#include "db/unit_codes.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "platform/picture_store.h"
#include "screens/brand.h"
#include "screens/category.h"
#include "screens/master_screen_parts.h"
#include "screens/rate_page.h"
#include "screens/supplier.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/image_picker.h"
#include "widgets/message_bar.h"
#include "widgets/message_dialog.h"
#include "widgets/row_table.h"
#include "widgets/styles.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

// Rows carry two ids: the product's own and that of its line with one supplier. Details are read
// by the line, while deletion needs both to tell one line from the whole product.
const QString kProductId = QStringLiteral("productId");
const QString kLinkId = QStringLiteral("productSupplierId");

// A null price is formatted as 0.0, so a product without a stored price shows a zero amount and
// not a blank.
QString money(const QVariant& value) {
    return formatMoney(value.isNull() ? 0.0 : value.toDouble());
}

// Falls back only on null. A stored 0 or a stored empty text is returned as it is, which matters
// for callers that treat the fallback as a default.
QString storedOr(const QVariant& value, const QString& fallback) {
    return value.isNull() ? fallback : value.toString();
}

StandardTextField* textField(const QString& label, const QString& name, QWidget* parent) {
    auto* field = new StandardTextField(label, parent);
    field->setObjectName(name);
    return field;
}

StandardDropdown* dropdown(const QString& label, const QString& name, QWidget* parent) {
    auto* field = new StandardDropdown(label, parent);
    field->setObjectName(name);
    return field;
}

QCheckBox* toggle(const QString& name, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

// A name looked up by id; "N/A" when the id is missing or unknown.
QString nameOrNotAvailable(const QHash<qint64, QString>& names, const QVariant& id) {
    // A null id converts to 0, so without this test it would be looked up as if the row really
    // referred to record 0.
    if (id.isNull())
        return QStringLiteral("N/A");
    const auto it = names.constFind(id.toLongLong());
    return it == names.constEnd() ? QStringLiteral("N/A") : *it;
}

} // namespace

// The names are collected from unitCodes() on the first call and kept for the life of the program,
// so the returned reference stays valid and later calls cost nothing.
const QStringList& unitsOfMeasure() {
    static const QStringList units = [] {
        QStringList names;
        for (const UnitCode& code : unitCodes())
            names.append(code.unit);
        return names;
    }();
    return units;
}

namespace {
MasterScreenSetup productSetup() {
    MasterScreenSetup s;
    // The list is keyed by supplier line and not by product, because one product can have several
    // lines and each must be told apart when it is edited or deleted.
    s.idColumn = QStringLiteral("productSupplierId");
    s.nameColumn = QStringLiteral("productName");
    s.searchLabel = QStringLiteral("Search Products");
    s.listName = QStringLiteral("Products");
    s.emptyText = QStringLiteral("No products");
    s.saveTooltipNamesF2 = false;
    s.closeDialogResult = true;
    s.added = QStringLiteral("Product added successfully");
    s.updated = QStringLiteral("Product updated successfully");
    s.savedMilliseconds = 2000;
    s.savedTone = MessageBar::Tone::Success;
    s.deleteTitle = QStringLiteral("Delete Product");
    s.deleteQuestion = QStringLiteral("Are you sure you want to delete this %1?");
    s.deleteRefused =
        QStringLiteral("Cannot delete this product it exists in purchase/sales records");
    s.refusedMilliseconds = 1000;
    s.clearFormWhenEditedRowDeleted = false;
    return s;
}

// The list reads this many products a page: more than a screenful, the rest
// as it is scrolled.
constexpr int kPageSize = 40;
// Typing pauses this long before the list is searched.
constexpr int kSearchDelay = 300;
} // namespace

// buildFields creates the widgets, so buildScreen has to run before the focus order is set and
// before the form is cleared and the lists are read, which all use those pointers. userName is
// kept for typed(), which puts it on each form that is saved.
ProductPage::ProductPage(DBHelper& db, std::function<void()> close, const QString& userName,
                         QWidget* parent)
    : MasterScreen(db, productSetup(), std::move(close), {}, parent), m_userName(userName),
      m_products(db) {
    setObjectName(QStringLiteral("productPage"));
    // Created before anything else on the screen, since refreshProducts stops this timer at the
    // end of construction and search starts it on typing.
    m_searchDebounce = new QTimer(this);
    m_searchDebounce->setObjectName(QStringLiteral("searchDebounce"));
    m_searchDebounce->setSingleShot(true);
    m_searchDebounce->setInterval(kSearchDelay);
    connect(m_searchDebounce, &QTimer::timeout, this, &ProductPage::showList);

    buildScreen(buildFields(), buildListModel());
    // The list shares one scroll area with the form. The minimum height keeps it usable in a low
    // window, where the page scrolls and the list is not squeezed to a few rows.
    list()->setMinimumHeight(320);
    setFocusOrder(this, {m_name,        m_category, m_brand,    m_uom,          m_tax,
                         m_discount,    m_hsn,      m_barcode,  m_activeSwitch, m_nonStockSwitch,
                         m_description, m_upload,   m_supplier, m_purchase,     m_mrp,
                         m_selling,     m_maxStock, m_minStock, m_reorder,      saveButton()},
                  true);
    setFocusProxy(m_name);

    clearForm();
    refreshProducts();
}

// Puts both cards in one scrolling column. The list card alone has a stretch factor, so spare
// height goes to the list while the form keeps its natural height.
void ProductPage::arrange(QWidget* formCard, QWidget* listCard) {
    auto* content = new QWidget();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(12, 12, 12, 12);
    contentLayout->setSpacing(12);
    contentLayout->addWidget(formCard);
    contentLayout->addWidget(listCard, 1);

    auto* scroll = new QScrollArea(this);
    // Lets the content follow the size of the window; otherwise it would stay at its own preferred
    // size and leave the space beside it empty.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself from becoming a stop when the user moves through the fields
    // with Tab.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

// Creates the form's widgets and returns their layout without a parent. The widgets have no parent
// either at this stage; Qt gives them one when the layout is installed on a widget, so the caller
// must install it for them to be shown and owned.
QBoxLayout* ProductPage::buildFields() {
    auto* card = static_cast<QWidget*>(nullptr);
    m_name = textField(QStringLiteral("Product Name*"), QStringLiteral("productName"), card);
    m_category = dropdown(QStringLiteral("Category*"), QStringLiteral("categoryField"), card);
    m_brand = dropdown(QStringLiteral("Brand*"), QStringLiteral("brandField"), card);
    m_uom = dropdown(QStringLiteral("Unit of Measure*"), QStringLiteral("uomField"), card);
    m_tax = dropdown(QStringLiteral("Tax*"), QStringLiteral("taxField"), card);
    m_discount = dropdown(QStringLiteral("Discount*"), QStringLiteral("discountField"), card);
    m_hsn = textField(QStringLiteral("HSN Code*"), QStringLiteral("hsnField"), card);
    m_barcode = textField(QStringLiteral("Bar Code*"), QStringLiteral("barcodeField"), card);
    m_activeSwitch = toggle(QStringLiteral("statusSwitch"), card);
    m_nonStockSwitch = toggle(QStringLiteral("nonStockSwitch"), card);
    m_description =
        textField(QStringLiteral("Description"), QStringLiteral("descriptionField"), card);
    m_supplier = dropdown(QStringLiteral("Supplier*"), QStringLiteral("supplierField"), card);
    m_purchase = textField(QStringLiteral("Purchase*"), QStringLiteral("purchaseField"), card);
    m_mrp = textField(QStringLiteral("MRP*"), QStringLiteral("mrpField"), card);
    m_selling = textField(QStringLiteral("Selling Price*"), QStringLiteral("sellingField"), card);
    m_maxStock = textField(QStringLiteral("Max Stock*"), QStringLiteral("maxStockField"), card);
    m_minStock = textField(QStringLiteral("Min Stock*"), QStringLiteral("minStockField"), card);
    m_reorder = textField(QStringLiteral("Reorder*"), QStringLiteral("reorderField"), card);
    for (StandardTextField* price : {m_purchase, m_mrp, m_selling})
        price->setNumeric();
    for (StandardTextField* limit : {m_maxStock, m_minStock, m_reorder})
        limit->setDigitsOnly();

    // The first entry carries a null value, the same one emptyForm selects, so a cleared form goes
    // back to this prompt. The real units use their name as both label and value.
    QList<StandardDropdown::Item> units = {{QStringLiteral("UOM*"), QVariant()}};
    for (const QString& unit : unitsOfMeasure())
        units.append({unit, unit});
    m_uom->setItems(units);

    m_category->setAddManageAction([this] { addCategory(); });
    m_brand->setAddManageAction([this] { addBrand(); });
    m_tax->setAddManageAction([this] { addRate(RateMaster::Kind::Tax); });
    m_discount->setAddManageAction([this] { addRate(RateMaster::Kind::Discount); });
    m_supplier->setAddManageAction([this] { addSupplier(); });

    m_pictureBox = new QLabel(card);
    m_pictureBox->setObjectName(QStringLiteral("pictureBox"));
    m_pictureBox->setFixedSize(100, 100);
    m_pictureBox->setAlignment(Qt::AlignCenter);
    // Grey through its palette: a style sheet would draw the whole box through
    // the style-sheet engine.
    QPalette grey = m_pictureBox->palette();
    grey.setColor(QPalette::Window, Styles::disabledFill());
    grey.setColor(QPalette::WindowText, Styles::mutedText());
    m_pictureBox->setPalette(grey);
    m_pictureBox->setAutoFillBackground(true);
    m_upload = makeButton(QStringLiteral("Upload"), card);
    m_upload->setObjectName(QStringLiteral("uploadButton"));

    auto* detailsTitle = new QLabel(QStringLiteral("Product Details"), card);
    auto* pricingTitle = new QLabel(QStringLiteral("Supplier & Pricing"), card);
    for (QLabel* title : {detailsTitle, pricingTitle})
        Styles::styleHeading(title);
    m_supplierButton = makeButton(QStringLiteral("+ Supplier"), card);
    m_supplierButton->setObjectName(QStringLiteral("addSupplierLineButton"));
    m_supplierButton->setAccessibleName(QStringLiteral("Supplier"));
    m_supplierButton->setMinimumSize(100, 30);

    auto* statusRow = new QHBoxLayout();
    statusRow->addWidget(new QLabel(QStringLiteral("Status:"), card));
    statusRow->addWidget(m_activeSwitch);
    statusRow->addSpacing(24);
    statusRow->addWidget(new QLabel(QStringLiteral("Non-Stock:"), card));
    statusRow->addWidget(m_nonStockSwitch);
    statusRow->addStretch();

    auto* details = new QGridLayout();
    details->setHorizontalSpacing(12);
    details->setVerticalSpacing(8);
    details->addWidget(detailsTitle, 0, 0, 1, 3);
    details->addWidget(m_name, 1, 0, 1, 3);
    details->addWidget(m_category, 2, 0);
    details->addWidget(m_brand, 2, 1);
    details->addWidget(m_uom, 2, 2);
    details->addWidget(m_tax, 3, 0);
    details->addWidget(m_discount, 3, 1);
    details->addWidget(m_hsn, 3, 2);
    details->addWidget(m_barcode, 4, 0);
    details->addLayout(statusRow, 4, 1, 1, 2);
    details->addWidget(m_description, 5, 0, 1, 3);
    auto* picture = new QHBoxLayout();
    picture->addWidget(m_pictureBox);
    picture->addWidget(m_upload, 0, Qt::AlignBottom);
    picture->addStretch();

    auto* pricingHead = new QHBoxLayout();
    pricingHead->addWidget(pricingTitle);
    pricingHead->addWidget(m_supplierButton);
    pricingHead->addStretch();
    auto* pricing = new QGridLayout();
    pricing->setHorizontalSpacing(12);
    pricing->setVerticalSpacing(8);
    pricing->addLayout(pricingHead, 0, 0, 1, 3);
    pricing->addWidget(m_supplier, 1, 0, 1, 3);
    pricing->addWidget(m_purchase, 2, 0);
    pricing->addWidget(m_mrp, 2, 1);
    pricing->addWidget(m_selling, 2, 2);
    pricing->addWidget(m_maxStock, 3, 0);
    pricing->addWidget(m_minStock, 3, 1);
    pricing->addWidget(m_reorder, 3, 2);
    pricing->addLayout(picture, 4, 0, 1, 3);
    // Row 5 holds nothing and takes the spare height, so the pricing fields stay together at the
    // top when the details column beside them is taller.
    pricing->setRowStretch(5, 1);

    auto* columns = new QHBoxLayout();
    columns->setSpacing(28);
    // The factors 3 and 2 share out the width: of 500 pixels, about 300 go to the details and 200
    // to the pricing, as far as the minimum sizes allow.
    columns->addLayout(details, 3);
    columns->addLayout(pricing, 2);
    auto* layout = new QVBoxLayout();
    layout->setSpacing(12);
    layout->addLayout(columns);

    connect(m_category, &StandardDropdown::valueChosen, this, &ProductPage::setCategory);
    // The choices are read again when the field is tapped, so a category added elsewhere since the
    // last refresh is offered. The names used by the list columns are not touched here;
    // readLookups renews those.
    connect(m_category, &StandardDropdown::tapped, this, [this] {
        runShowingFailure(messages(), QStringLiteral("The categories could not be read"), [this] {
            QList<StandardDropdown::Item> items;
            for (const DbRow& row : CategoryOperations(db()).getAllCategory())
                items.append({textOf(row, QStringLiteral("categoryName")),
                              row.value(QStringLiteral("categoryId"))});
            m_category->setItems(items);
        });
    });
    connect(m_brand, &StandardDropdown::tapped, this, &ProductPage::reloadBrands);
    // typed() takes the unit from m_unit and not from the drop-down, so a choice has to be copied
    // there or it would not be saved.
    connect(m_uom, &StandardDropdown::valueChosen, this,
            [this](const QVariant& unit) { m_unit = unit.toString(); });
    connect(m_supplier, &StandardDropdown::tapped, this, [this] {
        runShowingFailure(messages(), QStringLiteral("The suppliers could not be read"), [this] {
            QList<StandardDropdown::Item> items;
            for (const DbRow& row : SupplierOperations(db()).getSupplierNames())
                items.append({textOf(row, QStringLiteral("supplierName")),
                              row.value(QStringLiteral("supplierId"))});
            m_supplier->setItems(items);
        });
    });
    // toggled also fires when the code changes the switch, which keeps m_active and the caption in
    // step with a loaded product. It does not fire when the state stays the same, so emptyForm
    // sets the caption itself.
    connect(m_activeSwitch, &QCheckBox::toggled, this, [this](bool on) {
        m_active = on ? QStringLiteral("Y") : QStringLiteral("N");
        m_activeSwitch->setText(on ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    });
    // clicked is used here because setNonStock sets the switch itself: with toggled, that change
    // would call setNonStock again from inside itself. Loading a product therefore calls
    // setNonStock directly.
    connect(m_nonStockSwitch, &QCheckBox::clicked, this, &ProductPage::setNonStock);
    connect(m_upload, &QPushButton::clicked, this, &ProductPage::pickImage);
    connect(m_supplierButton, &QPushButton::clicked, this, &ProductPage::addSupplierLine);
    return layout;
}

// Describes the columns by functions that work out a cell's text from its row. The category, brand
// and supplier columns read the page's name tables at that moment, so they follow a later
// readLookups without new rows. They capture this page, so the model must not be asked for text
// after the page is gone.
RowTableModel* ProductPage::buildListModel() {
    auto lookup = [](const QHash<qint64, QString>& names, const QVariant& id) {
        return nameOrNotAvailable(names, id);
    };
    auto* model = new RowTableModel(
        {{QStringLiteral("S.No"), 2, [](const DbRow&, int i) { return QString::number(i + 1); }},
         {QStringLiteral("Product Name"), 10,
          [](const DbRow& r, int) { return textOf(r, QStringLiteral("productName")); }},
         {QStringLiteral("Description"), 15,
          [](const DbRow& r, int) { return textOf(r, QStringLiteral("description")); }},
         {QStringLiteral("Category"), 10,
          [this, lookup](const DbRow& r, int) {
              return lookup(m_categoryNames, r.value(QStringLiteral("categoryId")));
          }},
         {QStringLiteral("Brand"), 10,
          [this, lookup](const DbRow& r, int) {
              return lookup(m_brandNames, r.value(QStringLiteral("brandId")));
          }},
         {QStringLiteral("Supplier"), 10,
          [this, lookup](const DbRow& r, int) {
              return lookup(m_supplierNames, r.value(QStringLiteral("supplierId")));
          }},
         {QStringLiteral("MRP"), 8,
          [](const DbRow& r, int) {
              return QString(QStringLiteral("₹") + money(r.value(QStringLiteral("mrp"))));
          }},
         {QStringLiteral("Stock"), 8,
          [](const DbRow& r, int) {
              return storedOr(r.value(QStringLiteral("currentStock")), QStringLiteral("0"));
          }},
         {QStringLiteral("Status"), 8,
          [](const DbRow& r, int) {
              return textOf(r, QStringLiteral("activeOrNot")) == QLatin1String("Y")
                         ? QStringLiteral("✔ Active")
                         : QStringLiteral("− Inactive");
          },
          [](const DbRow& r) {
              return textOf(r, QStringLiteral("activeOrNot")) == QLatin1String("Y")
                         ? Styles::success()
                         : Styles::error();
          }}},
        true);
    return model;
}

void ProductPage::loadLookups() {
    runShowingFailure(messages(), QStringLiteral("The drop-down lists could not be read"),
                      [this] { readLookups(); });
}

// Refills the drop-downs and, from the same rows, the tables that turn ids into names for the
// list. Each table is cleared first, so a deleted record's id shows as N/A and not under its old
// name.
void ProductPage::readLookups() {
    QList<StandardDropdown::Item> categories;
    m_categoryNames.clear();
    for (const DbRow& row : CategoryOperations(db()).getAllCategory()) {
        const QVariant id = row.value(QStringLiteral("categoryId"));
        const QString name = textOf(row, QStringLiteral("categoryName"));
        categories.append({name, id});
        m_categoryNames.insert(id.toLongLong(), name);
    }
    m_category->setItems(categories);

    QList<StandardDropdown::Item> suppliers;
    m_supplierNames.clear();
    for (const DbRow& row : SupplierOperations(db()).getSupplierNames()) {
        const QVariant id = row.value(QStringLiteral("supplierId"));
        const QString name = textOf(row, QStringLiteral("supplierName"));
        suppliers.append({name, id});
        m_supplierNames.insert(id.toLongLong(), name);
    }
    m_supplier->setItems(suppliers);

    // The current choice is passed along as the value to keep, so reading the rates again in the
    // middle of an entry does not lose it, even if that rate has just become inactive.
    offerRates(m_tax, RateMaster::Kind::Tax, m_tax->selectedValue());
    offerRates(m_discount, RateMaster::Kind::Discount, m_discount->selectedValue());

    // This table takes the brands of all categories because the list mixes them. The brand
    // drop-down is filled separately by readBrands, for the chosen category alone.
    m_brandNames.clear();
    for (const DbRow& row : BrandOperations(db()).getBrandNames())
        m_brandNames.insert(row.value(QStringLiteral("brandId")).toLongLong(),
                            textOf(row, QStringLiteral("brandName")));
}

// Fills a tax or discount field and selects the kept id. With kept 7, an inactive rate 7 is still
// offered but an inactive rate 9 is left out; with kept null, no inactive rate appears. The ids
// are compared as text, so a number and the same number held as a string match.
void ProductPage::offerRates(StandardDropdown* field, RateMaster::Kind kind, const QVariant& kept) {
    RateMaster master(db(), kind);
    const QString idColumn = master.idColumn();
    const QString nameColumn = master.nameColumn();
    const QString rateColumn = master.rateColumn();
    // Has to come before master.all() below, so that rows seeded into an empty table are already
    // part of this first read.
    if (kind == RateMaster::Kind::Discount)
        DiscountOperations(db()).getAllDiscounts(); // seeds an empty table
    QList<StandardDropdown::Item> items = {{QStringLiteral("- Select -"), QVariant()}};
    for (const DbRow& row : master.all()) {
        const QVariant id = row.value(idColumn);
        // An inactive rate stays only on the product that already has it.
        if (!RateMaster::isActive(row) && (kept.isNull() || id.toString() != kept.toString()))
            continue;
        // Both values go into one arg call, which replaces the markers in a single pass. A rate
        // name that itself contains %2 is therefore left as typed.
        items.append({QStringLiteral("%1 (%2%)")
                          .arg(textOf(row, nameColumn), rateText(realOf(row.value(rateColumn)))),
                      id});
    }
    // The items go in before the selection, since the kept value can only be matched against
    // entries that are already there.
    field->setItems(items);
    field->setSelectedValue(kept);
}

// Reads everything anew and shows the unfiltered list. The lookups come before the list so that
// its name columns can find their names, and a search still waiting on the timer is dropped
// because showList runs at the end anyway.
void ProductPage::refreshProducts() {
    loadLookups();
    reloadBrands();
    m_searchDebounce->stop();
    {
        // Clearing the field would otherwise signal a text change and could start another search
        // for the list that is about to be read.
        const QSignalBlocker blocker(searchField());
        searchField()->clear();
    }
    showList();
}

void ProductPage::reload() {
    refreshProducts();
}

void ProductPage::search(const QString&) {
    // Starting a running timer begins its wait again, so keys pressed at 0, 100 and 200
    // milliseconds lead to one search at about 500. The text is not passed on, because showList
    // reads the field when the timer ends.
    m_searchDebounce->start();
}

// Gives the model a new source that fetches 40 rows at a time. The search text is copied into it,
// so pages fetched later by scrolling still belong to the same search even if the user has begun
// typing another one. Without a resumeAfter row, reading starts at the beginning.
void ProductPage::showList() {
    const QString text = searchField()->text();
    list()->rowModel()->setSource([this, text](const std::optional<DbRow>& resumeAfter) {
        Result<ProductList::Page> page =
            capture(QStringLiteral("The product list could not be read"),
                    [&] { return m_products.page(text, resumeAfter, kPageSize); });
        if (!page) {
            // The list stops here; searching again reads it anew.
            messages()->showFailure(page.error());
            return RowTableModel::Page{};
        }
        return RowTableModel::Page{std::move(page->lines), std::move(page->resumeAfter)};
    });
    // The rows were replaced along with the source, so the row being edited is handed to
    // markEdited again.
    markEdited(edited());
}

void ProductPage::reloadBrands() {
    runShowingFailure(messages(), QStringLiteral("The brands could not be read"),
                      [this] { readBrands(); });
}

// Offers the brands of the chosen category. Without a category the field is disabled and holds a
// single hint with a null value, so the hint can never be saved as a brand.
void ProductPage::readBrands() {
    const QVariant categoryId = m_category->selectedValue();
    QList<StandardDropdown::Item> brands;
    if (categoryId.isNull()) {
        brands.append({QStringLiteral("Select Category First"), QVariant()});
    } else {
        for (const DbRow& row : BrandOperations(db()).getBrandsByCategory(categoryId))
            brands.append(
                {textOf(row, QStringLiteral("brandName")), row.value(QStringLiteral("brandId"))});
    }
    // setItems keeps the chosen brand only when it is still offered.
    m_brand->setItems(brands);
    m_brand->setEnabled(!categoryId.isNull());
}

// The category must be selected first, because readBrands takes it from the drop-down and not from
// an argument. A brand of the previous category that is not offered any more is dropped on the
// way.
void ProductPage::setCategory(const QVariant& categoryId) {
    m_category->setSelectedValue(categoryId);
    reloadBrands();
}

// Switches the form between stocked and non-stock products. It overwrites the three stock limits,
// the purchase price and the MRP in both directions, with 0 or with nothing, so code that loads a
// product must call it before filling those fields. The selling price is left alone, as a
// non-stock product still has one.
void ProductPage::setNonStock(bool nonStock) {
    m_nonStockSwitch->setChecked(nonStock);
    m_nonStockSwitch->setText(nonStock ? QStringLiteral("Yes") : QStringLiteral("No"));
    const QString value = nonStock ? QStringLiteral("0") : QString();
    for (StandardTextField* field : {m_maxStock, m_minStock, m_reorder, m_purchase, m_mrp}) {
        field->setText(value);
        field->setEnabled(!nonStock);
    }
    // Turning the switch off leaves the stock text empty, which is why showAddProductPopup and
    // emptyForm set it again after their call.
    m_currentStock = value;
}

// The two conditions differ on purpose of state: the supplier button depends on a row being
// edited, the switch on whether the form holds a product id. A product loaded without edit marking
// thus still has its Non-Stock switch locked.
void ProductPage::refreshButtons() {
    MasterScreen::refreshButtons();
    m_supplierButton->setVisible(isEditing());
    m_nonStockSwitch->setEnabled(m_productId.isNull());
}

// The list row serves only to find the supplier line; the full record is read again by its id. If
// the row or the record is no longer there, the form stays as it is. A single click also marks the
// record as being edited, a double click just fills the form.
void ProductPage::rowClicked(int shownRow) {
    if (const std::optional<DbRow> line = list()->rowModel()->rowAt(shownRow))
        if (const std::optional<DbRow> row = m_products.details(line->value(kLinkId)))
            showAddProductPopup(*row, true);
}

void ProductPage::rowDoubleClicked(int shownRow) {
    if (const std::optional<DbRow> line = list()->rowModel()->rowAt(shownRow))
        if (const std::optional<DbRow> row = m_products.details(line->value(kLinkId)))
            showAddProductPopup(*row, false);
}

void ProductPage::fillForm(const DbRow& row) {
    showAddProductPopup(row, false);
}

void ProductPage::showPicture() {
    // Loading from an empty path or an unreadable file gives a null pixmap and no error, so both
    // end in the "No image" text. A picture is scaled to fit with its proportions kept: 400 by 200
    // becomes 100 by 50.
    const QPixmap pixmap(m_picture);
    if (m_picture.isEmpty() || pixmap.isNull()) {
        m_pictureBox->setPixmap(QPixmap());
        m_pictureBox->setText(QStringLiteral("No image"));
    } else {
        m_pictureBox->setPixmap(
            pixmap.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

// Fills the form that is already on the screen from a full record; no window is opened. The order
// matters in two places: the brands must be read for the record's category before its brand is
// selected, and setNonStock must run before the prices and limits it would wipe. An empty row
// changes nothing.
void ProductPage::showAddProductPopup(const DbRow& row, bool editing) {
    if (row.size() == 0)
        return;
    m_productId = row.value(kProductId);
    const bool nonStock = row.value(QStringLiteral("nonStock")).toLongLong() == 1;
    // The stored value is remembered apart from the switch, so typed() can pass on both what the
    // product was and what the form says now.
    m_storedNonStock = nonStock;
    m_name->setText(textOf(row, QStringLiteral("productName")));
    m_unit = textOf(row, QStringLiteral("uom"));
    // A unit stored before the list shows as the unit of its GST code.
    QVariant shownUnit = QStringLiteral("Number");
    // Number remains when no code matches. The loop runs to the end, so if several units share a
    // code, the last of them is shown.
    for (const UnitCode& code : unitCodes())
        if (code.uqc == uqcOf(m_unit))
            shownUnit = code.unit;
    m_uom->setSelectedValue(shownUnit);
    m_description->setText(textOf(row, QStringLiteral("description")));
    m_hsn->setText(textOf(row, QStringLiteral("HSNCode")));
    m_barcode->setText(textOf(row, QStringLiteral("barCodeNumber")));
    m_category->setSelectedValue(row.value(QStringLiteral("categoryId")));
    reloadBrands();
    m_brand->setSelectedValue(row.value(QStringLiteral("brandId")));

    // Anything other than the exact text "inclusive", a missing value included, counts as
    // exclusive.
    m_taxMode = textOf(row, QStringLiteral("taxMode")) == QLatin1String("inclusive")
                    ? QStringLiteral("inclusive")
                    : QStringLiteral("exclusive");
    m_activeSwitch->setChecked(storedOr(row.value(QStringLiteral("activeOrNot")),
                                        QStringLiteral("Y")) == QLatin1String("Y"));
    // The record's own rate ids are passed as the ones to keep, so a product that uses a rate
    // since made inactive still shows it.
    offerRates(m_tax, RateMaster::Kind::Tax, row.value(QStringLiteral("taxId")));
    offerRates(m_discount, RateMaster::Kind::Discount, row.value(QStringLiteral("discountId")));
    m_location = storedOr(row.value(QStringLiteral("location")), QStringLiteral("shop"));
    m_supplier->setSelectedValue(row.value(QStringLiteral("supplierId")));

    setNonStock(nonStock);
    // The limits need no filling for a non-stock product, because setNonStock has just set them to
    // 0. For a stocked one it has blanked them, so each is filled from the record here.
    if (nonStock) {
        m_purchase->setText(QStringLiteral("0.00"));
        m_mrp->setText(QStringLiteral("0.00"));
        m_currentStock = QStringLiteral("0");
    } else {
        m_purchase->setText(money(row.value(QStringLiteral("purchasePrice"))));
        m_mrp->setText(money(row.value(QStringLiteral("mrp"))));
        m_currentStock = storedOr(row.value(QStringLiteral("currentStock")), QStringLiteral("0"));
        m_maxStock->setText(storedOr(row.value(QStringLiteral("maximumStock")), "0"));
        m_minStock->setText(storedOr(row.value(QStringLiteral("minimumStock")), "0"));
        m_reorder->setText(storedOr(row.value(QStringLiteral("reorderLevel")), "0"));
    }
    m_selling->setText(money(row.value(QStringLiteral("sellingPrice"))));

    // Taken once, so that an entry date and an edited date that are both missing receive the same
    // moment.
    const QString now = DBHelper::nowText();
    m_entryBy = textOf(row, QStringLiteral("entryBy"));
    m_editedBy = textOf(row, QStringLiteral("editedBy"));
    m_entryDate = storedOr(row.value(QStringLiteral("entryDate")), now);
    m_editedDate = storedOr(row.value(QStringLiteral("editedDate")), now);
    m_status = storedOr(row.value(QStringLiteral("status")), QStringLiteral("Active"));
    const QString image = textOf(row, QStringLiteral("productImage"));
    // A path whose file has gone is dropped, so the form does not hold on to a picture it cannot
    // show.
    m_picture = !image.isEmpty() && QFileInfo::exists(image) ? image : QString();
    showPicture();
    // The new product id decides whether the Non-Stock switch can be used, so the buttons are
    // refreshed even when no row is marked as edited.
    if (editing)
        markEdited(row);
    else
        refreshButtons();
}

// Returns widgets and plain members to the state of a new product. The null product id is what
// makes typed() describe a new record, and the null stored non-stock value says there is no
// earlier state to compare with.
void ProductPage::emptyForm() {
    for (StandardTextField* field : {m_name, m_hsn, m_barcode, m_description, m_purchase, m_mrp,
                                     m_selling, m_maxStock, m_minStock, m_reorder}) {
        field->setText(QString());
        field->setErrorFlag(false);
    }
    for (StandardDropdown* field : {m_category, m_uom, m_tax, m_discount, m_supplier}) {
        field->setSelectedValue(QVariant());
        field->setErrorFlag(false);
    }
    m_brand->setErrorFlag(false);
    m_unit.clear();
    m_entryBy.clear();
    m_editedBy.clear();
    m_status.clear();
    m_entryDate = m_editedDate = DBHelper::nowText();
    m_storedNonStock = QVariant();
    m_taxMode = QStringLiteral("exclusive");
    m_location = QStringLiteral("shop");
    m_activeSwitch->setChecked(true);
    // If the switch was already on, setChecked emits no signal, so the caption is set here as
    // well.
    m_activeSwitch->setText(QStringLiteral("Active"));
    m_productId = QVariant();
    m_picture.clear();
    showPicture();
    // Enables the fields again that a non-stock product had disabled. The stock is set after it
    // because this call leaves it empty.
    setNonStock(false);
    m_currentStock = QStringLiteral("0");
    // The category is null by now, so this empties and disables the brand field.
    reloadBrands();
    // Focus moves a moment later, once the handling that cleared the form is over. The name field
    // is also the timer's context object, so nothing runs if the field is destroyed within those
    // 50 milliseconds.
    QTimer::singleShot(50, m_name, [name = m_name] { name->setFocus(); });
}

// Takes a snapshot of the form, with numbers still as the text that was typed; judging and
// converting them is left to ProductForm. productId and storedNonStock are filled in only when a
// stored product is loaded. Later steps work on such a copy, so they do not depend on the widgets
// staying unchanged.
ProductForm ProductPage::typed() const {
    ProductForm form;
    if (!m_productId.isNull())
        form.productId = m_productId.toLongLong();
    form.name = m_name->text();
    form.hsn = m_hsn->text();
    form.barcode = m_barcode->text();
    form.description = m_description->text();
    form.categoryId = m_category->selectedValue();
    form.brandId = m_brand->selectedValue();
    form.taxId = m_tax->selectedValue();
    form.discountId = m_discount->selectedValue();
    form.supplierId = m_supplier->selectedValue();
    form.unit = m_unit;
    form.purchase = m_purchase->text();
    form.mrp = m_mrp->text();
    form.selling = m_selling->text();
    form.maxStock = m_maxStock->text();
    form.minStock = m_minStock->text();
    form.reorder = m_reorder->text();
    form.nonStock = m_nonStockSwitch->isChecked();
    if (!m_storedNonStock.isNull())
        form.storedNonStock = m_storedNonStock.toBool();
    form.active = m_active == QLatin1String("Y");
    form.picture = m_picture;
    form.location = m_location;
    form.taxMode = m_taxMode;
    form.currentStock = m_currentStock;
    form.status = m_status;
    form.entryDate = m_entryDate;
    // Stock records carry the signed-in user, not whoever happens to be first in the table.
    form.userName = m_userName;
    return form;
}

// Sets the error flag of each listed field to on or off, and not just on. A field that was missing
// at the last attempt and is filled now loses its mark without a separate reset.
void ProductPage::markMissing(const QList<ProductForm::Field>& missing) {
    using Field = ProductForm::Field;
    const std::pair<Field, StandardTextField*> typed[] = {
        {Field::name, m_name},         {Field::hsn, m_hsn},           {Field::barcode, m_barcode},
        {Field::purchase, m_purchase}, {Field::mrp, m_mrp},           {Field::selling, m_selling},
        {Field::maxStock, m_maxStock}, {Field::minStock, m_minStock}, {Field::reorder, m_reorder},
    };
    for (const auto& [field, control] : typed)
        control->setErrorFlag(missing.contains(field));
    const std::pair<Field, StandardDropdown*> picked[] = {
        {Field::category, m_category}, {Field::brand, m_brand},       {Field::unit, m_uom},
        {Field::tax, m_tax},           {Field::discount, m_discount}, {Field::supplier, m_supplier},
    };
    for (const auto& [field, control] : picked)
        control->setErrorFlag(missing.contains(field));
}

void ProductPage::saveClicked() {
    // F2 and the Save button alike: the form's rules decide, before anything is written.
    const ProductForm form = typed();
    markMissing(form.missing());
    // An empty refusal means that the form may be saved. The fields were marked just before, so
    // the message and the highlighted fields appear together.
    if (const QString refusal = form.refusal(); !refusal.isEmpty()) {
        messages()->showMessage(refusal, 4000, MessageBar::Tone::Error);
        return;
    }
    saveForm();
}

// Writes at once when the bar code is free and asks first when another product has it. The
// question does not hold up this method: it returns Stopped, and the answer's callback later does
// the writing and calls finishSave itself.
MasterScreen::SaveResult ProductPage::writeRecord(const std::optional<DbRow>&) {
    const ProductForm form = typed();
    // The counter finds a product by its bar code, so a shared one hides one of them.
    const Result<std::optional<DbRow>> owner = form.barcodeOwner(db());
    // There are two levels to tell apart: a failed result means the lookup could not be made,
    // while a successful one holding no row means that nobody else has the bar code.
    if (!owner) {
        messages()->showFailure(owner.error());
        return SaveResult::Stopped;
    }
    if (!*owner)
        return write(form);
    // Whether this is an update is noted before the question is asked, and the form is captured by
    // value. What is written after the answer is then exactly what was checked, whatever has
    // happened to the screen meanwhile.
    const bool updating = updatesRecord();
    ConfirmDialog::ask(
        this, QStringLiteral("Bar Code In Use"),
        QStringLiteral("The bar code %1 already belongs to \"%2\". The sales counter finds only "
                       "one product by a bar code. Save anyway?")
            .arg(form.barcode.trimmed(), textOf(**owner, QStringLiteral("productName"))),
        QStringLiteral("Save Anyway"), [this, form, updating] {
            if (write(form) == SaveResult::Saved)
                finishSave(updating);
        });
    return SaveResult::Stopped;
}

// Turns the outcome into one of three answers: Failed after showing the error, Stopped when only
// the product was written, and Saved when a supplier line exists too. It shows its own error, so
// the bar code callback has nothing to report when a write fails.
MasterScreen::SaveResult ProductPage::write(const ProductForm& form) {
    const Result<SavedProduct> saved = form.save(db());
    if (!saved) {
        messages()->showMessage(saved.error().what, 3000, MessageBar::Tone::Error);
        return SaveResult::Failed;
    }
    if (saved->productSupplierId.isEmpty()) {
        // Without a supplier only the product row is written; the form stays.
        m_productId = saved->productId;
        // Because the id is now in m_productId, the next typed() refers to this product. The user
        // can pick a supplier and save again without the form describing a second product.
        return SaveResult::Stopped;
    }
    return SaveResult::Saved;
}

MasterScreen::DeleteResult ProductPage::deleteRecord(const DbRow& row) {
    const qint64 id = row.value(kProductId).toLongLong();
    // One supplier's line goes alone while the product has another; else the product.
    QVariant link = row.value(kLinkId);
    // Without a link there is no line to compare with, so the database is not asked and the whole
    // product is meant.
    const Result<bool> another =
        link.isNull() ? Result<bool>(false)
                      : capture(QStringLiteral("The product's suppliers could not be read"),
                                [&] { return m_products.hasOtherLine(id, link); });
    // If the other lines could not be read, it is unknown whether the line or the product should
    // go, so nothing is deleted.
    if (!another) {
        messages()->showFailure(another.error());
        return DeleteResult::Stopped;
    }
    if (!*another)
        link = QVariant();
    ProductOperations products(db());
    // The check and the deletion get the same id and link, so the check covers exactly what would
    // be removed.
    return deleteChecked(products.canDeleteProduct(id, link),
                         [&] { return products.deleteProduct(id, link); });
}

// Prepares a further supplier line for the product in the form. The product id and its details
// stay, while the supplier, prices, limits and stock are emptied for the new line.
void ProductPage::addSupplierLine() {
    m_supplier->setSelectedValue(QVariant());
    for (StandardTextField* field :
         {m_purchase, m_mrp, m_selling, m_maxStock, m_minStock, m_reorder})
        field->setText(QString());
    m_currentStock = QStringLiteral("0");
    m_supplier->setFocus();
}

void ProductPage::pickImage() {
    // open() returns at once and the dialog lives on, so it is created on the heap and deletes
    // itself when it closes.
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("imageSourceDialog"));
    dialog->setWindowTitle(QStringLiteral("Select Image Source"));
    auto* gallery = makeButton(QStringLiteral("Gallery"), dialog);
    gallery->setObjectName(QStringLiteral("galleryButton"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(gallery);
    connect(gallery, &QPushButton::clicked, this, [this, dialog] {
        // The dialog is closed first, so the file picker does not open on top of it.
        dialog->accept();
        pickFromGallery();
    });
    dialog->open();
}

void ProductPage::pickFromGallery() {
    const QString file = ImagePicker::pickImage(this);
    // An empty path means that no file was picked; the present picture then stays.
    if (!file.isEmpty())
        saveImage(file);
}

// Hands the file to the picture store and shows what was stored. On failure the earlier picture
// remains in the form. On success only the form changes, and the product record gets the new path
// with the next save.
void ProductPage::saveImage(const QString& file) {
    const PictureStore::Stored stored =
        PictureStore::store(file, QStringLiteral("prd_images"), QStringLiteral("product_"));
    if (!stored.ok()) {
        console(QStringLiteral("Error saving image: ") + stored.error);
        messages()->showMessage(QStringLiteral("Failed to save image: ") + stored.error);
        return;
    }
    m_picture = stored.path;
    console(QStringLiteral("Image saved to: ") + stored.path);
    showPicture();
}

// Opens another master screen in a dialog and refreshes this page when it is accepted. makeScreen
// is captured by reference and can be used only while this call is running, whereas reload and
// updated are copied because the result may arrive after it has returned.
void ProductPage::openManageDialog(
    const QString& title, const std::function<MasterScreen*(std::function<void()>)>& makeScreen,
    const std::function<void()>& reload, const QString& updated) {
    openScreenDialog(
        this, title,
        [&makeScreen](QDialog* dialog) {
            // The screen's own close action accepts the dialog, which is what leads to the reload
            // and the message. A dialog dismissed in another way reports false and leaves this
            // page as it is.
            const std::function<void()> close = [dialog] { dialog->accept(); };
            MasterScreen* screen = makeScreen(close);
            return new ShortcutWrapper(
                screen, [screen] { screen->save(); }, close);
        },
        [this, reload, updated](bool accepted) {
            if (!accepted)
                return;
            reload();
            messages()->showMessage(updated);
        });
}

// Both reads are needed afterwards: the first renews the category choices and the names in the
// list, the second fits the brand field to the category that is still selected.
void ProductPage::addCategory() {
    openManageDialog(
        QStringLiteral("Category"),
        [this](std::function<void()> close) { return new CategoryPage(db(), std::move(close)); },
        [this] {
            loadLookups();
            reloadBrands();
        },
        QStringLiteral("Categories updated successfully"));
}

void ProductPage::addBrand() {
    openManageDialog(
        QStringLiteral("Brand"),
        [this](std::function<void()> close) {
            // The brand screen also receives a callback that refreshes this form's brand field
            // directly, apart from the reload that follows an accepted dialog.
            return new BrandPage(db(), std::move(close), [this] { reloadBrands(); });
        },
        [this] {
            loadLookups();
            reloadBrands();
        },
        QStringLiteral("Brands updated successfully"));
}

// Serves taxes and discounts alike, with kind choosing the screen and the texts. The reload keeps
// the rate selected in the form, since readLookups passes it on as the one to keep.
void ProductPage::addRate(RateMaster::Kind kind) {
    const bool tax = kind == RateMaster::Kind::Tax;
    openManageDialog(
        tax ? QStringLiteral("Taxes") : QStringLiteral("Discounts"),
        [this, kind](std::function<void()> close) {
            return new RatePage(db(), kind, std::move(close));
        },
        [this] { loadLookups(); },
        tax ? QStringLiteral("Taxes updated successfully")
            : QStringLiteral("Discounts updated successfully"));
}

// Suppliers appear both in the drop-down and in a list column, and loadLookups renews the two
// together. The brands do not depend on the supplier, so they are not read again.
void ProductPage::addSupplier() {
    openManageDialog(
        QStringLiteral("Supplier"),
        [this](std::function<void()> close) {
            return new SupplierPage(db(), std::move(close), [this] { loadLookups(); });
        },
        [this] { loadLookups(); }, QStringLiteral("Suppliers updated successfully"));
}

} // namespace orvanta

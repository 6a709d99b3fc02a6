#include "db/master_data_operations.h"
#include "screens/brand.h"
#include "screens/category.h"
#include "screens/customer.h"
#include "screens/supplier.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/row_table.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class MasterScreensTest : public orvanta::test::DatabaseTest {
protected:
    static void type(QWidget* screen, const char* field, const QString& text) {
        auto* input = screen->findChild<StandardTextField*>(field);
        ASSERT_TRUE(input) << field;
        input->setText(text);
    }
    static QPushButton* button(QWidget* screen, const char* name) {
        return screen->findChild<QPushButton*>(name);
    }
    static QString message(QWidget* screen) {
        return screen->findChild<MessageBar*>()->lastMessage();
    }
    static QStringList column(RowTableView* list, int column) {
        QStringList texts;
        for (int row = 0; row < list->rowModel()->rowCount(); ++row)
            texts.append(list->cellText(row, column));
        return texts;
    }
    // Presses "Delete" in the confirmation the screen has just opened.
    static void confirmDelete(QWidget* screen) {
        auto* dialog = screen->findChild<ConfirmDeleteDialog*>();
        ASSERT_TRUE(dialog);
        dialog->confirm();
        delete dialog;
    }
};

TEST_F(MasterScreensTest, CategoryAddEditSearchAndGuardedDelete) {
    CategoryPage page(m_db, [] {});
    EXPECT_FALSE(button(&page, "saveButton")->isEnabled());
    type(&page, "nameField", "  Beverages ");
    type(&page, "descriptionField", "Tea and coffee");
    EXPECT_TRUE(button(&page, "saveButton")->isEnabled());
    button(&page, "saveButton")->click();
    EXPECT_EQ(message(&page), "Category added successfully");
    type(&page, "nameField", "Snacks");
    button(&page, "saveButton")->click();
    EXPECT_EQ(column(page.list(), 0), QStringList({"Beverages", "Snacks"}));

    page._editCategory(0);
    EXPECT_EQ(button(&page, "saveButton")->text(), "Update");
    EXPECT_EQ(button(&page, "clearButton")->text(), "New");
    type(&page, "nameField", "Drinks");
    button(&page, "saveButton")->click();
    EXPECT_EQ(message(&page), "Category updated successfully");
    EXPECT_EQ(column(page.list(), 0), QStringList({"Drinks", "Snacks"}));

    page.findChild<QLineEdit*>("searchField")->setText("COFFEE");
    EXPECT_EQ(column(page.list(), 0), QStringList({"Drinks"}));
    page.findChild<QLineEdit*>("searchField")->clear();

    const QVariant snacks = CategoryOperations(m_db).getAllCategory()[1].value("categoryId");
    m_db.execute("INSERT INTO products (productName, categoryId) VALUES ('Chips', ?)", {snacks});
    page._deleteCategory(1);
    confirmDelete(&page);
    EXPECT_EQ(message(&page), "Cannot delete 'Snacks' because products exist under it");
    page._editCategory(0);
    page._deleteCategory(0);
    confirmDelete(&page);
    EXPECT_EQ(message(&page), "Category 'Drinks' deleted");
    EXPECT_FALSE(page.isEditing()) << "deleting the edited row empties the form";
    EXPECT_EQ(column(page.list(), 0), QStringList({"Snacks"}));
}

TEST_F(MasterScreensTest, BrandNeedsNameAndCategoryAndSingleClickSelectsForUpdate) {
    CategoryOperations(m_db).insertCategory("Beverages", "");
    CategoryOperations(m_db).insertCategory("Snacks", "");
    int changes = 0;
    BrandPage page(
        m_db, [] {}, [&] { ++changes; });
    auto* category = page.findChild<StandardDropdown*>("categoryField");
    type(&page, "nameField", "Tata");
    EXPECT_FALSE(button(&page, "saveButton")->isEnabled()) << "no category yet";
    category->setSelectedValue(1);
    emit category->valueChosen(1);
    EXPECT_TRUE(button(&page, "saveButton")->isEnabled());
    button(&page, "saveButton")->click();
    EXPECT_EQ(message(&page), "Brand added successfully");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(column(page.list(), 2), QStringList({"Beverages"}));

    // One click makes the brand the edited one without touching the form.
    page._selectBrand(0);
    EXPECT_EQ(button(&page, "saveButton")->text(), "Update");
    type(&page, "nameField", "Lays");
    category->setSelectedValue(2);
    emit category->valueChosen(2);
    button(&page, "saveButton")->click();
    EXPECT_EQ(message(&page), "Brand updated successfully");
    EXPECT_EQ(column(page.list(), 0), QStringList({"Lays"}));
    EXPECT_EQ(column(page.list(), 2), QStringList({"Snacks"}));

    page.findChild<QLineEdit*>("searchField")->setText("snack");
    EXPECT_EQ(page.list()->rowModel()->rowCount(), 1) << "search matches the category name";

    m_db.execute("INSERT INTO products (productName, brandId) VALUES ('Chips', 1)");
    page._deleteBrand(0);
    confirmDelete(&page);
    EXPECT_EQ(message(&page), "Cannot delete 'Lays' because products exist under it");
}

TEST_F(MasterScreensTest, CashCustomerIsListedAndProtected) {
    CustomerPage page(m_db, [] {});
    ASSERT_EQ(column(page.list(), 0), QStringList({"Cash"}));
    page._editCustomer(0);
    type(&page, "nameField", "Walk-in");
    button(&page, "saveButton")->click();
    EXPECT_EQ(message(&page), "Operation failed");
    EXPECT_EQ(page.findChild<StandardTextField*>("nameField")->text(), "Walk-in");

    type(&page, "nameField", "Cash");
    type(&page, "contactField", "9000000000");
    button(&page, "saveButton")->click();
    EXPECT_EQ(column(page.list(), 3), QStringList({"9000000000"}));

    page._confirmDeleteCustomer(0);
    confirmDelete(&page);
    EXPECT_EQ(message(&page), "Cannot delete this customer: associated sales exist");
    EXPECT_EQ(page.list()->rowModel()->rowCount(), 1);
}

TEST_F(MasterScreensTest, CustomersAreSearchedByGstOrAddressAndDeletedWithoutSales) {
    CustomerPage page(m_db, [] {});
    type(&page, "nameField", "Ravi");
    type(&page, "addressField", "Palarivattom");
    type(&page, "gstField", "32AAAPL1234C1Z5");
    button(&page, "saveButton")->click();
    EXPECT_EQ(page.list()->rowModel()->rowCount(), 2);
    EXPECT_EQ(page.list()->cellText(1, 2), "") << "an empty location is stored as empty text";

    auto* search = page.findChild<QLineEdit*>("searchField");
    search->setText("1234c");
    EXPECT_EQ(column(page.list(), 0), QStringList({"Ravi"}));
    search->setText("palari");
    EXPECT_EQ(column(page.list(), 0), QStringList({"Ravi"}));
    search->clear();

    page._confirmDeleteCustomer(1);
    confirmDelete(&page);
    EXPECT_EQ(message(&page), "Customer deleted");
    EXPECT_EQ(column(page.list(), 0), QStringList({"Cash"}));
}

TEST_F(MasterScreensTest, SupplierDefaultsDigitsAndGuardedDelete) {
    int changes = 0;
    SupplierPage page(
        m_db, [] {}, [&] { ++changes; });
    type(&page, "nameField", "Kerala Traders");
    QTest::keyClicks(page.findChild<StandardTextField*>("contactField")->lineEdit(), "98x47");
    EXPECT_EQ(page.findChild<StandardTextField*>("contactField")->text(), "9847");
    page.findChild<StandardDropdown*>("paymentTermsField")->setSelectedValue("40 days");
    page.findChild<QCheckBox*>("activeSwitch")->setChecked(false);
    button(&page, "saveButton")->click();
    EXPECT_EQ(message(&page), "Supplier added successfully");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(page.findChild<StandardDropdown*>("paymentTermsField")->selectedValue(),
              QVariant("30 days"));
    EXPECT_TRUE(page.findChild<QCheckBox*>("activeSwitch")->isChecked());
    const DbRow stored = SupplierOperations(m_db).getAllSuppliers().first();
    EXPECT_EQ(stored.value("paymentTerms").toString(), "40 days");
    EXPECT_EQ(stored.value("activeOrNot").toString(), "Inactive");
    EXPECT_EQ(page.list()->cellText(0, 4), "− Inactive");

    page._editSupplier(0);
    type(&page, "locationField", "Kochi");
    button(&page, "saveButton")->click();
    EXPECT_EQ(message(&page), "Supplier updated successfully");

    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, supplierId) VALUES ('P1', 1)");
    page._confirmDeleteSupplier(0);
    confirmDelete(&page);
    EXPECT_EQ(message(&page), "Cannot delete this supplier, it exists in purchase/return records");
    m_db.execute("DELETE FROM purchaseMasters");
    page._confirmDeleteSupplier(0);
    confirmDelete(&page);
    EXPECT_EQ(message(&page), "Supplier deleted");
    EXPECT_EQ(page.list()->rowModel()->rowCount(), 0);
}

TEST_F(MasterScreensTest, StoredPaymentTermOutsideTheOfferedOnesIsKept) {
    SupplierOperations(m_db).insertSupplier(
        {{"supplierName", "Old Supplier"}, {"paymentTerms", "90 days"}});
    SupplierPage page(m_db, [] {});
    page._editSupplier(0);
    button(&page, "saveButton")->click();
    EXPECT_EQ(SupplierOperations(m_db).getAllSuppliers().first().value("paymentTerms").toString(),
              "90 days");
}

} // namespace

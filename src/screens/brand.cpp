/*
 * Fills a general master screen with what is particular to brands: the texts, the form fields, the
 * list columns and the database calls. The constructor creates the fields, hands them with a row
 * model to buildScreen, then loads the categories, the rows and the button state. The overrides
 * after it move values between a DbRow, the form and BrandOperations. A brand refers to its
 * category by id, so the dropdown's items carry ids as values and names as labels.
 */
#include "screens/brand.h"

#include "db/master_data_operations.h"
#include "screens/category.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/row_table.h"

#include <QDialog>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kId = QStringLiteral("brandId");
const QString kName = QStringLiteral("brandName");
const QString kDescription = QStringLiteral("brandDesc");
// Read from category rows in loadCategories and from brand rows in fillForm, so both queries have
// to deliver this column.
const QString kCategoryId = QStringLiteral("categoryId");
const QString kCategoryName = QStringLiteral("categoryName");

MasterScreenSetup brandSetup() {
    MasterScreenSetup s;
    s.idColumn = kId;
    s.nameColumn = kName;
    s.searchLabel = QStringLiteral("Search Brands");
    s.listName = QStringLiteral("Brands");
    s.searchColumns = {kName, kDescription, kCategoryName};
    s.emptyText = QStringLiteral("No brands");
    s.added = QStringLiteral("Brand added successfully");
    s.updated = QStringLiteral("Brand updated successfully");
    s.savedMilliseconds = 2000;
    s.savedTone = MessageBar::Tone::Success;
    s.deleteTitle = QStringLiteral("Delete Brand");
    s.deleteQuestion = QStringLiteral("Are you sure you want to delete '%1'?");
    s.deleted = QStringLiteral("Brand '%1' deleted");
    s.deleteRefused = QStringLiteral("Cannot delete '%1' because products exist under it");
    return s;
}
} // namespace

BrandPage::BrandPage(DBHelper& db, std::function<void()> close, std::function<void()> changed,
                     QWidget* parent)
    : MasterScreen(db, brandSetup(), std::move(close), std::move(changed), parent) {
    // The field pointers have no initial value in the class, so they are created before
    // buildScreen, reload and refreshButtons, which may reach overrides that dereference them.
    setObjectName(QStringLiteral("brandPage"));
    m_name = new StandardTextField(QStringLiteral("Brand Name*"));
    m_name->setObjectName(QStringLiteral("nameField"));
    m_category = new StandardDropdown(QStringLiteral("Category*"));
    m_category->setObjectName(QStringLiteral("categoryField"));
    m_category->setAddManageAction([this] { addCategory(); });
    m_description = new StandardTextField(QStringLiteral("Description"));
    m_description->setObjectName(QStringLiteral("descriptionField"));
    auto* row = new ResponsiveRow(12);
    row->addWidget(m_name);
    row->addWidget(m_category);
    auto* fields = new QVBoxLayout();
    fields->addWidget(row);
    fields->addWidget(m_description);

    auto* model = new RowTableModel(
        {{QStringLiteral("Brand Name"), 2, [](const DbRow& r, int) { return textOf(r, kName); }},
         {QStringLiteral("Description"), 3,
          [](const DbRow& r, int) { return textOf(r, kDescription); }},
         {QStringLiteral("Category"), 2,
          [](const DbRow& r, int) { return textOf(r, kCategoryName); }}},
        true);
    buildScreen(fields, model);

    // Only the name and the category are watched because formComplete looks at nothing else; the
    // description may stay empty.
    connect(m_name, &StandardTextField::textChanged, this, &BrandPage::refreshButtons);
    connect(m_category, &StandardDropdown::valueChosen, this, &BrandPage::refreshButtons);
    // Reading the categories again on a tap lets the list offer ones stored since the page opened.
    connect(m_category, &StandardDropdown::tapped, this, &BrandPage::loadCategories);
    setFocusOrder(this, {m_name, m_category, m_description, clearButton(), saveButton()});
    setFocusProxy(m_name);

    loadCategories();
    reload();
    refreshButtons();
}

// Replaces the whole item list. A row with categoryId 3 and categoryName "Tools" becomes the label
// "Tools" with the value 3.
void BrandPage::loadCategories() {
    QList<StandardDropdown::Item> items;
    for (const DbRow& row : CategoryOperations(db()).getAllCategory())
        items.append({textOf(row, kCategoryName), row.value(kCategoryId)});
    m_category->setItems(items);
}

DbRows BrandPage::readRows() {
    return BrandOperations(db()).getAllBrands();
}

// An index without a row gives an empty optional, and the click then changes nothing.
void BrandPage::rowClicked(int shownRow) {
    if (const std::optional<DbRow> row = list()->rowModel()->rowAt(shownRow))
        markEdited(row);
}

void BrandPage::fillForm(const DbRow& row) {
    m_name->setText(textOf(row, kName));
    m_description->setText(textOf(row, kDescription));
    m_category->setSelectedValue(row.value(kCategoryId));
}

// A null QVariant stands for no category; formComplete and showMissing test for it with isNull.
void BrandPage::emptyForm() {
    m_name->setText(QString());
    m_description->setText(QString());
    m_category->setSelectedValue(QVariant());
}

bool BrandPage::formComplete() const {
    return !m_name->text().trimmed().isEmpty() && !m_category->selectedValue().isNull();
}

// Applies the same two tests as formComplete, field by field, so a field already filled in loses
// its flag. Change both methods together.
void BrandPage::showMissing() {
    m_name->setErrorFlag(m_name->text().trimmed().isEmpty());
    m_category->setErrorFlag(m_category->selectedValue().isNull());
}

// With an edited row its id selects the brand to update; without one a new brand is inserted. The
// values come from the form, trimmed, so "  Bolt " is written as "Bolt".
MasterScreen::SaveResult BrandPage::writeRecord(const std::optional<DbRow>& edited) {
    m_name->setErrorFlag(false);
    m_category->setErrorFlag(false);
    const QVariant categoryId = m_category->selectedValue();
    const QString name = m_name->text().trimmed();
    const QString description = m_description->text().trimmed();
    BrandOperations brands(db());
    return resultOf(edited ? brands.updateBrand(edited->value(kId), name, description, categoryId)
                           : brands.insertBrand(name, description, categoryId));
}

MasterScreen::DeleteResult BrandPage::deleteRecord(const DbRow& row) {
    BrandOperations brands(db());
    const QVariant id = row.value(kId);
    // The check runs first and the deletion is passed on as a lambda. It holds brands and id by
    // reference, so it must be run before this method returns.
    return deleteChecked(brands.canDeleteBrand(id), [&] { return brands.deleteBrand(id); });
}

void BrandPage::addCategory() {
    openScreenDialog(
        this, QStringLiteral("Category"),
        [this](QDialog* dialog) {
            // The page's own close action and the wrapper's last action both accept the dialog,
            // which leads to the reload below.
            auto* page = new CategoryPage(db(), [dialog] { dialog->accept(); });
            return new ShortcutWrapper(
                page, [page] { page->save(); }, [dialog] { dialog->accept(); });
        },
        [this](bool accepted) {
            if (accepted)
                loadCategories();
        });
}

} // namespace orvanta

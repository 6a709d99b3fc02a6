/*
 * Fills a general master screen with what is particular to categories: the texts, two text fields,
 * two list columns and the database calls. The constructor builds the form and the list, then
 * reads the rows and sets the buttons. After that the overrides carry values between a DbRow, the
 * form and CategoryOperations, with the name as the one required value.
 */
#include "screens/category.h"

#include "db/master_data_operations.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/row_table.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kId = QStringLiteral("categoryId");
const QString kName = QStringLiteral("categoryName");
const QString kDescription = QStringLiteral("description");

MasterScreenSetup categorySetup() {
    MasterScreenSetup s;
    s.idColumn = kId;
    s.nameColumn = kName;
    s.searchLabel = QStringLiteral("Search Categories");
    s.listName = QStringLiteral("Categories");
    s.searchColumns = {kName, kDescription};
    s.emptyText = QStringLiteral("No categories");
    s.added = QStringLiteral("Category added successfully");
    s.updated = QStringLiteral("Category updated successfully");
    s.savedMilliseconds = 2000;
    s.savedTone = MessageBar::Tone::Success;
    s.deleteTitle = QStringLiteral("Delete Category");
    s.deleteQuestion = QStringLiteral("Are you sure you want to delete '%1'?");
    s.deleted = QStringLiteral("Category '%1' deleted");
    s.deleteRefused = QStringLiteral("Cannot delete '%1' because products exist under it");
    return s;
}
} // namespace

// The empty braces pass no changed action to the base class, so a caller can supply only a close
// action here.
CategoryPage::CategoryPage(DBHelper& db, std::function<void()> close, QWidget* parent)
    : MasterScreen(db, categorySetup(), std::move(close), {}, parent) {
    setObjectName(QStringLiteral("categoryPage"));
    m_name = new StandardTextField(QStringLiteral("Category Name*"));
    m_name->setObjectName(QStringLiteral("nameField"));
    m_description = new StandardTextField(QStringLiteral("Description"));
    m_description->setObjectName(QStringLiteral("descriptionField"));
    auto* fields = new QVBoxLayout();
    fields->addWidget(m_name);
    fields->addWidget(m_description);

    auto* model = new RowTableModel(
        {{QStringLiteral("Category Name"), 2, [](const DbRow& r, int) { return textOf(r, kName); }},
         {QStringLiteral("Description"), 3,
          [](const DbRow& r, int) { return textOf(r, kDescription); }}},
        true);
    buildScreen(fields, model);

    // The description is not watched, since it has no part in formComplete.
    connect(m_name, &StandardTextField::textChanged, this, &CategoryPage::refreshButtons);
    setFocusOrder(this, {m_name, m_description, clearButton(), saveButton()});
    setFocusProxy(m_name);
    reload();
    refreshButtons();
}

DbRows CategoryPage::readRows() {
    return CategoryOperations(db()).getAllCategory();
}

// The name is shown without outer spaces, matching what writeRecord would store; the description
// appears as stored until a save trims it.
void CategoryPage::fillForm(const DbRow& row) {
    m_name->setText(textOf(row, kName).trimmed());
    m_description->setText(textOf(row, kDescription));
}

void CategoryPage::emptyForm() {
    m_name->setText(QString());
    m_description->setText(QString());
}

// A name of spaces alone trims to nothing and counts as missing.
bool CategoryPage::formComplete() const {
    return !m_name->text().trimmed().isEmpty();
}

// Sets the flag without a test, so it suits only a form that formComplete has turned down;
// writeRecord takes the flag away again.
void CategoryPage::showMissing() {
    m_name->setErrorFlag(true);
}

// The presence of an edited row decides between update and insert, and its id is the only value
// taken from it.
MasterScreen::SaveResult CategoryPage::writeRecord(const std::optional<DbRow>& edited) {
    m_name->setErrorFlag(false);
    const QString name = m_name->text().trimmed();
    const QString description = m_description->text().trimmed();
    CategoryOperations categories(db());
    return resultOf(edited ? categories.updateCategory(edited->value(kId), name, description)
                           : categories.insertCategory(name, description));
}

MasterScreen::DeleteResult CategoryPage::deleteRecord(const DbRow& row) {
    CategoryOperations categories(db());
    const QVariant id = row.value(kId);
    // The lambda borrows the local categories and id, so deleteChecked has to run it during this
    // call, not keep it for later.
    return deleteChecked(categories.canDeleteCategory(id),
                         [&] { return categories.deleteCategory(id); });
}

} // namespace orvanta

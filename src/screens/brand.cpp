#include "screens/brand.h"

#include "db/master_data_operations.h"
#include "screens/category.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/row_table.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kId = QStringLiteral("brandId");
const QString kName = QStringLiteral("brandName");
const QString kDescription = QStringLiteral("brandDesc");
const QString kCategoryId = QStringLiteral("categoryId");
const QString kCategoryName = QStringLiteral("categoryName");
} // namespace

BrandPage::BrandPage(DBHelper& db, std::function<void()> close, std::function<void()> changed,
                     QWidget* parent)
    : QWidget(parent), m_db(db), m_close(std::move(close)), m_changed(std::move(changed)) {
    setObjectName(QStringLiteral("brandPage"));

    QFrame* form = makeCard(this);
    m_name = new StandardTextField(QStringLiteral("Brand Name*"), form);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_category = new StandardDropdown(QStringLiteral("Category*"), form);
    m_category->setObjectName(QStringLiteral("categoryField"));
    m_category->setAddManageAction([this] { _addCategory(); });
    m_description = new StandardTextField(QStringLiteral("Description"), form);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    auto* closeButton = makeButton(QStringLiteral("Close"), form);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    m_clear = makeButton(QStringLiteral("Clear"), form);
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_save = makeButton(QStringLiteral("Save"), form, true);
    m_save->setObjectName(QStringLiteral("saveButton"));

    auto* row = new ResponsiveRow(12, form);
    row->addWidget(m_name);
    row->addWidget(m_category);
    QHBoxLayout* buttons = formButtons(closeButton, {m_clear, m_save});
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 16, 20, 16);
    formLayout->setSpacing(10);
    formLayout->addWidget(row);
    formLayout->addWidget(m_description);
    formLayout->addLayout(buttons);

    m_search = makeSearchField(QStringLiteral("Search Brands"), true, this);
    auto* model = new RowTableModel(
        {{QStringLiteral("Brand Name"), 2, [](const DbRow& r, int) { return textOf(r, kName); }},
         {QStringLiteral("Description"), 3,
          [](const DbRow& r, int) { return textOf(r, kDescription); }},
         {QStringLiteral("Category"), 2,
          [](const DbRow& r, int) { return textOf(r, kCategoryName); }}},
        true);
    m_list = new RowTableView(model, QStringLiteral("No brands"), this);
    m_list->setObjectName(QStringLiteral("list"));
    stackFormOverList(this, form, makeListCard(this, m_search, m_list));
    m_messages = new MessageBar(this);

    connect(m_name, &StandardTextField::textChanged, this, &BrandPage::refreshButtons);
    connect(m_category, &StandardDropdown::valueChosen, this, &BrandPage::refreshButtons);
    connect(m_category, &StandardDropdown::tapped, this, &BrandPage::_loadCategories);
    connect(closeButton, &QPushButton::clicked, this, &BrandPage::_close);
    connect(m_clear, &QPushButton::clicked, this, &BrandPage::_clearForm);
    connect(m_save, &QPushButton::clicked, this, &BrandPage::_saveBrand);
    connect(m_search, &QLineEdit::textChanged, this, &BrandPage::applySearch);
    connect(m_list, &RowTableView::rowClicked, this, &BrandPage::_selectBrand);
    connect(m_list, &RowTableView::rowDoubleClicked, this, &BrandPage::_editBrand);
    connect(m_list, &RowTableView::deleteClicked, this, &BrandPage::_deleteBrand);
    setFocusOrder(this, {m_name, m_category, m_description, m_clear, m_save});
    setFocusProxy(m_name);

    _loadCategories();
    _loadBrands();
    refreshButtons();
}

void BrandPage::_loadCategories() {
    QList<StandardDropdown::Item> items;
    for (const DbRow& row : CategoryOperations(m_db).getAllCategory())
        items.append({textOf(row, QStringLiteral("categoryName")), row.value(kCategoryId)});
    m_category->setItems(items);
}

void BrandPage::_loadBrands() {
    m_all = BrandOperations(m_db).getAllBrands();
    applySearch();
}

void BrandPage::applySearch() {
    showRows(m_list, rowsContaining(m_all, {kName, kDescription, kCategoryName}, m_search->text()),
             kId, m_editing);
}

void BrandPage::highlightEdited() {
    showRows(m_list, m_list->rowModel()->rows(), kId, m_editing);
}

void BrandPage::refreshButtons() {
    const bool editing = isEditing();
    m_clear->setText(editing ? QStringLiteral("New") : QStringLiteral("Clear"));
    m_clear->setToolTip(m_clear->text());
    m_save->setText(editing ? QStringLiteral("Update") : QStringLiteral("Save"));
    m_save->setToolTip(editing ? QStringLiteral("Update (F2)") : QStringLiteral("Save (F2)"));
    m_save->setEnabled(!m_name->text().trimmed().isEmpty() &&
                       !m_category->selectedValue().isNull());
}

void BrandPage::_selectBrand(int shownRow) {
    const std::optional<DbRow> row = m_list->rowModel()->rowAt(shownRow);
    if (!row)
        return;
    m_editing = row;
    highlightEdited();
    refreshButtons();
}

void BrandPage::_editBrand(int shownRow) {
    _selectBrand(shownRow);
    if (!m_editing)
        return;
    m_name->setText(textOf(*m_editing, kName));
    m_description->setText(textOf(*m_editing, kDescription));
    m_category->setSelectedValue(m_editing->value(kCategoryId));
    refreshButtons();
}

void BrandPage::_clearForm() {
    m_editing.reset();
    m_name->setText(QString());
    m_description->setText(QString());
    m_category->setSelectedValue(QVariant());
    highlightEdited();
    refreshButtons();
}

void BrandPage::_saveBrand() {
    const QVariant categoryId = m_category->selectedValue();
    const bool missing = m_name->text().isEmpty() || categoryId.isNull();
    m_name->setErrorFlag(m_name->text().isEmpty());
    m_category->setErrorFlag(categoryId.isNull());
    if (missing)
        return;
    const QString name = m_name->text().trimmed();
    const QString description = m_description->text().trimmed();
    const bool updating = isEditing();
    BrandOperations brands(m_db);
    if (updating)
        brands.updateBrand(m_editing->value(kId), name, description, categoryId);
    else
        brands.insertBrand(name, description, categoryId);
    _clearForm();
    _loadBrands();
    if (m_changed)
        m_changed();
    m_messages->showMessage(updating ? QStringLiteral("Brand updated successfully")
                                     : QStringLiteral("Brand added successfully"),
                            2000, MessageBar::Tone::Success);
}

void BrandPage::_deleteBrand(int shownRow) {
    const std::optional<DbRow> shown = m_list->rowModel()->rowAt(shownRow);
    if (!shown)
        return;
    const DbRow row = *shown;
    const QString name = textOf(row, kName);
    ConfirmDeleteDialog::ask(
        this, QStringLiteral("Delete Brand"),
        QStringLiteral("Are you sure you want to delete '%1'?").arg(name),
        [this, row, name](ConfirmDeleteDialog* dialog) {
            BrandOperations brands(m_db);
            const QVariant id = row.value(kId);
            if (!brands.canDeleteBrand(id)) {
                dialog->reject();
                m_messages->showMessage(
                    QStringLiteral("Cannot delete '%1' because products exist under it").arg(name),
                    2000, MessageBar::Tone::Error);
                return;
            }
            brands.deleteBrand(id);
            dialog->accept();
            if (m_editing && m_editing->value(kId) == id)
                _clearForm();
            _loadBrands();
            if (m_changed)
                m_changed();
            m_messages->showMessage(QStringLiteral("Brand '%1' deleted").arg(name));
        });
}

void BrandPage::_addCategory() {
    openScreenDialog(
        this, QStringLiteral("Category"),
        [this](QDialog* dialog) {
            auto* page = new CategoryPage(m_db, [dialog] { dialog->accept(); });
            return new ShortcutWrapper(page, {}, [dialog] { dialog->accept(); });
        },
        [this](bool accepted) {
            if (accepted)
                _loadCategories();
        });
}

void BrandPage::_close() {
    closeScreen(this, false, m_close);
}

} // namespace orvanta

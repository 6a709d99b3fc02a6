#include "screens/category.h"

#include "db/master_data_operations.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/row_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kId = QStringLiteral("categoryId");
const QString kName = QStringLiteral("categoryName");
const QString kDescription = QStringLiteral("description");
} // namespace

CategoryPage::CategoryPage(DBHelper& db, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_db(db), m_close(std::move(close)) {
    setObjectName(QStringLiteral("categoryPage"));

    QFrame* form = makeCard(this);
    m_name = new StandardTextField(QStringLiteral("Category Name*"), form);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_description = new StandardTextField(QStringLiteral("Description"), form);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    auto* closeButton = makeButton(QStringLiteral("Close"), form);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    m_clear = makeButton(QStringLiteral("Clear"), form);
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_save = makeButton(QStringLiteral("Save"), form, true);
    m_save->setObjectName(QStringLiteral("saveButton"));

    QHBoxLayout* buttons = formButtons(closeButton, {m_clear, m_save});
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 16, 20, 16);
    formLayout->setSpacing(10);
    formLayout->addWidget(m_name);
    formLayout->addWidget(m_description);
    formLayout->addLayout(buttons);

    m_search = makeSearchField(QStringLiteral("Search Categories"), true, this);
    auto* model = new RowTableModel(
        {{QStringLiteral("Category Name"), 2, [](const DbRow& r, int) { return textOf(r, kName); }},
         {QStringLiteral("Description"), 3,
          [](const DbRow& r, int) { return textOf(r, kDescription); }}},
        true);
    m_list = new RowTableView(model, QStringLiteral("No categories"), this);
    m_list->setObjectName(QStringLiteral("list"));
    stackFormOverList(this, form, makeListCard(this, m_search, m_list));
    m_messages = new MessageBar(this);

    connect(m_name, &StandardTextField::textChanged, this, &CategoryPage::refreshButtons);
    connect(closeButton, &QPushButton::clicked, this, &CategoryPage::_close);
    connect(m_clear, &QPushButton::clicked, this, &CategoryPage::_clearForm);
    connect(m_save, &QPushButton::clicked, this, &CategoryPage::_saveCategory);
    connect(m_search, &QLineEdit::textChanged, this, &CategoryPage::applySearch);
    connect(m_list, &RowTableView::rowDoubleClicked, this, &CategoryPage::_editCategory);
    connect(m_list, &RowTableView::deleteClicked, this, &CategoryPage::_deleteCategory);
    setFocusOrder(this, {m_name, m_description, m_clear, m_save});
    setFocusProxy(m_name);

    _loadCategories();
    refreshButtons();
}

void CategoryPage::_loadCategories() {
    m_all = CategoryOperations(m_db).getAllCategory();
    applySearch();
}

void CategoryPage::applySearch() {
    showRows(m_list, rowsContaining(m_all, {kName, kDescription}, m_search->text()), kId,
             m_editing);
}

void CategoryPage::refreshButtons() {
    const bool editing = isEditing();
    m_clear->setText(editing ? QStringLiteral("New") : QStringLiteral("Clear"));
    m_clear->setToolTip(m_clear->text());
    m_save->setText(editing ? QStringLiteral("Update") : QStringLiteral("Save"));
    m_save->setToolTip(editing ? QStringLiteral("Update (F2)") : QStringLiteral("Save (F2)"));
    m_save->setEnabled(!m_name->text().trimmed().isEmpty());
}

void CategoryPage::_editCategory(int shownRow) {
    const std::optional<DbRow> row = m_list->rowModel()->rowAt(shownRow);
    if (!row)
        return;
    m_editing = row;
    m_name->setText(textOf(*m_editing, kName).trimmed());
    m_description->setText(textOf(*m_editing, kDescription));
    m_list->rowModel()->setHighlightedRow(shownRow);
    refreshButtons();
}

void CategoryPage::_clearForm() {
    m_editing.reset();
    m_name->setText(QString());
    m_description->setText(QString());
    m_list->rowModel()->setHighlightedRow(-1);
    refreshButtons();
}

void CategoryPage::_saveCategory() {
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_name->setErrorFlag(true);
        return;
    }
    m_name->setErrorFlag(false);
    const QString description = m_description->text().trimmed();
    const bool updating = isEditing();
    CategoryOperations categories(m_db);
    if (updating)
        categories.updateCategory(m_editing->value(kId), name, description);
    else
        categories.insertCategory(name, description);
    _clearForm();
    _loadCategories();
    m_messages->showMessage(updating ? QStringLiteral("Category updated successfully")
                                     : QStringLiteral("Category added successfully"),
                            2000, MessageBar::Tone::Success);
}

void CategoryPage::_deleteCategory(int shownRow) {
    const std::optional<DbRow> shown = m_list->rowModel()->rowAt(shownRow);
    if (!shown)
        return;
    const DbRow row = *shown;
    const QString name = textOf(row, kName);
    ConfirmDeleteDialog::ask(
        this, QStringLiteral("Delete Category"),
        QStringLiteral("Are you sure you want to delete '%1'?").arg(name),
        [this, row, name](ConfirmDeleteDialog* dialog) {
            CategoryOperations categories(m_db);
            const QVariant id = row.value(kId);
            if (!categories.canDeleteCategory(id)) {
                dialog->reject();
                m_messages->showMessage(
                    QStringLiteral("Cannot delete '%1' because products exist under it").arg(name),
                    2000, MessageBar::Tone::Error);
                return;
            }
            categories.deleteCategory(id);
            dialog->accept();
            if (m_editing && m_editing->value(kId) == id)
                _clearForm();
            _loadCategories();
            m_messages->showMessage(QStringLiteral("Category '%1' deleted").arg(name));
        });
}

void CategoryPage::_close() {
    closeScreen(this, false, m_close);
}

} // namespace orvanta

#pragma once

#include "db/db_row.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace orvanta {

class DBHelper;
class MessageBar;
class RowTableView;
class StandardTextField;

// Categories: a small form over a searchable list.
class CategoryPage : public QWidget {
    Q_OBJECT
public:
    CategoryPage(DBHelper& db, std::function<void()> close, QWidget* parent = nullptr);

    void _loadCategories();
    void _saveCategory();
    void _editCategory(int shownRow);
    void _deleteCategory(int shownRow);
    void _clearForm();
    void _close();
    RowTableView* list() const { return m_list; }
    bool isEditing() const { return m_editing.has_value(); }

private:
    void applySearch();
    void refreshButtons();

    DBHelper& m_db;
    std::function<void()> m_close;
    DbRows m_all;
    std::optional<DbRow> m_editing;
    StandardTextField* m_name;
    StandardTextField* m_description;
    QPushButton* m_clear;
    QPushButton* m_save;
    QLineEdit* m_search;
    RowTableView* m_list;
    MessageBar* m_messages;
};

} // namespace orvanta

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
class StandardDropdown;
class StandardTextField;

// Brands, each belonging to one category: a form over a searchable list.
class BrandPage : public QWidget {
    Q_OBJECT
public:
    BrandPage(DBHelper& db, std::function<void()> close, std::function<void()> changed = {},
              QWidget* parent = nullptr);

    void _loadBrands();
    void _loadCategories();
    void _saveBrand();
    void _selectBrand(int shownRow); // single click: edit this brand, form unchanged
    void _editBrand(int shownRow);   // double click: load it into the form
    void _deleteBrand(int shownRow);
    void _clearForm();
    void _close();
    void _addCategory();
    RowTableView* list() const { return m_list; }
    bool isEditing() const { return m_editing.has_value(); }

private:
    void applySearch();
    void refreshButtons();
    void highlightEdited();

    DBHelper& m_db;
    std::function<void()> m_close;
    std::function<void()> m_changed;
    DbRows m_all;
    std::optional<DbRow> m_editing;
    StandardTextField* m_name;
    StandardDropdown* m_category;
    StandardTextField* m_description;
    QPushButton* m_clear;
    QPushButton* m_save;
    QLineEdit* m_search;
    RowTableView* m_list;
    MessageBar* m_messages;
};

} // namespace orvanta

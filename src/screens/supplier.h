#pragma once

#include "db/db_row.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvanta {

class DBHelper;
class MessageBar;
class RowTableView;
class StandardDropdown;
class StandardTextField;

// Suppliers with their payment terms and mode: a form over a list filtered in memory.
class SupplierPage : public QWidget {
    Q_OBJECT
public:
    static const QStringList kPaymentTerms;
    static const QStringList kPaymentModes;

    SupplierPage(DBHelper& db, std::function<void()> close, std::function<void()> changed = {},
                 QWidget* parent = nullptr);

    void _loadSuppliers();
    void _saveSupplier();
    void _editSupplier(int shownRow);
    void _confirmDeleteSupplier(int shownRow);
    void _clearForm();
    void _close();
    RowTableView* list() const { return m_list; }
    bool isEditing() const { return m_editing.has_value(); }

private:
    void applySearch();
    void refreshButtons();
    // Offers the standard values, plus a stored one that is not among them.
    void setChoice(StandardDropdown* dropdown, const QStringList& offered, const QString& value);

    DBHelper& m_db;
    std::function<void()> m_close;
    std::function<void()> m_changed;
    DbRows m_all;
    std::optional<DbRow> m_editing;
    StandardTextField* m_name;
    StandardTextField* m_address;
    StandardTextField* m_location;
    StandardTextField* m_contact;
    StandardTextField* m_gst;
    StandardDropdown* m_terms;
    StandardDropdown* m_mode;
    QCheckBox* m_active;
    QPushButton* m_new;
    QPushButton* m_save;
    QLineEdit* m_search;
    RowTableView* m_list;
    MessageBar* m_messages;
};

} // namespace orvanta

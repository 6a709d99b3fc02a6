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

// Customers, the walk-in "Cash" customer among them: a form over a list that is
// searched in the data store on every keystroke.
class CustomerPage : public QWidget {
    Q_OBJECT
public:
    CustomerPage(DBHelper& db, std::function<void()> close, std::function<void()> changed = {},
                 QWidget* parent = nullptr);

    void _loadCustomers();
    void _saveCustomer();
    void _editCustomer(int shownRow);
    void _confirmDeleteCustomer(int shownRow);
    void _clearForm();
    void _close();
    RowTableView* list() const { return m_list; }
    bool isEditing() const { return m_editing.has_value(); }

private:
    void refreshButtons();

    DBHelper& m_db;
    std::function<void()> m_close;
    std::function<void()> m_changed;
    std::optional<DbRow> m_editing;
    StandardTextField* m_name;
    StandardTextField* m_address;
    StandardTextField* m_location;
    StandardTextField* m_contact;
    StandardTextField* m_gst;
    QPushButton* m_new;
    QPushButton* m_save;
    QLineEdit* m_search;
    RowTableView* m_list;
    MessageBar* m_messages;
};

} // namespace orvanta

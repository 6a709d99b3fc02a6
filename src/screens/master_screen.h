#pragma once

#include "db/db_row.h"
#include "db/failure.h"
#include "widgets/message_bar.h"

#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace orvanta {

class DBHelper;
class RowTableModel;
class RowTableView;

// What differs between master screens besides their fields: texts, and the few
// choices the screens make differently.
struct MasterScreenSetup {
    QString idColumn;
    QString nameColumn; // fills "%1" in the delete texts
    QString searchLabel;
    QString listName; // the list's accessible name: what it lists
    bool searchClearButton = true;
    QStringList searchColumns;
    bool searchReadsStore = false; // read the rows again on every search change
    QString emptyText;

    // Adding shows "Clear" and "Save"; editing "New" and "Update". Without an
    // always-shown clear button, "New" appears only while editing.
    bool clearButtonAlwaysShown = true;
    bool saveTooltipNamesF2 = true; // "Save (F2)" / "Update (F2)"
    bool closeDialogResult = false; // what Close answers a dialog it is shown in

    QString added, updated; // empty: no message after a save
    int savedMilliseconds = 1000;
    MessageBar::Tone savedTone = MessageBar::Tone::Plain;
    QString saveFailed; // shown when the write is refused by a rule

    QString deleteTitle, deleteQuestion, deleted, deleteRefused, deleteFailed;
    int refusedMilliseconds = 2000;
    bool clearFormWhenEditedRowDeleted = true;
    bool notifyChangedOnDelete = true;
};

// A form over a searchable list of one kind of record: rows are edited in the
// form (the edited row drawn highlighted), saved with a message, and deleted
// after a confirmation and the data store's permission. A screen adds its fields
// and how a record is read, shown, written and deleted.
class MasterScreen : public QWidget {
    Q_OBJECT
public:
    // The save action: F2 and the Save/Update button.
    void save();
    bool isEditing() const { return m_edited.has_value(); }

protected:
    // Stopped: a failure of the store was shown in its words.
    enum class DeleteResult { Deleted, Refused, Failed, Stopped };
    enum class SaveResult { Saved, Failed, Stopped };

    MasterScreen(DBHelper& db, MasterScreenSetup setup, std::function<void()> close,
                 std::function<void()> changed, QWidget* parent);

    // Puts the form's fields (a layout the screen filled) above the buttons and
    // the list; call once from the screen's constructor, then `reload()`.
    void buildScreen(QBoxLayout* fields, RowTableModel* model);
    // Lays the form card and the list card out; the product screen scrolls them.
    virtual void arrange(QWidget* formCard, QWidget* listCard);

    // Throws what the data layer throws; the screen shows it.
    virtual DbRows readRows() = 0;
    virtual void fillForm(const DbRow& row) = 0;
    virtual void emptyForm() = 0;
    // Whether Save/Update is enabled; false also stops a save.
    virtual bool formComplete() const = 0;
    // Marks the missing fields after a refused save.
    virtual void showMissing() {}
    virtual SaveResult writeRecord(const std::optional<DbRow>& edited) = 0;
    // What writeRecord answers for a data-store write: Saved once written; a
    // failure is shown in its words and stops the save with the form as typed;
    // a refusal is Failed, which shows the screen's own text.
    SaveResult resultOf(const Result<void>& written);
    // A delete the store checks first: Refused while the record is in use,
    // Deleted once written; a failure of either is shown in its words.
    DeleteResult deleteChecked(const Result<bool>& allowed,
                               const std::function<Result<void>()>& remove);
    virtual DeleteResult deleteRecord(const DbRow& row) = 0;
    // The save action (F2 and the Save/Update button); by default saveForm().
    virtual void saveClicked();
    // Saves the form when it is complete.
    void saveForm();
    // Whether a save now updates a stored record (the message says so).
    virtual bool updatesRecord() const { return isEditing(); }
    // A single click on a line; by default nothing.
    virtual void rowClicked(int shownRow);
    // A double click on a line: loads it into the form.
    virtual void rowDoubleClicked(int shownRow);
    // Shows the rows matching the search text.
    virtual void search(const QString& text);

    // Reads the rows again and shows those matching the search.
    virtual void reload();
    void clearForm();
    void editRow(int shownRow);
    // Makes the row the edited one without touching the form.
    void markEdited(const std::optional<DbRow>& row);
    virtual void refreshButtons();
    // After a record was written: empty the form, read the list again, tell the
    // opener and show the saved message.
    void finishSave(bool updated);
    void notifyChanged();
    void closeScreenAction();
    void askDelete(const DbRow& row);

    DBHelper& db() const { return m_db; }
    MessageBar* messages() const { return m_messages; }
    RowTableView* list() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* clearButton() const { return m_clear; }
    const std::optional<DbRow>& edited() const { return m_edited; }
    const MasterScreenSetup& setup() const { return m_setup; }
    const DbRows& allRows() const { return m_all; }

    void showRows(const DbRows& rows);

private:
    void highlightEdited();
    // Reads the rows into m_all; false, with the failure shown, when they
    // could not be read.
    bool readAll();

    DBHelper& m_db;
    MasterScreenSetup m_setup;
    std::function<void()> m_close;
    std::function<void()> m_changed;
    DbRows m_all;
    std::optional<DbRow> m_edited;
    QPushButton* m_clear = nullptr;
    QPushButton* m_save = nullptr;
    QLineEdit* m_search = nullptr;
    RowTableView* m_list = nullptr;
    MessageBar* m_messages = nullptr;
};

} // namespace orvanta

/*
 * Runs the shared behaviour of a screen with an entry form and a searchable list of records, with
 * wording and options taken from m_setup. m_all holds the rows last read, and search shows those
 * that match the typed text. m_edited holds the row loaded in the form, or nothing for a new
 * record, and decides the highlighted row. Saving and deleting write first, then reload the list,
 * and report the outcome through m_messages.
 */
#include "screens/master_screen.h"

#include "db/failure.h"
#include "screens/master_screen_parts.h"
#include "widgets/confirm_dialog.h"
#include "widgets/row_table.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvanta {

// No widgets are made here. buildScreen must run before reload, search, clearForm or a save, since
// these use the list, search field, buttons or message bar it creates.
MasterScreen::MasterScreen(DBHelper& db, MasterScreenSetup setup, std::function<void()> close,
                           std::function<void()> changed, QWidget* parent)
    : QWidget(parent), m_db(db), m_setup(std::move(setup)), m_close(std::move(close)),
      m_changed(std::move(changed)) {}

void MasterScreen::buildScreen(QBoxLayout* fields, RowTableModel* model) {
    QFrame* form = makeCard(nullptr);
    auto* closeButton = makeButton(QStringLiteral("Close"), form);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    m_clear = makeButton(QStringLiteral("Clear"), form);
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_save = makeButton(QStringLiteral("Save"), form, true);
    m_save->setObjectName(QStringLiteral("saveButton"));
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 16, 20, 16);
    formLayout->setSpacing(10);
    formLayout->addLayout(fields);
    formLayout->addLayout(formButtons(closeButton, {m_clear, m_save}));

    m_search = makeSearchField(m_setup.searchLabel, m_setup.searchClearButton, nullptr);
    m_list = new RowTableView(model, m_setup.emptyText, nullptr);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setAccessibleName(m_setup.listName);
    // Both cards are created without a parent, and arrange puts them into this screen.
    arrange(form, makeListCard(nullptr, m_search, m_list));
    m_messages = new MessageBar(this);

    connect(closeButton, &QPushButton::clicked, this, &MasterScreen::closeScreenAction);
    connect(m_clear, &QPushButton::clicked, this, &MasterScreen::clearForm);
    connect(m_save, &QPushButton::clicked, this, &MasterScreen::saveClicked);
    connect(m_search, &QLineEdit::textChanged, this, &MasterScreen::search);
    connect(m_list, &RowTableView::rowClicked, this, &MasterScreen::rowClicked);
    connect(m_list, &RowTableView::rowDoubleClicked, this, &MasterScreen::rowDoubleClicked);
    connect(m_list, &RowTableView::deleteClicked, this, [this](int shownRow) {
        // The shown position is turned into the row itself at once, so the deletion does not
        // depend on positions that a search or reload may change.
        if (const std::optional<DbRow> row = m_list->rowModel()->rowAt(shownRow))
            askDelete(*row);
    });
}

void MasterScreen::arrange(QWidget* formCard, QWidget* listCard) {
    stackFormOverList(this, formCard, listCard);
}

// When searches read the store themselves, reading is left to search, which avoids doing it twice.
// The typed search text stays in force after a reload.
void MasterScreen::reload() {
    if (!m_setup.searchReadsStore && !readAll())
        return;
    search(m_search->text());
}

// Runs on each change of the search text. Unless searchReadsStore is set, it only filters the rows
// already in m_all.
void MasterScreen::search(const QString& text) {
    if (m_setup.searchReadsStore && !readAll())
        return;
    showRows(rowsContaining(m_all, m_setup.searchColumns, text));
}

bool MasterScreen::readAll() {
    Result<DbRows> rows =
        capture(QStringLiteral("The list could not be read"), [this] { return readRows(); });
    if (!rows) {
        // The list keeps what it showed; the next search or save reads again.
        m_messages->showFailure(rows.error());
        return false;
    }
    // m_all is replaced only after a successful read, so a failure never empties it.
    m_all = std::move(*rows);
    return true;
}

void MasterScreen::showRows(const DbRows& rows) {
    m_list->rowModel()->setRows(rows);
    highlightEdited();
}

// Finds the edited row by its id, because its position changes with each search. If it is third in
// the list the index is 2; if the search hides it, or nothing is being edited, -1 is passed. The
// form keeps its record either way.
void MasterScreen::highlightEdited() {
    int shown = -1;
    if (m_edited) {
        const DbRows& rows = m_list->rowModel()->rows();
        const QVariant id = m_edited->value(m_setup.idColumn);
        for (int i = 0; i < rows.size() && shown < 0; ++i)
            if (rows[i].value(m_setup.idColumn) == id)
                shown = i;
    }
    m_list->rowModel()->setHighlightedRow(shown);
}

void MasterScreen::refreshButtons() {
    const bool editing = isEditing();
    m_clear->setText(editing ? QStringLiteral("New") : QStringLiteral("Clear"));
    m_clear->setToolTip(m_clear->text());
    m_clear->setVisible(m_setup.clearButtonAlwaysShown || editing);
    m_save->setText(editing ? QStringLiteral("Update") : QStringLiteral("Save"));
    m_save->setToolTip(m_setup.saveTooltipNamesF2 ? m_save->text() + QStringLiteral(" (F2)")
                                                  : m_save->text());
    // Depends on the form's present content, so this must run again whenever that content changes.
    m_save->setEnabled(formComplete());
}

// m_edited has to be set first, as highlightEdited reads it.
void MasterScreen::markEdited(const std::optional<DbRow>& row) {
    m_edited = row;
    highlightEdited();
    refreshButtons();
}

void MasterScreen::editRow(int shownRow) {
    const std::optional<DbRow> row = m_list->rowModel()->rowAt(shownRow);
    if (!row)
        return;
    // The form is filled before markEdited, whose button refresh asks formComplete about the new
    // content. clearForm keeps the same order.
    fillForm(*row);
    markEdited(row);
}

void MasterScreen::rowClicked(int) {}

void MasterScreen::rowDoubleClicked(int shownRow) {
    editRow(shownRow);
}

void MasterScreen::clearForm() {
    emptyForm();
    markEdited(std::nullopt);
}

void MasterScreen::notifyChanged() {
    if (m_changed)
        m_changed();
}

void MasterScreen::save() {
    saveClicked();
}

void MasterScreen::saveClicked() {
    saveForm();
}

void MasterScreen::saveForm() {
    // The disabled button is not enough of a guard, because save() gets here without a click.
    if (!formComplete()) {
        showMissing();
        return;
    }
    // Noted before writing, because finishSave clears the form and m_edited before it chooses
    // between the "updated" and "added" text.
    const bool updating = updatesRecord();
    switch (writeRecord(m_edited)) {
    case SaveResult::Stopped:
        // The form and m_edited are left alone on both Stopped and Failed, so the entries can be
        // corrected and saved again.
        return;
    case SaveResult::Failed:
        if (!m_setup.saveFailed.isEmpty())
            m_messages->showMessage(m_setup.saveFailed, 1000);
        return;
    case SaveResult::Saved:
        break;
    }
    finishSave(updating);
}

// An error with its own wording is shown here and becomes Stopped, which tells saveForm to add
// nothing. An unworded one becomes Failed, and saveForm uses the screen's own text, if it has one.
MasterScreen::SaveResult MasterScreen::resultOf(const Result<void>& written) {
    if (written)
        return SaveResult::Saved;
    if (written.error().isUnworded())
        return SaveResult::Failed;
    m_messages->showFailure(written.error());
    return SaveResult::Stopped;
}

// `allowed` has three outcomes: an error is shown and stops, false means the record may not be
// deleted, and only true lets `remove` run.
MasterScreen::DeleteResult
MasterScreen::deleteChecked(const Result<bool>& allowed,
                            const std::function<Result<void>()>& remove) {
    if (!allowed) {
        m_messages->showFailure(allowed.error());
        return DeleteResult::Stopped;
    }
    if (!*allowed)
        return DeleteResult::Refused;
    const Result<void> removed = remove();
    if (removed)
        return DeleteResult::Deleted;
    if (removed.error().isUnworded())
        return DeleteResult::Failed;
    m_messages->showFailure(removed.error());
    return DeleteResult::Stopped;
}

void MasterScreen::finishSave(bool updated) {
    // Clearing first means the reload finds no edited row to highlight. The message comes last,
    // and an empty text means the save is not announced.
    clearForm();
    reload();
    notifyChanged();
    const QString& text = updated ? m_setup.updated : m_setup.added;
    if (!text.isEmpty())
        m_messages->showMessage(text, m_setup.savedMilliseconds, m_setup.savedTone);
}

// The callback holds copies of the row and name, so it does not rely on the list staying unchanged
// while the dialog is open. Each outcome decides whether the dialog closes and which message
// follows.
void MasterScreen::askDelete(const DbRow& row) {
    const QString name = row.value(m_setup.nameColumn).toString();
    ConfirmDeleteDialog::ask(
        this, m_setup.deleteTitle, QString(m_setup.deleteQuestion).replace("%1", name),
        [this, row, name](ConfirmDeleteDialog* dialog) {
            switch (deleteRecord(row)) {
            case DeleteResult::Refused:
                dialog->reject();
                m_messages->showMessage(QString(m_setup.deleteRefused).replace("%1", name),
                                        m_setup.refusedMilliseconds, MessageBar::Tone::Error);
                return;
            case DeleteResult::Failed:
                if (m_setup.deleteFailed.isEmpty())
                    return; // the dialog stays open
                // The dialog is closed before the message is shown on the screen behind it.
                dialog->reject();
                m_messages->showMessage(m_setup.deleteFailed);
                return;
            case DeleteResult::Stopped:
                dialog->reject();
                return;
            case DeleteResult::Deleted:
                break;
            }
            dialog->accept();
            const QVariant id = row.value(m_setup.idColumn);
            // If the deleted record is also in the form, clearing it prevents a later save from
            // being made against a row that is gone. Ids are compared because the two rows are
            // separate copies.
            if (m_setup.clearFormWhenEditedRowDeleted && m_edited &&
                m_edited->value(m_setup.idColumn) == id)
                clearForm();
            reload();
            if (m_setup.notifyChangedOnDelete)
                notifyChanged();
            if (!m_setup.deleted.isEmpty())
                m_messages->showMessage(QString(m_setup.deleted).replace("%1", name));
        });
}

void MasterScreen::closeScreenAction() {
    closeScreen(this, m_setup.closeDialogResult, m_close);
}

} // namespace orvanta

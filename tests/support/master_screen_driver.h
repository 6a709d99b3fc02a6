#pragma once

#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/row_table.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvanta::test {

// Drives a master screen through its own controls: buttons are clicked, list
// lines clicked and double-clicked, deletes answered in their dialog.
class MasterScreenDriver {
public:
    explicit MasterScreenDriver(QWidget* screen) : m_screen(screen) {
        m_screen->resize(1200, 900);
        m_screen->show();
        settle();
    }

    QPushButton* button(const char* name) const {
        auto* found = m_screen->findChild<QPushButton*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    void click(const char* name) {
        QTest::mouseClick(button(name), Qt::LeftButton);
        settle();
    }
    QString message() const { return m_screen->findChild<MessageBar*>()->lastMessage(); }
    static QString accessibleName(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }

    RowTableView* list() const { return m_screen->findChild<RowTableView*>("list"); }
    int rowCount() const { return list()->rowModel()->rowCount(); }
    // The first shown line whose column reads `text`, or -1.
    int rowWith(int column, const QString& text) const {
        for (int row = 0; row < rowCount(); ++row)
            if (list()->cellText(row, column) == text)
                return row;
        return -1;
    }
    void clickRow(int row) { mouseOnCell(row, 0, false); }
    void doubleClickRow(int row) { mouseOnCell(row, 0, true); }
    void deleteRow(int row) { mouseOnCell(row, list()->model()->columnCount() - 1, false); }

    // Types into the search field and lets a debounced search run.
    void search(const QString& text) {
        m_screen->findChild<QLineEdit*>("searchField")->setText(text);
        if (auto* debounce = m_screen->findChild<QTimer*>("searchDebounce"))
            QTRY_VERIFY(!debounce->isActive());
        settle();
    }

    // Presses "Delete" in the open confirmation; false when none is open.
    bool confirmDelete() { return answerDelete("deleteButton"); }
    bool cancelDelete() { return answerDelete("cancelButton"); }

private:
    static void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void mouseOnCell(int row, int column, bool twice) {
        RowTableView* view = list();
        EXPECT_GE(row, 0);
        view->scrollTo(view->model()->index(row, column));
        const QPoint at = view->visualRect(view->model()->index(row, column)).center();
        // A real double click starts with a click: the view only accepts a double
        // click on the line it saw pressed.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    bool answerDelete(const char* buttonName) {
        ConfirmDeleteDialog* open = nullptr;
        for (auto* dialog : m_screen->findChildren<ConfirmDeleteDialog*>())
            if (dialog->isVisible())
                open = dialog;
        EXPECT_TRUE(open) << "no delete confirmation is open";
        if (!open)
            return false;
        QTest::mouseClick(open->findChild<QPushButton*>(buttonName), Qt::LeftButton);
        settle();
        return true;
    }

    QWidget* m_screen;
};

} // namespace orvanta::test

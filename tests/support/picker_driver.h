#pragma once

// Drives a suggestion field's list (the invoice and party pickers) through its
// real widgets: typing into the field, waiting out its delay, clicking entries.

#include "widgets/suggestion_field.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvanta::test {

// What the field's list shows, as a screen reader reads it; nothing while closed.
inline QStringList listed(const SuggestionField* field) {
    QStringList names;
    QListWidget* list = field->choiceList();
    if (!list->isVisible())
        return names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->data(Qt::AccessibleTextRole).toString());
    return names;
}

// Types the text over what the field holds and waits until its list is read.
inline void typeSearch(SuggestionField* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
    const QList<QTimer*> delays =
        field->findChildren<QTimer*>(QRegularExpression(QStringLiteral("SearchDebounce$")));
    ASSERT_EQ(delays.size(), 1);
    QTimer* delay = delays.first();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delay->isActive(); }, 1000))
        << "no search for " << text.toStdString();
}

// Clicks the one entry of the list whose line starts with the text.
inline void clickEntry(SuggestionField* field, const QString& text) {
    QListWidget* list = field->choiceList();
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchStartsWith);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
}

} // namespace orvanta::test

#pragma once

#include <QLineEdit>

class QListWidget;
class QListWidgetItem;
class QTimer;

namespace orvanta {

// A line edit with a list of choices drawn on its screen (the scan field's
// products, a return's invoices). The list is read 300 ms after the last key;
// the arrows move in it; a click, or Enter once the arrows chose an entry,
// takes it; Escape closes only the list; leaving the field closes it unless
// the click is on the list.
class SuggestionField : public QLineEdit {
    Q_OBJECT
public:
    QListWidget* choiceList() const { return m_list; }

protected:
    SuggestionField(QWidget* host, QWidget* parent);

    QWidget* host() const { return m_host; }
    // Waits out the typing before showChoices(); named by subclasses for tests.
    QTimer* delay() const { return m_delay; }

    // Reads and shows the list for the text now typed.
    virtual void showChoices() = 0;
    // Whether the entry can be taken (not a note such as "No products found").
    virtual bool isChoice(const QListWidgetItem* item) const = 0;
    virtual void take(QListWidgetItem* item) = 0;
    // Enter without a chosen entry, after the list has closed.
    virtual void enterWithoutChoice(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* m_host;
    QTimer* m_delay;
    QListWidget* m_list;
};

} // namespace orvanta

#pragma once

#include "widgets/suggestion_field.h"

#include <QVariant>

#include <functional>

namespace orvanta {

// A field that picks one of the many rows the database holds (a party's
// invoice, a customer, a supplier). Entering it (focus or click, even empty)
// lists the first page; typing narrows the list 300 ms after the last key, a
// page at a time with a "Show more …" entry at its foot. A click, or the arrows
// and Enter, takes one and leaves its text in the field.
class PickerField : public SuggestionField {
    Q_OBJECT
public:
    struct Choice {
        QString text;   // what the field holds once it is taken
        QString shown;  // the list's line
        QString spoken; // what a screen reader reads for the line
        QVariant value;
    };
    // A page of choices for the text, skipping `offset`.
    using Search = std::function<QList<Choice>(const QString& text, int limit, int offset)>;
    static constexpr int kPage = 50;

    // The list is drawn on `host` (the screen), below the field, and read out as
    // `listName` ("Sales invoices"); `moreText` ("Show more invoices") reads the
    // next page.
    PickerField(QWidget* host, const QString& listName, const QString& moreText,
                QWidget* parent = nullptr);

    void setSearch(Search search) { m_search = std::move(search); }
    // Shown in place of choices while none may be made (no party yet).
    void setRefusal(const QString& refusal) { m_refusal = refusal; }

signals:
    void chosen(const QVariant& value, const QString& text);

protected:
    // The text the list is read for; the typed text by default.
    virtual QString searchText() const;
    // The page the list shows now, for a choice made without the list.
    int listedCount() const { return m_read; }

    void showChoices() override;
    bool isChoice(const QListWidgetItem* item) const override;
    void take(QListWidgetItem* item) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showMore();
    void addNote(const QString& note);
    void append(const QList<Choice>& choices);
    void place();

    QString m_moreText;
    Search m_search;
    QString m_refusal;
    QString m_listed; // the text the list was read for
    int m_read = 0;   // choices read for it so far
};

} // namespace orvanta

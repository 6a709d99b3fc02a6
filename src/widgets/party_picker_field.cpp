/*
 * Lets the user pick a party by name while m_party holds the last one taken or set. Typing alone
 * does not change m_party; a choice from the list or an accepted Enter does, and both emit
 * partyChosen. The base class reads its list through the search that setFind installs, using
 * searchText as the query.
 */
#include "widgets/party_picker_field.h"

#include "widgets/styles.h"

#include <QFocusEvent>
#include <QListWidget>
#include <QTimer>

namespace orvanta {

// The noun "customers" gives the list name "Customers" and the entry "Show more customers".
PartyPickerField::PartyPickerField(QWidget* host, const QString& label, const QString& noun,
                                   QWidget* parent)
    : PickerField(host, noun.left(1).toUpper() + noun.mid(1), QStringLiteral("Show more ") + noun,
                  parent) {
    setAccessibleName(label);
    choiceList()->setObjectName(QStringLiteral("partySuggestions"));
    delay()->setObjectName(QStringLiteral("partySearchDebounce"));
    connect(this, &PickerField::chosen, this, [this](const QVariant& id, const QString& name) {
        m_party = {id, name};
        emit partyChosen(m_party);
    });
}

void PartyPickerField::setFind(Find find) {
    m_find = std::move(find);
    // The wrapper reads m_find through this object when a search runs and offers the party's name
    // as text, line and spoken text alike.
    setSearch([this](const QString& text, int limit, int offset) {
        QList<Choice> choices;
        for (const Party& party : m_find(text, limit, offset))
            choices.append({party.name, party.name, party.name, party.id});
        return choices;
    });
}

void PartyPickerField::setParty(const Party& party) {
    m_party = party;
    // setText would move the cursor and clear the undo history, so an unchanged name is left
    // alone.
    if (text() != party.name)
        setText(party.name);
}

void PartyPickerField::setSelectable(bool selectable) {
    setEnabled(selectable);
    const QString sheet =
        selectable
            ? QString()
            : QStringLiteral("QLineEdit { background: %1; }").arg(Styles::disabledFill().name());
    if (styleSheet() != sheet) // restyling is not free; the screen renders on every change
        setStyleSheet(sheet);
}

QString PartyPickerField::searchText() const {
    // The chosen party's name is no search: entering the field lists them all.
    const QString typed = text().trimmed();
    return typed == m_party.name.trimmed() ? QString() : typed;
}

// Asks m_find directly instead of relying on the list, which may still be waiting for the search
// delay.
void PartyPickerField::enterWithoutChoice(QKeyEvent* event) {
    Q_UNUSED(event);
    const QString typed = searchText();
    if (typed.isEmpty() || !m_find) {
        setParty(m_party);
        return;
    }
    // Two rows are enough to tell a single match from several. An exact name is recognised only as
    // the first row: "ravi" takes "Ravi" ahead of "Ravi Traders".
    const QList<Party> found = m_find(typed, 2, 0);
    const bool only = found.size() == 1;
    if (!found.isEmpty() && (only || found.first().name.compare(typed, Qt::CaseInsensitive) == 0)) {
        m_party = found.first();
        setText(m_party.name);
        emit partyChosen(m_party);
        return;
    }
    showChoices(); // none or several: the list says which
}

void PartyPickerField::focusInEvent(QFocusEvent* event) {
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
    PickerField::focusInEvent(event);
}

void PartyPickerField::mousePressEvent(QMouseEvent* event) {
    // The base class places the cursor on a press, which would undo a selection made earlier, so
    // selectAll comes after it. A further click in the focused field just places the cursor.
    PickerField::mousePressEvent(event);
    // The click that enters the field selects the name, so typing replaces it.
    if (m_selectOnClick) {
        m_selectOnClick = false;
        selectAll();
    }
}

void PartyPickerField::focusOutEvent(QFocusEvent* event) {
    // With the pointer over the list the focus loss may be a click on an entry, so the typed text
    // and the pending search are kept.
    const bool toList = choiceList()->underMouse();
    PickerField::focusOutEvent(event);
    if (!toList) {
        delay()->stop();
        setParty(m_party);
    }
}

} // namespace orvanta

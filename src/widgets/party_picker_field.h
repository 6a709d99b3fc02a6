#pragma once

#include "billing/party_search.h"
#include "widgets/picker_field.h"

namespace orvanta {

// The customer or supplier of an entry screen: shows the chosen party's name;
// entering it lists the parties from the database by name, typing searches
// them (a page at a time). Leaving it without taking one shows the chosen
// party again; Enter takes the only party found, or the one of exactly the
// typed name.
class PartyPickerField : public PickerField {
    Q_OBJECT
public:
    // `noun` names the parties in the list's texts ("customers").
    PartyPickerField(QWidget* host, const QString& label, const QString& noun,
                     QWidget* parent = nullptr);

    // A page of parties for the text; a failure is the caller's to show.
    using Find = std::function<QList<Party>(const QString& text, int limit, int offset)>;
    void setFind(Find find);
    // Shows the party as chosen, without telling anyone.
    void setParty(const Party& party);
    const Party& party() const { return m_party; }
    // Whether another party may be chosen now; a locked field keeps the name
    // on a grey fill.
    void setSelectable(bool selectable);
    QListWidget* partyList() const { return choiceList(); }

signals:
    void partyChosen(const Party& party);

protected:
    QString searchText() const override;
    void enterWithoutChoice(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Find m_find;
    Party m_party;
    bool m_selectOnClick = false;
};

} // namespace orvanta

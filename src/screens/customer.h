#pragma once

#include "screens/master_screen.h"

namespace orvanta {

class GstinStateFields;
class StandardTextField;

// Customers, the walk-in "Cash" customer among them: a form over a list that is
// searched in the data store on every keystroke.
class CustomerPage : public MasterScreen {
    Q_OBJECT
public:
    CustomerPage(DBHelper& db, std::function<void()> close, std::function<void()> changed = {},
                 QWidget* parent = nullptr);

protected:
    DbRows readRows() override;
    void fillForm(const DbRow& row) override;
    void emptyForm() override;
    bool formComplete() const override;
    void showMissing() override;
    SaveResult writeRecord(const std::optional<DbRow>& edited) override;
    DeleteResult deleteRecord(const DbRow& row) override;

private:
    StandardTextField* m_name;
    StandardTextField* m_address;
    StandardTextField* m_location;
    StandardTextField* m_contact;
    GstinStateFields* m_tax;
};

} // namespace orvanta

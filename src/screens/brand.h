#pragma once

#include "screens/master_screen.h"

namespace orvanta {

class StandardDropdown;
class StandardTextField;

// Brands, each belonging to one category: a form over a searchable list. A
// single click makes a brand the edited one without changing the form.
class BrandPage : public MasterScreen {
    Q_OBJECT
public:
    BrandPage(DBHelper& db, std::function<void()> close, std::function<void()> changed = {},
              QWidget* parent = nullptr);

protected:
    DbRows readRows() override;
    void fillForm(const DbRow& row) override;
    void emptyForm() override;
    bool formComplete() const override;
    void showMissing() override;
    SaveResult writeRecord(const std::optional<DbRow>& edited) override;
    DeleteResult deleteRecord(const DbRow& row) override;
    void rowClicked(int shownRow) override;

private:
    void loadCategories();
    void addCategory();

    StandardTextField* m_name;
    StandardDropdown* m_category;
    StandardTextField* m_description;
};

} // namespace orvanta

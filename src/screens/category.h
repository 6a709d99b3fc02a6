/*
 * Declares the category form as a set of overrides on MasterScreen, adding just two text fields of
 * its own.
 */
#pragma once

#include "screens/master_screen.h"

namespace orvanta {

class StandardTextField;

// Categories: a small form over a searchable list.
class CategoryPage : public MasterScreen {
    Q_OBJECT
public:
    CategoryPage(DBHelper& db, std::function<void()> close, QWidget* parent = nullptr);

protected:
    DbRows readRows() override;
    void fillForm(const DbRow& row) override;
    void emptyForm() override;
    bool formComplete() const override;
    void showMissing() override;
    SaveResult writeRecord(const std::optional<DbRow>& edited) override;
    DeleteResult deleteRecord(const DbRow& row) override;

private:
    // Both pointers start without a value; the constructor sets them before it builds the screen.
    StandardTextField* m_name;
    StandardTextField* m_description;
};

} // namespace orvanta

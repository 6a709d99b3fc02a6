#pragma once

#include "screens/master_screen.h"

class QCheckBox;

namespace orvanta {

class StandardDropdown;
class GstinStateFields;
class StandardTextField;

// Suppliers with their payment terms and mode: a form over a searchable list.
class SupplierPage : public MasterScreen {
    Q_OBJECT
public:
    static const QStringList kPaymentTerms;
    static const QStringList kPaymentModes;

    SupplierPage(DBHelper& db, std::function<void()> close, std::function<void()> changed = {},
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
    // Offers the values, plus a stored one that is not among them, and selects it.
    static void setChoice(StandardDropdown* dropdown, const QStringList& offered,
                          const QString& value);

    StandardTextField* m_name;
    StandardTextField* m_address;
    StandardTextField* m_location;
    StandardTextField* m_contact;
    GstinStateFields* m_tax;
    StandardDropdown* m_terms;
    StandardDropdown* m_mode;
    QCheckBox* m_active;
};

} // namespace orvanta

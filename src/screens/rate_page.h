#pragma once

#include "db/rate_master.h"
#include "screens/master_screen.h"

class QCheckBox;

namespace orvanta {

class StandardTextField;

// The Taxes and the Discounts screens: name, rate in per cent, the tax's
// compensation cess, active. The rules live in RateMaster; a refusal is said
// beside its field and nothing is written.
class RatePage : public MasterScreen {
    Q_OBJECT
public:
    RatePage(DBHelper& db, RateMaster::Kind kind, std::function<void()> close,
             std::function<void()> changed = {}, QWidget* parent = nullptr);

protected:
    DbRows readRows() override;
    void fillForm(const DbRow& row) override;
    void emptyForm() override;
    bool formComplete() const override;
    void showMissing() override;
    SaveResult writeRecord(const std::optional<DbRow>& edited) override;
    DeleteResult deleteRecord(const DbRow& row) override;

private:
    void clearRefusals();

    RateMaster::Kind m_kind;
    StandardTextField* m_name;
    StandardTextField* m_rate;
    StandardTextField* m_cess = nullptr; // taxes only
    QCheckBox* m_active;
};

} // namespace orvanta

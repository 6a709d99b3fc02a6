#pragma once

#include "db/migrations.h"

#include <memory>

class QProgressDialog;

namespace orvanta {

// Says what the database upgrade is doing while it runs before sign-in:
// building the product search of a large shop takes seconds. The dialog shows
// from the first change and closes with this object.
class UpgradeProgress {
public:
    UpgradeProgress();
    ~UpgradeProgress();
    UpgradeProgress(const UpgradeProgress&) = delete;
    UpgradeProgress& operator=(const UpgradeProgress&) = delete;

    void starting(const Migrations::Step& step);

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace orvanta

#pragma once

#include "screens/payment_reports_page.h"

namespace orvanta {

// What the shop owes its suppliers: the purchase side of the payment reports.
class PayableReportsPage : public PaymentReportsPage {
public:
    PayableReportsPage(DBHelper& db, std::function<void()> back, QWidget* parent = nullptr)
        : PaymentReportsPage(db, PaymentSide::Purchase, std::move(back), parent) {}
};

} // namespace orvanta

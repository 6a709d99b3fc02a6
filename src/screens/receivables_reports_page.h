#pragma once

#include "screens/payment_reports_page.h"

namespace orvanta {

// What customers owe: the sales side of the payment reports.
class ReceivablesReportsPage : public PaymentReportsPage {
public:
    ReceivablesReportsPage(DBHelper& db, std::function<void()> back, QWidget* parent = nullptr)
        : PaymentReportsPage(db, PaymentSide::Sales, std::move(back), parent) {}
};

} // namespace orvanta

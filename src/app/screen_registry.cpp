#include "app/screen_registry.h"

#include "screens/brand.h"
#include "screens/category.h"
#include "screens/company.h"
#include "screens/customer.h"
#include "screens/pending_payments_page.h"
#include "screens/products.h"
#include "screens/salesbarcode.h"
#include "screens/supplier.h"
#include "widgets/commonwidgets.h"

#include <QMap>

#include <functional>

namespace orvanta {

namespace {

using Factory = std::function<QWidget*(const ScreenContext&)>;

QWidget* companyScreen(const ScreenContext& context) {
    auto* page = new CompanyPage(context.db, context.companySaved, {}, context.close);
    return new ShortcutWrapper(
        page, [page] { page->_saveCompany(); }, [page] { page->_close(); });
}

QWidget* productScreen(const ScreenContext& context) {
    auto* page = new ProductPage(context.db, context.close, context.user.userName);
    return new ShortcutWrapper(
        page, [page] { page->_saveProducts(); }, context.close);
}

QWidget* salesScreen(const ScreenContext& context) {
    auto* page =
        new SalesPageSimple(context.db, context.user.userName, context.user.userId, context.close);
    return new ShortcutWrapper(page, {}, [page] { page->_close(); });
}

template <PaymentSide side> QWidget* pendingPaymentsScreen(const ScreenContext& context) {
    auto* page = new PendingPaymentsPage(context.db, side, context.close);
    return new ShortcutWrapper(page, {}, context.close);
}

// A screen whose only keyboard action is Escape running its close action.
template <typename Screen> QWidget* closableScreen(const ScreenContext& context) {
    auto* page = new Screen(context.db, context.close);
    return new ShortcutWrapper(page, {}, context.close);
}

const QMap<QString, Factory>& factories() {
    static const QMap<QString, Factory> table = {
        {QStringLiteral("company"), companyScreen},
        {QStringLiteral("category"), closableScreen<CategoryPage>},
        {QStringLiteral("brand"), closableScreen<BrandPage>},
        {QStringLiteral("customer"), closableScreen<CustomerPage>},
        {QStringLiteral("supplier"), closableScreen<SupplierPage>},
        {QStringLiteral("products"), productScreen},
        {QStringLiteral("sales"), salesScreen},
        {QStringLiteral("Receivables"), pendingPaymentsScreen<PaymentSide::Sales>},
        {QStringLiteral("Payable"), pendingPaymentsScreen<PaymentSide::Purchase>},
    };
    return table;
}

} // namespace

bool hasScreen(const QString& key) {
    return factories().contains(key);
}

QWidget* createScreen(const QString& key, const ScreenContext& context) {
    const auto it = factories().find(key);
    return it == factories().end() ? nullptr : it.value()(context);
}

} // namespace orvanta

/*
 * Maps each menu key to a function that builds its screen. createScreen() finds the function and
 * passes it the ScreenContext, from which the page gets what it needs: the database, the user and
 * the callbacks for closing or opening windows. The page comes back inside a ShortcutWrapper,
 * which is given a save action, a close action and, for bills, its own test for unsaved work. An
 * empty save action is passed for screens that have nothing to save from the keyboard.
 */
#include "app/screen_registry.h"

#include "screens/brand.h"
#include "screens/category.h"
#include "screens/company.h"
#include "screens/customer.h"
#include "screens/gst_returns_page.h"
#include "screens/invoice_detail_page.h"
#include "screens/invoice_list_page.h"
#include "screens/pending_payments_page.h"
#include "screens/products.h"
#include "screens/purchase_page_simple.h"
#include "screens/purchase_return_page_simple.h"
#include "screens/rate_page.h"
#include "screens/reports.h"
#include "screens/sales_page_simple.h"
#include "screens/sales_return_page_simple.h"
#include "screens/settings_page.h"
#include "screens/supplier.h"
#include "screens/users.h"
#include "widgets/commonwidgets.h"
#include "widgets/unsaved_typing.h"

#include <QMap>

#include <functional>

namespace orvanta {

namespace {

using Factory = std::function<QWidget*(const ScreenContext&)>;

// The page holds the close callback itself, and the wrapper calls closePage(), so leaving by
// keyboard goes through the page's own closing step instead of around it.
QWidget* companyScreen(const ScreenContext& context) {
    auto* page = new CompanyPage(context.db, context.companySaved, {}, context.close);
    return new ShortcutWrapper(
        page, [page] { page->saveCompany(); }, [page] { page->closePage(); });
}

// Does not use masterScreen() because this page also needs the user's name.
QWidget* productScreen(const ScreenContext& context) {
    auto* page = new ProductPage(context.db, context.close, context.user.userName);
    return new ShortcutWrapper(
        page, [page] { page->save(); }, context.close);
}

// A bill's unsaved work is its lines and comments, not what was typed to find a product.
ShortcutWrapper* billScreen(BillEntryScreen* page, std::function<void()> save) {
    // The purchase and purchase return screens pass a save action here, while sales and sales
    // return pass an empty one.
    auto* wrapper = new ShortcutWrapper(page, std::move(save), [page] { page->close(); });
    wrapper->setUnsavedCheck([page] { return page->hasUnsavedWork(); });
    return wrapper;
}

QWidget* salesScreen(const ScreenContext& context) {
    return billScreen(
        new SalesPageSimple(context.db, context.user.userName, context.user.userId, context.close),
        {});
}

template <PaymentSide side> QWidget* pendingPaymentsScreen(const ScreenContext& context) {
    // The side is a template argument, so each instance takes only a context and fits the table's
    // function type.
    auto* page = new PendingPaymentsPage(context.db, side, context.close);
    return new ShortcutWrapper(page, {}, [page] { page->goBackOrClose(); });
}

// "Sales Pending" / "Purchase Pending"; an invoice opens in its own window
// ("sales_details_" or "purchase_details_" and its number) in place of the list.
template <PaymentSide side> QWidget* invoiceListScreen(const ScreenContext& context) {
    const bool sales = side == PaymentSide::Sales;
    DBHelper& db = context.db;
    // The user and the callback are copied because the list page keeps the lambda below after this
    // function has returned, when the context may be gone. The database is captured by reference
    // and must outlive the page.
    const SignedInUser user = context.user;
    const auto openWindow = context.openWindow;
    auto* page = new InvoiceListPage(
        db, side,
        [&db, user, openWindow, sales](const QString& number) {
            // A context without this callback leaves the list usable, but choosing an invoice does
            // nothing.
            if (!openWindow)
                return;
            // Number 57 gives the key "sales_details_57" and the title "Sales 57" on the sales
            // side, and "purchase_details_57" on the other, so equal numbers from both sides get
            // separate windows.
            openWindow(
                (sales ? QStringLiteral("sales_details_") : QStringLiteral("purchase_details_")) +
                    number,
                (sales ? QStringLiteral("Sales ") : QStringLiteral("Purchase ")) + number,
                [&db, user, number](std::function<void()> close) {
                    auto* detail =
                        new InvoiceDetailPage(db, side, number, user.userName, user.userId);
                    // Escape leaves a new bill first, then closes the window.
                    auto* wrapper = new ShortcutWrapper(detail, {}, [detail, close] {
                        // closeNewBill() returns true when it had a bill to leave, and the window
                        // then stays open. Only a further Escape, with no bill left, reaches
                        // close.
                        if (!detail->closeNewBill() && close)
                            close();
                    });
                    // A new bill open over the invoice counts its own work.
                    wrapper->setUnsavedCheck([detail] {
                        // isHidden() looks at the bill's own state. isVisible() would also be
                        // false while a parent is hidden, and the bill's unsaved work would then
                        // be missed.
                        for (auto* bill : detail->findChildren<BillEntryScreen*>())
                            if (!bill->isHidden())
                                return bill->hasUnsavedWork();
                        // Reached only when no bill is open; what was typed in the invoice page
                        // itself then counts.
                        return hasUnsavedTyping(detail);
                    });
                    return wrapper;
                });
        },
        context.close);
    return new ShortcutWrapper(page, {}, context.close);
}

QWidget* purchaseScreen(const ScreenContext& context) {
    auto* page = new PurchasePageSimple(context.db, context.user.userName, context.user.userId,
                                        context.close);
    // The same page pointer serves the save action and the wrapper, so it is created first rather
    // than inside the call as in salesScreen().
    return billScreen(page, [page] { page->savePurchase(); });
}

QWidget* salesReturnScreen(const ScreenContext& context) {
    return billScreen(new SalesReturnPageSimple(context.db, context.user.userName,
                                                context.user.userId, context.close),
                      {});
}

QWidget* purchaseReturnScreen(const ScreenContext& context) {
    auto* page = new PurchaseReturnPageSimple(context.db, context.user.userName,
                                              context.user.userId, context.close);
    return billScreen(page, [page] { page->saveReturn(); });
}

QWidget* usersScreen(const ScreenContext& context) {
    // Gets the whole signed-in user, where the bill and product pages get only single fields.
    auto* page = new UserPage(context.db, context.user, context.close);
    return new ShortcutWrapper(
        page, [page] { page->save(); }, context.close);
}

QWidget* settingsScreen(const ScreenContext& context) {
    // Takes no database, only the close callback.
    auto* page = new SettingsPage(context.close);
    return new ShortcutWrapper(
        page, [page] { page->save(); }, context.close);
}

QWidget* gstReturnsScreen(const ScreenContext& context) {
    return new ShortcutWrapper(new GstReturnsPage(context.db, context.close), {}, context.close);
}

QWidget* reportsScreen(const ScreenContext& context) {
    auto* page = new ReportsPage(context.db, context.user, context.close);
    return new ShortcutWrapper(page, {}, context.close);
}

// A master screen: F2 saves as its Save/Update button does, Escape closes.
template <typename Screen> QWidget* masterScreen(const ScreenContext& context) {
    // Any class used here needs a constructor taking the database and the close callback, and a
    // save() that can be called without arguments.
    auto* page = new Screen(context.db, context.close);
    return new ShortcutWrapper(
        page, [page] { page->save(); }, context.close);
}

template <RateMaster::Kind kind> QWidget* rateScreen(const ScreenContext& context) {
    // The kind is fixed at compile time, so taxes and discounts share one page class and still
    // have separate entries in the table.
    auto* page = new RatePage(context.db, kind, context.close);
    return new ShortcutWrapper(
        page, [page] { page->save(); }, context.close);
}

const QMap<QString, Factory>& factories() {
    // Keys must match those in menuEntries() exactly, including case. Every sidebar entry has a
    // row here, and a new entry needs one too, or createScreen() returns null for it.
    static const QMap<QString, Factory> table = {
        {QStringLiteral("company"), companyScreen},
        {QStringLiteral("category"), masterScreen<CategoryPage>},
        {QStringLiteral("brand"), masterScreen<BrandPage>},
        {QStringLiteral("taxes"), rateScreen<RateMaster::Kind::Tax>},
        {QStringLiteral("discounts"), rateScreen<RateMaster::Kind::Discount>},
        {QStringLiteral("customer"), masterScreen<CustomerPage>},
        {QStringLiteral("supplier"), masterScreen<SupplierPage>},
        {QStringLiteral("products"), productScreen},
        {QStringLiteral("sales"), salesScreen},
        {QStringLiteral("REPORTS"), reportsScreen},
        {QStringLiteral("gstReturns"), gstReturnsScreen},
        {QStringLiteral("users"), usersScreen},
        {QStringLiteral("settings"), settingsScreen},
        {QStringLiteral("purchase"), purchaseScreen},
        {QStringLiteral("salesReturn"), salesReturnScreen},
        {QStringLiteral("purchaseReturn"), purchaseReturnScreen},
        {QStringLiteral("Receivables"), pendingPaymentsScreen<PaymentSide::Sales>},
        {QStringLiteral("Payable"), pendingPaymentsScreen<PaymentSide::Purchase>},
        {QStringLiteral("salespending"), invoiceListScreen<PaymentSide::Sales>},
        {QStringLiteral("purchasepending"), invoiceListScreen<PaymentSide::Purchase>},
    };
    return table;
}

} // namespace

bool hasScreen(const QString& key) {
    return factories().contains(key);
}

QStringList screenKeys() {
    // QMap keeps its keys sorted with capitals first, so the list starts with Payable, REPORTS,
    // Receivables, brand and not in menu order.
    return factories().keys();
}

QWidget* createScreen(const QString& key, const ScreenContext& context) {
    const auto it = factories().find(key);
    // Each call builds a new screen and gives it no parent, so the caller has to take ownership.
    // An unknown key gives null, which callers must check or rule out with hasScreen().
    return it == factories().end() ? nullptr : it.value()(context);
}

} // namespace orvanta

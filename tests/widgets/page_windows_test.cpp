/*
 * Checks the window bookkeeping behind the pages: where a window is placed and drawn for a given
 * application size, and how the stack reacts to opening, closing, minimising and dragging. Each
 * test builds its own PageWindows, so no state passes between tests. Windows are addressed by key,
 * and the last entry of windows() is the front one. Expected rectangles are worked out for fixed
 * application sizes, so a change to the layout rules means recomputing them.
 */
#include "widgets/page_windows.h"

#include <QRectF>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

PageContent content(const QString& key, const QString& title, const QSizeF& app) {
    return makePageContent(nullptr, key, title, app);
}

TEST(PageWindowsGeometry, MaximisableKeysByTheirBeginning) {
    // Suffixed keys count too: "sales_details_SINV-1" is accepted through its "sales" beginning,
    // whatever document number follows.
    for (const char* key : {"sales", "salespending", "purchasepending", "sales_details_SINV-1",
                            "purchaseReturn", "users", "REPORTS", "Payable", "Receivables"})
        EXPECT_TRUE(isMaximisableKey(key)) << key;
    for (const char* key : {"company", "brand", "category", "supplier", "customer"})
        EXPECT_FALSE(isMaximisableKey(key)) << key;
}

TEST(PageWindowsGeometry, SalesOnAFullHdWindowFillsTheWorkArea) {
    const QSizeF app(1920, 1080);
    PageWindows windows;
    ASSERT_TRUE(windows.sidebarExpanded());
    ASSERT_TRUE(windows.openPage(content("sales", "Sales", app), app));
    EXPECT_FALSE(windows.sidebarExpanded()) << "opening collapses the sidebar";
    // The sidebar state is read after opening, because openPage has just collapsed it and the
    // drawn rectangle is computed from that state.
    const QRectF drawn = pageDrawRect(*windows.find("sales"), app, windows.sidebarExpanded());
    EXPECT_EQ(drawn, QRectF(8, 8, 1829, 952));
}

TEST(PageWindowsGeometry, OtherWindowsAreCentredWithTheirDefaultSize) {
    const QSizeF app(1920, 1080);
    PageWindows windows;
    windows.openPage(content("category", "Category", app), app);
    const PageContent* category = windows.find("category");
    EXPECT_DOUBLE_EQ(category->size.width(), 1344);
    EXPECT_DOUBLE_EQ(category->size.height(), 796.8);
    // Centred across the full width: (1920 - 1344) / 2 = 288.
    EXPECT_DOUBLE_EQ(category->position.x(), 288);
    // Vertically the window is centred in 960, not 1080: (960 - 796.8) / 2 = 81.6. The tolerance
    // absorbs floating-point rounding.
    EXPECT_NEAR(category->position.y(), 81.6, 1e-9);
}

TEST(PageWindowsGeometry, CompactLayoutDrawsWindowsLower) {
    const QSizeF app(1000, 700);
    PageWindows windows;
    windows.openPage(content("category", "Category", app), app);
    EXPECT_TRUE(windows.sidebarExpanded()) << "compact layout keeps the sidebar as it is";
    const PageContent* category = windows.find("category");
    EXPECT_EQ(QRectF(category->position, category->size), QRectF(75, 0, 850, 540));
    // The stored position keeps y = 0; the 100 is added only in the drawn rectangle, so the two
    // must not be mixed.
    EXPECT_EQ(pageDrawRect(*category, app, true), QRectF(75, 100, 850, 540));
}

TEST(PageWindowsGeometry, CompanyOnANarrowWindowStartsAtTheLeftEdge) {
    const QSizeF app(800, 600);
    PageWindows windows;
    windows.openPage(content("company", "Company", app), app);
    // Centring a 910 wide window in 800 would give x = -55, which is held at 0.
    EXPECT_EQ(windows.find("company")->position.x(), 0);
    EXPECT_EQ(windows.find("company")->size, QSizeF(910, 470));
}

TEST(PageWindowsStack, OpeningAnOpenKeyBringsItForwardWithoutASecondWindow) {
    const QSizeF app(1920, 1080);
    PageWindows windows;
    windows.openPage(content("brand", "Brand", app), app);
    windows.openPage(content("category", "Category", app), app);
    // False means no window was added; the existing one moved to the end of the list and became
    // active.
    EXPECT_FALSE(windows.openPage(content("brand", "Brand", app), app));
    ASSERT_EQ(windows.windows().size(), 2);
    EXPECT_EQ(windows.windows().last().key, "brand");
    EXPECT_EQ(windows.activeKey(), "brand");
    EXPECT_EQ(windows.highlighted(), "Brand");
}

TEST(PageWindowsStack, ClosingTheActiveWindowActivatesTheOneBehind) {
    const QSizeF app(1920, 1080);
    PageWindows windows;
    for (const char* key : {"brand", "category", "customer"})
        windows.openPage(content(key, key, app), app);
    windows.closePage("customer");
    EXPECT_EQ(windows.activeKey(), "category");
    EXPECT_TRUE(windows.highlighted().isEmpty());
    windows.closePage("brand"); // an inactive window
    EXPECT_EQ(windows.activeKey(), "category");
    windows.closePage("category");
    // "brand" was closed earlier, so nothing is left behind "category" to activate.
    EXPECT_TRUE(windows.activeKey().isEmpty());
}

TEST(PageWindowsStack, MinimisedWindowStaysMinimisedWhenBroughtForward) {
    const QSizeF app(1920, 1080);
    PageWindows windows;
    windows.openPage(content("brand", "Brand", app), app);
    windows.openPage(content("category", "Category", app), app);
    windows.minimise("brand");
    EXPECT_TRUE(windows.hasMinimised());
    windows.openPage(content("brand", "Brand", app), app);
    // Reopening changes the stacking order only; the minimised flag stays until restore clears it.
    EXPECT_EQ(windows.windows().last().key, "brand");
    EXPECT_TRUE(windows.find("brand")->isMinimized);
    windows.restore("brand");
    EXPECT_FALSE(windows.hasMinimised());
}

TEST(PageWindowsStack, DraggingIsClampedAndMaximisedWindowsStay) {
    const QSizeF app(1920, 1080);
    PageWindows windows;
    windows.openPage(content("category", "Category", app), app);
    windows.dragBy("category", QPointF(-1000, 5000), app);
    // Both axes hit a limit: x would be 288 - 1000 = -712 and stops at 0, y stops where the
    // window's bottom edge meets the application's, at 283.2.
    EXPECT_EQ(windows.find("category")->position, QPointF(0, 1080 - 796.8));
    windows.openPage(content("sales", "Sales", app), app);
    // Copied by value, so the later comparison is against the position before the drag.
    const QPointF before = windows.find("sales")->position;
    windows.dragBy("sales", QPointF(50, 50), app);
    EXPECT_EQ(windows.find("sales")->position, before);
}

} // namespace

#include "app/screen_registry.h"

#include "screens/company.h"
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

const QMap<QString, Factory>& factories() {
    static const QMap<QString, Factory> table = {
        {QStringLiteral("company"), companyScreen},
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

// One till of the load test: signs in to the shop's server as till N and saves
// bills over the shop's products as fast as it can, writing one line a bill
// into the report file (the console carries the program's own lines):
//   saved <number> <product>:<quantity>,...
//   refused <product>:<quantity>,...      (stock ran out)
//   failed <words>
#include "billing/invoice_saving.h"
#include "db/database_settings.h"
#include "db/db_helper.h"
#include "db/store/store_shop.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <random>

using namespace orvanta;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    // Six entries are the program name plus five arguments. The exit code is 2 for bad usage or a
    // report file that cannot be opened and 1 for a server that cannot be opened. Refused or
    // failed bills still end in 0, since the report tells of them.
    if (args.size() != 6) {
        err << "usage: till_load_worker SOCKET_FOLDER DATABASE TILL BILLS REPORT_FILE\n";
        return 2;
    }
    QFile report(args.at(5));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        err << "cannot write " << args.at(5) << "\n";
        return 2;
    }
    QTextStream out(&report);
    DatabaseSettings settings;
    settings.backend = DatabaseSettings::Backend::Server;
    settings.server.host = args.at(1);
    settings.server.user = QStringLiteral("postgres");
    settings.server.database = args.at(2);
    settings.till = args.at(3).toInt();
    const int bills = args.at(4).toInt();
    DBHelper db;
    try {
        db.openServer(settings);
    } catch (const std::exception& e) {
        err << "could not open the server: " << errorText(e) << "\n";
        return 1;
    }
    // Scarce is kept apart from the common products so that the loop below decides when it is
    // sold; its id stays 0 if no product has that name.
    QList<qint64> common;
    qint64 scarce = 0;
    for (const DbRow& product :
         db.query(QStringLiteral("SELECT productId, productName FROM products ORDER BY productId")))
        if (product.value(QStringLiteral("productName")).toString() == QLatin1String("Scarce"))
            scarce = product.value(QStringLiteral("productId")).toLongLong();
        else
            common.append(product.value(QStringLiteral("productId")).toLongLong());
    QList<qint64> customers;
    for (const DbRow& customer :
         db.query(QStringLiteral("SELECT customerId FROM customer ORDER BY customerId")))
        customers.append(customer.value(QStringLiteral("customerId")).toLongLong());

    // Seeding with the till number gives differently numbered tills their own mix of bills, while
    // a rerun of one till draws the same numbers again.
    std::mt19937 random(settings.till);
    for (int bill = 0; bill < bills; ++bill) {
        QList<std::pair<qint64, double>> lines;
        std::vector<qint64> pool(common.begin(), common.end());
        // Taking the first one to three entries of a shuffled copy keeps a product from appearing
        // twice among them. It needs at least three common products.
        std::shuffle(pool.begin(), pool.end(), random);
        const int count = 1 + int(random() % 3);
        for (int i = 0; i < count; ++i)
            lines.append({pool[size_t(i)], double(1 + random() % 4)});
        // Bills 0, 4, 8 and so on also ask for one Scarce, so a run of 10 bills asks for it three
        // times.
        if (bill % 4 == 0)
            lines.append({scarce, 1});
        QStringList described;
        for (const auto& [product, quantity] : lines)
            described.append(QStringLiteral("%1:%2").arg(product).arg(quantity));
        const qint64 customer = customers.at(qsizetype(random() % customers.size()));
        const Result<QString> saved =
            saveInvoice(db, test::StoreShop::sale(customer, lines, QStringLiteral("Scarce")));
        // A refusal is told from other failures by the words of the error, so rewording that
        // message would turn refusals into failures here. A saved line also carries the customer
        // id, between the number and the products.
        if (saved)
            out << "saved " << *saved << " " << customer << " " << described.join(',') << "\n";
        else if (saved.error().what.contains(QLatin1String("Insufficient stock")))
            out << "refused " << described.join(',') << "\n";
        else
            out << "failed " << saved.error().what << " / " << saved.error().cause << "\n";
        // Flushing after each bill leaves the finished bills readable in the report even if the
        // process is stopped midway.
        out.flush();
    }
    return 0;
}

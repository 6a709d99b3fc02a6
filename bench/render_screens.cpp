// Renders the workspace offscreen to PNG files for looking at layouts by eye:
// the header with a very long company name, the company window at its
// default size and the sales counter opened over it; then each further named
// screen alone.
//
//   render_screens <output-folder> [width height [screen-key...]]

#include "app/homepage.h"
#include "app/workspace_header.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "platform/console.h"
#include "platform/folders.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace orvanta;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: render_screens <output-folder> [width height [screen-key...]]\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const QSize size = argc >= 4 ? QSize(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt())
                                 : QSize(1366, 768);
    setConsoleSink([](const QString&) {});
    QTemporaryDir documents;
    Folders::setDocumentsOverride(documents.path());
    DBHelper db;
    db.initialize();

    QString longName;
    while (longName.size() < 263)
        longName += QStringLiteral("Sri Lakshmi Narasimha Swamy Traders and Provision Stores ");
    longName = longName.left(263);
    CompanyOperations(db).insertCompany(
        longName, QStringLiteral("12 MG Road, Kochi"), QStringLiteral("9847012345"),
        QStringLiteral("accounts@example.in"), QStringLiteral("32ABCDE1234F1Z5"));

    HomePage home(db, SignedInUser{1, QStringLiteral("Admin"), QStringLiteral("admin")});
    home.resize(size);
    home.show();
    QApplication::processEvents();
    home.findChild<WorkspaceHeader*>()->grab().save(out.filePath(QStringLiteral("header.png")));

    home.openEntry(QStringLiteral("company"));
    QApplication::processEvents();
    home.grab().save(out.filePath(QStringLiteral("company.png")));
    // A second window over the first: the active frame and the one behind it.
    home.openEntry(QStringLiteral("sales"));
    QApplication::processEvents();
    home.grab().save(out.filePath(QStringLiteral("sales.png")));
    for (int i = 4; i < argc; ++i) {
        const QString key = QString::fromLocal8Bit(argv[i]);
        home.closePage(QStringLiteral("company"));
        home.closePage(QStringLiteral("sales"));
        home.openEntry(key);
        QApplication::processEvents();
        home.grab().save(out.filePath(key + QStringLiteral(".png")));
        home.closePage(key);
    }
    std::printf("%s\n", qPrintable(out.absolutePath()));
    return 0;
}

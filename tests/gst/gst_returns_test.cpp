/*
 * Checks the GSTR-1 and GSTR-3B returns made from a prepared month of invoices, from the computed
 * tables to the written files and the command line. The fixture fills the database and fixes the
 * clock; GstReturns::prepare() then reads a period, and its tables, check list, totals and exports
 * are compared with figures worked out by hand. The sections are also added up and compared with
 * the reprinted invoices and with the summary report. Later tests change the data before
 * preparing, or run the built program as a separate process on the same database.
 */
#include "billing/gstin.h"
#include "billing/money.h"
#include "db/db_helper.h"
#include "db/report_operations.h"
#include "db/transaction_operations.h"
#include "documents/invoice_document.h"
#include "documents/invoice_figures.h"
#include "gst/csv_table.h"
#include "gst/gst_command_line.h"
#include "gst/gst_returns.h"
#include "platform/clock.h"
#include "support/gst_month.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace orvanta;

namespace {

// The first two digits of a GSTIN are the state code: 29 is Karnataka, 33 is Tamil Nadu.
const QString kBengaluru = "29AAACB1234C1ZB";
const QString kKaveri = "33AAFCK5678D1ZI";
// The comma, the quotes and the Tamil letters are there to test the CSV writing: the field has to
// be quoted, its quotes doubled and its script kept.
const QString kKaveriName = "Kaveri Stores, \"தமிழ்\"";

// Every test in this class starts from the same October 2025 data. A test that needs other data
// changes the tables first and calls prepare() or october() afterwards.
class GstReturnsTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        orvanta::test::buildGstMonth(m_db);
        // Today is fixed at 10 November 2025, so the outcome does not depend on the day of the
        // run. October is over, the quarter from October to December has begun, and December has
        // not.
        Clock::setFixed(QDateTime(QDate(2025, 11, 10), QTime(9, 0)));
    }

    // Prepares the returns from the database as it stands at the call, so changes to the data have
    // to be made before it. The error text is shown if preparing fails.
    GstReturns october() {
        Result<GstReturns> r = GstReturns::prepare(m_db, GstPeriod::month(2025, 10));
        EXPECT_TRUE(r) << (r ? "" : r.error().message().toStdString());
        return std::move(*r);
    }

    // Finds a table by its section name and returns a copy, so it may be called on a temporary
    // list. An unknown name marks the test as failed and gives an empty table, and the comparisons
    // that follow then show what is missing.
    static CsvTable tableNamed(const QList<CsvTable>& tables, const QString& name) {
        for (const CsvTable& t : tables)
            if (t.name == name)
                return t;
        ADD_FAILURE() << "no table " << name.toStdString();
        return {};
    }

    // Opened without text mode, so the line endings arrive as they were written and the tests can
    // check for CR LF.
    static QString readFile(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }
};

using Rows = QList<QStringList>;

TEST_F(GstReturnsTest, TheHandWorkedMonthGivesEverySectionFieldByField) {
    const QList<CsvTable> tables = october().gstr1Tables();
    QStringList names;
    for (const CsvTable& t : tables)
        names.append(t.name);
    // The order is checked along with the names, and cdnur is listed although it has no rows this
    // month.
    EXPECT_EQ(names, QStringList({"b2b", "b2cl", "b2cs", "cdnr", "cdnur", "exemp", "hsn(b2b)",
                                  "hsn(b2c)", "docs"}));

    const CsvTable b2b = tableNamed(tables, "b2b");
    EXPECT_EQ(b2b.headers.join(','),
              "GSTIN/UIN of Recipient,Receiver Name,Invoice Number,Invoice date,Invoice Value,"
              "Place Of Supply,Reverse Charge,Applicable % of Tax Rate,Invoice Type,"
              "E-Commerce GSTIN,Rate,Taxable Value,Cess Amount");
    // Fills in the cells that are the same in all the rows expected here, so each call below names
    // just what differs.
    const auto b2bRow = [](QString gstin, QString name, QString number, QString date, QString value,
                           QString place, QString rate, QString taxable, QString cess) {
        return QStringList{gstin, name,          number, date, value,   place, "N",
                           "",    "Regular B2B", "",     rate, taxable, cess};
    };
    // An invoice gives one row per tax rate, and each row repeats the value of the whole invoice.
    // The first has 1000.00 at 5% and 500.00 at 18%: 1050.00 + 590.00 = 1640.00. The second adds
    // cess: 105.00 + 2360.00 + (200.00 + 56.00 + 24.00) = 2745.00. A GSTIN that fails its check,
    // as Mysore Mart's does, still keeps its invoice in this section.
    EXPECT_EQ(b2b.rows,
              Rows({b2bRow(kBengaluru, "Bengaluru Traders", "SINV-2025-0001", "03-Oct-2025",
                           "1640.00", "29-Karnataka", "5", "1000.00", "0.00"),
                    b2bRow(kBengaluru, "Bengaluru Traders", "SINV-2025-0001", "03-Oct-2025",
                           "1640.00", "29-Karnataka", "18", "500.00", "0.00"),
                    b2bRow(kKaveri, kKaveriName, "SINV-2025-0002", "04-Oct-2025", "2745.00",
                           "33-Tamil Nadu", "5", "100.00", "0.00"),
                    b2bRow(kKaveri, kKaveriName, "SINV-2025-0002", "04-Oct-2025", "2745.00",
                           "33-Tamil Nadu", "18", "2000.00", "0.00"),
                    b2bRow(kKaveri, kKaveriName, "SINV-2025-0002", "04-Oct-2025", "2745.00",
                           "33-Tamil Nadu", "28", "200.00", "24.00"),
                    b2bRow("29AAGCM1234A1Z0", "Mysore Mart", "SINV-2025-0006", "14-Oct-2025",
                           "105.00", "29-Karnataka", "5", "100.00", "0.00")}));

    const CsvTable b2cl = tableNamed(tables, "b2cl");
    EXPECT_EQ(b2cl.headers.join(','), "Invoice Number,Invoice date,Invoice Value,Place Of Supply,"
                                      "Applicable % of Tax Rate,Rate,Taxable Value,Cess Amount,"
                                      "E-Commerce GSTIN");
    // A large sale to a buyer without a GSTIN in another state is listed by invoice, not summed by
    // rate: 100000.00 + 18% = 118000.00.
    EXPECT_EQ(b2cl.rows, Rows({{"SINV-2025-0003", "06-Oct-2025", "118000.00", "30-Goa", "", "18",
                                "100000.00", "0.00", ""}}));

    // Counter sales per rate, the rice returned from the counter taken off;
    // the pen set's taxable value is the printed 99.00 less 7.55 + 7.55.
    const CsvTable b2cs = tableNamed(tables, "b2cs");
    EXPECT_EQ(b2cs.headers.join(','), "Type,Place Of Supply,Applicable % of Tax Rate,Rate,"
                                      "Taxable Value,Cess Amount,E-Commerce GSTIN");
    // Rows are sums by place and rate, so no invoice number appears. At 18% the gift hamper's
    // 100.00 and the pen set's 83.90 make 183.90. The nil-rated milk is absent here and is counted
    // under exemp instead.
    EXPECT_EQ(b2cs.rows, Rows({{"OE", "29-Karnataka", "", "5", "100.00", "0.00", ""},
                               {"OE", "29-Karnataka", "", "18", "183.90", "0.00", ""},
                               {"OE", "29-Karnataka", "", "28", "100.00", "12.00", ""},
                               {"OE", "29-Karnataka", "", "40", "300.00", "0.00", ""}}));

    const CsvTable cdnr = tableNamed(tables, "cdnr");
    EXPECT_EQ(cdnr.headers.join(','),
              "GSTIN/UIN of Recipient,Receiver Name,Note Number,Note Date,Note Type,"
              "Place Of Supply,Reverse Charge,Note Supply Type,Note Value,"
              "Applicable % of Tax Rate,Rate,Taxable Value,Cess Amount");
    // The note's value includes tax: 200.00 + 18% = 236.00. Amounts are written as positive
    // numbers, and the note type C marks them as a reduction.
    EXPECT_EQ(cdnr.rows,
              Rows({{kBengaluru, "Bengaluru Traders", "SRINV-2025-0001", "20-Oct-2025", "C",
                     "29-Karnataka", "N", "Regular B2B", "236.00", "", "18", "200.00", "0.00"}}));
    const CsvTable cdnur = tableNamed(tables, "cdnur");
    EXPECT_EQ(cdnur.headers.join(','), "UR Type,Note Number,Note Date,Note Type,Place Of Supply,"
                                       "Note Value,Applicable % of Tax Rate,Rate,Taxable Value,"
                                       "Cess Amount");
    // The month's other credit note is for the rice returned at the counter. It has already been
    // taken off the b2cs row, so a row here would count it twice.
    EXPECT_TRUE(cdnur.rows.isEmpty());

    const CsvTable exemp = tableNamed(tables, "exemp");
    EXPECT_EQ(exemp.headers.join(','),
              "Description,Nil Rated Supplies,Exempted(other than nil rated/non GST supply),"
              "Non-GST Supplies");
    // The 200.00 is the milk sold at 0%, which has no row in the sections by rate.
    EXPECT_EQ(exemp.rows,
              Rows({{"Intra-State supplies to unregistered persons", "200.00", "0.00", "0.00"}}));

    const QString hsnHeaders = "HSN,Description,UQC,Total Quantity,Total Value,Rate,Taxable Value,"
                               "Integrated Tax Amount,Central Tax Amount,State/UT Tax Amount,"
                               "Cess Amount";
    const CsvTable hsnB2b = tableNamed(tables, "hsn(b2b)");
    EXPECT_EQ(hsnB2b.headers.join(','), hsnHeaders);
    // Rows run by HSN code as text, so goods without a code come first. Credit notes are taken
    // off: notebooks are 500.00 + 2000.00 - 200.00 = 2300.00. IGST is 18% of the 2000.00 sold to
    // Tamil Nadu, 360.00, and CGST is 9% of the remaining 300.00, 27.00.
    EXPECT_EQ(hsnB2b.rows, Rows({{"", "Loose Sweets", "BOX-BOX", "1", "105.00", "5", "100.00",
                                  "5.00", "0.00", "0.00", "0.00"},
                                 {"1006", "Rice", "KGS-KILOGRAMS", "11", "1155.00", "5", "1100.00",
                                  "0.00", "27.50", "27.50", "0.00"},
                                 {"2403", "Chewing Tobacco", "PAC-PACKS", "2", "280.00", "28",
                                  "200.00", "56.00", "0.00", "0.00", "24.00"},
                                 {"4820", "Notebook", "PCS-PIECES", "23", "2714.00", "18",
                                  "2300.00", "360.00", "27.00", "27.00", "0.00"}}));
    const CsvTable hsnB2c = tableNamed(tables, "hsn(b2c)");
    EXPECT_EQ(hsnB2c.headers.join(','), hsnHeaders);
    // The 1000 notebooks of the large sale are counted here, since that buyer has no GSTIN.
    // Nil-rated milk has its row too, unlike in b2cs. Rice shows what is left after the return,
    // one unit. The soft drink's 40% is split in halves: 20% of 300.00 is 60.00, twice.
    EXPECT_EQ(hsnB2c.rows, Rows({{"0401", "Milk", "LTR-LITRES", "4", "200.00", "0", "200.00",
                                  "0.00", "0.00", "0.00", "0.00"},
                                 {"1006", "Rice", "KGS-KILOGRAMS", "1", "105.00", "5", "100.00",
                                  "0.00", "2.50", "2.50", "0.00"},
                                 {"2202", "Soft Drink", "BTL-BOTTLES", "3", "420.00", "40",
                                  "300.00", "0.00", "60.00", "60.00", "0.00"},
                                 {"2403", "Chewing Tobacco", "PAC-PACKS", "1", "140.00", "28",
                                  "100.00", "0.00", "14.00", "14.00", "12.00"},
                                 {"4820", "Notebook", "PCS-PIECES", "1000", "118000.00", "18",
                                  "100000.00", "18000.00", "0.00", "0.00", "0.00"},
                                 {"9505", "Gift Hamper", "OTH-OTHERS", "1", "118.00", "18",
                                  "100.00", "0.00", "9.00", "9.00", "0.00"},
                                 {"9608", "Pen Set", "SET-SETS", "1", "99.00", "18", "83.90",
                                  "0.00", "7.55", "7.55", "0.00"}}));

    const CsvTable docs = tableNamed(tables, "docs");
    EXPECT_EQ(docs.headers.join(','),
              "Nature of Document,Sr. No. From,Sr. No. To,Total Number,Cancelled");
    // Each kind of document gives its first and last number and how many there are. The credit
    // notes count both returns, whichever section holds them, and purchase returns are listed as
    // debit notes.
    EXPECT_EQ(docs.rows,
              Rows({{"Invoices for outward supply", "SINV-2025-0001", "SINV-2025-0006", "6", "0"},
                    {"Credit Note", "SRINV-2025-0001", "SRINV-2025-0002", "2", "0"},
                    {"Debit Note", "PRINV-2025-0001", "PRINV-2025-0001", "1", "0"}}));
}

TEST_F(GstReturnsTest, TheHandWorkedMonthGivesTheGstr3bTables) {
    // Row 3.1(a) leaves out the nil-rated 200.00, which stands in 3.1(c); IGST is 18000.00 +
    // 360.00 + 56.00 + 5.00 = 18421.00. Row 3.2 repeats the part of 3.1(a) sold to unregistered
    // buyers in another state. The input credit is 1660.00 less 126.00 for purchase returns, which
    // gives 1534.00. The credit rows leave the taxable value blank instead of writing 0.00.
    const CsvTable t = october().gstr3b().table();
    EXPECT_EQ(t.headers.join(','), "Table,Description,Place Of Supply,Taxable Value,"
                                   "Integrated Tax,Central Tax,State/UT Tax,Cess");
    // 3.1 (a): every taxed line less the two credit notes (200 at 18 %, 100 at 5 %).
    EXPECT_EQ(
        t.rows,
        Rows({{"3.1(a)", "Outward taxable supplies (other than zero rated, nil rated and exempted)",
               "", "104383.90", "18421.00", "147.55", "147.55", "36.00"},
              {"3.1(b)", "Outward taxable supplies (zero rated)", "", "0.00", "0.00", "0.00",
               "0.00", "0.00"},
              {"3.1(c)", "Other outward supplies (nil rated, exempted)", "", "200.00", "0.00",
               "0.00", "0.00", "0.00"},
              {"3.1(d)", "Inward supplies (liable to reverse charge)", "", "0.00", "0.00", "0.00",
               "0.00", "0.00"},
              {"3.1(e)", "Non-GST outward supplies", "", "0.00", "0.00", "0.00", "0.00", "0.00"},
              {"3.2", "Supplies made to unregistered persons", "30-Goa", "100000.00", "18000.00",
               "0.00", "0.00", "0.00"},
              {"4(A)(5)", "All other ITC", "", "", "1660.00", "0.00", "0.00", "0.00"},
              {"4(B)(2)", "ITC reversed: others (purchase returns)", "", "", "126.00", "0.00",
               "0.00", "0.00"},
              {"4(C)", "Net ITC available (A) - (B)", "", "", "1534.00", "0.00", "0.00", "0.00"}}));
}

TEST_F(GstReturnsTest, TheCheckListNamesEachInvoiceAndHowToFixIt) {
    const GstReturns r = october();
    QStringList found;
    for (const GstProblem& p : r.problems()) {
        found.append(p.document + ": " + p.problem);
        EXPECT_FALSE(p.fix.isEmpty());
    }
    // The problems come in order of invoice number, each naming the product or buyer concerned.
    // For the GSTIN the reason is taken from gstinProblem(), so the wording is not repeated here.
    EXPECT_EQ(found,
              QStringList({"SINV-2025-0002: Loose Sweets has no HSN code",
                           "SINV-2025-0005: Gift Hamper has no unit quantity code (UQC): its unit "
                           "\"hamper\" is not one of the listed units",
                           "SINV-2025-0006: The GSTIN 29AAGCM1234A1Z0 of Mysore Mart fails its "
                           "check: " +
                               gstinProblem("29AAGCM1234A1Z0")}));
    // Without this check, an empty reason on both sides would let the comparison above pass.
    EXPECT_FALSE(gstinProblem("29AAGCM1234A1Z0").isEmpty());
    EXPECT_TRUE(r.problems().at(2).fix.contains("Mysore Mart"));
}

// The sections add up to what the invoices printed, and to the GST summary
// report, whose figures are unrounded: each line may differ by half a paisa.
TEST_F(GstReturnsTest, SectionTotalsEqualThePrintedInvoicesAndTheGstSummaryReport) {
    const GstReturns r = october();
    GstFigures sections;
    int hsnRows = 0;
    GstFigures hsn;
    for (const SectionTotal& t : r.totals()) {
        // Credit note sections hold positive amounts, so they are subtracted here to get the net
        // figures.
        const double sign = t.section == "cdnr" || t.section == "cdnur" ? -1 : 1;
        // The HSN section covers the same supplies a second time, arranged by goods. It is kept
        // apart and compared by itself, because adding it in would double the sum.
        if (t.section == "hsn") {
            hsn = t.figures;
            hsnRows = t.documents;
        } else {
            sections.add(t.figures, sign);
        }
    }
    // Four rows for registered buyers and seven for the others.
    EXPECT_EQ(hsnRows, 11);

    // The printed invoices: each sale's reprint; each credit note as its lines print.
    GstFigures printed;
    // Counts the sale lines, which set how far the rounded and unrounded totals may lie apart
    // further down.
    double printedLines = 0;
    for (const DbRow& master : SalesOperations(m_db).getSalesMasters()) {
        const InvoiceDocument d = buildSalesReprint(m_db, master);
        for (const LineFigures& line : d.lines) {
            printed.taxable += line.taxableValue;
            printed.igst += line.igstAmount;
            // The document has one figure for both halves, so it is added to CGST and to SGST.
            printed.cgst += line.halfTaxAmount;
            printed.sgst += line.halfTaxAmount;
            printed.cess += line.cessAmount;
            ++printedLines;
        }
    }
    // Credit notes are rebuilt line by line from the stored returns, with the same figures that a
    // printed note uses, and then subtracted.
    for (const DbRow& line :
         m_db.query("SELECT quantity, sellingPrice, gstRate, cessRate, igstAmount "
                    "FROM salesReturnDetails")) {
        DocumentLine l;
        l.quantity = line.value("quantity").toDouble();
        l.unitPrice = line.value("sellingPrice").toDouble();
        l.taxPercentage = line.value("gstRate").toDouble();
        l.cessPercentage = line.value("cessRate").toDouble();
        // The return line stores amounts rather than a flag, so an IGST amount other than zero
        // marks a supply to another state. At a zero rate both ways give no tax.
        l.interState = line.value("igstAmount").toDouble() != 0;
        const LineFigures f = billLineFigures(DocumentKind::CreditNote, l, {});
        printed.taxable -= f.taxableValue;
        printed.cgst -= f.halfTaxAmount;
        printed.sgst -= f.halfTaxAmount;
        printed.igst -= f.igstAmount;
        printed.cess -= f.cessAmount;
    }
    // Amounts are compared as money text, so differences far below a paisa from adding doubles do
    // not matter, while a whole paisa does.
    for (const GstFigures& f : {sections, hsn}) {
        EXPECT_EQ(formatMoney(f.taxable), formatMoney(printed.taxable));
        EXPECT_EQ(formatMoney(f.igst), formatMoney(printed.igst));
        EXPECT_EQ(formatMoney(f.cgst), formatMoney(printed.cgst));
        EXPECT_EQ(formatMoney(f.sgst), formatMoney(printed.sgst));
        EXPECT_EQ(formatMoney(f.cess), formatMoney(printed.cess));
    }
    // This is the 104383.90 of row 3.1(a) in GSTR-3B plus the nil-rated 200.00.
    EXPECT_EQ(formatMoney(sections.taxable), "104583.90");

    double reportTaxable = 0;
    double reportTax = 0;
    for (const DbRow& row : m_db.query("SELECT netTaxableValue, netTax FROM view_GSTSummary "
                                       "WHERE monthDate = '2025-10-01'")) {
        reportTaxable += row.value("netTaxableValue").toDouble();
        reportTax += row.value("netTax").toDouble();
    }
    // Half a paisa for each sale line, and two more for the lines of the two credit notes.
    const double slack = 0.005 * (printedLines + 2);
    EXPECT_NEAR(sections.taxable, reportTaxable, slack);
    EXPECT_NEAR(sections.tax(), reportTax, slack);
    EXPECT_GT(reportTaxable, 100000);
}

TEST_F(GstReturnsTest, ExportWritesTheSetWithTheProblemsBesideItAndReplacesAnEarlierOne) {
    const GstReturns r = october();
    QTemporaryDir target;
    const Result<QString> written = r.exportGstr1(target.path());
    ASSERT_TRUE(written) << written.error().message().toStdString();
    // The answer is the path of a new folder inside the target, named after the return and its
    // period.
    EXPECT_EQ(*written, QDir(target.path()).filePath("gstr1-2025-10"));
    QStringList files = QDir(*written).entryList(QDir::Files, QDir::Name);
    // Nine section files and problems.csv. Empty sections get a file too, as cdnur.csv shows.
    EXPECT_EQ(files,
              QStringList({"b2b.csv", "b2cl.csv", "b2cs.csv", "cdnr.csv", "cdnur.csv", "docs.csv",
                           "exemp.csv", "hsn(b2b).csv", "hsn(b2c).csv", "problems.csv"}));
    const QString b2b = readFile(QDir(*written).filePath("b2b.csv"));
    // The name is put in quotes because of its comma, and the quotes inside it are doubled.
    // Numbers stay plain, and the row ends with CR LF.
    EXPECT_TRUE(b2b.contains("33AAFCK5678D1ZI,\"Kaveri Stores, \"\"தமிழ்\"\"\",SINV-2025-0002,"
                             "04-Oct-2025,2745.00,33-Tamil Nadu,N,,Regular B2B,,28,200.00,"
                             "24.00\r\n"))
        << b2b.toStdString();
    // The list starts with the headings, followed by the first problem, the one about the goods
    // without an HSN code.
    EXPECT_TRUE(readFile(QDir(*written).filePath("problems.csv"))
                    .startsWith("Document,Problem,How to fix\r\nSINV-2025-0002,"));

    // Again: the earlier set is replaced, nothing else is left beside it.
    QFile::remove(QDir(*written).filePath("docs.csv"));
    // Has to bring back the docs.csv removed just before, which shows that the set is written anew
    // and not left as it was found.
    ASSERT_TRUE(r.exportGstr1(target.path()));
    ASSERT_TRUE(r.exportGstr3b(target.path()));
    EXPECT_TRUE(QFile::exists(QDir(*written).filePath("docs.csv")));
    // Hidden entries are included so that a staging folder left behind would show up in the list.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"gstr1-2025-10", "gstr3b-2025-10"}));
    EXPECT_TRUE(readFile(QDir(target.path()).filePath("gstr3b-2025-10/gstr3b.csv"))
                    .contains("3.2,Supplies made to unregistered persons,30-Goa,100000.00"));
}

TEST_F(GstReturnsTest, AFolderThatCannotBeWrittenIsNamedAndLeftWithoutPartialFiles) {
    const GstReturns r = october();
    QTemporaryDir parent;
    // The export does not create the target folder: a path that does not exist is refused, and the
    // message names it.
    const QString missing = QDir(parent.path()).filePath("no such folder");
    const Result<QString> toMissing = r.exportGstr1(missing);
    ASSERT_FALSE(toMissing);
    EXPECT_TRUE(toMissing.error().message().contains(QDir::toNativeSeparators(missing)));

    const QString locked = QDir(parent.path()).filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    // The owner may list and enter the folder but not create anything in it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Result<QString> toLocked = r.exportGstr1(locked);
    // Write permission comes back before the assertions, since a failing one leaves the test at
    // once.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) { // root writes anywhere
        ASSERT_FALSE(toLocked);
        EXPECT_TRUE(toLocked.error().message().startsWith("The folder " +
                                                          QDir::toNativeSeparators(locked)));
    }
    // A file where the set goes: the staged set is removed, the file kept.
    QTemporaryDir blocked;
    // An ordinary file has the very name that the export's folder needs.
    QFile blocker(QDir(blocked.path()).filePath("gstr1-2025-10"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    const Result<QString> result = r.exportGstr1(blocked.path());
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().message().endsWith("a file named gstr1-2025-10 is in the way."));
    EXPECT_EQ(readFile(blocker.fileName()), "not a folder");
    // A name with a leading dot would be a staging folder left over from the failed export.
    for (const QString& name :
         QDir(blocked.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
}

TEST_F(GstReturnsTest, APeriodWithoutSalesGivesHeadersOnlyAndSaysSo) {
    Result<GstReturns> r = GstReturns::prepare(m_db, GstPeriod::month(2025, 9));
    ASSERT_TRUE(r);
    // An empty period is not an error: prepare() succeeds, and the caller learns of it from
    // hasSales() and emptyNotice().
    EXPECT_FALSE(r->hasSales());
    EXPECT_EQ(r->emptyNotice(), "No sales in September 2025: the files hold only their headers.");
    for (const CsvTable& t : r->gstr1Tables()) {
        EXPECT_FALSE(t.headers.isEmpty());
        EXPECT_TRUE(t.rows.isEmpty()) << t.name.toStdString();
    }
    QTemporaryDir target;
    const Result<QString> written = r->exportGstr1(target.path());
    ASSERT_TRUE(written);
    // The file is still written, with its header line and a line ending and nothing more.
    EXPECT_EQ(readFile(QDir(*written).filePath("b2cs.csv")),
              "Type,Place Of Supply,Applicable % of Tax Rate,Rate,Taxable Value,Cess Amount,"
              "E-Commerce GSTIN\r\n");
}

TEST_F(GstReturnsTest, PeriodsAreMonthsOrQuartersAndNotInTheFuture) {
    // Covers a leap February, a quarter in either letter case, a month and a quarter out of range,
    // a short year, a word and empty text. Refused entries leave their dates unset, as these are
    // not compared.
    const struct {
        const char* text;
        bool valid;
        QDate first;
        QDate last;
    } cases[] = {
        {"2025-10", true, {2025, 10, 1}, {2025, 10, 31}},
        {"2024-02", true, {2024, 2, 1}, {2024, 2, 29}},
        {"2025-Q4", true, {2025, 10, 1}, {2025, 12, 31}},
        {"2025-q1", true, {2025, 1, 1}, {2025, 3, 31}},
        {"2025-13", false, {}, {}},
        {"2025-Q5", false, {}, {}},
        {"25-10", false, {}, {}},
        {"October", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const auto& c : cases) {
        const Result<GstPeriod> p = GstPeriod::parse(c.text);
        EXPECT_EQ(bool(p), c.valid) << c.text;
        // Dates are compared just for periods that should be accepted and were; a wrong answer has
        // been reported above, and a refused result holds no period to read.
        if (p && c.valid) {
            EXPECT_EQ(p->first, c.first) << c.text;
            EXPECT_EQ(p->last, c.last) << c.text;
        }
    }
    // The quarter holds the month's sales; a quarter begun is allowed, one to come is not.
    Result<GstReturns> quarter = GstReturns::prepare(m_db, *GstPeriod::parse("2025-Q4"));
    ASSERT_TRUE(quarter);
    // The same six rows as October alone, so the quarter's other two months add no invoices to
    // registered buyers.
    EXPECT_EQ(tableNamed(quarter->gstr1Tables(), "b2b").rows.size(), 6);
    // December starts after the fixed date of 10 November. The period itself is well formed, so
    // the refusal comes from prepare() and not from parsing.
    const Result<GstReturns> future = GstReturns::prepare(m_db, GstPeriod::month(2025, 12));
    ASSERT_FALSE(future);
    EXPECT_EQ(future.error().kind, Failure::Kind::Refused);
    EXPECT_EQ(future.error().message(),
              "December 2025 has not begun: returns are made for a period that has.");
}

TEST_F(GstReturnsTest, ACreditNoteWhoseInvoiceIsNotInTheDataIsListedAndFiledByItsBuyer) {
    // The note refers to an invoice number that no sale in the data has. Its buyer is Bengaluru
    // Traders, who has a GSTIN.
    m_db.execute("INSERT INTO salesReturnMasters (salesReturnInvoiceId, salesReturnInvoiceDate, "
                 "salesReturnValue, totalTaxAmount, customerId, salesInvoiceId, placeOfSupply) "
                 "SELECT 'SRINV-2025-0003', '2025-10-28 10:00:00', 118, 18, customerId, "
                 "'SINV-2024-0999', '29' FROM customer WHERE customerName = 'Bengaluru Traders'");
    // The line agrees with the note's total: 100.00 taxable and two halves of 9 make 118.
    m_db.execute("INSERT INTO salesReturnDetails (salesReturnInvoiceId, productId, quantity, "
                 "sellingPrice, serialNumber, taxAmount, gstRate, cessRate, igstAmount, "
                 "cgstAmount, sgstAmount, cessAmount, discountAmount) SELECT 'SRINV-2025-0003', "
                 "productId, 1, 118, 1, 18, 18, 0, 0, 9, 9, 0, 0 FROM products "
                 "WHERE productName = 'Notebook'");
    const GstReturns r = october();
    const GstProblem& last = r.problems().last();
    EXPECT_EQ(last.document, "SRINV-2025-0003");
    EXPECT_EQ(last.problem, "Its original invoice SINV-2024-0999 is not in this shop's data");
    // The month's own note and this one. It is filed among registered buyers by its customer's
    // GSTIN, since there is no original invoice to go by.
    EXPECT_EQ(tableNamed(r.gstr1Tables(), "cdnr").rows.size(), 2);
}

TEST_F(GstReturnsTest, AShopWithoutAStateOrNotRegularIsListedFirst) {
    // The GSTIN is emptied with the state code, because its first two digits would still tell the
    // state.
    m_db.execute("UPDATE company SET stateCode = NULL, companyGST = '', "
                 "registrationType = 'Composition'");
    const GstReturns r = october();
    // Ends the test if there are fewer than two problems, as the checks below read the first two
    // by index.
    ASSERT_GE(r.problems().size(), 2);
    EXPECT_EQ(r.problems().at(0).document, "Company");
    EXPECT_TRUE(r.problems().at(0).problem.startsWith("The shop is registered as Composition"));
    EXPECT_TRUE(r.problems().at(1).problem.startsWith("The shop's state is not known"));
    EXPECT_TRUE(r.problems().at(1).fix.contains("Company screen"));
}

TEST(CsvTable, QuotesWhatCsvRequiresAndKeepsEveryScript) {
    // A comma, a quote or a line break makes a field quoted, and quotes inside it are doubled.
    // Other text, Tamil included, stays unchanged, and an empty field stays empty without quotes.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"Plain", "Plain"},
        {"Sharma & Sons, Pune", "\"Sharma & Sons, Pune\""},
        {"12\" pipe", "\"12\"\" pipe\""},
        {"two\nlines", "\"two\nlines\""},
        {"சென்னை ஸ்டோர்ஸ்", "சென்னை ஸ்டோர்ஸ்"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvTable::field(QString::fromUtf8(c.text)), QString::fromUtf8(c.field)) << c.text;
    const CsvTable t{"t", {"A", "B"}, {{"1", "x,y"}}};
    // Records end with CR LF, the last one included, and the header line is written from the same
    // kind of fields.
    EXPECT_EQ(t.bytes(), QByteArray("A,B\r\n1,\"x,y\"\r\n"));
}

TEST_F(GstReturnsTest, TheCommandLinePrintsTheCheckListAndWritesBothReturns) {
    QTemporaryDir target;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // One run makes both returns, each for its own period, into the same target folder. The first
    // argument is the program's name, as on a real command line.
    const int code = GstCommandLine::run(m_db,
                                         {"orvanta", "--export-gstr1", "2025-10", "--export-gstr3b",
                                          "2025-Q4", "--to", target.path()},
                                         out, err);
    EXPECT_EQ(code, GstCommandLine::kWritten) << errText.toStdString();
    // Problems are printed as a check list but do not stop the export: the code is still kWritten.
    EXPECT_TRUE(outText.contains("Check SINV-2025-0002: Loose Sweets has no HSN code."))
        << outText.toStdString();
    EXPECT_TRUE(outText.contains("GSTR-1 for October 2025 written to " +
                                 QDir::toNativeSeparators(target.path() + "/gstr1-2025-10")));
    EXPECT_TRUE(outText.contains("GSTR-3B for October to December 2025 written to"));
    EXPECT_TRUE(QFile::exists(target.path() + "/gstr3b-2025-Q4/gstr3b.csv"));

    // A missing target, a malformed period and a period still to come count as wrong arguments.
    // The last case is well formed but cannot be written, and so gives kFailed.
    const struct {
        QStringList arguments;
        int code;
        const char* says;
    } wrong[] = {
        {{"orvanta", "--export-gstr1", "2025-10"}, GstCommandLine::kWrongArguments, "--to DIR"},
        {{"orvanta", "--export-gstr1", "10-2025", "--to", "x"},
         GstCommandLine::kWrongArguments,
         "YYYY-MM"},
        {{"orvanta", "--export-gstr1", "2026-01", "--to", "x"},
         GstCommandLine::kWrongArguments,
         "has not begun"},
        {{"orvanta", "--export-gstr1", "2025-10", "--to", target.path() + "/missing"},
         GstCommandLine::kFailed,
         "cannot be written"},
    };
    for (const auto& w : wrong) {
        // The runs share one error stream that keeps adding to this text, so without clearing it a
        // message from an earlier case could satisfy the check.
        errText.clear();
        EXPECT_EQ(GstCommandLine::run(m_db, w.arguments, out, err), w.code)
            << w.arguments.join(' ').toStdString();
        EXPECT_TRUE(errText.contains(w.says)) << errText.toStdString();
    }
}

TEST_F(GstReturnsTest, TheCommandLineExitsNonZeroWhenTheDatabaseCannotBeRead) {
    // With the table gone, the sale lines cannot be read, although the arguments and the target
    // folder are in order.
    m_db.execute("DROP TABLE salesDetails");
    QTemporaryDir target;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(GstCommandLine::run(
                  m_db, {"orvanta", "--export-gstr1", "2025-10", "--to", target.path()}, out, err),
              GstCommandLine::kFailed);
    EXPECT_TRUE(errText.contains("The GST returns for October 2025 could not be read"))
        << errText.toStdString();
    // Reading fails before anything is written, so the target holds no files that might pass for a
    // finished return.
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

// The program itself, as an accountant's script runs it: no window, the
// shop's database from its documents folder.
TEST_F(GstReturnsTest, TheProgramExportsFromTheCommandLineWithoutAWindow) {
    QTemporaryDir target;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the program at the folder of this test's database, so it reads the same October data
    // that the fixture wrote.
    env.insert("ORVANTA_DOCUMENTS_DIR", documentsPath());
    // Without a display or a platform setting the program cannot rely on a window system; it has
    // to finish the export without one.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    program.setProcessEnvironment(env);
    program.start(ORVANTA_BINARY, {"--export-gstr1", "2025-10", "--to", target.path()});
    // Waits up to 60 seconds, so a program that hangs fails the test instead of blocking the run.
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("Check SINV-2025-0006: The GSTIN 29AAGCM1234A1Z0 of Mysore Mart"))
        << out.toStdString();
    // The whole file is compared, so headings, order, blank cells and line endings have to match
    // the table checked earlier.
    EXPECT_EQ(readFile(target.path() + "/gstr1-2025-10/b2cl.csv"),
              "Invoice Number,Invoice date,Invoice Value,Place Of Supply,Applicable % of Tax "
              "Rate,Rate,Taxable Value,Cess Amount,E-Commerce GSTIN\r\nSINV-2025-0003,"
              "06-Oct-2025,118000.00,30-Goa,,18,100000.00,0.00,\r\n");

    // Without a shop database there is nothing to read: no file is made.
    QTemporaryDir empty;
    env.insert("ORVANTA_DOCUMENTS_DIR", empty.path());
    // The process keeps its own copy of the environment, so the changed folder takes effect only
    // once it is set again.
    program.setProcessEnvironment(env);
    program.start(ORVANTA_BINARY, {"--export-gstr3b", "2025-10", "--to", target.path()});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), GstCommandLine::kFailed);
    // Reading must not create an empty database in the folder as a side effect, since a later run
    // would then take it for a shop without sales.
    EXPECT_FALSE(QFile::exists(QDir(empty.path()).filePath("BillingDB.db")));
    EXPECT_TRUE(program.readAllStandardError().contains("There is no shop database"));
}

} // namespace

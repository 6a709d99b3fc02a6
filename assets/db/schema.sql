-- Orvanta template database. Built into assets/db/BillingDB.db at build time and
-- copied byte for byte to the documents folder on first start.
-- Money and quantities are REAL at full precision; relations are kept by the
-- program (foreign keys stay off), so deletes are guarded by the operations.

CREATE TABLE users (
    userId        INTEGER PRIMARY KEY AUTOINCREMENT,
    userName      TEXT,
    contactNumber TEXT,
    userType      TEXT,
    createdDate   TEXT,
    lastLoggedIn  TEXT,
    createdBy     TEXT,
    password      TEXT,
    state         TEXT,
    location      TEXT,
    profileImage  TEXT,
    aadhaarNumber TEXT,
    status        TEXT DEFAULT 'active'
);
-- Contact and Aadhaar numbers are unique when given; the user operations
-- enforce it (the seeded administrator may share a number with an old one).
CREATE INDEX ix_users_contact ON users(contactNumber);
CREATE INDEX ix_users_aadhaar ON users(aadhaarNumber);
CREATE INDEX ix_users_name ON users(userName);

CREATE TABLE userPrivilages (
    userPrivilageId INTEGER PRIMARY KEY AUTOINCREMENT,
    processName     TEXT,
    privilage       TEXT,
    userId          INTEGER
);
CREATE INDEX ix_userPrivilages_user ON userPrivilages(userId);

CREATE TABLE company (
    companyId      INTEGER PRIMARY KEY AUTOINCREMENT,
    companyName    TEXT,
    companyAddress TEXT,
    contactNumber  TEXT,
    companyEmail   TEXT,
    companyGST     TEXT,
    createdDate    TEXT
);

CREATE TABLE category (
    categoryId   INTEGER PRIMARY KEY AUTOINCREMENT,
    categoryName TEXT,
    description  TEXT
);

CREATE TABLE brand (
    brandId    INTEGER PRIMARY KEY AUTOINCREMENT,
    brandName  TEXT,
    brandDesc  TEXT,
    categoryId INTEGER
);
CREATE INDEX ix_brand_category ON brand(categoryId);

CREATE TABLE customer (
    customerId      INTEGER PRIMARY KEY AUTOINCREMENT,
    customerName    TEXT,
    contactNumber   TEXT,
    location        TEXT,
    GSTNumber       TEXT,
    customerAddress TEXT
);

CREATE TABLE supplier (
    supplierId      INTEGER PRIMARY KEY AUTOINCREMENT,
    supplierName    TEXT,
    location        TEXT,
    contactNumber   TEXT,
    GSTNumber       TEXT,
    activeOrNot     TEXT,
    paymentTerms    TEXT,
    paymentMode     TEXT,
    supplierAddress TEXT
);

CREATE TABLE tax (
    taxId         INTEGER PRIMARY KEY AUTOINCREMENT,
    taxName       TEXT,
    activeOrNot   TEXT,
    taxPercentage REAL
);

CREATE TABLE discount (
    discountId         INTEGER PRIMARY KEY AUTOINCREMENT,
    discountName       TEXT,
    activeOrNot        TEXT,
    discountPercentage REAL
);

CREATE TABLE products (
    productId     INTEGER PRIMARY KEY AUTOINCREMENT,
    productName   TEXT,
    categoryId    INTEGER,
    brandId       INTEGER,
    location      TEXT DEFAULT 'shop',
    uom           TEXT DEFAULT 'pcs',
    taxMode       TEXT,
    nonStock      INTEGER DEFAULT 0,
    description   TEXT,
    productImage  TEXT,
    activeOrNot   TEXT DEFAULT 'Y',
    HSNCode       TEXT,
    barCodeNumber TEXT,
    taxId         INTEGER,
    discountId    INTEGER
);
CREATE INDEX ix_products_barcode ON products(barCodeNumber);
CREATE INDEX ix_products_category ON products(categoryId);
CREATE INDEX ix_products_brand ON products(brandId);
CREATE INDEX ix_products_name ON products(productName);

CREATE TABLE productSupplier (
    productSupplierId TEXT PRIMARY KEY,
    productId         INTEGER,
    supplierId        INTEGER,
    purchasePrice     REAL,
    mrp               REAL,
    sellingPrice      REAL
);
CREATE INDEX ix_productSupplier_product ON productSupplier(productId);
CREATE INDEX ix_productSupplier_supplier ON productSupplier(supplierId);

CREATE TABLE inventory (
    inventoryId       INTEGER PRIMARY KEY AUTOINCREMENT,
    productId         INTEGER,
    productSupplierId TEXT,
    minimumStock      REAL,
    maximumStock      REAL,
    reorderLevel      REAL,
    currentStock      REAL,
    entryBy           TEXT,
    entryDate         TEXT,
    editedBy          TEXT,
    editedDate        TEXT,
    status            TEXT
);
CREATE INDEX ix_inventory_productSupplier ON inventory(productSupplierId);
CREATE INDEX ix_inventory_product ON inventory(productId);

CREATE TABLE stockLedger (
    stockLedgerId     INTEGER PRIMARY KEY AUTOINCREMENT,
    invoiceNumber     TEXT,
    invoiceType       TEXT,
    invoiceDate       TEXT,
    productSupplierId TEXT,
    productId         INTEGER,
    qty               REAL,
    uom               TEXT,
    stockStatus       TEXT
);
CREATE INDEX ix_stockLedger_invoice ON stockLedger(invoiceNumber);
CREATE INDEX ix_stockLedger_product ON stockLedger(productId);
CREATE INDEX ix_stockLedger_day ON stockLedger(date(invoiceDate));

CREATE TABLE salesMasters (
    salesInvoiceId      TEXT PRIMARY KEY,
    salesInvoiceDate    TEXT,
    salesValue          REAL,
    totalTaxAmount      REAL,
    totalDiscountAmount REAL,
    status              TEXT,
    customerId          INTEGER,
    comments            TEXT,
    userId              INTEGER,
    TotalPaid           REAL DEFAULT 0
);
-- Finds the highest invoice number of a year in one step (see nextNumber).
CREATE INDEX ix_salesMasters_counter ON salesMasters(length(salesInvoiceId), salesInvoiceId);
CREATE INDEX ix_salesMasters_customer ON salesMasters(customerId);
-- The sales return's invoice field: a customer's invoices newest first, searched.
CREATE INDEX ix_salesMasters_recent ON salesMasters(customerId, salesInvoiceDate, salesInvoiceId, salesValue);
CREATE INDEX ix_salesMasters_user ON salesMasters(userId);
CREATE INDEX ix_salesMasters_date ON salesMasters(salesInvoiceDate);
CREATE INDEX ix_salesMasters_day ON salesMasters(date(salesInvoiceDate));
CREATE INDEX ix_salesMasters_month ON salesMasters(date(salesInvoiceDate, 'start of month'));
-- The Sales Pending / Purchase Pending lists: status group, newest number first, day.
CREATE INDEX ix_salesMasters_list ON salesMasters(CASE WHEN status IS NULL OR trim(status) = '' THEN 'unknown' WHEN lower(status) = 'partial' THEN 'pending' ELSE lower(status) END, salesInvoiceId, date(salesInvoiceDate));

CREATE TABLE salesDetails (
    salesInvoiceId    TEXT,
    productId         INTEGER,
    quantity          REAL,
    sellingPrice      REAL,
    mrp               REAL,
    uom               TEXT,
    serialNumber      INTEGER,
    taxId             INTEGER,
    taxAmount         REAL,
    discountId        INTEGER,
    discountAmount    REAL,
    productSupplierId TEXT
);
CREATE INDEX ix_salesDetails_invoice ON salesDetails(salesInvoiceId, serialNumber);
CREATE INDEX ix_salesDetails_product ON salesDetails(productId);

CREATE TABLE purchaseMasters (
    purchaseInvoiceId   TEXT PRIMARY KEY,
    purchaseInvoiceDate TEXT,
    purchaseValue       REAL,
    totalTaxAmount      REAL,
    totalDiscountAmount REAL,
    status              TEXT,
    supplierId          INTEGER,
    comments            TEXT,
    userId              INTEGER,
    TotalPaid           REAL DEFAULT 0
);
-- Finds the highest invoice number of a year in one step (see nextNumber).
CREATE INDEX ix_purchaseMasters_counter ON purchaseMasters(length(purchaseInvoiceId), purchaseInvoiceId);
CREATE INDEX ix_purchaseMasters_supplier ON purchaseMasters(supplierId);
-- The purchase return's invoice field: a supplier's invoices newest first, searched.
CREATE INDEX ix_purchaseMasters_recent ON purchaseMasters(supplierId, purchaseInvoiceDate, purchaseInvoiceId, purchaseValue);
CREATE INDEX ix_purchaseMasters_user ON purchaseMasters(userId);
CREATE INDEX ix_purchaseMasters_date ON purchaseMasters(purchaseInvoiceDate);
CREATE INDEX ix_purchaseMasters_day ON purchaseMasters(date(purchaseInvoiceDate));
CREATE INDEX ix_purchaseMasters_month ON purchaseMasters(date(purchaseInvoiceDate, 'start of month'));
-- The Sales Pending / Purchase Pending lists: status group, newest number first, day.
CREATE INDEX ix_purchaseMasters_list ON purchaseMasters(CASE WHEN status IS NULL OR trim(status) = '' THEN 'unknown' WHEN lower(status) = 'partial' THEN 'pending' ELSE lower(status) END, purchaseInvoiceId, date(purchaseInvoiceDate));

CREATE TABLE purchaseDetails (
    purchaseInvoiceId TEXT,
    productId         INTEGER,
    quantity          REAL,
    purchasePrice     REAL,
    mrp               REAL,
    uom               TEXT,
    serialNumber      INTEGER,
    taxId             INTEGER,
    taxAmount         REAL,
    discountId        INTEGER,
    discountAmount    REAL,
    productSupplierId TEXT
);
CREATE INDEX ix_purchaseDetails_invoice ON purchaseDetails(purchaseInvoiceId, serialNumber);
CREATE INDEX ix_purchaseDetails_product ON purchaseDetails(productId);

CREATE TABLE salesReturnMasters (
    salesReturnInvoiceId   TEXT PRIMARY KEY,
    salesReturnInvoiceDate TEXT,
    salesReturnValue       REAL,
    totalTaxAmount         REAL,
    totalDiscountAmount    REAL,
    status                 TEXT,
    customerId             INTEGER,
    comments               TEXT,
    userId                 INTEGER,
    salesInvoiceId         TEXT
);
-- Finds the highest invoice number of a year in one step (see nextNumber).
CREATE INDEX ix_salesReturnMasters_counter ON salesReturnMasters(length(salesReturnInvoiceId), salesReturnInvoiceId);
CREATE INDEX ix_salesReturnMasters_user ON salesReturnMasters(userId);
CREATE INDEX ix_salesReturnMasters_invoice ON salesReturnMasters(salesInvoiceId);

CREATE TABLE salesReturnDetails (
    salesReturnInvoiceId TEXT,
    productId            INTEGER,
    quantity             REAL,
    sellingPrice         REAL,
    mrp                  REAL,
    uom                  TEXT,
    serialNumber         INTEGER,
    taxId                INTEGER,
    taxAmount            REAL,
    discountId           INTEGER,
    discountAmount       REAL,
    productSupplierId    TEXT
);
CREATE INDEX ix_salesReturnDetails_invoice ON salesReturnDetails(salesReturnInvoiceId, serialNumber);

CREATE TABLE purchaseReturnMasters (
    purchaseReturnInvoiceId   TEXT PRIMARY KEY,
    purchaseReturnInvoiceDate TEXT,
    purchaseReturnValue       REAL,
    totalTaxAmount            REAL,
    totalDiscountAmount       REAL,
    status                    TEXT,
    supplierId                INTEGER,
    comments                  TEXT,
    userId                    INTEGER,
    purchaseInvoiceId         TEXT
);
-- Finds the highest invoice number of a year in one step (see nextNumber).
CREATE INDEX ix_purchaseReturnMasters_counter ON purchaseReturnMasters(length(purchaseReturnInvoiceId), purchaseReturnInvoiceId);
CREATE INDEX ix_purchaseReturnMasters_supplier ON purchaseReturnMasters(supplierId);
CREATE INDEX ix_purchaseReturnMasters_user ON purchaseReturnMasters(userId);
CREATE INDEX ix_purchaseReturnMasters_invoice ON purchaseReturnMasters(purchaseInvoiceId);

CREATE TABLE purchaseReturnDetails (
    purchaseReturnInvoiceId TEXT,
    productId               INTEGER,
    quantity                REAL,
    purchasePrice           REAL,
    mrp                     REAL,
    uom                     TEXT,
    serialNumber            INTEGER,
    taxId                   INTEGER,
    taxAmount               REAL,
    discountId              INTEGER,
    discountAmount          REAL,
    productSupplierId       TEXT
);
CREATE INDEX ix_purchaseReturnDetails_invoice ON purchaseReturnDetails(purchaseReturnInvoiceId, serialNumber);

CREATE TABLE payment (
    paymentId     INTEGER PRIMARY KEY AUTOINCREMENT,
    invoiceId     TEXT,
    paymentDate   TEXT,
    paymentAmount REAL,
    paymentMethod TEXT,
    paymentStatus TEXT,
    flag          TEXT,
    comments      TEXT
);
CREATE INDEX ix_payment_invoice ON payment(invoiceId, flag);
CREATE INDEX ix_payment_date ON payment(paymentDate);
CREATE INDEX ix_payment_day ON payment(date(paymentDate));

CREATE TABLE reports (
    reportId       INTEGER PRIMARY KEY AUTOINCREMENT,
    reportName     TEXT,
    reportCaption  TEXT,
    viewName       TEXT,
    parameter      TEXT,
    parameterField TEXT,
    dateParameter  TEXT,
    reportTyp      TEXT,
    reportOrder    INTEGER
);

------------------------------------------------------------------------------
-- Views the program reads
------------------------------------------------------------------------------

-- One row per product-supplier link. A link's stock record is its first
-- inventory row, so a stray duplicate record never doubles a product.
CREATE VIEW productDetails AS
SELECT p.productId, p.productName, p.categoryId, p.brandId, p.location, p.uom, p.taxMode,
       p.nonStock, p.description, p.productImage, p.activeOrNot, p.HSNCode, p.barCodeNumber,
       p.taxId, t.taxPercentage, p.discountId, d.discountPercentage,
       ps.supplierId, s.supplierName, ps.productSupplierId, ps.purchasePrice, ps.mrp,
       ps.sellingPrice,
       i.minimumStock, i.maximumStock, i.reorderLevel, i.currentStock,
       i.entryBy, i.entryDate, i.editedBy, i.editedDate, i.status
FROM products p
JOIN productSupplier ps ON ps.productId = p.productId
LEFT JOIN supplier s ON s.supplierId = ps.supplierId
LEFT JOIN inventory i ON i.inventoryId = (SELECT MIN(i2.inventoryId) FROM inventory i2
                                          WHERE i2.productSupplierId = ps.productSupplierId)
LEFT JOIN tax t ON t.taxId = p.taxId
LEFT JOIN discount d ON d.discountId = p.discountId;

CREATE VIEW view_productDetails_UBQ AS
SELECT p.productId, p.productName, p.barCodeNumber, p.HSNCode, p.uom,
       ps.purchasePrice, ps.mrp, p.taxId, t.taxPercentage, p.discountId, d.discountPercentage,
       ps.productSupplierId, ps.supplierId
FROM products p
JOIN productSupplier ps ON ps.productId = p.productId
LEFT JOIN tax t ON t.taxId = p.taxId
LEFT JOIN discount d ON d.discountId = p.discountId;

-- What is owed always follows from the payment rows, never from TotalPaid.
-- Replaced when a database is opened by the same figures read from paidAmount.
CREATE VIEW view_ReceivableReportsInvoices AS
SELECT sm.customerId AS customerId, c.customerName AS customerName,
       COUNT(*) AS totalInvoices,
       SUM(COALESCE(sm.salesValue, 0)) AS totalInvoiceValue,
       SUM(MAX(COALESCE(sm.salesValue, 0) - COALESCE(
           (SELECT SUM(pay.paymentAmount) FROM payment pay
            WHERE pay.invoiceId = sm.salesInvoiceId AND pay.flag = 'sales'), 0), 0)) AS totalPending
FROM salesMasters sm
LEFT JOIN customer c ON c.customerId = sm.customerId
GROUP BY sm.customerId;

CREATE VIEW view_PayableReportsInvoices AS
SELECT pm.supplierId AS supplierId, s.supplierName AS supplierName,
       COUNT(*) AS totalInvoices,
       SUM(COALESCE(pm.purchaseValue, 0)) AS totalInvoiceValue,
       SUM(MAX(COALESCE(pm.purchaseValue, 0) - COALESCE(
           (SELECT SUM(pay.paymentAmount) FROM payment pay
            WHERE pay.invoiceId = pm.purchaseInvoiceId AND pay.flag = 'purchase'), 0), 0)) AS totalPending
FROM purchaseMasters pm
LEFT JOIN supplier s ON s.supplierId = pm.supplierId
GROUP BY pm.supplierId;

-- runningBalance: what was still owed on the invoice right after this payment
-- (its value less its payments up to this one, by date and then id; payments
-- without a date come first). A correlated sum instead of a window, so a
-- filter, the order by date and a limit reach the tables' indexes: the screen
-- reads a page of a large shop's payments without computing all of them.
-- Within half a paisa of 0 the invoice is settled.
CREATE VIEW view_ReceivablePaymentReport AS
SELECT customerId, customerName, salesInvoiceId, salesInvoiceDate, invoiceTotal,
       paymentId, paymentDate, paymentAmount, paymentMethod, runningBalance,
       CASE WHEN runningBalance < 0.005 THEN 'Paid' ELSE 'Partial' END AS status
FROM (
    SELECT sm.customerId, c.customerName, sm.salesInvoiceId, sm.salesInvoiceDate,
           sm.salesValue AS invoiceTotal, pay.paymentId, pay.paymentDate, pay.paymentAmount,
           pay.paymentMethod,
           sm.salesValue - (SELECT SUM(p2.paymentAmount) FROM payment p2
                            WHERE p2.invoiceId = pay.invoiceId AND p2.flag = 'sales'
                              AND (p2.paymentDate < pay.paymentDate
                                   OR (p2.paymentDate IS pay.paymentDate AND p2.paymentId <= pay.paymentId)
                                   OR (p2.paymentDate IS NULL AND pay.paymentDate IS NOT NULL))) AS runningBalance
    FROM payment pay
    JOIN salesMasters sm ON sm.salesInvoiceId = pay.invoiceId
    LEFT JOIN customer c ON c.customerId = sm.customerId
    WHERE pay.flag = 'sales'
);

CREATE VIEW view_PayablePaymentReport AS
SELECT supplierId, supplierName, purchaseInvoiceId, purchaseInvoiceDate, invoiceTotal,
       paymentId, paymentDate, paymentAmount, paymentMethod, runningBalance,
       CASE WHEN runningBalance < 0.005 THEN 'Paid' ELSE 'Partial' END AS status
FROM (
    SELECT pm.supplierId, s.supplierName, pm.purchaseInvoiceId, pm.purchaseInvoiceDate,
           pm.purchaseValue AS invoiceTotal, pay.paymentId, pay.paymentDate, pay.paymentAmount,
           pay.paymentMethod,
           pm.purchaseValue - (SELECT SUM(p2.paymentAmount) FROM payment p2
                               WHERE p2.invoiceId = pay.invoiceId AND p2.flag = 'purchase'
                                 AND (p2.paymentDate < pay.paymentDate
                                      OR (p2.paymentDate IS pay.paymentDate AND p2.paymentId <= pay.paymentId)
                                      OR (p2.paymentDate IS NULL AND pay.paymentDate IS NOT NULL))) AS runningBalance
    FROM payment pay
    JOIN purchaseMasters pm ON pm.purchaseInvoiceId = pay.invoiceId
    LEFT JOIN supplier s ON s.supplierId = pm.supplierId
    WHERE pay.flag = 'purchase'
);

CREATE VIEW view_ReceivableHistory AS
SELECT paymentId, invoiceId, invoiceId AS salesInvoiceId, paymentDate, paymentAmount,
       paymentMethod, paymentStatus, comments
FROM payment
WHERE flag = 'sales';

CREATE VIEW view_payablehistory AS
SELECT paymentId, invoiceId, invoiceId AS purchaseInvoiceId, paymentDate, paymentAmount,
       paymentMethod, paymentStatus, comments
FROM payment
WHERE flag = 'purchase';

------------------------------------------------------------------------------
-- Report views (named by the reports catalogue below)
------------------------------------------------------------------------------

CREATE VIEW view_SalesRegister AS
SELECT sm.salesInvoiceId, sm.salesInvoiceDate, c.customerName, c.GSTNumber AS customerGST,
       sm.salesValue - COALESCE(sm.totalTaxAmount, 0) AS taxableValue,
       sm.totalTaxAmount, sm.totalDiscountAmount, sm.salesValue,
       COALESCE((SELECT SUM(pay.paymentAmount) FROM payment pay
                 WHERE pay.invoiceId = sm.salesInvoiceId AND pay.flag = 'sales'), 0) AS paid,
       sm.status
FROM salesMasters sm
LEFT JOIN customer c ON c.customerId = sm.customerId;

-- Sales lines with their taxable value; prices on sales include tax.
CREATE VIEW view_SalesLines AS
SELECT sm.salesInvoiceId, sm.salesInvoiceDate,
       date(sm.salesInvoiceDate, 'start of month') AS monthDate,
       sd.productId, p.productName, p.HSNCode, COALESCE(sd.uom, p.uom) AS uom,
       p.categoryId, COALESCE(t.taxPercentage, 0) AS taxPercentage,
       sd.quantity,
       sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0) AS lineValue,
       sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0)
           - COALESCE(sd.taxAmount, 0) AS taxableValue,
       COALESCE(sd.taxAmount, 0) AS taxAmount
FROM salesMasters sm
JOIN salesDetails sd ON sd.salesInvoiceId = sm.salesInvoiceId
LEFT JOIN products p ON p.productId = sd.productId
LEFT JOIN tax t ON t.taxId = sd.taxId;

-- view_SalesByProduct, view_SalesByCategory and view_HSNSummary below give the
-- meaning; on opening, the program replaces them by views with the same rows over
-- `salesMonthFigures`, lines summed per month and product as they are saved
-- (src/db/sales_month_figures.cpp).
-- The month's lines are summed per product before the products are read: one
-- look-up per product in productId order instead of one per line. The outer
-- query does not group, so a month filter reaches the inner one and its index.
CREATE VIEW view_SalesByProduct AS
SELECT l.monthDate, l.productId, p.productName, p.HSNCode, COALESCE(l.uom, p.uom) AS uom,
       l.quantity, l.taxableValue, l.taxAmount, l.salesValue
FROM (SELECT date(sm.salesInvoiceDate, 'start of month') AS monthDate, sd.productId,
             MAX(sd.uom) AS uom, SUM(sd.quantity) AS quantity,
             SUM(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0)
                 - COALESCE(sd.taxAmount, 0)) AS taxableValue,
             SUM(COALESCE(sd.taxAmount, 0)) AS taxAmount,
             SUM(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0)) AS salesValue
      FROM salesMasters sm
      JOIN salesDetails sd ON sd.salesInvoiceId = sm.salesInvoiceId
      GROUP BY date(sm.salesInvoiceDate, 'start of month'), sd.productId) l
LEFT JOIN products p ON p.productId = l.productId;

CREATE VIEW view_SalesByCategory AS
SELECT l.monthDate, COALESCE(cat.categoryName, 'Uncategorised') AS categoryName,
       SUM(l.quantity) AS quantity, SUM(l.taxableValue) AS taxableValue,
       SUM(l.taxAmount) AS taxAmount, SUM(l.lineValue) AS salesValue
FROM view_SalesLines l
LEFT JOIN category cat ON cat.categoryId = l.categoryId
GROUP BY l.monthDate, l.categoryId;

-- Credit notes by month and GST rate: what comes off the month's output tax.
CREATE VIEW view_SalesReturnsByRate AS
SELECT date(r.salesReturnInvoiceDate, 'start of month') AS monthDate,
       COALESCE(t.taxPercentage, 0) AS gstRate,
       SUM(d.quantity * d.sellingPrice - COALESCE(d.discountAmount, 0)
           - COALESCE(d.taxAmount, 0)) AS taxableValue,
       SUM(COALESCE(d.taxAmount, 0)) AS totalTax
FROM salesReturnMasters r
JOIN salesReturnDetails d ON d.salesReturnInvoiceId = r.salesReturnInvoiceId
LEFT JOIN tax t ON t.taxId = d.taxId
GROUP BY 1, 2;

-- Outward supplies by GST rate, tax split into equal CGST and SGST halves, and
-- the month's credit notes at that rate taken off for the net.
-- Read straight from the invoices, without the product columns it does not need.
CREATE VIEW view_GSTSummary AS
SELECT s.monthDate, s.gstRate, s.invoices, s.taxableValue, s.CGST, s.SGST, s.totalTax,
       s.invoiceValue, COALESCE(r.taxableValue, 0) AS returnTaxableValue,
       COALESCE(r.totalTax, 0) AS returnTax,
       s.taxableValue - COALESCE(r.taxableValue, 0) AS netTaxableValue,
       s.totalTax - COALESCE(r.totalTax, 0) AS netTax
FROM (SELECT date(sm.salesInvoiceDate, 'start of month') AS monthDate,
             COALESCE(t.taxPercentage, 0) AS gstRate,
             COUNT(DISTINCT sm.salesInvoiceId) AS invoices,
             SUM(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0)
                 - COALESCE(sd.taxAmount, 0)) AS taxableValue,
             SUM(COALESCE(sd.taxAmount, 0)) / 2 AS CGST,
             SUM(COALESCE(sd.taxAmount, 0)) / 2 AS SGST,
             SUM(COALESCE(sd.taxAmount, 0)) AS totalTax,
             SUM(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0)) AS invoiceValue
      FROM salesMasters sm
      JOIN salesDetails sd ON sd.salesInvoiceId = sm.salesInvoiceId
      LEFT JOIN tax t ON t.taxId = sd.taxId
      GROUP BY date(sm.salesInvoiceDate, 'start of month'), COALESCE(t.taxPercentage, 0)) s
LEFT JOIN view_SalesReturnsByRate r ON r.monthDate = s.monthDate AND r.gstRate = s.gstRate
UNION ALL
SELECT r.monthDate, r.gstRate, 0, 0, 0, 0, 0, 0, r.taxableValue, r.totalTax,
       -r.taxableValue, -r.totalTax
FROM view_SalesReturnsByRate r
WHERE NOT EXISTS (SELECT 1 FROM salesMasters sm
                  JOIN salesDetails sd ON sd.salesInvoiceId = sm.salesInvoiceId
                  LEFT JOIN tax t ON t.taxId = sd.taxId
                  WHERE date(sm.salesInvoiceDate, 'start of month') = r.monthDate
                    AND COALESCE(t.taxPercentage, 0) = r.gstRate);

-- Credit notes by month, HSN code, unit and GST rate.
CREATE VIEW view_SalesReturnsByHsn AS
SELECT date(r.salesReturnInvoiceDate, 'start of month') AS monthDate,
       COALESCE(p.HSNCode, '') AS HSNCode, COALESCE(d.uom, p.uom) AS uom,
       COALESCE(t.taxPercentage, 0) AS gstRate, SUM(d.quantity) AS quantity,
       SUM(d.quantity * d.sellingPrice - COALESCE(d.discountAmount, 0)
           - COALESCE(d.taxAmount, 0)) AS taxableValue,
       SUM(COALESCE(d.taxAmount, 0)) AS totalTax
FROM salesReturnMasters r
JOIN salesReturnDetails d ON d.salesReturnInvoiceId = r.salesReturnInvoiceId
LEFT JOIN products p ON p.productId = d.productId
LEFT JOIN tax t ON t.taxId = d.taxId
GROUP BY 1, 2, 3, 4;

-- Sales per HSN code, unit and rate, with the month's credit notes and the net.
CREATE VIEW view_HSNSummary AS
SELECT s.monthDate, s.HSNCode, s.uom, s.gstRate, s.quantity, s.taxableValue, s.CGST, s.SGST,
       s.totalTax, s.totalValue, COALESCE(r.quantity, 0) AS returnQuantity,
       COALESCE(r.taxableValue, 0) AS returnTaxableValue, COALESCE(r.totalTax, 0) AS returnTax,
       s.taxableValue - COALESCE(r.taxableValue, 0) AS netTaxableValue,
       s.totalTax - COALESCE(r.totalTax, 0) AS netTax
FROM (SELECT monthDate, COALESCE(HSNCode, '') AS HSNCode, uom, taxPercentage AS gstRate,
             SUM(quantity) AS quantity, SUM(taxableValue) AS taxableValue,
             SUM(taxAmount) / 2 AS CGST, SUM(taxAmount) / 2 AS SGST,
             SUM(taxAmount) AS totalTax, SUM(lineValue) AS totalValue
      FROM view_SalesLines
      GROUP BY monthDate, COALESCE(HSNCode, ''), uom, taxPercentage) s
LEFT JOIN view_SalesReturnsByHsn r ON r.monthDate = s.monthDate AND r.HSNCode = s.HSNCode
     AND r.uom IS s.uom AND r.gstRate = s.gstRate
UNION ALL
SELECT r.monthDate, r.HSNCode, r.uom, r.gstRate, 0, 0, 0, 0, 0, 0, r.quantity, r.taxableValue,
       r.totalTax, -r.taxableValue, -r.totalTax
FROM view_SalesReturnsByHsn r
WHERE NOT EXISTS (SELECT 1 FROM view_SalesLines l
                  WHERE l.monthDate = r.monthDate AND COALESCE(l.HSNCode, '') = r.HSNCode
                    AND l.uom IS r.uom AND l.taxPercentage = r.gstRate);

-- A purchase's value excludes its tax: it is the taxable value, and tax is added on top.
CREATE VIEW view_PurchaseRegister AS
SELECT pm.purchaseInvoiceId, pm.purchaseInvoiceDate, s.supplierName, s.GSTNumber AS supplierGST,
       pm.purchaseValue AS taxableValue,
       pm.totalTaxAmount, pm.totalDiscountAmount, pm.purchaseValue,
       pm.purchaseValue + COALESCE(pm.totalTaxAmount, 0) AS invoiceValue,
       COALESCE((SELECT SUM(pay.paymentAmount) FROM payment pay
                 WHERE pay.invoiceId = pm.purchaseInvoiceId AND pay.flag = 'purchase'), 0) AS paid,
       pm.status
FROM purchaseMasters pm
LEFT JOIN supplier s ON s.supplierId = pm.supplierId;

-- Inward supplies by GST rate (input tax credit); purchase prices exclude tax.
CREATE VIEW view_PurchaseGSTSummary AS
SELECT date(pm.purchaseInvoiceDate, 'start of month') AS monthDate,
       COALESCE(t.taxPercentage, 0) AS gstRate,
       COUNT(DISTINCT pm.purchaseInvoiceId) AS invoices,
       SUM(pd.quantity * pd.purchasePrice - COALESCE(pd.discountAmount, 0)) AS taxableValue,
       SUM(COALESCE(pd.taxAmount, 0)) / 2 AS CGST, SUM(COALESCE(pd.taxAmount, 0)) / 2 AS SGST,
       SUM(COALESCE(pd.taxAmount, 0)) AS totalTax,
       SUM(pd.quantity * pd.purchasePrice - COALESCE(pd.discountAmount, 0)
           + COALESCE(pd.taxAmount, 0)) AS invoiceValue
FROM purchaseMasters pm
JOIN purchaseDetails pd ON pd.purchaseInvoiceId = pm.purchaseInvoiceId
LEFT JOIN tax t ON t.taxId = pd.taxId
GROUP BY date(pm.purchaseInvoiceDate, 'start of month'), COALESCE(t.taxPercentage, 0);

CREATE VIEW view_SalesReturnRegister AS
SELECT r.salesReturnInvoiceId, r.salesReturnInvoiceDate, r.salesInvoiceId, c.customerName,
       r.salesReturnValue - COALESCE(r.totalTaxAmount, 0) AS taxableValue,
       r.totalTaxAmount, r.totalDiscountAmount, r.salesReturnValue, r.status
FROM salesReturnMasters r
LEFT JOIN customer c ON c.customerId = r.customerId;

CREATE VIEW view_PurchaseReturnRegister AS
SELECT r.purchaseReturnInvoiceId, r.purchaseReturnInvoiceDate, r.purchaseInvoiceId, s.supplierName,
       r.purchaseReturnValue - COALESCE(r.totalTaxAmount, 0) AS taxableValue,
       r.totalTaxAmount, r.totalDiscountAmount, r.purchaseReturnValue, r.status
FROM purchaseReturnMasters r
LEFT JOIN supplier s ON s.supplierId = r.supplierId;

-- Products are walked in name order (ix_products_name), so a page stops after its
-- rows and only each product's few suppliers are sorted; the same rows unordered
-- in view_CurrentStock_Rows are what the report's pager counts.
CREATE VIEW view_CurrentStock AS
SELECT p.productId, p.productName, p.barCodeNumber, p.HSNCode, p.uom, s.supplierName,
       ps.productSupplierId, i.currentStock, i.reorderLevel, ps.purchasePrice,
       ps.sellingPrice, ps.mrp,
       COALESCE(i.currentStock, 0) * COALESCE(ps.purchasePrice, 0) AS stockValue
FROM products p
CROSS JOIN productSupplier ps ON ps.productId = p.productId
LEFT JOIN supplier s ON s.supplierId = ps.supplierId
LEFT JOIN inventory i ON i.inventoryId = (SELECT MIN(i2.inventoryId) FROM inventory i2
                                          WHERE i2.productSupplierId = ps.productSupplierId)
WHERE COALESCE(p.nonStock, 0) = 0
ORDER BY p.productName, s.supplierName;

CREATE VIEW view_CurrentStock_Rows AS
SELECT ps.productSupplierId
FROM productSupplier ps
JOIN products p ON p.productId = ps.productId
WHERE COALESCE(p.nonStock, 0) = 0;

-- Inventory records are read in their stored order and the few at or below their
-- level are checked for being their link's first record before the products are
-- read.
CREATE VIEW view_ReorderItems AS
SELECT p.productId, p.productName, p.barCodeNumber, p.uom, s.supplierName, ps.productSupplierId,
       i.currentStock, i.reorderLevel, i.minimumStock, i.maximumStock,
       MAX(COALESCE(i.maximumStock, i.reorderLevel) - COALESCE(i.currentStock, 0), 0)
           AS suggestedOrder
FROM inventory i
CROSS JOIN productSupplier ps ON ps.productSupplierId = i.productSupplierId
JOIN products p ON p.productId = ps.productId
LEFT JOIN supplier s ON s.supplierId = ps.supplierId
WHERE i.reorderLevel IS NOT NULL
  AND COALESCE(i.currentStock, 0) <= i.reorderLevel
  AND i.inventoryId = (SELECT MIN(i2.inventoryId) FROM inventory i2
                       WHERE i2.productSupplierId = i.productSupplierId)
  AND COALESCE(p.nonStock, 0) = 0
ORDER BY p.productName, s.supplierName;

-- The product's name is read only for rows shown, so counting a period's rows
-- reads the day index alone.
CREATE VIEW view_StockLedger AS
SELECT sl.invoiceDate, sl.invoiceNumber, sl.invoiceType, sl.productId,
       (SELECT p.productName FROM products p WHERE p.productId = sl.productId) AS productName,
       sl.productSupplierId, sl.stockStatus,
       CASE WHEN sl.stockStatus = 'In' THEN sl.qty ELSE 0 END AS qtyIn,
       CASE WHEN sl.stockStatus = 'Out' THEN sl.qty ELSE 0 END AS qtyOut,
       sl.uom
FROM stockLedger sl;

CREATE VIEW view_ReceiptsByMethod AS
SELECT date(paymentDate) AS paymentDate, COALESCE(paymentMethod, 'Unknown') AS paymentMethod,
       COUNT(*) AS receipts, SUM(paymentAmount) AS amount
FROM payment
WHERE flag = 'sales'
GROUP BY date(paymentDate), COALESCE(paymentMethod, 'Unknown');

CREATE VIEW view_PaymentsByMethod AS
SELECT date(paymentDate) AS paymentDate, COALESCE(paymentMethod, 'Unknown') AS paymentMethod,
       COUNT(*) AS payments, SUM(paymentAmount) AS amount
FROM payment
WHERE flag = 'purchase'
GROUP BY date(paymentDate), COALESCE(paymentMethod, 'Unknown');

------------------------------------------------------------------------------
-- The report catalogue
------------------------------------------------------------------------------

INSERT INTO reports (reportName, reportCaption, viewName, parameter, parameterField, dateParameter, reportTyp, reportOrder) VALUES
 ('Sales Register',            'Sales Register',                 'view_SalesRegister',          'yes', 'date', 'salesInvoiceDate',          'Sales',    1),
 ('Monthly Sales',             'Sales of the Month',             'view_SalesRegister',          'yes', 'm/y',  'salesInvoiceDate',          'Sales',    2),
 ('Sales by Product',          'Sales by Product',               'view_SalesByProduct',         'yes', 'm/y',  'monthDate',                 'Sales',    3),
 ('Sales by Category',         'Sales by Category',              'view_SalesByCategory',        'yes', 'm/y',  'monthDate',                 'Sales',    4),
 ('GST Summary',               'GST Summary by Rate (Outward)',  'view_GSTSummary',             'yes', 'm/y',  'monthDate',                 'GST',      1),
 ('HSN Summary',               'HSN-wise Summary (Outward)',     'view_HSNSummary',             'yes', 'm/y',  'monthDate',                 'GST',      2),
 ('Purchase GST Summary',      'GST Summary by Rate (Inward)',   'view_PurchaseGSTSummary',     'yes', 'm/y',  'monthDate',                 'GST',      3),
 ('Purchase Register',         'Purchase Register',              'view_PurchaseRegister',       'yes', 'date', 'purchaseInvoiceDate',       'Purchase', 1),
 ('Sales Returns Register',    'Sales Returns (Credit Notes)',   'view_SalesReturnRegister',    'yes', 'date', 'salesReturnInvoiceDate',    'Returns',  1),
 ('Purchase Returns Register', 'Purchase Returns (Debit Notes)', 'view_PurchaseReturnRegister', 'yes', 'date', 'purchaseReturnInvoiceDate', 'Returns',  2),
 ('Current Stock',             'Current Stock',                  'view_CurrentStock',           'no',  '',     '',                          'Stock',    1),
 ('Reorder Items',             'Items at or below Reorder Level','view_ReorderItems',           'no',  '',     '',                          'Stock',    2),
 ('Stock Ledger',              'Stock Ledger',                   'view_StockLedger',            'yes', 'date', 'invoiceDate',               'Stock',    3),
 ('Receipts by Method',        'Receipts by Payment Method',     'view_ReceiptsByMethod',       'yes', 'date', 'paymentDate',               'Payments', 1),
 ('Payments by Method',        'Supplier Payments by Method',    'view_PaymentsByMethod',       'yes', 'date', 'paymentDate',               'Payments', 2);

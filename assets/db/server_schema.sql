-- Orvanta's shop schema on a PostgreSQL server (13 or newer, built with ICU).
--
-- The same tables, columns and views as a shop file brought up to migration
-- step 9 (assets/db/schema.sql and src/db/migrations.cpp), written for the
-- server. A later step is written in SQL both engines take, so a server
-- database made by an older program runs it as a file does, and is added here
-- for new ones. A new server database starts here: serverSchema's one row holds the
-- step it corresponds to, 0 (no table) meaning an empty database.
-- ServerSchema (src/db/pg/server_schema.cpp) runs it in one transaction.
--
-- Names are unquoted, so the server keeps them in lower case; the program's
-- SQL is unquoted too. INTEGER is bigint, REAL double precision, TEXT text,
-- AUTOINCREMENT keys identities. Dates stay "yyyy-MM-dd HH:mm:ss" text.
-- Every text column collates "C", byte order as SQLite's BINARY, whatever
-- the database's own locale: comparisons, ORDER BY, MIN/MAX and lower()
-- (ASCII letters only) give what the file gives.
--
-- SQLite forms the program's SQL uses that work here unchanged:
--   date(x)                 'YYYY-MM-DD' of a date or date-time text, NULL when
--                           it is not one (seconds, fractions, 'T' and 'Z'
--                           accepted; a day past the month's end kept as written,
--                           as SQLite does without a modifier)
--   date(x, modifier)       one modifier: 'start of month', 'start of year',
--                           'start of day', '[+-]N day(s)|month(s)|year(s)' with
--                           a whole N (a day past the month's end carries over)
--   instr(a, b)             strpos
--   printf(format, number)  '%d', '%f' and '%.Nf' alone, NULL as 0
--   total(x)                aggregate: the sum as double precision, 0 for none
--   ifnull(a, b)            coalesce
--   max(a, b), min(a, b)    scalar, NULL when either is NULL
--   COLLATE NOCASE          the collation nocase: ICU, case ignored (all
--                           scripts, not ASCII alone), equal texts equal
--   CROSS JOIN … ON, IS between values, GROUP BY of bare columns: the views
--   below are written in the server's forms.
-- Not here, so the program must write the server's form itself:
--   GLOB (invoice_rows.cpp: the year's highest number), LIKE (case-sensitive
--   here: ILIKE), a IS b between values (IS NOT DISTINCT FROM), rowid,
--   integers as conditions (WHERE 1, "? AND"), ?NNN parameters, sqlite_master
--   and pragmas, INSERT OR IGNORE, last_insert_rowid (RETURNING), the order of
--   NULLs (first when ascending in SQLite, last here), strftime, julianday,
--   group_concat, round(x, n) of a double, and timezone or hour-24 forms of
--   dates, a date with several modifiers or a fractional modifier.
--
-- Product search: SQLite's FTS5 table productSearch has no counterpart here;
-- the trigram index ix_products_search serves the same condition. For three
-- characters and more the product list (src/db/product_list.cpp, kIndexedSearch)
-- reads on the server
--     AND productId IN (SELECT productId FROM products
--                       WHERE productName COLLATE unicodeText ILIKE ? ESCAPE '\'
--                          OR description COLLATE unicodeText ILIKE ? ESCAPE '\'
--                       UNION <the category match>)
-- bound with the needle's LIKE pattern (anywhere()) twice in place of phrase().
-- unicodeText folds case in every script, as FTS5's trigrams do; the COLLATE
-- must be written so for the index to serve it.
--
-- The sales figures (salesMonthFigures, salesInvoiceTaxFigures) keep each
-- line's IGST and cess however the line is written, updated or removed: the
-- file's triggers add them only for a line written after its invoice.

CREATE EXTENSION IF NOT EXISTS pg_trgm;

CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
CREATE COLLATION unicodeText (provider = icu, locale = 'und');

------------------------------------------------------------------------------
-- SQLite's functions, for the program's SQL and the views below. Bodies name
-- only pg_catalog's functions or public's by their schema, so an index over
-- them builds whatever the search path (restores, maintenance). Each is one
-- SQL expression, so the planner inlines it and an index over date(x) serves
-- a query over date(x).
------------------------------------------------------------------------------

CREATE FUNCTION sqliteMonthDays(y integer, m integer) RETURNS integer
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CASE WHEN m = 2 THEN CASE WHEN (y % 4 = 0 AND y % 100 <> 0) OR y % 400 = 0
                                            THEN 29 ELSE 28 END
                      WHEN m IN (4, 6, 9, 11) THEN 30 ELSE 31 END $$;

-- 'YYYY-MM-DD' of a year, a month (1 to 12) and a day (1 to 31); a day past the
-- month's end carries into the next month, as SQLite's date arithmetic does.
CREATE FUNCTION sqliteYmd(y integer, m integer, d integer) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CASE WHEN y NOT BETWEEN 0 AND 9999 THEN NULL
                      WHEN d <= public.sqliteMonthDays(y, m)
                          THEN lpad(y::text, 4, '0') || '-' || lpad(m::text, 2, '0') || '-'
                               || lpad(d::text, 2, '0')
                      WHEN m = 12
                          THEN lpad((y + 1)::text, 4, '0') || '-01-' || lpad((d - 31)::text, 2, '0')
                      ELSE lpad(y::text, 4, '0') || '-' || lpad((m + 1)::text, 2, '0') || '-'
                           || lpad((d - public.sqliteMonthDays(y, m))::text, 2, '0') END $$;

CREATE FUNCTION sqliteDayText(d date) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CASE WHEN date_part('year', d::timestamp) BETWEEN 1 AND 9999
                      THEN lpad(date_part('year', d::timestamp)::integer::text, 4, '0') || '-'
                           || lpad(date_part('month', d::timestamp)::integer::text, 2, '0') || '-'
                           || lpad(date_part('day', d::timestamp)::integer::text, 2, '0') END $$;

CREATE FUNCTION date(x text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CASE WHEN x ~ '^[0-9]{4}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])([ T]([01][0-9]|2[0-4]):[0-5][0-9](:[0-5][0-9](\.[0-9]*)?)?Z?)?\s*$'
                      THEN substr(x, 1, 10) END $$;

CREATE FUNCTION date(x text, modifier text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CASE
        WHEN public.date(x) IS NULL THEN NULL
        WHEN lower(modifier) = 'start of month' THEN substr(x, 1, 7) || '-01'
        WHEN lower(modifier) = 'start of year' THEN substr(x, 1, 4) || '-01-01'
        WHEN lower(modifier) = 'start of day' THEN substr(x, 1, 10)
        WHEN modifier ~* '^[+-]?[0-9]{1,6} +days?$'
            THEN CASE WHEN substr(x, 1, 4) <> '0000' THEN public.sqliteDayText(
                     make_date(substr(x, 1, 4)::integer, substr(x, 6, 2)::integer, 1)
                     + (substr(x, 9, 2)::integer - 1)
                     + substring(modifier from '^[+-]?[0-9]+')::integer) END
        WHEN modifier ~* '^[+-]?[0-9]{1,6} +months?$'
            THEN CASE WHEN substr(x, 1, 4)::integer * 12 + substr(x, 6, 2)::integer - 1
                           + substring(modifier from '^[+-]?[0-9]+')::integer >= 0
                      THEN public.sqliteYmd(
                          (substr(x, 1, 4)::integer * 12 + substr(x, 6, 2)::integer - 1
                           + substring(modifier from '^[+-]?[0-9]+')::integer) / 12,
                          (substr(x, 1, 4)::integer * 12 + substr(x, 6, 2)::integer - 1
                           + substring(modifier from '^[+-]?[0-9]+')::integer) % 12 + 1,
                          substr(x, 9, 2)::integer) END
        WHEN modifier ~* '^[+-]?[0-9]{1,6} +years?$'
            THEN public.sqliteYmd(substr(x, 1, 4)::integer
                                  + substring(modifier from '^[+-]?[0-9]+')::integer,
                                  substr(x, 6, 2)::integer, substr(x, 9, 2)::integer)
        END $$;

CREATE FUNCTION instr(haystack text, needle text) RETURNS bigint
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT strpos(haystack, needle)::bigint $$;

CREATE FUNCTION printf(format text, value double precision) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CASE
        WHEN format = '%d' THEN trunc(COALESCE(value, 0))::bigint::text
        WHEN format ~ '^%(\.[0-9]{1,2})?f$'
            THEN CASE WHEN value < 0 AND round(value::numeric,
                          COALESCE(substring(format from '[0-9]+')::integer, 6)) = 0
                      THEN '-' ELSE '' END
                 || round(COALESCE(value, 0)::numeric,
                          COALESCE(substring(format from '[0-9]+')::integer, 6))::text
        END $$;

CREATE FUNCTION ifnull(a anycompatible, b anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT COALESCE(a, b) $$;

CREATE FUNCTION max(a anycompatible, b anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE GREATEST(a, b) END $$;

CREATE FUNCTION min(a anycompatible, b anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE LEAST(a, b) END $$;

CREATE AGGREGATE total(double precision) (
    SFUNC = float8pl, STYPE = double precision, INITCOND = '0',
    COMBINEFUNC = float8pl, PARALLEL = SAFE
);

------------------------------------------------------------------------------
-- Tables
------------------------------------------------------------------------------

CREATE TABLE users (
    userId        bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    userName      text COLLATE "C",
    contactNumber text COLLATE "C",
    userType      text COLLATE "C",
    createdDate   text COLLATE "C",
    lastLoggedIn  text COLLATE "C",
    createdBy     text COLLATE "C",
    password      text COLLATE "C",
    state         text COLLATE "C",
    location      text COLLATE "C",
    profileImage  text COLLATE "C",
    aadhaarNumber text COLLATE "C",
    status        text COLLATE "C" DEFAULT 'active'
);

CREATE TABLE userPrivilages (
    userPrivilageId bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    processName     text COLLATE "C",
    privilage       text COLLATE "C",
    userId          bigint
);

CREATE TABLE company (
    companyId        bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    companyName      text COLLATE "C",
    companyAddress   text COLLATE "C",
    contactNumber    text COLLATE "C",
    companyEmail     text COLLATE "C",
    companyGST       text COLLATE "C",
    createdDate      text COLLATE "C",
    registrationType text COLLATE "C",
    stateCode        text COLLATE "C"
);

CREATE TABLE category (
    categoryId   bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    categoryName text COLLATE "C",
    description  text COLLATE "C"
);

CREATE TABLE brand (
    brandId    bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    brandName  text COLLATE "C",
    brandDesc  text COLLATE "C",
    categoryId bigint
);

CREATE TABLE customer (
    customerId      bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    customerName    text COLLATE "C",
    contactNumber   text COLLATE "C",
    location        text COLLATE "C",
    GSTNumber       text COLLATE "C",
    customerAddress text COLLATE "C",
    stateCode       text COLLATE "C"
);

CREATE TABLE supplier (
    supplierId      bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    supplierName    text COLLATE "C",
    location        text COLLATE "C",
    contactNumber   text COLLATE "C",
    GSTNumber       text COLLATE "C",
    activeOrNot     text COLLATE "C",
    paymentTerms    text COLLATE "C",
    paymentMode     text COLLATE "C",
    supplierAddress text COLLATE "C",
    stateCode       text COLLATE "C"
);

CREATE TABLE tax (
    taxId          bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    taxName        text COLLATE "C",
    activeOrNot    text COLLATE "C",
    taxPercentage  double precision,
    cessPercentage double precision DEFAULT 0
);

CREATE TABLE discount (
    discountId         bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    discountName       text COLLATE "C",
    activeOrNot        text COLLATE "C",
    discountPercentage double precision
);

CREATE TABLE products (
    productId     bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    productName   text COLLATE "C",
    categoryId    bigint,
    brandId       bigint,
    location      text COLLATE "C" DEFAULT 'shop',
    uom           text COLLATE "C" DEFAULT 'pcs',
    taxMode       text COLLATE "C",
    nonStock      bigint DEFAULT 0,
    description   text COLLATE "C",
    productImage  text COLLATE "C",
    activeOrNot   text COLLATE "C" DEFAULT 'Y',
    HSNCode       text COLLATE "C",
    barCodeNumber text COLLATE "C",
    taxId         bigint,
    discountId    bigint
);

CREATE TABLE productSupplier (
    productSupplierId text COLLATE "C" PRIMARY KEY,
    productId         bigint,
    supplierId        bigint,
    purchasePrice     double precision,
    mrp               double precision,
    sellingPrice      double precision
);

CREATE TABLE inventory (
    inventoryId       bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    productId         bigint,
    productSupplierId text COLLATE "C",
    minimumStock      double precision,
    maximumStock      double precision,
    reorderLevel      double precision,
    currentStock      double precision,
    entryBy           text COLLATE "C",
    entryDate         text COLLATE "C",
    editedBy          text COLLATE "C",
    editedDate        text COLLATE "C",
    status            text COLLATE "C"
);

CREATE TABLE stockLedger (
    stockLedgerId     bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    invoiceNumber     text COLLATE "C",
    invoiceType       text COLLATE "C",
    invoiceDate       text COLLATE "C",
    productSupplierId text COLLATE "C",
    productId         bigint,
    qty               double precision,
    uom               text COLLATE "C",
    stockStatus       text COLLATE "C"
);

CREATE TABLE salesMasters (
    salesInvoiceId      text COLLATE "C" PRIMARY KEY,
    salesInvoiceDate    text COLLATE "C",
    salesValue          double precision,
    totalTaxAmount      double precision,
    totalDiscountAmount double precision,
    status              text COLLATE "C",
    customerId          bigint,
    comments            text COLLATE "C",
    userId              bigint,
    TotalPaid           double precision DEFAULT 0,
    paidAmount          double precision NOT NULL DEFAULT 0,
    placeOfSupply       text COLLATE "C",
    registrationType    text COLLATE "C"
);

CREATE TABLE salesDetails (
    salesInvoiceId    text COLLATE "C",
    productId         bigint,
    quantity          double precision,
    sellingPrice      double precision,
    mrp               double precision,
    uom               text COLLATE "C",
    serialNumber      bigint,
    taxId             bigint,
    taxAmount         double precision,
    discountId        bigint,
    discountAmount    double precision,
    productSupplierId text COLLATE "C",
    gstRate           double precision,
    cessRate          double precision,
    igstAmount        double precision,
    cgstAmount        double precision,
    sgstAmount        double precision,
    cessAmount        double precision
);

CREATE TABLE purchaseMasters (
    purchaseInvoiceId   text COLLATE "C" PRIMARY KEY,
    purchaseInvoiceDate text COLLATE "C",
    purchaseValue       double precision,
    totalTaxAmount      double precision,
    totalDiscountAmount double precision,
    status              text COLLATE "C",
    supplierId          bigint,
    comments            text COLLATE "C",
    userId              bigint,
    TotalPaid           double precision DEFAULT 0,
    paidAmount          double precision NOT NULL DEFAULT 0,
    placeOfSupply       text COLLATE "C",
    registrationType    text COLLATE "C"
);

CREATE TABLE purchaseDetails (
    purchaseInvoiceId text COLLATE "C",
    productId         bigint,
    quantity          double precision,
    purchasePrice     double precision,
    mrp               double precision,
    uom               text COLLATE "C",
    serialNumber      bigint,
    taxId             bigint,
    taxAmount         double precision,
    discountId        bigint,
    discountAmount    double precision,
    productSupplierId text COLLATE "C",
    gstRate           double precision,
    cessRate          double precision,
    igstAmount        double precision,
    cgstAmount        double precision,
    sgstAmount        double precision,
    cessAmount        double precision
);

CREATE TABLE salesReturnMasters (
    salesReturnInvoiceId   text COLLATE "C" PRIMARY KEY,
    salesReturnInvoiceDate text COLLATE "C",
    salesReturnValue       double precision,
    totalTaxAmount         double precision,
    totalDiscountAmount    double precision,
    status                 text COLLATE "C",
    customerId             bigint,
    comments               text COLLATE "C",
    userId                 bigint,
    salesInvoiceId         text COLLATE "C",
    placeOfSupply          text COLLATE "C",
    registrationType       text COLLATE "C"
);

CREATE TABLE salesReturnDetails (
    salesReturnInvoiceId text COLLATE "C",
    productId            bigint,
    quantity             double precision,
    sellingPrice         double precision,
    mrp                  double precision,
    uom                  text COLLATE "C",
    serialNumber         bigint,
    taxId                bigint,
    taxAmount            double precision,
    discountId           bigint,
    discountAmount       double precision,
    productSupplierId    text COLLATE "C",
    gstRate              double precision,
    cessRate             double precision,
    igstAmount           double precision,
    cgstAmount           double precision,
    sgstAmount           double precision,
    cessAmount           double precision
);

CREATE TABLE purchaseReturnMasters (
    purchaseReturnInvoiceId   text COLLATE "C" PRIMARY KEY,
    purchaseReturnInvoiceDate text COLLATE "C",
    purchaseReturnValue       double precision,
    totalTaxAmount            double precision,
    totalDiscountAmount       double precision,
    status                    text COLLATE "C",
    supplierId                bigint,
    comments                  text COLLATE "C",
    userId                    bigint,
    purchaseInvoiceId         text COLLATE "C",
    placeOfSupply             text COLLATE "C",
    registrationType          text COLLATE "C"
);

CREATE TABLE purchaseReturnDetails (
    purchaseReturnInvoiceId text COLLATE "C",
    productId               bigint,
    quantity                double precision,
    purchasePrice           double precision,
    mrp                     double precision,
    uom                     text COLLATE "C",
    serialNumber            bigint,
    taxId                   bigint,
    taxAmount               double precision,
    discountId              bigint,
    discountAmount          double precision,
    productSupplierId       text COLLATE "C",
    gstRate                 double precision,
    cessRate                double precision,
    igstAmount              double precision,
    cgstAmount              double precision,
    sgstAmount              double precision,
    cessAmount              double precision
);

CREATE TABLE payment (
    paymentId     bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    invoiceId     text COLLATE "C",
    paymentDate   text COLLATE "C",
    paymentAmount double precision,
    paymentMethod text COLLATE "C",
    paymentStatus text COLLATE "C",
    flag          text COLLATE "C",
    comments      text COLLATE "C"
);

CREATE TABLE reports (
    reportId       bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    reportName     text COLLATE "C",
    reportCaption  text COLLATE "C",
    viewName       text COLLATE "C",
    parameter      text COLLATE "C",
    parameterField text COLLATE "C",
    dateParameter  text COLLATE "C",
    reportTyp      text COLLATE "C",
    reportOrder    bigint
);

-- The sales lines summed per month, product, tax and unit, and per month, tax
-- and invoice, kept by the triggers further down.
CREATE TABLE salesMonthFigures (
    monthDate    text COLLATE "C",
    productId    bigint,
    taxId        bigint,
    uom          text COLLATE "C",
    lines        bigint NOT NULL DEFAULT 0,
    quantity     double precision NOT NULL DEFAULT 0,
    lineValue    double precision NOT NULL DEFAULT 0,
    taxableValue double precision NOT NULL DEFAULT 0,
    taxAmount    double precision NOT NULL DEFAULT 0,
    igstAmount   double precision NOT NULL DEFAULT 0,
    cessAmount   double precision NOT NULL DEFAULT 0
);

CREATE TABLE salesInvoiceTaxFigures (
    monthDate      text COLLATE "C",
    taxId          bigint,
    salesInvoiceId text COLLATE "C",
    lines          bigint NOT NULL DEFAULT 0,
    quantity       double precision NOT NULL DEFAULT 0,
    lineValue      double precision NOT NULL DEFAULT 0,
    taxableValue   double precision NOT NULL DEFAULT 0,
    taxAmount      double precision NOT NULL DEFAULT 0,
    igstAmount     double precision NOT NULL DEFAULT 0,
    cessAmount     double precision NOT NULL DEFAULT 0
);

CREATE TABLE restoreGeneration (
    generation bigint NOT NULL
);

-- A unit's spelling matches whatever its case, as the file's NOCASE key does.
CREATE TABLE unitCode (
    unit text COLLATE nocase PRIMARY KEY,
    uqc  text COLLATE "C" NOT NULL
);

-- The last number each till gave each kind of document in a financial year.
CREATE TABLE tillSeries (
    kind       text COLLATE "C" NOT NULL,
    till       bigint NOT NULL,
    year       bigint NOT NULL,
    lastNumber bigint NOT NULL,
    PRIMARY KEY (kind, till, year)
);

-- The migration step this database corresponds to.
CREATE TABLE serverSchema (
    version bigint NOT NULL
);

------------------------------------------------------------------------------
-- Indexes
------------------------------------------------------------------------------

CREATE INDEX ix_users_contact ON users (contactNumber);
CREATE INDEX ix_users_aadhaar ON users (aadhaarNumber);
CREATE INDEX ix_users_name ON users (userName);
CREATE INDEX ix_userPrivilages_user ON userPrivilages (userId);
CREATE INDEX ix_brand_category ON brand (categoryId);
-- The party pickers: names in case-blind order, then the key.
CREATE INDEX ix_customer_picker ON customer (customerName COLLATE nocase, customerId);
CREATE INDEX ix_supplier_picker ON supplier (supplierName COLLATE nocase, supplierId, activeOrNot);

CREATE INDEX ix_products_barcode ON products (barCodeNumber);
CREATE INDEX ix_products_category ON products (categoryId);
CREATE INDEX ix_products_brand ON products (brandId);
CREATE INDEX ix_products_name ON products (productName);
-- The product list's and the counter's name order. The description stays out:
-- a long one would not fit an index entry.
CREATE INDEX ix_products_list ON products ((COALESCE(productName, '') COLLATE nocase), productId)
    INCLUDE (productName, categoryId, brandId, activeOrNot);
CREATE INDEX ix_products_counter ON products ((COALESCE(productName, '') COLLATE nocase), productId)
    INCLUDE (productName, barCodeNumber);
-- Product search (see the top): trigrams of the name and the description.
CREATE INDEX ix_products_search ON products USING gin (
    productName COLLATE unicodeText gin_trgm_ops, description COLLATE unicodeText gin_trgm_ops);

CREATE INDEX ix_productSupplier_product ON productSupplier (productId);
CREATE INDEX ix_productSupplier_supplier ON productSupplier (supplierId);
CREATE INDEX ix_inventory_productSupplier ON inventory (productSupplierId);
CREATE INDEX ix_inventory_product ON inventory (productId);

CREATE INDEX ix_stockLedger_invoice ON stockLedger (invoiceNumber);
CREATE INDEX ix_stockLedger_product ON stockLedger (productId);
CREATE INDEX ix_stockLedger_day ON stockLedger ((date(invoiceDate)));

CREATE INDEX ix_salesMasters_counter ON salesMasters ((length(salesInvoiceId)), salesInvoiceId);
CREATE INDEX ix_salesMasters_customer ON salesMasters (customerId);
CREATE INDEX ix_salesMasters_recent ON salesMasters (customerId, salesInvoiceDate, salesInvoiceId, salesValue);
CREATE INDEX ix_salesMasters_user ON salesMasters (userId);
CREATE INDEX ix_salesMasters_date ON salesMasters (salesInvoiceDate);
CREATE INDEX ix_salesMasters_day ON salesMasters ((date(salesInvoiceDate)));
CREATE INDEX ix_salesMasters_month ON salesMasters ((date(salesInvoiceDate, 'start of month')));
CREATE INDEX ix_salesMasters_list ON salesMasters (
    (CASE WHEN status IS NULL OR trim(status) = '' THEN 'unknown'
          WHEN lower(status) = 'partial' THEN 'pending' ELSE lower(status) END),
    salesInvoiceId, (date(salesInvoiceDate)));
CREATE INDEX ix_salesMasters_owing ON salesMasters (salesInvoiceDate) WHERE salesValue - paidAmount >= 0.005;
CREATE INDEX ix_salesMasters_party_paid ON salesMasters (customerId, salesValue, paidAmount);
CREATE INDEX ix_salesDetails_invoice ON salesDetails (salesInvoiceId, serialNumber);
CREATE INDEX ix_salesDetails_product ON salesDetails (productId);

CREATE INDEX ix_purchaseMasters_counter ON purchaseMasters ((length(purchaseInvoiceId)), purchaseInvoiceId);
CREATE INDEX ix_purchaseMasters_supplier ON purchaseMasters (supplierId);
CREATE INDEX ix_purchaseMasters_recent ON purchaseMasters (supplierId, purchaseInvoiceDate, purchaseInvoiceId, purchaseValue);
CREATE INDEX ix_purchaseMasters_user ON purchaseMasters (userId);
CREATE INDEX ix_purchaseMasters_date ON purchaseMasters (purchaseInvoiceDate);
CREATE INDEX ix_purchaseMasters_day ON purchaseMasters ((date(purchaseInvoiceDate)));
CREATE INDEX ix_purchaseMasters_month ON purchaseMasters ((date(purchaseInvoiceDate, 'start of month')));
CREATE INDEX ix_purchaseMasters_list ON purchaseMasters (
    (CASE WHEN status IS NULL OR trim(status) = '' THEN 'unknown'
          WHEN lower(status) = 'partial' THEN 'pending' ELSE lower(status) END),
    purchaseInvoiceId, (date(purchaseInvoiceDate)));
CREATE INDEX ix_purchaseMasters_owing ON purchaseMasters (purchaseInvoiceDate) WHERE purchaseValue - paidAmount >= 0.005;
CREATE INDEX ix_purchaseMasters_party_paid ON purchaseMasters (supplierId, purchaseValue, paidAmount);
CREATE INDEX ix_purchaseDetails_invoice ON purchaseDetails (purchaseInvoiceId, serialNumber);
CREATE INDEX ix_purchaseDetails_product ON purchaseDetails (productId);

CREATE INDEX ix_salesReturnMasters_counter ON salesReturnMasters ((length(salesReturnInvoiceId)), salesReturnInvoiceId);
CREATE INDEX ix_salesReturnMasters_user ON salesReturnMasters (userId);
CREATE INDEX ix_salesReturnMasters_invoice ON salesReturnMasters (salesInvoiceId);
CREATE INDEX ix_salesReturnDetails_invoice ON salesReturnDetails (salesReturnInvoiceId, serialNumber);

CREATE INDEX ix_purchaseReturnMasters_counter ON purchaseReturnMasters ((length(purchaseReturnInvoiceId)), purchaseReturnInvoiceId);
CREATE INDEX ix_purchaseReturnMasters_supplier ON purchaseReturnMasters (supplierId);
CREATE INDEX ix_purchaseReturnMasters_user ON purchaseReturnMasters (userId);
CREATE INDEX ix_purchaseReturnMasters_invoice ON purchaseReturnMasters (purchaseInvoiceId);
CREATE INDEX ix_purchaseReturnDetails_invoice ON purchaseReturnDetails (purchaseReturnInvoiceId, serialNumber);

CREATE INDEX ix_payment_invoice ON payment (invoiceId, flag);
CREATE INDEX ix_payment_date ON payment (paymentDate);
CREATE INDEX ix_payment_day ON payment ((date(paymentDate)));

CREATE INDEX ix_salesMonthFigures_key ON salesMonthFigures (monthDate, productId, taxId, uom, lines,
    quantity, lineValue, taxableValue, taxAmount, igstAmount, cessAmount);
CREATE INDEX ix_salesInvoiceTaxFigures_key ON salesInvoiceTaxFigures (monthDate, taxId,
    salesInvoiceId, lines, quantity, lineValue, taxableValue, taxAmount, igstAmount, cessAmount);
-- One row per key, NULL keys included, so two tills adding the first line of
-- a key at once meet in one row (the triggers' ON CONFLICT) instead of two.
CREATE UNIQUE INDEX ux_salesMonthFigures_key ON salesMonthFigures (
    (COALESCE(monthDate, '')), (monthDate IS NULL), (COALESCE(productId, 0)), (productId IS NULL),
    (COALESCE(taxId, 0)), (taxId IS NULL), (COALESCE(uom, '')), (uom IS NULL));
CREATE UNIQUE INDEX ux_salesInvoiceTaxFigures_key ON salesInvoiceTaxFigures (
    (COALESCE(monthDate, '')), (monthDate IS NULL), (COALESCE(taxId, 0)), (taxId IS NULL),
    (COALESCE(salesInvoiceId, '')), (salesInvoiceId IS NULL));

------------------------------------------------------------------------------
-- Views: the file's rows and columns. A view's ORDER BY puts NULLs first, as
-- SQLite does.
------------------------------------------------------------------------------

-- One row per product-supplier link; a link's stock record is its first
-- inventory row.
CREATE VIEW productDetails AS
SELECT p.productId, p.productName, p.categoryId, p.brandId, p.location, p.uom, p.taxMode,
       p.nonStock, p.description, p.productImage, p.activeOrNot, p.HSNCode, p.barCodeNumber,
       p.taxId, t.taxPercentage, p.discountId, d.discountPercentage,
       ps.supplierId, s.supplierName, ps.productSupplierId, ps.purchasePrice, ps.mrp,
       ps.sellingPrice,
       i.minimumStock, i.maximumStock, i.reorderLevel, i.currentStock,
       i.entryBy, i.entryDate, i.editedBy, i.editedDate, i.status, t.cessPercentage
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
       ps.productSupplierId, ps.supplierId, t.cessPercentage
FROM products p
JOIN productSupplier ps ON ps.productId = p.productId
LEFT JOIN tax t ON t.taxId = p.taxId
LEFT JOIN discount d ON d.discountId = p.discountId;

-- Per party: its invoices, their value and what is still owed (settled within
-- half a paisa). The party's name is grouped too: one per party key.
CREATE VIEW view_ReceivableReportsInvoices AS
SELECT m.customerId AS customerId, p.customerName AS customerName, COUNT(*) AS totalInvoices,
       SUM(COALESCE(m.salesValue, 0)) AS totalInvoiceValue,
       SUM(CASE WHEN COALESCE(m.salesValue, 0) - m.paidAmount >= 0.005
                THEN COALESCE(m.salesValue, 0) - m.paidAmount ELSE 0 END) AS totalPending
FROM salesMasters m
LEFT JOIN customer p ON p.customerId = m.customerId
GROUP BY m.customerId, p.customerName;

CREATE VIEW view_PayableReportsInvoices AS
SELECT m.supplierId AS supplierId, p.supplierName AS supplierName, COUNT(*) AS totalInvoices,
       SUM(COALESCE(m.purchaseValue, 0)) AS totalInvoiceValue,
       SUM(CASE WHEN COALESCE(m.purchaseValue, 0) - m.paidAmount >= 0.005
                THEN COALESCE(m.purchaseValue, 0) - m.paidAmount ELSE 0 END) AS totalPending
FROM purchaseMasters m
LEFT JOIN supplier p ON p.supplierId = m.supplierId
GROUP BY m.supplierId, p.supplierName;

-- runningBalance: what was still owed on the invoice right after this payment
-- (its value less its payments up to this one, by date and then id; payments
-- without a date come first).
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
                                   OR (p2.paymentDate IS NOT DISTINCT FROM pay.paymentDate
                                       AND p2.paymentId <= pay.paymentId)
                                   OR (p2.paymentDate IS NULL AND pay.paymentDate IS NOT NULL))) AS runningBalance
    FROM payment pay
    JOIN salesMasters sm ON sm.salesInvoiceId = pay.invoiceId
    LEFT JOIN customer c ON c.customerId = sm.customerId
    WHERE pay.flag = 'sales'
) payments;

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
                                      OR (p2.paymentDate IS NOT DISTINCT FROM pay.paymentDate
                                          AND p2.paymentId <= pay.paymentId)
                                      OR (p2.paymentDate IS NULL AND pay.paymentDate IS NOT NULL))) AS runningBalance
    FROM payment pay
    JOIN purchaseMasters pm ON pm.purchaseInvoiceId = pay.invoiceId
    LEFT JOIN supplier s ON s.supplierId = pm.supplierId
    WHERE pay.flag = 'purchase'
) payments;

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

-- The report views, named by the reports catalogue below.

CREATE VIEW view_SalesRegister AS
SELECT x.salesInvoiceId, x.salesInvoiceDate, x.customerName, x.customerGST, x.placeOfSupply,
       x.taxableValue, x.IGST,
       (COALESCE(x.totalTaxAmount, 0) - x.IGST - x.cessAmount) / 2 AS CGST,
       (COALESCE(x.totalTaxAmount, 0) - x.IGST - x.cessAmount) / 2 AS SGST, x.cessAmount,
       x.totalTaxAmount, x.totalDiscountAmount, x.salesValue, x.paid, x.status
FROM (SELECT sm.salesInvoiceId, sm.salesInvoiceDate, c.customerName, c.GSTNumber AS customerGST,
             sm.placeOfSupply, sm.salesValue - COALESCE(sm.totalTaxAmount, 0) AS taxableValue,
             (SELECT total(d.igstAmount) FROM salesDetails d
              WHERE d.salesInvoiceId = sm.salesInvoiceId) AS IGST,
             (SELECT total(d.cessAmount) FROM salesDetails d
              WHERE d.salesInvoiceId = sm.salesInvoiceId) AS cessAmount,
             sm.totalTaxAmount, sm.totalDiscountAmount, sm.salesValue,
             COALESCE((SELECT SUM(pay.paymentAmount) FROM payment pay
                       WHERE pay.invoiceId = sm.salesInvoiceId AND pay.flag = 'sales'), 0) AS paid,
             sm.status
      FROM salesMasters sm
      LEFT JOIN customer c ON c.customerId = sm.customerId) x;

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

-- Summed per product before the products are read; the outer query does not
-- group, so a month filter reaches the inner one.
CREATE VIEW view_SalesByProduct AS
SELECT l.monthDate, l.productId, p.productName, p.HSNCode, COALESCE(l.uom, p.uom) AS uom,
       l.quantity, l.taxableValue, l.taxAmount, l.salesValue
FROM (SELECT monthDate, productId, MAX(uom) AS uom, SUM(quantity) AS quantity,
             SUM(taxableValue) AS taxableValue, SUM(taxAmount) AS taxAmount,
             SUM(lineValue) AS salesValue
      FROM salesMonthFigures
      GROUP BY monthDate, productId) l
LEFT JOIN products p ON p.productId = l.productId;

CREATE VIEW view_SalesByCategory AS
SELECT f.monthDate, COALESCE(cat.categoryName, 'Uncategorised') AS categoryName,
       SUM(f.quantity) AS quantity, SUM(f.taxableValue) AS taxableValue,
       SUM(f.taxAmount) AS taxAmount, SUM(f.lineValue) AS salesValue
FROM salesMonthFigures f
LEFT JOIN products p ON p.productId = f.productId
LEFT JOIN category cat ON cat.categoryId = p.categoryId
GROUP BY f.monthDate, p.categoryId, cat.categoryName;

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

-- Outward supplies by GST rate with IGST, the CGST and SGST halves and cess,
-- and the month's credit notes at that rate taken off for the net.
CREATE VIEW view_GSTSummary AS
SELECT s.monthDate, s.gstRate, s.invoices, s.taxableValue, s.IGST, s.CGST, s.SGST, s.cessAmount,
       s.totalTax, s.invoiceValue, COALESCE(r.taxableValue, 0) AS returnTaxableValue,
       COALESCE(r.totalTax, 0) AS returnTax,
       s.taxableValue - COALESCE(r.taxableValue, 0) AS netTaxableValue,
       s.totalTax - COALESCE(r.totalTax, 0) AS netTax
FROM (SELECT f.monthDate, COALESCE(t.taxPercentage, 0) AS gstRate,
             COUNT(DISTINCT f.salesInvoiceId) AS invoices, SUM(f.taxableValue) AS taxableValue,
             SUM(f.igstAmount) AS IGST,
             (SUM(f.taxAmount) - SUM(f.igstAmount) - SUM(f.cessAmount)) / 2 AS CGST,
             (SUM(f.taxAmount) - SUM(f.igstAmount) - SUM(f.cessAmount)) / 2 AS SGST,
             SUM(f.cessAmount) AS cessAmount, SUM(f.taxAmount) AS totalTax,
             SUM(f.lineValue) AS invoiceValue
      FROM salesInvoiceTaxFigures f
      LEFT JOIN tax t ON t.taxId = f.taxId
      GROUP BY f.monthDate, COALESCE(t.taxPercentage, 0)) s
LEFT JOIN view_SalesReturnsByRate r ON r.monthDate = s.monthDate AND r.gstRate = s.gstRate
UNION ALL
SELECT r.monthDate, r.gstRate, 0, 0, 0, 0, 0, 0, 0, 0, r.taxableValue, r.totalTax,
       -r.taxableValue, -r.totalTax
FROM view_SalesReturnsByRate r
WHERE NOT EXISTS (SELECT 1 FROM salesInvoiceTaxFigures f LEFT JOIN tax t ON t.taxId = f.taxId
                  WHERE f.monthDate = r.monthDate AND COALESCE(t.taxPercentage, 0) = r.gstRate);

-- Sales per HSN code, unit (with its UQC) and rate, with the month's credit
-- notes and the net. A unit's code is found whatever its case.
CREATE VIEW view_HSNSummary AS
SELECT s.monthDate, s.HSNCode, s.uom, s.uqc, s.gstRate, s.quantity, s.taxableValue, s.IGST,
       s.CGST, s.SGST, s.cessAmount, s.totalTax, s.totalValue,
       COALESCE(r.quantity, 0) AS returnQuantity,
       COALESCE(r.taxableValue, 0) AS returnTaxableValue, COALESCE(r.totalTax, 0) AS returnTax,
       s.taxableValue - COALESCE(r.taxableValue, 0) AS netTaxableValue,
       s.totalTax - COALESCE(r.totalTax, 0) AS netTax
FROM (SELECT f.monthDate, COALESCE(p.HSNCode, '') AS HSNCode, COALESCE(f.uom, p.uom) AS uom,
             COALESCE(u.uqc, 'OTH') AS uqc, COALESCE(t.taxPercentage, 0) AS gstRate,
             SUM(f.quantity) AS quantity, SUM(f.taxableValue) AS taxableValue,
             SUM(f.igstAmount) AS IGST,
             (SUM(f.taxAmount) - SUM(f.igstAmount) - SUM(f.cessAmount)) / 2 AS CGST,
             (SUM(f.taxAmount) - SUM(f.igstAmount) - SUM(f.cessAmount)) / 2 AS SGST,
             SUM(f.cessAmount) AS cessAmount, SUM(f.taxAmount) AS totalTax,
             SUM(f.lineValue) AS totalValue
      FROM salesMonthFigures f
      LEFT JOIN products p ON p.productId = f.productId
      LEFT JOIN tax t ON t.taxId = f.taxId
      LEFT JOIN unitCode u ON u.unit = COALESCE(f.uom, p.uom) COLLATE nocase
      GROUP BY f.monthDate, COALESCE(p.HSNCode, ''), COALESCE(f.uom, p.uom),
               COALESCE(t.taxPercentage, 0), COALESCE(u.uqc, 'OTH')) s
LEFT JOIN view_SalesReturnsByHsn r ON r.monthDate = s.monthDate AND r.HSNCode = s.HSNCode
     AND r.uom IS NOT DISTINCT FROM s.uom AND r.gstRate = s.gstRate
UNION ALL
SELECT r.monthDate, r.HSNCode, r.uom,
       COALESCE((SELECT uqc FROM unitCode WHERE unit = r.uom COLLATE nocase), 'OTH'), r.gstRate,
       0, 0, 0, 0, 0, 0, 0, 0, r.quantity, r.taxableValue, r.totalTax, -r.taxableValue,
       -r.totalTax
FROM view_SalesReturnsByHsn r
WHERE NOT EXISTS (SELECT 1 FROM salesMonthFigures f
                  LEFT JOIN products p ON p.productId = f.productId
                  LEFT JOIN tax t ON t.taxId = f.taxId
                  WHERE f.monthDate = r.monthDate AND COALESCE(p.HSNCode, '') = r.HSNCode
                    AND COALESCE(f.uom, p.uom) IS NOT DISTINCT FROM r.uom
                    AND COALESCE(t.taxPercentage, 0) = r.gstRate);

-- A purchase's value excludes its tax: it is the taxable value, and tax is added on top.
CREATE VIEW view_PurchaseRegister AS
SELECT x.purchaseInvoiceId, x.purchaseInvoiceDate, x.supplierName, x.supplierGST,
       x.placeOfSupply, x.taxableValue, x.IGST,
       (COALESCE(x.totalTaxAmount, 0) - x.IGST - x.cessAmount) / 2 AS CGST,
       (COALESCE(x.totalTaxAmount, 0) - x.IGST - x.cessAmount) / 2 AS SGST, x.cessAmount,
       x.totalTaxAmount, x.totalDiscountAmount, x.purchaseValue, x.invoiceValue, x.paid, x.status
FROM (SELECT pm.purchaseInvoiceId, pm.purchaseInvoiceDate, s.supplierName,
             s.GSTNumber AS supplierGST, pm.placeOfSupply, pm.purchaseValue AS taxableValue,
             (SELECT total(d.igstAmount) FROM purchaseDetails d
              WHERE d.purchaseInvoiceId = pm.purchaseInvoiceId) AS IGST,
             (SELECT total(d.cessAmount) FROM purchaseDetails d
              WHERE d.purchaseInvoiceId = pm.purchaseInvoiceId) AS cessAmount,
             pm.totalTaxAmount, pm.totalDiscountAmount, pm.purchaseValue,
             pm.purchaseValue + COALESCE(pm.totalTaxAmount, 0) AS invoiceValue,
             COALESCE((SELECT SUM(pay.paymentAmount) FROM payment pay
                       WHERE pay.invoiceId = pm.purchaseInvoiceId AND pay.flag = 'purchase'), 0)
                 AS paid,
             pm.status
      FROM purchaseMasters pm
      LEFT JOIN supplier s ON s.supplierId = pm.supplierId) x;

-- Inward supplies by GST rate (input tax credit); purchase prices exclude tax.
CREATE VIEW view_PurchaseGSTSummary AS
SELECT date(pm.purchaseInvoiceDate, 'start of month') AS monthDate,
       COALESCE(t.taxPercentage, 0) AS gstRate,
       COUNT(DISTINCT pm.purchaseInvoiceId) AS invoices,
       SUM(pd.quantity * pd.purchasePrice - COALESCE(pd.discountAmount, 0)) AS taxableValue,
       total(pd.igstAmount) AS IGST,
       (total(pd.taxAmount) - total(pd.igstAmount) - total(pd.cessAmount)) / 2 AS CGST,
       (total(pd.taxAmount) - total(pd.igstAmount) - total(pd.cessAmount)) / 2 AS SGST,
       total(pd.cessAmount) AS cessAmount,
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

-- In name order, each product's suppliers in theirs; the same rows unordered in
-- view_CurrentStock_Rows are what the report's pager counts.
CREATE VIEW view_CurrentStock AS
SELECT p.productId, p.productName, p.barCodeNumber, p.HSNCode, p.uom, s.supplierName,
       ps.productSupplierId, i.currentStock, i.reorderLevel, ps.purchasePrice,
       ps.sellingPrice, ps.mrp,
       COALESCE(i.currentStock, 0) * COALESCE(ps.purchasePrice, 0) AS stockValue
FROM products p
JOIN productSupplier ps ON ps.productId = p.productId
LEFT JOIN supplier s ON s.supplierId = ps.supplierId
LEFT JOIN inventory i ON i.inventoryId = (SELECT MIN(i2.inventoryId) FROM inventory i2
                                          WHERE i2.productSupplierId = ps.productSupplierId)
WHERE COALESCE(p.nonStock, 0) = 0
ORDER BY p.productName NULLS FIRST, s.supplierName NULLS FIRST;

CREATE VIEW view_CurrentStock_Rows AS
SELECT ps.productSupplierId
FROM productSupplier ps
JOIN products p ON p.productId = ps.productId
WHERE COALESCE(p.nonStock, 0) = 0;

-- A link's first stock record at or below its reorder level.
CREATE VIEW view_ReorderItems AS
SELECT p.productId, p.productName, p.barCodeNumber, p.uom, s.supplierName, ps.productSupplierId,
       i.currentStock, i.reorderLevel, i.minimumStock, i.maximumStock,
       GREATEST(COALESCE(i.maximumStock, i.reorderLevel) - COALESCE(i.currentStock, 0), 0)
           AS suggestedOrder
FROM inventory i
JOIN productSupplier ps ON ps.productSupplierId = i.productSupplierId
JOIN products p ON p.productId = ps.productId
LEFT JOIN supplier s ON s.supplierId = ps.supplierId
WHERE i.reorderLevel IS NOT NULL
  AND COALESCE(i.currentStock, 0) <= i.reorderLevel
  AND i.inventoryId = (SELECT MIN(i2.inventoryId) FROM inventory i2
                       WHERE i2.productSupplierId = i.productSupplierId)
  AND COALESCE(p.nonStock, 0) = 0
ORDER BY p.productName NULLS FIRST, s.supplierName NULLS FIRST;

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
-- Figures kept by triggers
------------------------------------------------------------------------------

-- paidAmount: what the payment rows hold against the invoice. A master written
-- after payments against its number starts with them.
CREATE FUNCTION salesMastersPaid() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    NEW.paidAmount := COALESCE((SELECT SUM(paymentAmount) FROM payment
                                WHERE invoiceId = NEW.salesInvoiceId AND flag = 'sales'), 0);
    RETURN NEW;
END $$;

CREATE FUNCTION purchaseMastersPaid() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    NEW.paidAmount := COALESCE((SELECT SUM(paymentAmount) FROM payment
                                WHERE invoiceId = NEW.purchaseInvoiceId AND flag = 'purchase'), 0);
    RETURN NEW;
END $$;

CREATE FUNCTION paymentPaid() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        IF OLD.flag = 'sales' THEN
            UPDATE salesMasters SET paidAmount = paidAmount - COALESCE(OLD.paymentAmount, 0)
            WHERE salesInvoiceId = OLD.invoiceId;
        ELSIF OLD.flag = 'purchase' THEN
            UPDATE purchaseMasters SET paidAmount = paidAmount - COALESCE(OLD.paymentAmount, 0)
            WHERE purchaseInvoiceId = OLD.invoiceId;
        END IF;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        IF NEW.flag = 'sales' THEN
            UPDATE salesMasters SET paidAmount = paidAmount + COALESCE(NEW.paymentAmount, 0)
            WHERE salesInvoiceId = NEW.invoiceId;
        ELSIF NEW.flag = 'purchase' THEN
            UPDATE purchaseMasters SET paidAmount = paidAmount + COALESCE(NEW.paymentAmount, 0)
            WHERE purchaseInvoiceId = NEW.invoiceId;
        END IF;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER tr_salesMasters_paid BEFORE INSERT ON salesMasters
    FOR EACH ROW EXECUTE FUNCTION salesMastersPaid();
CREATE TRIGGER tr_purchaseMasters_paid BEFORE INSERT ON purchaseMasters
    FOR EACH ROW EXECUTE FUNCTION purchaseMastersPaid();
CREATE TRIGGER tr_payment_paid AFTER INSERT OR DELETE OR UPDATE OF invoiceId, flag, paymentAmount
    ON payment FOR EACH ROW EXECUTE FUNCTION paymentPaid();

-- Adds (direction 1) or takes away (-1) figures on one key's row of
-- salesMonthFigures; the row is made on first use and removed once its last
-- line is gone. Keys are matched through ux_salesMonthFigures_key.
CREATE FUNCTION monthFiguresMove(direction integer, kMonth text, kProduct bigint, kTax bigint,
    kUom text, nLines bigint, nQuantity double precision, nLineValue double precision,
    nTaxable double precision, nTax double precision, nIgst double precision,
    nCess double precision) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    IF direction > 0 THEN
        INSERT INTO salesMonthFigures AS f (monthDate, productId, taxId, uom, lines, quantity,
                                            lineValue, taxableValue, taxAmount, igstAmount,
                                            cessAmount)
        VALUES (kMonth, kProduct, kTax, kUom, nLines, nQuantity, nLineValue, nTaxable, nTax,
                nIgst, nCess)
        ON CONFLICT ((COALESCE(monthDate, '')), (monthDate IS NULL), (COALESCE(productId, 0)),
                     (productId IS NULL), (COALESCE(taxId, 0)), (taxId IS NULL),
                     (COALESCE(uom, '')), (uom IS NULL))
        DO UPDATE SET lines = f.lines + EXCLUDED.lines, quantity = f.quantity + EXCLUDED.quantity,
                      lineValue = f.lineValue + EXCLUDED.lineValue,
                      taxableValue = f.taxableValue + EXCLUDED.taxableValue,
                      taxAmount = f.taxAmount + EXCLUDED.taxAmount,
                      igstAmount = f.igstAmount + EXCLUDED.igstAmount,
                      cessAmount = f.cessAmount + EXCLUDED.cessAmount;
        RETURN;
    END IF;
    UPDATE salesMonthFigures f
    SET lines = f.lines - nLines, quantity = f.quantity - nQuantity,
        lineValue = f.lineValue - nLineValue, taxableValue = f.taxableValue - nTaxable,
        taxAmount = f.taxAmount - nTax, igstAmount = f.igstAmount - nIgst,
        cessAmount = f.cessAmount - nCess
    WHERE COALESCE(f.monthDate, '') = COALESCE(kMonth, '') AND (f.monthDate IS NULL) = (kMonth IS NULL)
      AND COALESCE(f.productId, 0) = COALESCE(kProduct, 0) AND (f.productId IS NULL) = (kProduct IS NULL)
      AND COALESCE(f.taxId, 0) = COALESCE(kTax, 0) AND (f.taxId IS NULL) = (kTax IS NULL)
      AND COALESCE(f.uom, '') = COALESCE(kUom, '') AND (f.uom IS NULL) = (kUom IS NULL);
    DELETE FROM salesMonthFigures f
    WHERE COALESCE(f.monthDate, '') = COALESCE(kMonth, '') AND (f.monthDate IS NULL) = (kMonth IS NULL)
      AND COALESCE(f.productId, 0) = COALESCE(kProduct, 0) AND (f.productId IS NULL) = (kProduct IS NULL)
      AND COALESCE(f.taxId, 0) = COALESCE(kTax, 0) AND (f.taxId IS NULL) = (kTax IS NULL)
      AND COALESCE(f.uom, '') = COALESCE(kUom, '') AND (f.uom IS NULL) = (kUom IS NULL)
      AND f.lines <= 0;
END $$;

-- The same for salesInvoiceTaxFigures.
CREATE FUNCTION taxFiguresMove(direction integer, kMonth text, kTax bigint, kInvoice text,
    nLines bigint, nQuantity double precision, nLineValue double precision,
    nTaxable double precision, nTax double precision, nIgst double precision,
    nCess double precision) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    IF direction > 0 THEN
        INSERT INTO salesInvoiceTaxFigures AS f (monthDate, taxId, salesInvoiceId, lines, quantity,
                                                 lineValue, taxableValue, taxAmount, igstAmount,
                                                 cessAmount)
        VALUES (kMonth, kTax, kInvoice, nLines, nQuantity, nLineValue, nTaxable, nTax, nIgst,
                nCess)
        ON CONFLICT ((COALESCE(monthDate, '')), (monthDate IS NULL), (COALESCE(taxId, 0)),
                     (taxId IS NULL), (COALESCE(salesInvoiceId, '')), (salesInvoiceId IS NULL))
        DO UPDATE SET lines = f.lines + EXCLUDED.lines, quantity = f.quantity + EXCLUDED.quantity,
                      lineValue = f.lineValue + EXCLUDED.lineValue,
                      taxableValue = f.taxableValue + EXCLUDED.taxableValue,
                      taxAmount = f.taxAmount + EXCLUDED.taxAmount,
                      igstAmount = f.igstAmount + EXCLUDED.igstAmount,
                      cessAmount = f.cessAmount + EXCLUDED.cessAmount;
        RETURN;
    END IF;
    UPDATE salesInvoiceTaxFigures f
    SET lines = f.lines - nLines, quantity = f.quantity - nQuantity,
        lineValue = f.lineValue - nLineValue, taxableValue = f.taxableValue - nTaxable,
        taxAmount = f.taxAmount - nTax, igstAmount = f.igstAmount - nIgst,
        cessAmount = f.cessAmount - nCess
    WHERE COALESCE(f.monthDate, '') = COALESCE(kMonth, '') AND (f.monthDate IS NULL) = (kMonth IS NULL)
      AND COALESCE(f.taxId, 0) = COALESCE(kTax, 0) AND (f.taxId IS NULL) = (kTax IS NULL)
      AND COALESCE(f.salesInvoiceId, '') = COALESCE(kInvoice, '')
      AND (f.salesInvoiceId IS NULL) = (kInvoice IS NULL);
    DELETE FROM salesInvoiceTaxFigures f
    WHERE COALESCE(f.monthDate, '') = COALESCE(kMonth, '') AND (f.monthDate IS NULL) = (kMonth IS NULL)
      AND COALESCE(f.taxId, 0) = COALESCE(kTax, 0) AND (f.taxId IS NULL) = (kTax IS NULL)
      AND COALESCE(f.salesInvoiceId, '') = COALESCE(kInvoice, '')
      AND (f.salesInvoiceId IS NULL) = (kInvoice IS NULL)
      AND f.lines <= 0;
END $$;

-- One sales line added or taken away; it counts only while its invoice exists
-- (a save writes its lines first and its invoice last, whose trigger then sums
-- them once).
CREATE FUNCTION salesLineMove(direction integer, line salesDetails) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    invoiceMonth text;
    lineValue double precision :=
        COALESCE(line.quantity * line.sellingPrice - COALESCE(line.discountAmount, 0), 0);
    taxable double precision := COALESCE(line.quantity * line.sellingPrice
                                         - COALESCE(line.discountAmount, 0)
                                         - COALESCE(line.taxAmount, 0), 0);
BEGIN
    SELECT date(sm.salesInvoiceDate, 'start of month') INTO invoiceMonth
    FROM salesMasters sm WHERE sm.salesInvoiceId = line.salesInvoiceId;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    PERFORM monthFiguresMove(direction, invoiceMonth, line.productId, line.taxId, line.uom, 1,
                             COALESCE(line.quantity, 0), lineValue, taxable,
                             COALESCE(line.taxAmount, 0), COALESCE(line.igstAmount, 0),
                             COALESCE(line.cessAmount, 0));
    PERFORM taxFiguresMove(direction, invoiceMonth, line.taxId, line.salesInvoiceId, 1,
                           COALESCE(line.quantity, 0), lineValue, taxable,
                           COALESCE(line.taxAmount, 0), COALESCE(line.igstAmount, 0),
                           COALESCE(line.cessAmount, 0));
END $$;

-- Every line of an invoice, summed per key, added or taken away in the month
-- of `invoiceDate`. Keys go in order, so two saves lock shared rows alike.
CREATE FUNCTION salesInvoiceMove(direction integer, invoiceId text, invoiceDate text)
    RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    invoiceMonth text := date(invoiceDate, 'start of month');
    s record;
BEGIN
    FOR s IN
        SELECT d.productId, d.taxId, d.uom, COUNT(*) AS lines,
               total(COALESCE(d.quantity, 0)) AS quantity,
               total(COALESCE(d.quantity * d.sellingPrice - COALESCE(d.discountAmount, 0), 0))
                   AS lineValue,
               total(COALESCE(d.quantity * d.sellingPrice - COALESCE(d.discountAmount, 0)
                              - COALESCE(d.taxAmount, 0), 0)) AS taxableValue,
               total(COALESCE(d.taxAmount, 0)) AS taxAmount,
               total(COALESCE(d.igstAmount, 0)) AS igstAmount,
               total(COALESCE(d.cessAmount, 0)) AS cessAmount
        FROM salesDetails d WHERE d.salesInvoiceId = invoiceId
        GROUP BY d.productId, d.taxId, d.uom
        ORDER BY d.productId, d.taxId, d.uom
    LOOP
        PERFORM monthFiguresMove(direction, invoiceMonth, s.productId, s.taxId, s.uom, s.lines,
                                 s.quantity, s.lineValue, s.taxableValue, s.taxAmount,
                                 s.igstAmount, s.cessAmount);
    END LOOP;
    FOR s IN
        SELECT d.taxId, COUNT(*) AS lines,
               total(COALESCE(d.quantity, 0)) AS quantity,
               total(COALESCE(d.quantity * d.sellingPrice - COALESCE(d.discountAmount, 0), 0))
                   AS lineValue,
               total(COALESCE(d.quantity * d.sellingPrice - COALESCE(d.discountAmount, 0)
                              - COALESCE(d.taxAmount, 0), 0)) AS taxableValue,
               total(COALESCE(d.taxAmount, 0)) AS taxAmount,
               total(COALESCE(d.igstAmount, 0)) AS igstAmount,
               total(COALESCE(d.cessAmount, 0)) AS cessAmount
        FROM salesDetails d WHERE d.salesInvoiceId = invoiceId
        GROUP BY d.taxId
        ORDER BY d.taxId
    LOOP
        PERFORM taxFiguresMove(direction, invoiceMonth, s.taxId, invoiceId, s.lines, s.quantity,
                               s.lineValue, s.taxableValue, s.taxAmount, s.igstAmount,
                               s.cessAmount);
    END LOOP;
END $$;

CREATE FUNCTION salesDetailsFigures() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        PERFORM salesLineMove(-1, OLD);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        PERFORM salesLineMove(1, NEW);
    END IF;
    RETURN NULL;
END $$;

CREATE FUNCTION salesMastersFigures() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        PERFORM salesInvoiceMove(-1, OLD.salesInvoiceId, OLD.salesInvoiceDate);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        PERFORM salesInvoiceMove(1, NEW.salesInvoiceId, NEW.salesInvoiceDate);
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER tr_salesDetails_figures
    AFTER INSERT OR DELETE OR UPDATE OF salesInvoiceId, productId, quantity, sellingPrice, uom,
        taxId, taxAmount, discountAmount, igstAmount, cessAmount
    ON salesDetails FOR EACH ROW EXECUTE FUNCTION salesDetailsFigures();
CREATE TRIGGER tr_salesMasters_figures
    AFTER INSERT OR DELETE OR UPDATE OF salesInvoiceId, salesInvoiceDate
    ON salesMasters FOR EACH ROW EXECUTE FUNCTION salesMastersFigures();

------------------------------------------------------------------------------
-- Rows a new shop starts with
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

INSERT INTO restoreGeneration (generation) VALUES (0);

-- The GST slabs from 22 September 2025, and 12 % and 28 % for goods and
-- returns of invoices still at those rates.
INSERT INTO tax (taxName, activeOrNot, taxPercentage, cessPercentage) VALUES
 ('GST 0%', 'active', 0, 0), ('GST 0.25%', 'active', 0.25, 0), ('GST 3%', 'active', 3, 0),
 ('GST 5%', 'active', 5, 0), ('GST 12%', 'active', 12, 0), ('GST 18%', 'active', 18, 0),
 ('GST 28%', 'active', 28, 0), ('GST 40%', 'active', 40, 0);

-- Every spelling a stored unit may have (src/db/unit_codes.cpp), in its
-- order; a spelling that differs from an earlier one only in case is left out.
INSERT INTO unitCode (unit, uqc) VALUES
 ('Number', 'NOS'), ('Pieces', 'PCS'), ('Kg', 'KGS'), ('Gram', 'GMS'), ('Litre', 'LTR'),
 ('Millilitre', 'MLT'), ('Metre', 'MTR'), ('Packet', 'PAC'), ('Box', 'BOX'), ('Dozen', 'DOZ'),
 ('Bottle', 'BTL'), ('Bag', 'BAG'), ('Set', 'SET'), ('Pair', 'PRS'), ('Tablet', 'TBS'),
 ('Other', 'OTH'),
 ('NOS', 'NOS'), ('PCS', 'PCS'), ('KGS', 'KGS'), ('GMS', 'GMS'), ('LTR', 'LTR'), ('MLT', 'MLT'),
 ('MTR', 'MTR'), ('PAC', 'PAC'), ('BOX', 'BOX'), ('DOZ', 'DOZ'), ('BTL', 'BTL'), ('BAG', 'BAG'),
 ('SET', 'SET'), ('PRS', 'PRS'), ('TBS', 'TBS'), ('OTH', 'OTH'),
 ('pc', 'PCS'), ('g', 'GMS'), ('gm', 'GMS'), ('l', 'LTR'), ('ml', 'MLT'), ('m', 'MTR'),
 ('pkt', 'PAC'), ('tab', 'TBS'), ('Kilogram', 'KGS'), ('Liter', 'LTR'), ('Meter', 'MTR')
ON CONFLICT DO NOTHING;

INSERT INTO serverSchema (version) VALUES (9);

/*
 * Builds the column beside a bill that shows its figures and holds its buttons, and fills it from
 * a BillController. The constructor lays out the rows and buttons once; after that render() is to
 * be called whenever the bill changes, and it sets every text and enabled state afresh. The rows
 * made by addRow() are kept in a list whose order render() relies on. Typing in the flat discount
 * field only emits a signal, and the accepted text or the refusal comes back with the next
 * render().
 */
#include "widgets/bill_totals_panel.h"

#include "billing/bill_controller.h"
#include "billing/money.h"
#include "widgets/button_fill.h"
#include "widgets/styles.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QPushButton* panelButton(const QString& text, const QString& name, bool primary, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setMinimumSize(110, 40);
    // Without this, Enter pressed in a dialog could trigger one of these buttons.
    button->setAutoDefault(false);
    if (primary)
        ButtonFill::apply(button, ButtonFill::primary());
    return button;
}

} // namespace

BillTotalsPanel::BillTotalsPanel(const QString& title, bool flatDiscount, bool payment,
                                 QWidget* parent)
    : Card(QStringLiteral("card"), parent) {
    setFixedWidth(320);
    auto* heading = new QLabel(title, this);
    Styles::styleText(heading, Styles::primary(), 14, QFont::Bold);
    m_rows = new QFormLayout();
    m_rows->setLabelAlignment(Qt::AlignLeft);
    m_rows->setHorizontalSpacing(12);
    m_rows->setVerticalSpacing(8);
    // The order of the addRow() calls is the order of the texts in render(). A row added here
    // needs its text at the same position there.
    addRow(QStringLiteral("Invoice Number"));
    addRow(QStringLiteral("Date"));
    addRow(QStringLiteral("Total Items"));
    addRow(QStringLiteral("Sub Total"));
    addRow(QStringLiteral("Total Tax (Incl.)"), Styles::error());
    addRow(QStringLiteral("Total Discount"), Styles::success());
    if (flatDiscount) {
        m_flatDiscount = new QLineEdit(QStringLiteral("0.00"), this);
        m_flatDiscount->setObjectName(QStringLiteral("flatDiscountField"));
        m_flatDiscount->setAccessibleName(QStringLiteral("Flat Discount"));
        m_flatDiscount->setPlaceholderText(QStringLiteral("0.00"));
        m_flatDiscount->setAlignment(Qt::AlignRight);
        m_flatDiscount->setMaximumWidth(120);
        m_flatDiscount->installEventFilter(this);
        // Added to the form directly and not through addRow(), so the field and its refusal don't
        // shift the positions render() counts on.
        m_rows->addRow(QStringLiteral("Flat Discount"), m_flatDiscount);
        m_flatDiscountRefusal = new QLabel(this);
        m_flatDiscountRefusal->setObjectName(QStringLiteral("flatDiscountRefusal"));
        m_flatDiscountRefusal->setWordWrap(true);
        Styles::styleText(m_flatDiscountRefusal, Styles::error());
        m_flatDiscountRefusal->hide();
        m_rows->addRow(QString(), m_flatDiscountRefusal);
        // textEdited fires for typing only, so the setText() in render() does not come back here
        // as an edit.
        connect(m_flatDiscount, &QLineEdit::textEdited, this, &BillTotalsPanel::flatDiscountEdited);
    }
    QLabel* total = addRow(QStringLiteral("Total Amount"), Styles::primary());
    Styles::styleText(total, Styles::primary(), 14, QFont::Bold);

    m_save = panelButton(QStringLiteral("Save"), QStringLiteral("saveButton"), true, this);
    if (payment)
        m_pay = panelButton(QStringLiteral("Process Payment"), QStringLiteral("paymentButton"),
                            true, this);
    m_pdf = panelButton(QStringLiteral("PDF"), QStringLiteral("pdfButton"), false, this);
    m_print = panelButton(QStringLiteral("Print"), QStringLiteral("printButton"), false, this);
    m_new = panelButton(QStringLiteral("New"), QStringLiteral("newButton"), false, this);
    auto* documents = new QHBoxLayout();
    documents->addWidget(m_pdf);
    documents->addWidget(m_print);

    auto* layout = m_layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addLayout(m_rows);
    layout->addStretch();
    layout->addWidget(m_save);
    if (m_pay)
        layout->addWidget(m_pay);
    layout->addLayout(documents);
    layout->addWidget(m_new);
}

QPushButton* BillTotalsPanel::addButton(const QString& text, const QString& objectName) {
    // The new button gets no ButtonFill, unlike Save and Process Payment.
    QPushButton* button = panelButton(text, objectName, false, this);
    // Beside "New", so the buttons above keep their places.
    const int at = m_layout->indexOf(m_new);
    // The position is looked up before this removal, as indexOf() would answer -1 once "New" has
    // left the layout.
    m_layout->removeWidget(m_new);
    auto* row = new QHBoxLayout();
    row->addWidget(button);
    row->addWidget(m_new);
    m_layout->insertLayout(at, row);
    return button;
}

// Appends to m_values as well as to the form, which makes the row visible to render() and
// valueOf(). An invalid colour leaves the label's style alone.
QLabel* BillTotalsPanel::addRow(const QString& caption, const QColor& colour) {
    auto* value = new QLabel(this);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setAccessibleName(caption);
    if (colour.isValid())
        Styles::styleText(value, colour, 0, QFont::DemiBold);
    m_rows->addRow(caption, value);
    m_values.append({caption, value});
    return value;
}

// Matches the caption exactly. The flat discount is not in the list, so asking for it gives an
// empty string, as does an unknown caption.
QString BillTotalsPanel::valueOf(const QString& row) const {
    for (const auto& [caption, label] : m_values)
        if (caption == row)
            return label->text();
    return {};
}

void BillTotalsPanel::render(const BillController& bill) {
    const BillModel& lines = bill.bill();
    const QString number = bill.invoiceNumber();
    // Seven texts for the seven addRow() rows, "Total Amount" last. A saved bill shows its own
    // bill date, an unsaved one the date picked.
    const QString texts[] = {
        number.isEmpty() ? QStringLiteral("Not generated") : number,
        (bill.isSaved() ? bill.billDate().date() : bill.pickedDate())
            .toString(QStringLiteral("dd-MM-yyyy")),
        QString::number(lines.lines().size()),
        formatMoney(lines.subtotal()),
        formatMoney(lines.tax()),
        formatMoney(lines.discount()),
        formatMoney(bill.totalAmount()),
    };
    for (int i = 0; i < m_values.size(); ++i) {
        m_values[i].second->setText(texts[i]);
        m_values[i].second->setAccessibleDescription(texts[i]);
    }
    // Set only when it differs, because setText() moves the cursor to the end and would disturb
    // someone typing in the middle.
    if (m_flatDiscount && m_flatDiscount->text() != bill.flatDiscountText())
        m_flatDiscount->setText(bill.flatDiscountText());
    if (m_flatDiscountRefusal) {
        const QString refusal = bill.flatDiscountRefusal();
        m_flatDiscountRefusal->setText(refusal);
        m_flatDiscountRefusal->setAccessibleName(refusal);
        m_flatDiscountRefusal->setVisible(!refusal.isEmpty());
        m_flatDiscount->setAccessibleDescription(refusal);
    }
    // Saving switches the buttons over. With three unsaved lines only Save and New are on; once
    // saved, Save goes off and payment, PDF and Print come on. New depends on the lines alone.
    const bool hasLines = !lines.isEmpty();
    m_save->setEnabled(hasLines && !bill.isSaved());
    if (m_pay)
        m_pay->setEnabled(bill.isSaved());
    m_pdf->setEnabled(bill.isSaved());
    m_print->setEnabled(bill.isSaved());
    m_new->setEnabled(hasLines);
}

bool BillTotalsPanel::eventFilter(QObject* watched, QEvent* event) {
    // A tap on the untouched field clears it for typing.
    if (watched == m_flatDiscount && event->type() == QEvent::MouseButtonPress &&
        m_flatDiscount->text() == QLatin1String("0.00")) {
        m_flatDiscount->clear();
        // clear() does not fire textEdited, so the change is announced by hand; otherwise the next
        // render() could put the old text back.
        emit flatDiscountEdited(QString());
    }
    // The press is passed on, so the field still takes the focus and places its cursor.
    return QFrame::eventFilter(watched, event);
}

} // namespace orvanta

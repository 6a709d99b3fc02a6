/*
 * Shows a date in a read-only line beside a calendar button and keeps that text in step with the
 * date it holds. A click, a key or the button leads to openPicker; when its dialog is accepted,
 * the day goes to chooseDate, which stores it through setDate and then runs the callback. setDate
 * by itself runs no callback, so a value can be loaded without being reported back as a choice.
 */
#include "widgets/date_picker_field.h"

#include "widgets/entry_icon.h"
#include "widgets/field_caption.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace orvanta {

namespace {

// The width of the widest date written in `format`, measured once per font and
// format: eighty-four dates shaped for every date field made a screen slower
// to open than its list.
int widestDate(const QFont& font, const QString& format) {
    // Shared by all date fields until the program ends. The key joins font and format, so a change
    // in either is measured anew.
    static QHash<QString, int> measured;
    const QString key = font.key() + QLatin1Char('|') + format;
    if (const auto found = measured.constFind(key); found != measured.constEnd())
        return *found;
    const QFontMetrics metrics(font);
    int widest = 0;
    // Days 22 to 28 exist in every month, have two digits and cover all seven weekdays. So each
    // month name meets each weekday name, in 12 × 7 = 84 dates.
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            widest = std::max(widest,
                              metrics.horizontalAdvance(QDate(2000, month, day).toString(format)));
    measured.insert(key, widest);
    return widest;
}

} // namespace

DatePickerField::DatePickerField(const QString& label, const QDate& date,
                                 std::function<void(QDate)> onChosen, QWidget* parent,
                                 const QString& displayFormat)
    : QWidget(parent), m_date(date), m_onChosen(std::move(onChosen)), m_format(displayFormat),
      m_field(new QLineEdit(this)) {
    auto* caption = new FieldCaption(this);
    caption->setLabel(FieldLabel{label});
    m_field->setReadOnly(true);
    m_field->setFixedHeight(FieldLabel::kControlHeight);
    // Wide enough for the longest date of the format, however tight the row.
    const int widest = widestDate(m_field->font(), m_format);
    // The style adds its own frame and padding to the text width. The height passed is 0 because
    // only the width of the result is used.
    QStyleOptionFrame option;
    option.initFrom(m_field);
    m_field->setMinimumWidth(
        m_field->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(widest + 8, 0), m_field)
            .width());
    m_field->setAccessibleName(label);
    // The line edit receives clicks and keys itself, so this widget sees them only through
    // eventFilter.
    m_field->installEventFilter(this);
    auto* calendar = new QToolButton(this);
    calendar->setIcon(calendarIcon());
    calendar->setToolTip(QStringLiteral("Choose date"));
    calendar->setAccessibleName(QStringLiteral("Choose date"));
    calendar->setFixedSize(FieldLabel::kControlHeight, FieldLabel::kControlHeight);
    connect(calendar, &QToolButton::clicked, this, &DatePickerField::openPicker);

    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    row->addWidget(m_field, 1);
    row->addWidget(calendar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(caption);
    layout->addLayout(row);
    // The initialiser stored the date but showed nothing yet; this fills the line without running
    // the callback.
    setDate(date);
}

void DatePickerField::setDate(const QDate& date) {
    m_date = date;
    m_field->setText(displayedText());
}

QString DatePickerField::displayedText() const {
    return m_date.isValid() ? m_date.toString(m_format) : QString();
}

void DatePickerField::chooseDate(const QDate& picked) {
    // Accepting the calendar on the day already held ends here, so the callback hears real changes
    // only.
    if (!picked.isValid() || picked == m_date)
        return;
    // Stored before the callback runs, so a callback that reads date() gets the new day.
    setDate(picked);
    if (m_onChosen)
        m_onChosen(picked);
}

bool DatePickerField::eventFilter(QObject* watched, QEvent* event) {
    // The release is not consumed: the line edit still finishes its own handling of the click.
    if (watched == m_field && event->type() == QEvent::MouseButtonRelease)
        openPicker();
    // From the keyboard, Space, Enter or Alt+Down open the calendar as a click does.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter ||
            (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier)) {
            openPicker();
            // Consumes the key. Passed on, Enter could travel up to an enclosing dialog and press
            // its default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns at once, since open() does not wait. The picked day arrives later through the accepted
// signal, and a cancelled dialog changes nothing.
void DatePickerField::openPicker() {
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Select date"));
    dialog->resize(280, 340);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2101, 1, 1));
    calendar->setSelectedDate(m_date.isValid() ? m_date : QDate::currentDate());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // A double click or Enter on a day counts as OK.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    // The calendar can still be read here, because WA_DeleteOnClose deletes the dialog later, from
    // the event loop. With this field as context, the connection ends when the field is destroyed.
    connect(dialog, &QDialog::accepted, this,
            [this, calendar] { chooseDate(calendar->selectedDate()); });
    dialog->open();
}

} // namespace orvanta

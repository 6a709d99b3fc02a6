#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace orvanta {

// A read-only date field (d/M/yyyy) with a calendar button.
class DatePickerField : public QWidget {
    Q_OBJECT
public:
    DatePickerField(const QString& label, const QDate& date, std::function<void(QDate)> onChosen,
                    QWidget* parent = nullptr,
                    const QString& displayFormat = QStringLiteral("d/M/yyyy"));
    void setDate(const QDate& date);
    QDate date() const { return m_date; }
    QString displayedText() const;
    // What the calendar does with a picked date: only a different date counts.
    void chooseDate(const QDate& picked);
    void openPicker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDate m_date;
    std::function<void(QDate)> m_onChosen;
    QString m_format;
    QLineEdit* m_field;
};

} // namespace orvanta

#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;

namespace orvanta {

class DBHelper;
class MessageBar;
class GstinStateFields;
class StandardDropdown;
class StandardTextField;
class StandardElevatedButton;

// The shop's own record: name, address, contact number, e-mail, GST number,
// GST registration type and state, with a summary of the saved values.
class CompanyPage : public QWidget {
    Q_OBJECT
public:
    CompanyPage(DBHelper& db, std::function<void()> saved, std::function<void()> savedAgain = {},
                std::function<void()> close = {}, QWidget* parent = nullptr);

    void loadCompany();
    void saveCompany();
    void closePage();
    bool hasCompanyRow() const { return !m_companyId.isNull(); }
    QString summaryText() const;

private:
    QWidget* buildSummaryCard(const QString& title,
                              const QList<std::pair<QString, QLabel**>>& lines);
    void refreshSummary();

    DBHelper& m_db;
    std::function<void()> m_saved;
    std::function<void()> m_savedAgain;
    std::function<void()> m_close;
    QVariant m_companyId;
    StandardTextField* m_name;
    StandardTextField* m_address;
    StandardTextField* m_contact;
    StandardTextField* m_email;
    StandardTextField* m_gst; // the GSTIN field of m_tax
    GstinStateFields* m_tax;
    StandardDropdown* m_registration;
    StandardElevatedButton* m_saveButton;
    QLabel* m_summaryName = nullptr;
    QLabel* m_summaryContact = nullptr;
    QLabel* m_summaryAddress = nullptr;
    QLabel* m_summaryEmail = nullptr;
    QLabel* m_summaryGst = nullptr;
    MessageBar* m_messages;
};

} // namespace orvanta

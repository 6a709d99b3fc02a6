#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace orvanta {

class StandardDropdown;
class StandardTextField;

// The GST Number and State fields of the customer, supplier and company forms.
// A GSTIN typed with a valid state code chooses that state. A GSTIN is checked
// (length, state code, PAN shape, check character) when it is typed; one that
// was stored before and fails is shown with a warning and saved unchanged.
class GstinStateFields : public QObject {
    Q_OBJECT
public:
    explicit GstinStateFields(QObject* parent = nullptr);

    StandardTextField* gstin() const { return m_gstin; }
    StandardDropdown* state() const { return m_state; }

    // Shows a stored record; a stored GSTIN that fails the check is warned about.
    void load(const QString& gstin, const QVariant& stateCode);
    void clear();
    // Why the typed GSTIN cannot be saved (said under the field too), or empty.
    QString refusal();
    QString gstinText() const;
    // The chosen state's code, or null.
    QVariant stateCode() const;

private:
    void gstinTyped(const QString& text);

    StandardTextField* m_gstin;
    StandardDropdown* m_state;
    QString m_stored; // the GSTIN as loaded: saved again unchanged, even when it fails
};

} // namespace orvanta

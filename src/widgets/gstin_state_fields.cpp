/*
 * Ties a GST number field to a list of states: a typed number picks its state, load fills both,
 * and refusal, gstinText and stateCode give the values to save. m_stored holds the number as
 * loaded and exempts it from the check and from upper-casing. load and clear both renew it, or the
 * number of an earlier record would still pass as stored.
 */
#include "widgets/gstin_state_fields.h"

#include "billing/gst_states.h"
#include "billing/gstin.h"
#include "widgets/commonwidgets.h"

namespace orvanta {

GstinStateFields::GstinStateFields(QObject* parent) : QObject(parent) {
    m_gstin = new StandardTextField(QStringLiteral("GST Number"));
    m_gstin->setObjectName(QStringLiteral("gstField"));
    m_state = new StandardDropdown(QStringLiteral("State"));
    m_state->setObjectName(QStringLiteral("stateField"));
    // The first entry carries a null value, which stateCode reports as no state chosen.
    QList<StandardDropdown::Item> items = {{QStringLiteral("- Select -"), QVariant()}};
    for (const GstState& state : gstStates())
        items.append({state.code + QLatin1Char('-') + state.name, state.code});
    m_state->setItems(items);
    connect(m_gstin, &StandardTextField::textChanged, this, &GstinStateFields::gstinTyped);
}

void GstinStateFields::gstinTyped(const QString& text) {
    m_gstin->setErrorText(QString());
    const QString code = gstinStateCode(text);
    // A text without a state code leaves the list alone, so a state chosen by hand survives a
    // half-typed number.
    if (!code.isEmpty() && text.trimmed().size() >= 2)
        m_state->setSelectedValue(code);
}

void GstinStateFields::load(const QString& gstin, const QVariant& stateCode) {
    m_stored = gstin.trimmed();
    // Setting the text can run gstinTyped, which clears the error and may pick a state. The stored
    // state and the warning are therefore set after it.
    m_gstin->setText(gstin);
    const QString code = stateCode.toString();
    // The stored state wins when its code is known; otherwise the number's own state code is
    // tried.
    m_state->setSelectedValue(gstStateName(code).isEmpty() ? QVariant(gstinStateCode(gstin))
                                                           : QVariant(code));
    if (m_state->selectedValue().toString().isEmpty())
        m_state->setSelectedValue(QVariant());
    const QString problem = m_stored.isEmpty() ? QString() : gstinProblem(m_stored);
    m_gstin->setErrorText(problem.isEmpty() ? QString()
                                            : QStringLiteral("Check this GSTIN: ") + problem);
}

void GstinStateFields::clear() {
    m_stored.clear();
    m_gstin->setText(QString());
    m_gstin->setErrorText(QString());
    m_state->setSelectedValue(QVariant());
}

QString GstinStateFields::refusal() {
    const QString typed = gstinText();
    // An empty or unchanged number passes unchecked, and a warning from load stays visible.
    if (typed.isEmpty() || typed == m_stored)
        return {};
    const QString problem = gstinProblem(typed);
    m_gstin->setErrorText(problem);
    return problem;
}

QString GstinStateFields::gstinText() const {
    const QString typed = m_gstin->text().trimmed();
    // A changed number is upper-cased. A stored "27ABC" retyped as "27abc" thus equals m_stored
    // again and counts as unchanged.
    return typed == m_stored ? typed : typed.toUpper();
}

QVariant GstinStateFields::stateCode() const {
    const QVariant code = m_state->selectedValue();
    return code.toString().isEmpty() ? QVariant() : code;
}

} // namespace orvanta
